/*
 * Keeps registry-style keys and values in one text file, in a format like a .reg export, for the
 * ClassRegistry calls. Each call loads the whole file into an Almacen, a flat list of Clave
 * entries each holding Valor entries, and then reads from it. A call that changes anything goes
 * through Modificar, which holds a QLockFile around the load, the change and the write-back.
 * Guardar writes the full text to a temporary file and renames it over the store. Root names, key
 * paths and value names all compare without regard to case, and a line that cannot be parsed is
 * kept word for word.
 */
#include "data/ClassRegistry.h"

#include "base/SincronizacionFichero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>

#include <optional>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Type of a value whose line cannot be read: it is kept as it was written.
constexpr int kIlegible = -1;

// tipo chooses the field that holds the value: texto for REG_SZ, numero for REG_DWORD, linea for
// kIlegible, and bytes for every other type.
struct Valor {
    QString nombre;
    int tipo = REG_SZ;
    QString linea;        // kIlegible: the line as found in the file
    QString texto;        // REG_SZ
    quint32 numero = 0;   // REG_DWORD
    QByteArray bytes;     // any other type
};

// The keys form no tree: a parent and its children are tied only by path prefixes such as
// "HKEY_CURRENT_USER\A" and "HKEY_CURRENT_USER\A\B".
struct Clave {
    QString ruta;  // root name, "\", path
    QList<Valor> valores;
};

struct Almacen {
    QList<Clave> claves;

    // The pointer points into claves, so it can stop being valid once Crear appends to the list.
    Clave* Buscar(const QString& ruta) {
        for (Clave& c : claves)
            if (c.ruta.compare(ruta, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
    bool TieneSubclaves(const QString& ruta) const {
        // The trailing backslash keeps a sibling from matching: for "X\A" the prefix is "X\A\",
        // which "X\Ab" does not start with.
        const QString prefijo = ruta + QLatin1Char('\\');
        for (const Clave& c : claves)
            if (c.ruta.startsWith(prefijo, Qt::CaseInsensitive)) return true;
        return false;
    }
    // A key with no entry of its own still exists when a deeper key does: storing only
    // "HKEY_USERS\A\B" makes "HKEY_USERS\A" exist.
    bool Existe(const QString& ruta) {
        return Buscar(ruta) != nullptr || TieneSubclaves(ruta);
    }
    // Holds a value that is a secret (the database key, the administrator's password).
    bool TieneSecreto() const {
        // Matches on the value name alone, in any key.
        for (const Clave& c : claves)
            for (const Valor& v : c.valores)
                if (v.nombre.compare(QLatin1String("ClaveBBDD"), Qt::CaseInsensitive) == 0 ||
                    v.nombre.compare(QLatin1String("ClaveAdministrador"), Qt::CaseInsensitive) == 0)
                    return true;
        return false;
    }
    // Appending can move the list's elements, so a reference or pointer taken before this call may
    // no longer be usable.
    Clave& Crear(const QString& ruta) {
        if (Clave* c = Buscar(ruta)) return *c;
        claves.append(Clave{ruta, {}});
        return claves.last();
    }
};

// Any handle other than these four gives the empty text, and every caller treats that as failure.
QString NombreRaiz(HKEY hKey) {
    switch (hKey) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    default: return {};
    }
}

// Root and path as one text, separators tidied; empty for an unknown root.
QString RutaCompleta(HKEY hKey, const QString& ruta) {
    const QString raiz = NombreRaiz(hKey);
    if (raiz.isEmpty()) return {};
    QStringList partes;
    for (const QString& p : ruta.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        partes << p;
    // For example, HKEY_CURRENT_USER with "\Software\\App\" becomes
    // "HKEY_CURRENT_USER\Software\App", and an empty path gives the root name alone.
    return partes.isEmpty() ? raiz : raiz + QLatin1Char('\\') + partes.join(QLatin1Char('\\'));
}

// --- text form ------------------------------------------------------------------------
QString Escapar(const QString& s) {
    // Undone by LeerEntreComillas. Newlines and NULs turn into escapes so that each value stays on
    // one line, because Cargar splits the file at '\n'.
    QString r;
    r.reserve(s.size() + 2);
    for (QChar ch : s) {
        switch (ch.unicode()) {
        case '\\': r += QLatin1String("\\\\"); break;
        case '"': r += QLatin1String("\\\""); break;
        case 0: r += QLatin1String("\\0"); break;
        case '\n': r += QLatin1String("\\n"); break;
        case '\r': r += QLatin1String("\\r"); break;
        case '\t': r += QLatin1String("\\t"); break;
        default: r += ch;
        }
    }
    return r;
}

// Reads a quoted text starting at `pos` (on the opening quote); leaves `pos` after the
// closing quote.
std::optional<QString> LeerEntreComillas(const QString& linea, qsizetype& pos) {
    if (pos >= linea.size() || linea.at(pos) != QLatin1Char('"')) return std::nullopt;
    QString r;
    for (++pos; pos < linea.size(); ++pos) {
        const QChar ch = linea.at(pos);
        if (ch == QLatin1Char('"')) {
            ++pos;
            return r;
        }
        if (ch == QLatin1Char('\\') && pos + 1 < linea.size()) {
            const QChar n = linea.at(++pos);
            // An unknown escape yields the character after the backslash, so "\\" reads as one
            // backslash and "\"" as one quote. A backslash at the end of the line is kept as it
            // is.
            switch (n.unicode()) {
            case '0': r += QChar(0); break;
            case 'n': r += QLatin1Char('\n'); break;
            case 'r': r += QLatin1Char('\r'); break;
            case 't': r += QLatin1Char('\t'); break;
            default: r += n;
            }
        } else {
            r += ch;
        }
    }
    return std::nullopt;  // no closing quote
}

// Takes "name"="text", "name"=dword:hex, "name"=hex:bytes or "name"=hex(N):bytes. Any other form
// gives nullopt.
std::optional<Valor> LeerValor(const QString& linea) {
    qsizetype pos = 0;
    const auto nombre = LeerEntreComillas(linea, pos);
    if (!nombre) return std::nullopt;
    while (pos < linea.size() && linea.at(pos).isSpace()) ++pos;
    if (pos >= linea.size() || linea.at(pos) != QLatin1Char('=')) return std::nullopt;
    ++pos;
    while (pos < linea.size() && linea.at(pos).isSpace()) ++pos;
    Valor v;
    v.nombre = *nombre;
    const QString resto = linea.mid(pos).trimmed();
    if (resto.startsWith(QLatin1Char('"'))) {
        qsizetype p = 0;
        // Whatever follows the closing quote is ignored.
        const auto texto = LeerEntreComillas(resto, p);
        if (!texto) return std::nullopt;
        v.tipo = REG_SZ;
        v.texto = *texto;
        return v;
    }
    if (resto.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        // The number is hexadecimal: "dword:0000002a" gives 42. Nothing after the colon fails,
        // because ok stays false.
        const quint32 n = resto.mid(6).trimmed().toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        v.tipo = REG_DWORD;
        v.numero = n;
        return v;
    }
    if (resto.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        const qsizetype dosPuntos = resto.indexOf(QLatin1Char(':'));
        if (dosPuntos < 0) return std::nullopt;
        const QString cabeza = resto.left(dosPuntos);  // "hex" or "hex(N)"
        int tipo = REG_BINARY;
        if (cabeza.size() > 3) {
            if (!cabeza.startsWith(QLatin1String("hex("), Qt::CaseInsensitive) || !cabeza.endsWith(QLatin1Char(')')))
                return std::nullopt;
            bool ok = false;
            // N is hexadecimal too, so "hex(7):" gives type 7.
            tipo = cabeza.mid(4, cabeza.size() - 5).toInt(&ok, 16);
            if (!ok) return std::nullopt;
        }
        QByteArray bytes;
        for (const QString& b : resto.mid(dosPuntos + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const uint n = b.trimmed().toUInt(&ok, 16);
            // Each comma-separated part must be a single byte, so "100" makes the whole line
            // unreadable.
            if (!ok || n > 0xff) return std::nullopt;
            bytes.append(char(n));
        }
        // A string or a number written as its raw bytes is the same value as in its own form.
        if (tipo == REG_SZ) {
            // The bytes are little-endian UTF-16 pairs: 41,00,42,00 reads as "AB".
            if (bytes.size() % 2 != 0) return std::nullopt;
            for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
                v.texto += QChar(char16_t(uchar(bytes.at(i)) | (uchar(bytes.at(i + 1)) << 8)));
            v.tipo = REG_SZ;
            return v;
        }
        if (tipo == REG_DWORD) {
            if (bytes.size() != 4) return std::nullopt;
            // Little-endian: 2a,00,00,00 gives 42.
            v.numero = quint32(uchar(bytes.at(0))) | quint32(uchar(bytes.at(1))) << 8 | quint32(uchar(bytes.at(2))) << 16 |
                       quint32(uchar(bytes.at(3))) << 24;
            v.tipo = REG_DWORD;
            return v;
        }
        v.tipo = tipo;
        v.bytes = bytes;
        return v;
    }
    return std::nullopt;
}

// The name of a value line that cannot be read otherwise (empty when even that fails).
QString NombreDeLinea(const QString& linea) {
    // When the line does not begin with a quoted name, the name is empty. Such a value is then
    // never replaced or found by name.
    qsizetype pos = 0;
    return LeerEntreComillas(linea, pos).value_or(QString());
}

// A line that cannot be read is kept as it is, so that writing another value never drops it,
// and its value reads as unreadable.
Almacen Cargar(const QString& ruta) {
    Almacen a;
    QFile f(ruta);
    // A file that is missing or cannot be opened gives an empty store, so the first write creates
    // the file.
    if (!f.open(QIODevice::ReadOnly)) return a;
    const QString texto = QString::fromUtf8(f.readAll());
    // An index is kept rather than a reference, because Crear may reallocate the list.
    qsizetype actual = -1;  // index of the key being read (the list may grow)
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        // Comment lines are skipped and never written back; Guardar writes only its own header
        // line.
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')) || linea.startsWith(QLatin1Char('#'))) continue;
        if (linea.startsWith(QLatin1Char('['))) {
            const qsizetype fin = linea.lastIndexOf(QLatin1Char(']'));
            // "[HKEY_CURRENT_USER\A]" gives "HKEY_CURRENT_USER\A". When the ']' is missing, the
            // rest of the line is taken.
            const QString nombre = linea.mid(1, fin > 0 ? fin - 1 : linea.size() - 1);
            const qsizetype barra = nombre.indexOf(QLatin1Char('\\'));
            const QString raiz = barra < 0 ? nombre : nombre.left(barra);
            HKEY h = 0;
            for (HKEY r : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
                if (NombreRaiz(r).compare(raiz, Qt::CaseInsensitive) == 0) h = r;
            actual = -1;
            // Under a header with an unknown root, actual stays -1, so the value lines that follow
            // are skipped until the next header.
            if (h) {
                const QString ruta = RutaCompleta(h, barra < 0 ? QString() : nombre.mid(barra + 1));
                a.Crear(ruta);
                // The index is looked up after Crear, so a key whose header appears twice gathers
                // the values of both sections.
                for (qsizetype i = 0; i < a.claves.size(); ++i)
                    if (a.claves.at(i).ruta.compare(ruta, Qt::CaseInsensitive) == 0) actual = i;
            }
            continue;
        }
        if (actual < 0) continue;
        std::optional<Valor> v = LeerValor(linea);
        if (!v) {
            Valor ilegible;
            ilegible.nombre = NombreDeLinea(linea);
            ilegible.tipo = kIlegible;
            ilegible.linea = linea;
            v = ilegible;
        }
        {
            bool sustituido = false;
            Clave& clave = a.claves[actual];
            // A later line with the same name overwrites the earlier one. Values with an empty
            // name are all kept side by side.
            for (Valor& e : clave.valores)
                if (!v->nombre.isEmpty() && e.nombre.compare(v->nombre, Qt::CaseInsensitive) == 0) {
                    e = *v;
                    sustituido = true;
                }
            if (!sustituido) clave.valores.append(*v);
        }
    }
    return a;
}

bool Guardar(const QString& ruta, const Almacen& a) {
    // Keys and values are written in the order they are held, under a fixed comment header.
    QString texto = QStringLiteral("; Registro de Ventalio\n");
    for (const Clave& c : a.claves) {
        texto += QStringLiteral("\n[") + c.ruta + QLatin1String("]\n");
        for (const Valor& v : c.valores) {
            if (v.tipo == kIlegible) {
                texto += v.linea + QLatin1Char('\n');
                continue;
            }
            texto += QLatin1Char('"') + Escapar(v.nombre) + QLatin1String("\"=");
            if (v.tipo == REG_SZ) {
                texto += QLatin1Char('"') + Escapar(v.texto) + QLatin1Char('"');
            } else if (v.tipo == REG_DWORD) {
                // Always eight hex digits: 42 is written as dword:0000002a, which LeerValor reads
                // back.
                texto += QStringLiteral("dword:%1").arg(v.numero, 8, 16, QLatin1Char('0'));
            } else {
                QStringList bytes;
                for (char b : v.bytes) bytes << QStringLiteral("%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0'));
                // N is written in hexadecimal with no padding, matching how LeerValor reads
                // hex(N).
                texto += (v.tipo == REG_BINARY ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(v.tipo, 0, 16)) +
                         bytes.join(QLatin1Char(','));
            }
            texto += QLatin1Char('\n');
        }
    }
    // When the folder cannot be made, the open below fails and false is returned.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // The store may hold the database key: a new file is private to its owner, and so is one
    // that holds a secret; any other keeps the mode it has.
    mode_t modo = 0600;
    struct stat actual {};
    // An existing store keeps its permission bits, special bits included.
    if (::stat(QFile::encodeName(ruta).constData(), &actual) == 0) modo = actual.st_mode & 07777;
    // Only the owner's bits remain: 0644 becomes 0600.
    if (a.TieneSecreto()) modo &= 0700;
    // Written whole beside the store and renamed over it.
    const QByteArray destino = QFile::encodeName(ruta);
    const QByteArray temporal = destino + ".tmp";
    // open uses the mode only when it creates the file, and then masked by the umask. The fchmod
    // below sets it exactly, also on a leftover .tmp file.
    const int fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modo);
    if (fd < 0) return false;
    ::fchmod(fd, modo);
    const bool ok = EscribirYSincronizar(fd, texto.toUtf8()) == 0;
    ::close(fd);
    // POSIX rename replaces the target in one step, so a reader finds either the old whole file or
    // the new one. On any failure the temporary file is removed.
    if (!ok || ::rename(temporal.constData(), destino.constData()) != 0) {
        ::unlink(temporal.constData());
        return false;
    }
    return true;
}

// Test hook: runs at the start of the next Modificar, and only once.
std::function<void()> g_ganchoPruebaEscritura;

// Read, change and write back under a lock, so two copies writing at once lose nothing.
template <typename F>
bool Modificar(F&& cambio) {
    // The hook is emptied before it runs, so it runs once even when it calls Modificar itself.
    if (g_ganchoPruebaEscritura) std::exchange(g_ganchoPruebaEscritura, {})();
    const QString ruta = ClassRegistry::RutaAlmacen();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QLockFile bloqueo(ruta + QStringLiteral(".lck"));
    // A lock file older than 10000 ms may be treated as stale and taken over.
    bloqueo.setStaleLockTime(10000);
    // Waits up to 3 s for the lock; on timeout nothing is read or written.
    if (!bloqueo.tryLock(3000)) return false;
    Almacen a = Cargar(ruta);
    // When the change declines, nothing is written. In every case the lock is released when
    // bloqueo goes out of scope.
    if (!cambio(a)) return false;
    return Guardar(ruta, a);
}

// Spaces (not tabs) removed at both ends, as the program has always trimmed its registry texts.
QString QuitarEspacios(const QString& s) {
    // For example, " a\t " becomes "a\t".
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i) == QLatin1Char(' ')) ++i;
    while (j > i && s.at(j - 1) == QLatin1Char(' ')) --j;
    return s.mid(i, j - i);
}

// A value as QueryKey gives it: a string up to its first NUL, a DWORD as a number, the empty
// text for any other type.
QVariant Consultado(const Valor& v) {
    // A stored "ab\0cd" comes back as "ab".
    if (v.tipo == REG_SZ) {
        const qsizetype nul = v.texto.indexOf(QChar(0));
        return nul < 0 ? v.texto : v.texto.left(nul);
    }
    // Read as signed: 0xFFFFFFFF comes back as -1.
    if (v.tipo == REG_DWORD) return QVariant(qint32(v.numero));
    // Unreadable lines also give the empty text.
    return QString();
}

using Condicion = std::function<bool(const QVariant& guardado)>;

// Writes `nuevo`, when given only while `condicion` holds for the value stored then.
bool EscribirValor(HKEY hKey, const QString& strRegKeyPath, const Valor& nuevo, const Condicion& condicion = {}) {
    const QString ruta = RutaCompleta(hKey, strRegKeyPath);
    // An unknown root or a NUL in the name fails without touching the file.
    if (ruta.isEmpty() || nuevo.nombre.contains(QChar(0))) return false;
    return Modificar([&](Almacen& a) {
        Clave& c = a.Crear(ruta);
        for (Valor& v : c.valores)
            if (v.nombre.compare(nuevo.nombre, Qt::CaseInsensitive) == 0) {
                // The condition sees the stored value in the form QueryKey returns; when it
                // refuses, the store is left unchanged.
                if (condicion && !condicion(Consultado(v))) return false;
                const QString nombre = v.nombre;  // the first spelling stays
                v = nuevo;
                v.nombre = nombre;
                return true;
            }
        // A missing value is shown to the condition as the empty text, which is also how an empty
        // stored string looks.
        if (condicion && !condicion(QString())) return false;
        c.valores.append(nuevo);
        return true;
    });
}
}  // namespace

QString ClassRegistry::RutaAlmacen() {
    // A non-empty VENTALIO_REGISTRY names the store file directly.
    const QString env = qEnvironmentVariable("VENTALIO_REGISTRY");
    if (!env.isEmpty()) return env;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // When Qt reports no config folder, ~/.config under the home folder is used instead.
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/ventalio/registro.reg");
}

bool ClassRegistry::ExistKey(HKEY hKey, const QString& strRegKeyPath) {
    const QString ruta = RutaCompleta(hKey, strRegKeyPath);
    if (ruta.isEmpty()) return false;
    // The bare root always exists, even when the store is empty.
    if (ruta == NombreRaiz(hKey)) return true;
    return Cargar(RutaAlmacen()).Existe(ruta);
}

// Reads the file again on every call. A missing key or value gives the empty text.
QVariant ClassRegistry::QueryKey(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey) {
    const QString ruta = RutaCompleta(hKey, strRegKeyPath);
    if (ruta.isEmpty()) return QString();
    Almacen a = Cargar(RutaAlmacen());
    const Clave* c = a.Buscar(ruta);
    if (!c) return QString();
    for (const Valor& v : c->valores)
        if (v.nombre.compare(strRegSubKey, Qt::CaseInsensitive) == 0) return Consultado(v);
    return QString();
}

// Gives 0 for a missing key or value, and kIlegible for a line that could not be parsed.
int ClassRegistry::TipoValor(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey) {
    const QString ruta = RutaCompleta(hKey, strRegKeyPath);
    if (ruta.isEmpty()) return 0;
    Almacen a = Cargar(RutaAlmacen());
    const Clave* c = a.Buscar(ruta);
    if (!c) return 0;
    for (const Valor& v : c->valores)
        if (v.nombre.compare(strRegSubKey, Qt::CaseInsensitive) == 0) return v.tipo;
    return 0;
}

bool ClassRegistry::CreateKeyValue(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey,
                                   const QVariant& varRegData) {
    return CreateKeyValueSi(hKey, strRegKeyPath, strRegSubKey, varRegData, {});
}

// Any data is stored as REG_SZ in text form, with spaces trimmed: the number 5 is stored as "5".
bool ClassRegistry::CreateKeyValueSi(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey,
                                     const QVariant& varRegData, const std::function<bool(const QVariant&)>& condicion) {
    Valor v;
    v.nombre = strRegSubKey;
    v.tipo = REG_SZ;
    v.texto = QuitarEspacios(varRegData.toString());
    return EscribirValor(hKey, strRegKeyPath, v, condicion);
}

void ClassRegistry::FijarGanchoPruebaEscritura(std::function<void()> gancho) { g_ganchoPruebaEscritura = std::move(gancho); }

bool ClassRegistry::CreateDwordValue(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey,
                                     quint32 value) {
    Valor v;
    v.nombre = strRegSubKey;
    v.tipo = REG_DWORD;
    v.numero = value;
    return EscribirValor(hKey, strRegKeyPath, v);
}

bool ClassRegistry::CreateRawValue(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey, int type,
                                   const QByteArray& data) {
    Valor v;
    v.nombre = strRegSubKey;
    v.tipo = type;
    if (type == REG_SZ) {
        // Little-endian UTF-16, as the platform stores string values.
        for (qsizetype i = 0; i + 1 < data.size(); i += 2)
            v.texto += QChar(char16_t(uchar(data.at(i)) | (uchar(data.at(i + 1)) << 8)));
    } else if (type == REG_DWORD) {
        // A DWORD needs exactly four little-endian bytes.
        if (data.size() != 4) return false;
        v.numero = quint32(uchar(data.at(0))) | quint32(uchar(data.at(1))) << 8 | quint32(uchar(data.at(2))) << 16 |
                   quint32(uchar(data.at(3))) << 24;
    } else {
        v.bytes = data;
    }
    return EscribirValor(hKey, strRegKeyPath, v);
}

// For a key that already exists, the file is still loaded and written back, with no change.
bool ClassRegistry::CreateKey(HKEY hKey, const QString& strRegKeyPath) {
    const QString ruta = RutaCompleta(hKey, strRegKeyPath);
    if (ruta.isEmpty()) return false;
    return Modificar([&](Almacen& a) {
        a.Crear(ruta);
        return true;
    });
}

// The parent key must exist and the name must have at least one non-empty part. A key that has
// subkeys is refused, and a key that exists only through deeper keys has none to remove.
bool ClassRegistry::DeleteKey(HKEY hKey, const QString& strRegKeyPath, const QString& strRegKeyName) {
    if (!ExistKey(hKey, strRegKeyPath)) return false;
    if (strRegKeyName.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty()) return false;
    const QString ruta = RutaCompleta(hKey, strRegKeyPath + QLatin1Char('\\') + strRegKeyName);
    return Modificar([&](Almacen& a) {
        if (a.TieneSubclaves(ruta)) return false;
        for (qsizetype i = 0; i < a.claves.size(); ++i)
            if (a.claves.at(i).ruta.compare(ruta, Qt::CaseInsensitive) == 0) {
                a.claves.removeAt(i);
                return true;
            }
        return false;
    });
}

// Removes the first value whose name matches. When there is none, it returns false and nothing is
// written.
bool ClassRegistry::DeleteSubKey(HKEY hKey, const QString& strRegKeyPath, const QString& strRegSubKey) {
    if (!ExistKey(hKey, strRegKeyPath)) return false;
    const QString ruta = RutaCompleta(hKey, strRegKeyPath);
    return Modificar([&](Almacen& a) {
        Clave* c = a.Buscar(ruta);
        if (!c) return false;
        for (qsizetype i = 0; i < c->valores.size(); ++i)
            if (c->valores.at(i).nombre.compare(strRegSubKey, Qt::CaseInsensitive) == 0) {
                c->valores.removeAt(i);
                return true;
            }
        return false;
    });
}
