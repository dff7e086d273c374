/*
 * Reads and writes INI files over their raw byte lines, decoding each line from the ANSI code page
 * only to compare names. Because of this, a write replaces the bytes of one line or inserts lines,
 * and leaves every other line and its line end untouched. LeerLineas splits the file,
 * BuscarSeccion and BuscarClave locate the entry, and EscribirPerfil rebuilds the bytes and saves
 * them through QSaveFile. LeerIni and EscribirIni wrap the profile functions and turn AppError
 * into a critical message.
 */
#include "app/Ini.h"

#include "base/AppError.h"
#include "app/CodePages.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace {

bool EsBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// One line of the file as raw bytes, without its "\n"; `cr`: it ended in "\r\n".
struct Linea {
    QByteArray bytes;
    bool cr = false;
};

struct Fichero {
    QList<Linea> lineas;
    bool finalConSalto = false;  // the last line ends with a line end
};

// Nothing when the file cannot be opened, and no lines for an empty file. Only "\n" splits lines:
// one trailing "\r" is removed and remembered, and any other "\r" stays in the line. Example:
// "a\r\nb" gives "a" with cr and "b", with finalConSalto false.
std::optional<Fichero> LeerLineas(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray todo = f.readAll();
    Fichero fichero;
    qsizetype inicio = 0;
    while (inicio < todo.size()) {
        qsizetype fin = todo.indexOf('\n', inicio);
        Linea l;
        if (fin < 0) {
            l.bytes = todo.mid(inicio);
            inicio = todo.size();
        } else {
            l.bytes = todo.mid(inicio, fin - inicio);
            inicio = fin + 1;
            fichero.finalConSalto = true;
        }
        if (l.bytes.endsWith('\r')) {
            l.bytes.chop(1);
            l.cr = true;
        }
        // Set at each newline and cleared when the final piece has none, so it ends up describing
        // the last line only.
        if (fin < 0) fichero.finalConSalto = false;
        fichero.lineas.append(l);
    }
    return fichero;
}

// Name of a section header line, or nothing for another line.
std::optional<QString> Seccion(const QString& linea) {
    const QString t = QuitarBlancos(linea);
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype fin = t.indexOf(QLatin1Char(']'));
    // Without "]" the rest of the line is the name, and text after "]" is ignored. Example: "
    // [Datos ]x" gives "Datos".
    return QuitarBlancos(t.mid(1, fin < 0 ? t.size() - 1 : fin - 1));
}

// Key and value of a "key=value" line.
std::optional<std::pair<QString, QString>> Entrada(const QString& linea) {
    // The first "=" splits, so a value may contain more "=" signs.
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    if (igual < 0) return std::nullopt;
    return std::make_pair(QuitarBlancos(linea.left(igual)), QuitarBlancos(linea.mid(igual + 1)));
}

// Index range [desde, hasta) of the lines of the first section named `seccion`; desde is
// the header line. Nothing when the section is missing.
std::optional<std::pair<qsizetype, qsizetype>> BuscarSeccion(const Fichero& f, const QString& seccion) {
    const QString buscada = QuitarBlancos(seccion);
    for (qsizetype i = 0; i < f.lineas.size(); ++i) {
        const auto nombre = Seccion(CodePages::AnsiATexto(f.lineas.at(i).bytes));
        if (!nombre || nombre->compare(buscada, Qt::CaseInsensitive) != 0) continue;
        qsizetype j = i + 1;
        while (j < f.lineas.size() && !Seccion(CodePages::AnsiATexto(f.lineas.at(j).bytes))) ++j;
        return std::make_pair(i, j);
    }
    return std::nullopt;
}

qsizetype BuscarClave(const Fichero& f, std::pair<qsizetype, qsizetype> rango, const QString& clave) {
    const QString buscada = QuitarBlancos(clave);
    // Starts after the header; -1 when no entry of the section has the key.
    for (qsizetype i = rango.first + 1; i < rango.second; ++i) {
        const auto e = Entrada(CodePages::AnsiATexto(f.lineas.at(i).bytes));
        if (e && e->first.compare(buscada, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString TextoError(const AppError& e, const QString& enlace) {
    // The number as Str() writes it: a leading blank for a positive number.
    const QString numero = e.Number >= 0 ? QStringLiteral(" %1").arg(e.Number) : QString::number(e.Number);
    // Example: Number 75 with the link " " gives "Error #  75 " followed by the source.
    return QStringLiteral("Error # ") + numero + enlace + e.Source + QLatin1Char('\n') + e.Description;
}

bool EsImporteValidacion(const QString& clave) { return clave == QLatin1String("Importe Validacion"); }
}  // namespace

QString LeerPerfil(const QString& strFichero, const QString& strSeccion, const QString& strClave,
                   const QString& strDefecto, int intTamano) {
    QString valor = strDefecto;
    if (const auto f = LeerLineas(strFichero)) {
        if (const auto rango = BuscarSeccion(*f, strSeccion)) {
            const qsizetype i = BuscarClave(*f, *rango, strClave);
            if (i >= 0) {
                valor = Entrada(CodePages::AnsiATexto(f->lineas.at(i).bytes))->second;
                // Quotes go only when both ends hold the same quote character, so "'a" keeps its
                // quote.
                if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\'')) &&
                    valor.back() == valor.front())
                    valor = valor.mid(1, valor.size() - 2);
            }
        }
    }
    // The default is truncated too. With 255 at most 254 characters come back, and an intTamano of
    // 1 or less gives the empty text.
    return valor.left(qMax(0, intTamano - 1));
}

void EscribirPerfil(const QString& strFichero, const QString& strSeccion, const QString& strClave,
                    const QString& strValor) {
    // A missing file starts empty and is created on save. An existing file that cannot be read
    // raises error 75 and is not overwritten.
    Fichero f;
    if (QFileInfo::exists(strFichero)) {
        auto leido = LeerLineas(strFichero);
        if (!leido)
            throw AppError(75, QStringLiteral("No se puede leer el fichero «%1».").arg(strFichero), QStringLiteral("EscribirIni"));
        f = *leido;
    }
    // New lines take the file's own line ends ("\r\n" for a new file).
    bool cr = true;
    // A single "\r\n" line anywhere in the file makes every new line "\r\n"; otherwise they get
    // "\n".
    if (!f.lineas.isEmpty()) {
        cr = false;
        for (const Linea& l : f.lineas) cr = cr || l.cr;
    }
    // The key is trimmed but the value is written exactly as given.
    const Linea nueva{CodePages::TextoAAnsi(QuitarBlancos(strClave) + QLatin1Char('=') + strValor), cr};

    if (const auto rango = BuscarSeccion(f, strSeccion)) {
        const qsizetype i = BuscarClave(f, *rango, strClave);
        if (i >= 0) {
            // Only the bytes change, so the line keeps its own line end.
            f.lineas[i].bytes = nueva.bytes;
        } else {
            // After the section's last line that is not blank.
            qsizetype donde = rango->first + 1;
            for (qsizetype j = rango->first + 1; j < rango->second; ++j)
                if (!QuitarBlancos(CodePages::AnsiATexto(f.lineas.at(j).bytes)).isEmpty()) donde = j + 1;
            // The new line becomes the last one and must end with a line end.
            if (donde == f.lineas.size()) f.finalConSalto = true;
            f.lineas.insert(donde, nueva);
        }
    } else {
        // The old last line gets a line end in the output loop because it is no longer last.
        f.lineas.append(Linea{CodePages::TextoAAnsi(QLatin1Char('[') + QuitarBlancos(strSeccion) + QLatin1Char(']')), cr});
        f.lineas.append(nueva);
        f.finalConSalto = true;
    }

    QByteArray salida;
    for (qsizetype i = 0; i < f.lineas.size(); ++i) {
        const Linea& l = f.lineas.at(i);
        salida += l.bytes;
        // Each line but the last always ends; the last one only when finalConSalto is set.
        if (i + 1 < f.lineas.size() || f.finalConSalto) salida += l.cr ? "\r\n" : "\n";
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile out(strFichero);
    if (!out.open(QIODevice::WriteOnly) || out.write(salida) != salida.size() || !out.commit())
        throw AppError(75, QStringLiteral("No se puede escribir el fichero «%1».").arg(strFichero), QStringLiteral("EscribirIni"));
}

QString LeerIni(const QString& strFichero, const QString& strSeccion, const QString& strClave) {
    QString resultado;
    try {
        resultado = QuitarBlancos(LeerPerfil(strFichero, strSeccion, strClave, QString(), 255));
    } catch (const AppError& e) {
        MsgBox(TextoError(e, QStringLiteral(" ")), MsgButtons::Ok, MsgIcon::Critical, CargarRecurso(11067));
        // After an error the empty text comes back without the Importe Validacion check.
        return resultado;
    }
    // The key name must match exactly, case included, unlike the lookup, which ignores case.
    if (EsImporteValidacion(strClave) && !blnEsNumerico(resultado)) {
        MsgBox(QStringLiteral("El Valor del Importe Validacion debe existir y ser Numerico\n"
                              "Consulte con su Administrador del sistema.\n\n"
                              "La aplicación se cerrará en estos momentos."),
               MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Leer datos Ini"));
        // Only the flag is set here; the caller must stop the program.
        gblnFinInmediato = true;
    }
    return resultado;
}

bool EscribirIni(const QString& strFichero, const QString& strClave, const QString& strValor) {
    try {
        EscribirPerfil(strFichero, SeccionDatosVentalio(), strClave, strValor);
        return true;
    } catch (const AppError& e) {
        MsgBox(TextoError(e, QStringLiteral(" generado por ")), MsgButtons::Ok, MsgIcon::Critical, CargarRecurso(11067));
        return false;
    }
}

QString QuitarBlancos(const QString& s) {
    // Example: "\t A B\n " gives "A B\n", because only spaces and tabs are stripped.
    qsizetype i = 0, j = s.size();
    while (i < j && EsBlanco(s.at(i))) ++i;
    while (j > i && EsBlanco(s.at(j - 1))) --j;
    return s.mid(i, j - i);
}
