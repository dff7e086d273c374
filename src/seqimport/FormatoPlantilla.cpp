/*
 * Turns the sequential-import template between bytes and its two models. The writer builds the
 * text entry by entry, encodes it as windows-1252 and ends each line with CR LF; GuardarPlantilla
 * saves that result as a whole. Both readers decode and split the bytes with Lineas. They share
 * PartirEntrada for line entries, PartesCampo for field entries and Entero for numbers, and every
 * format error goes through Fallar. LeerPlantilla keeps the texts as written. LeerPlantillaMotor
 * turns keys and fields into numbers and resolves each association to a record and a member.
 */
#include "seqimport/FormatoPlantilla.h"

#include "app/CodePages.h"
#include "base/AppError.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

// The order matches the field dialog. The six date types all start with "FECHA" and are longer
// than five characters, so the engine reading marks fields of those types as dates.
const char* const kTiposCampoPlantilla[8] = {"ALFANUMERICO",   "NUMERICO",       "FECHA_DDMMAA",   "FECHA_DDMMAAAA",
                                             "FECHA_MMDDAA",   "FECHA_MMDDAAAA", "FECHA_AAAAMMDD", "FECHA_AAMMDD"};

namespace {

const QString kLineas = QStringLiteral("[LINEAS]");
const QString kCampos = QStringLiteral("[CAMPOS]");
const QByteArray kCrLf("\r\n");

// The error for a missing separator in a line entry; number errors use kErrNumero instead.
constexpr long kErrFormato = ErrNum::ArgumentoInvalido;  // a malformed entry
constexpr long kErrNumero = 13;                          // a number that is none

// A whole number as an entry writes it: digits, blanks around allowed, at most nine digits.
std::optional<int> Entero(const QString& texto) {
    // At most nine digits keeps the value below 2^31, so the loop cannot overflow. Signs are
    // rejected: " 12 " gives 12, while "-1", "+1" and "" give nullopt.
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 9) return std::nullopt;
    int valor = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return valor;
}

// Always throws. Both readers report under the same source name, and the description comes from
// DescripcionErrorFormato.
[[noreturn]] void Fallar(long numero, const QString& ruta, int linea, const QString& motivo) {
    throw AppError(numero, DescripcionErrorFormato(ruta, linea, motivo), QStringLiteral("cImportSecuencial.CargaLineas"));
}

// The split accepts CR LF, LF or CR as line ends, so a file edited elsewhere still reads.
QStringList Lineas(const QByteArray& contenido) { return CodePages::DividirLineas(CodePages::AnsiATexto(contenido)); }

// The parts of a line entry after its "=", as the engine takes them apart.
struct PartesLinea {
    QString nombre, valor, inicio, longitud, valor2, inicio2, longitud2;
    bool conClave2 = false;
};

// name = text before the first "="; the rest after it without the line's last character.
PartesLinea PartirEntrada(const QString& entrada, qsizetype igual) {
    // Trace of "D=20,1,2@X,5,3#/Linea<0>1\": nombre "D", resto "20,1,2@X,5,3#/Linea<0>1", valor
    // "20", inicio "1", r "2@X,5,3#/Linea<0>1", clave2 "X,5,3", longitud "2". A value cannot hold
    // a comma, because the first comma ends it.
    PartesLinea p;
    p.nombre = entrada.left(igual);
    QString resto = entrada.mid(igual + 1);
    resto.chop(1);  // the end mark "\"
    const qsizetype c1 = resto.indexOf(QLatin1Char(','));
    p.valor = c1 < 0 ? resto : resto.left(c1);
    const qsizetype c2 = c1 < 0 ? -1 : resto.indexOf(QLatin1Char(','), c1 + 1);
    p.inicio = c1 < 0 ? QString() : (c2 < 0 ? resto.mid(c1 + 1) : resto.mid(c1 + 1, c2 - c1 - 1));
    const QString r = c2 < 0 ? QString() : resto.mid(c2 + 1);
    const qsizetype arroba = r.indexOf(QLatin1Char('@'));
    const qsizetype almohadilla = arroba < 0 ? -1 : r.indexOf(QLatin1Char('#'), arroba + 1);
    QString clave2;
    // A second key needs "#" after "@". With "@" alone the else branch runs, and longitud keeps
    // the "@..." text up to "/".
    if (arroba >= 0 && almohadilla > arroba) {
        p.conClave2 = true;
        clave2 = r.mid(arroba + 1, almohadilla - arroba - 1);
        p.longitud = r.left(arroba);
    } else {
        // Without a second key the size runs up to the kind part. When the designer has already
        // removed that part, r has no "/" and is taken whole.
        const qsizetype barra = r.indexOf(QLatin1Char('/'));
        p.longitud = barra < 0 ? r : r.left(barra);
    }
    if (p.conClave2) {
        const QStringList t = clave2.split(QLatin1Char(','));
        // value() yields an empty text for a missing part, so a short second key leaves its start
        // or size empty.
        p.valor2 = t.value(0);
        p.inicio2 = t.value(1);
        p.longitud2 = t.value(2);
    }
    return p;
}

// The member of record `registro` a field of name `campo` (upper case) fills.
CampoMotor::Miembro MiembroDe(CampoMotor::Destino registro, const QString& campo) {
    using D = CampoMotor::Destino;
    using M = CampoMotor::Miembro;
    struct Nombre {
        D registro;
        const char* nombre;
        M miembro;
    };
    // Some names appear under several records ("IMPORTE", "IBAN", "NOMBRE"), so the record is
    // matched as well as the name. Several spellings map to one member ("FALTA" and "FECHA ALTA").
    static constexpr Nombre kNombres[] = {
        {D::Remesa, "DESCRIPCION", M::RemDescripcion},
        {D::Remesa, "FECHA ALTA", M::RemFAlta},
        {D::Remesa, "FALTA", M::RemFAlta},
        {D::Remesa, "FECHA EMISION", M::RemFEmision},
        {D::Remesa, "FEMISION", M::RemFEmision},
        {D::Remesa, "IMPORTE", M::RemImporte},
        {D::Remesa, "IDORDENANTE", M::RemIdordenante},
        {D::Remesa, "TIPO REMESA", M::RemIdTipo},
        {D::Remesa, "IDTIPO", M::RemIdTipo},
        {D::Remesa, "REFERENCIA12", M::RemReferencia12},
        {D::Remesa, "REFERENCIA16", M::RemReferencia16},
        {D::Ordenante, "CLAVE ORDENANTE", M::OrdIdordenante},
        {D::Ordenante, "IDORDENANTE", M::OrdIdordenante},
        {D::Ordenante, "NOMBRE", M::OrdNombre},
        {D::Ordenante, "PLAZA", M::OrdPlaza},
        {D::Ordenante, "NUMERO", M::OrdNumero},
        {D::Ordenante, "LOCALIDAD", M::OrdLocalidad},
        {D::Ordenante, "NOMBREREPRESENTANTE", M::OrdNombreRepresentante},
        {D::Ordenante, "DOMICILIOREPRESENTANTE", M::OrdDomicilioRepresentante},
        {D::Ordenante, "IBAN", M::OrdIBAN},
        {D::Ordenante, "ENTIDAD", M::OrdEntidad},
        {D::Ordenante, "OFICINA", M::OrdOficina},
        {D::Ordenante, "DC", M::OrdDC},
        {D::Ordenante, "CUENTA", M::OrdCuenta},
        {D::Ordenante, "DESCRIPCION CUENTA", M::OrdDescCuenta},
        {D::Ordenante, "DESCCUENTA", M::OrdDescCuenta},
        {D::Ordenante, "ALIAS CUENTA", M::OrdAliasCuenta},
        {D::Ordenante, "ALIASCUENTA", M::OrdAliasCuenta},
        {D::Cliente, "CLAVE CLIENTE", M::CliIdCliente},
        {D::Cliente, "IDCLIENTE", M::CliIdCliente},
        {D::Cliente, "IBAN", M::CliIBAN},
        {D::Cliente, "NOMBRE", M::CliNombre},
        {D::Cliente, "REFERENCIA", M::CliReferencia},
        {D::Cliente, "TELEFONO", M::CliTelefono},
        {D::Cliente, "MOVIL", M::CliMovil},
        {D::Cliente, "EMAIL", M::CliEmail},
        {D::Cliente, "ENTIDAD", M::CliEntidad},
        {D::Cliente, "OFICINA", M::CliOficina},
        {D::Cliente, "DC", M::CliDC},
        {D::Cliente, "CUENTA", M::CliCuenta},
        {D::Talon, "FECHA VENCIMIENTO", M::TalFecVto},
        {D::Talon, "FECVTO", M::TalFecVto},
        {D::Talon, "IMPORTE", M::TalImporte},
        {D::Talon, "REFTAL", M::TalRefTal},
        {D::Talon, "CODDOC", M::TalCodDoc},
        {D::Talon, "CCDOC", M::TalCCDoc},
        {D::Talon, "NUMDOC", M::TalNumDoc},
        {D::Talon, "CHKDOC", M::TalChkDoc},
        {D::Talon, "INDCOBROTIMBRE", M::TalIndCobroTimbre},
        {D::Multireferencia, "NUMFACT", M::RefNumFact},
        {D::Multireferencia, "CONCEPTO", M::RefConcepto},
        {D::Multireferencia, "SIGNO_IMPORTE", M::RefSigno},
        {D::Multireferencia, "IMPORTE", M::RefImporte},
    };
    // Linear search; the first entry matching both record and name wins. A Ninguno record matches
    // no entry and falls through to Ninguno.
    for (const Nombre& n : kNombres)
        if (n.registro == registro && campo == QLatin1String(n.nombre)) return n.miembro;
    return M::Ninguno;
}

// The association's table part (between "[" and "]", that is from the second character up to
// two before the first ".") and field name (after the first ".").
void PartirAsociacion(const QString& asociacion, QString& tabla, QString& campo) {
    const qsizetype punto = asociacion.indexOf(QLatin1Char('.'));
    if (punto < 0) {
        tabla.clear();
        campo.clear();
        return;
    }
    // "[6-CLIENTES].IBAN" has its dot at 12, so tabla is mid(1, 10) = "6-CLIENTES" and campo is
    // "IBAN". The brackets are not checked: the first character and the one before the dot are
    // simply dropped.
    tabla = punto >= 2 ? asociacion.mid(1, punto - 2) : QString();
    campo = asociacion.mid(punto + 1);
}

// A field entry's parts after its first "=" (the whole line when it has none).
QStringList PartesCampo(const QString& entrada) {
    // When there is no "=", indexOf gives -1 and mid(0) takes the whole line.
    // "NIF=1,9,ALFANUMERICO,[6-CLIENTES].NIF" gives four parts, so a comma inside an association
    // splits it further.
    const qsizetype igual = entrada.indexOf(QLatin1Char('='));
    return entrada.mid(igual + 1).split(QLatin1Char(','));
}

}  // namespace

QString DescripcionErrorFormato(const QString& ruta, int numeroLinea, const QString& motivo) {
    return QStringLiteral("Fichero \"%1\", línea %2: %3").arg(ruta).arg(numeroLinea).arg(motivo);
}

QString TextoLineaPlantilla(const LineaPlantilla& l) {
    // Produces for example "D=20,1,2/Linea<0>1\". The final "\" is the end mark that GetTipoLinea
    // looks for and PartirEntrada drops.
    QString t = l.Nombre + QLatin1Char('=') + l.Clave.Valor + QLatin1Char(',') + l.Clave.Inicio + QLatin1Char(',') +
                l.Clave.Longitud;
    if (l.Clave2)
        t += QLatin1Char('@') + l.Clave2->Valor + QLatin1Char(',') + l.Clave2->Inicio + QLatin1Char(',') +
             l.Clave2->Longitud + QLatin1Char('#');
    t += QLatin1Char('/') + l.Tipo + QLatin1Char('<') + QString::number(l.NumCabecera) + QLatin1Char('>') +
         QString::number(l.NumDetalle) + QLatin1Char('\\');
    return t;
}

QString TextoCampoPlantilla(const CampoPlantilla& c) {
    QString t = c.Nombre + QLatin1Char('=') + c.Inicio + QLatin1Char(',') + c.Longitud + QLatin1Char(',') + c.Tipo;
    // A field without association is written with three parts, and the engine reading skips fields
    // with fewer than four.
    if (!c.Asociacion.isEmpty()) t += QLatin1Char(',') + c.Asociacion;
    return t;
}

QString CabeceraSeccion(const QString& nombreLinea) { return QLatin1Char('[') + nombreLinea + QLatin1Char(']'); }

QByteArray EscribirPlantilla(const Plantilla& p) {
    QByteArray out;
    // Each line is encoded on its own, so CR LF follows every line, the last one included.
    auto escribir = [&](const QString& linea) {
        out += CodePages::TextoAAnsi(linea);
        out += kCrLf;
    };
    escribir(kLineas);
    for (const LineaPlantilla& l : p.Lineas) escribir(TextoLineaPlantilla(l));
    escribir(kCampos);
    QString anterior;
    bool primera = true;
    for (const LineaPlantilla& l : p.Lineas) {
        // Consecutive lines of the same name share one section, and their fields are written under
        // it one after the other. A name that comes back later, after other names, gets its header
        // again.
        if (primera || l.Nombre != anterior) escribir(CabeceraSeccion(l.Nombre));
        primera = false;
        anterior = l.Nombre;
        for (const CampoPlantilla& c : l.Campos) escribir(TextoCampoPlantilla(c));
    }
    return out;
}

void GuardarPlantilla(const QString& ruta, const Plantilla& plantilla) {
    // QSaveFile writes to a temporary file and renames it only on commit. If any step fails,
    // `ruta` keeps its previous contents.
    QSaveFile f(ruta);
    const QByteArray datos = EscribirPlantilla(plantilla);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        throw AppError(75, QStringLiteral("No se puede escribir el fichero \"%1\".").arg(ruta),
                       QStringLiteral("GuardarPlantilla"));
}

bool GetTipoLinea(const QString& entrada, QString& clave, QString& tipo) {
    const qsizetype barra = entrada.indexOf(QLatin1Char('/'));
    const qsizetype fin = entrada.indexOf(QLatin1Char('\\'));
    // The first "/" and the first "\" are used, so a "/" inside a key value would split the entry
    // there.
    if (barra < 0 || fin < 0 || fin < barra) return false;
    // Any text after "\" is kept with the key part. For "D=20,1,2/Linea<0>1\" clave is "D=20,1,2"
    // and tipo is "Linea<0>1".
    clave = entrada.left(barra) + entrada.mid(fin + 1);
    tipo = entrada.mid(barra + 1, fin - barra - 1);
    return true;
}

Plantilla LeerPlantilla(const QByteArray& contenido, const QString& ruta) {
    const QStringList lineas = Lineas(contenido);
    Plantilla p;
    qsizetype i = 0;
    for (; i < lineas.size(); ++i) {
        const QString& s = lineas[i];
        // A line entry that is the file's last line is never parsed, because the loop stops there.
        if (s == kCampos || i == lineas.size() - 1) break;
        // The checks below run in order: "/" and "\", then "<" and ">", then "=", then the counts.
        // A blank line in this part stops the read at the first check.
        if (s == kLineas) continue;
        const int n = int(i + 1);
        QString clave, tipo;
        if (!GetTipoLinea(s, clave, tipo))
            Fallar(kErrFormato, ruta, n, QStringLiteral("a la entrada de línea le falta \"/\" o \"\\\"."));
        const qsizetype menor = tipo.indexOf(QLatin1Char('<'));
        const qsizetype mayor = tipo.indexOf(QLatin1Char('>'));
        if (menor < 0 || mayor < menor)
            Fallar(kErrFormato, ruta, n, QStringLiteral("a la entrada de línea le falta \"<\" o \">\"."));
        const qsizetype igual = clave.indexOf(QLatin1Char('='));
        if (igual < 0) Fallar(kErrFormato, ruta, n, QStringLiteral("a la entrada de línea le falta \"=\"."));
        // For "Linea<0>1" the header count is "0" (between "<" and ">") and the detail count is
        // "1" (after ">"); the kind kept is "Linea".
        const auto cab = Entero(tipo.mid(menor + 1, mayor - menor - 1));
        const auto det = Entero(tipo.mid(mayor + 1));
        if (!cab || !det)
            Fallar(kErrNumero, ruta, n, QStringLiteral("las cuentas de campos de la línea no son números enteros."));
        LineaPlantilla l;
        l.Tipo = tipo.left(menor);
        l.NumCabecera = *cab;
        l.NumDetalle = *det;
        // The key part read as the engine reads it; it has lost its kind part and end mark,
        // so give PartirEntrada a last character to drop.
        const PartesLinea partes = PartirEntrada(clave + QLatin1Char('\\'), igual);
        l.Nombre = partes.nombre;
        l.Clave = {partes.valor, partes.inicio, partes.longitud};
        if (partes.conClave2) l.Clave2 = ClavePlantilla{partes.valor2, partes.inicio2, partes.longitud2};
        p.Lineas << l;
    }
    // Sections in order; the fields of a section go to the first line of that name.
    LineaPlantilla* actual = nullptr;
    // ++i steps past "[CAMPOS]". When the first loop stopped at the last line, i becomes the list
    // size and no fields are read.
    for (++i; i < lineas.size(); ++i) {
        const QString& s = lineas[i];
        if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'))) {
            const QString nombre = s.mid(1, s.size() - 2);
            // Cleared first, so the fields of a section naming no line are dropped until the next
            // header.
            actual = nullptr;
            for (LineaPlantilla& l : p.Lineas)
                if (l.Nombre == nombre) {
                    actual = &l;
                    break;
                }
            continue;
        }
        if (!actual || s.isEmpty()) continue;
        CampoPlantilla c;
        const qsizetype igual = s.indexOf(QLatin1Char('='));
        c.Nombre = igual < 0 ? QString() : s.left(igual);
        const QStringList t = PartesCampo(s);
        c.Inicio = t.value(0);
        c.Longitud = t.value(1);
        c.Tipo = t.value(2);
        // The association is the text after the third comma of the whole entry.
        qsizetype coma = -1;
        // Leaves coma at -1 when fewer than three commas exist, because indexOf's -1 is assigned
        // before the loop stops.
        for (int k = 0; k < 3 && (coma = s.indexOf(QLatin1Char(','), coma + 1)) >= 0; ++k) {
        }
        // Unlike the engine's t[3], everything after the third comma is kept, including further
        // commas.
        if (coma >= 0 && t.size() > 3) c.Asociacion = s.mid(coma + 1);
        actual->Campos << c;
    }
    return p;
}

Plantilla LeerPlantillaFichero(const QString& ruta) {
    QFile f(ruta);
    // Any open failure is reported as not found.
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ErrNum::FicheroNoEncontrado, QStringLiteral("No se puede leer el fichero \"%1\".").arg(ruta),
                       QStringLiteral("LeerPlantilla"));
    return LeerPlantilla(f.readAll(), ruta);
}

PlantillaMotor LeerPlantillaMotor(const QByteArray& contenido, const QString& ruta) {
    const QStringList lineas = Lineas(contenido);
    PlantillaMotor p;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString& s = lineas[i];
        // Same stopping rule as LeerPlantilla: "[CAMPOS]" or the file's last line ends the line
        // table.
        if (s == kCampos || i == lineas.size() - 1) break;
        if (s == kLineas) continue;
        const int n = int(i + 1);
        // When there is no "/", barra is -1, so the kind is taken from the line's start up to "<"
        // and normally ends up as "Nula".
        const qsizetype barra = s.indexOf(QLatin1Char('/'));
        const qsizetype menor = s.indexOf(QLatin1Char('<'));
        if (menor < 0) Fallar(kErrFormato, ruta, n, QStringLiteral("a la entrada de línea le falta \"<\"."));
        if (menor < barra) Fallar(kErrFormato, ruta, n, QStringLiteral("en la entrada de línea \"<\" está antes de \"/\"."));
        const qsizetype igual = s.indexOf(QLatin1Char('='));
        if (igual < 0) Fallar(kErrFormato, ruta, n, QStringLiteral("a la entrada de línea le falta \"=\"."));
        LineaMotor l;
        const QString tipo = s.mid(barra + 1, menor - barra - 1);
        // Only the exact texts "Linea" and "Cabecera" are counted; any other kind is stored as
        // "Nula".
        if (tipo == QLatin1String("Linea")) {
            l.Tipo = tipo;
            ++p.NumLineas;
        } else if (tipo == QLatin1String("Cabecera")) {
            l.Tipo = tipo;
            ++p.NumCabeceras;
        } else {
            l.Tipo = QStringLiteral("Nula");
        }
        // Given the whole line, PartirEntrada drops its last character, which is normally the "\"
        // end mark.
        const PartesLinea partes = PartirEntrada(s, igual);
        const auto ini = Entero(partes.inicio);
        // A start must be 1 or more, while a size of 0 is accepted.
        if (!ini || *ini < 1)
            Fallar(kErrNumero, ruta, n, QStringLiteral("el inicio de la clave no es un número entero desde 1."));
        const auto lon = Entero(partes.longitud);
        if (!lon) Fallar(kErrNumero, ruta, n, QStringLiteral("la longitud de la clave no es un número entero."));
        l.Nombre = partes.nombre;
        l.Valor = partes.valor;
        l.Inicio = *ini;
        l.Longitud = *lon;
        l.Valor2 = partes.valor2;
        // A second key is read and checked only when its value is not empty. Otherwise Inicio2 and
        // Longitud2 keep their defaults.
        if (!l.Valor2.isEmpty()) {
            const auto ini2 = Entero(partes.inicio2);
            if (!ini2 || *ini2 < 1)
                Fallar(kErrNumero, ruta, n, QStringLiteral("el inicio de la segunda clave no es un número entero desde 1."));
            const auto lon2 = Entero(partes.longitud2);
            if (!lon2) Fallar(kErrNumero, ruta, n, QStringLiteral("la longitud de la segunda clave no es un número entero."));
            l.Inicio2 = *ini2;
            l.Longitud2 = *lon2;
        }
        l.NumeroLinea = n;
        p.Lineas << l;
    }
    // Where each section header stands (the first one of each name, over the whole file).
    QHash<QString, qsizetype> secciones;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString& s = lineas[i];
        if (s.startsWith(QLatin1Char('[')) && !secciones.contains(s)) secciones.insert(s, i);
    }
    for (const LineaMotor& l : std::as_const(p.Lineas)) {
        // Repeated line names are resolved once. operator[] inserts an empty list, so every line
        // name has an entry even without a section.
        if (p.Campos.contains(l.Nombre)) continue;
        QList<CampoMotor>& campos = p.Campos[l.Nombre];
        const auto it = secciones.constFind(CabeceraSeccion(l.Nombre));
        if (it == secciones.cend() || *it == lineas.size() - 1) continue;
        // A section runs until the next line that starts with "[" or until the end of the file.
        for (qsizetype i = *it + 1; i < lineas.size() && !lineas[i].startsWith(QLatin1Char('[')); ++i) {
            const QStringList t = PartesCampo(lineas[i]);
            // Blank lines split to a single empty part and are skipped here too.
            if (t.size() < 4) continue;  // a field without association
            const int n = int(i + 1);
            const auto ini = Entero(t[0]);
            if (!ini || *ini < 1)
                Fallar(kErrNumero, ruta, n, QStringLiteral("el inicio del campo no es un número entero desde 1."));
            const auto lon = Entero(t[1]);
            if (!lon) Fallar(kErrNumero, ruta, n, QStringLiteral("la longitud del campo no es un número entero."));
            CampoMotor c;
            c.Inicio = *ini;
            c.Longitud = *lon;
            c.Tipo = t[2];
            // Only the part up to the next comma; the table and field are then cut from it.
            c.Asociacion = t[3];
            PartirAsociacion(c.Asociacion, c.Tabla, c.Campo);
            c.Tabla = c.Tabla.toUpper();
            const QString& tabla = c.Tabla;
            using D = CampoMotor::Destino;
            // The tests run in this order and the first one that matches wins. A table matching
            // none keeps Ninguno, and its member then resolves to Ninguno as well.
            if (tabla.contains(QLatin1String("CLIENTES")) || tabla.contains(QLatin1String("CUENTAS_CLIENTE")))
                c.Registro = D::Cliente;
            else if (tabla.contains(QLatin1String("ORDENANTES")) || tabla.contains(QLatin1String("CUENTAS_ORDENANTES")))
                c.Registro = D::Ordenante;
            else if (tabla.contains(QLatin1String("TALONES"))) c.Registro = D::Talon;
            else if (tabla.contains(QLatin1String("REMESAS"))) c.Registro = D::Remesa;
            else if (tabla.contains(QLatin1String("MULTIREFERENCIA"))) c.Registro = D::Multireferencia;
            c.Columna = MiembroDe(c.Registro, c.Campo.toUpper());
            // "FECHA_DDMMAA" counts as a date, in any letter case, while a bare "FECHA" does not
            // because it is only five characters long.
            c.EsFecha = c.Tipo.size() > 5 && c.Tipo.left(5).compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0;
            campos << c;
        }
    }
    return p;
}
