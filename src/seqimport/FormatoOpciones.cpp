/*
 * Reads and writes the sequential import's options file: ten "label = value" lines in the ANSI
 * code page. EscribirOpciones writes them in the fixed order of EtiquetasOpciones.
 * LeerOpcionesMotor reads them by position and checks the decimal separator and decimals count.
 * LeerOpcionesPorEtiqueta instead matches each line's label case-insensitively, in any order.
 * getValor and getCampo split a line at its "="; when there is a second "=", they split at that
 * one.
 */
#include "seqimport/FormatoOpciones.h"

#include "app/CodePages.h"
#include "app/Globals.h"
#include "base/AppError.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/ReemplazoFichero.h"

#include <QFile>
#include <QFileInfo>

namespace {

// getValor skips the single character after "=", which is the blank this separator writes.
const QString kSeparacion = QStringLiteral(" = ");

// Every format error goes out as an AppError naming the file, the 1-based line and the reason.
[[noreturn]] void Fallar(long numero, const QString& ruta, int linea, const QString& motivo) {
    throw AppError(numero, DescripcionErrorFormato(ruta, linea, motivo), QStringLiteral("cImportSecuencial.CargaOpciones"));
}

// A number of implied decimals: digits only, blanks around them allowed.
bool EsEnteroDecimales(const QString& texto) {
    const QString t = texto.trimmed();
    // Blank text is no count, and more than nine characters are refused.
    if (t.isEmpty() || t.size() > 9) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

EtiquetasTipos EtiquetasTiposActuales() { return {gstrEtiquetaQVT, gstrEtiquetaQVN, gstrEtiquetaOET, gstrEtiquetaOEN}; }

// The list's order is the options' index order: position i here labels o[i] when writing and when
// reading by label.
QStringList EtiquetasOpciones(const EtiquetasTipos& t) {
    return {QStringLiteral("Separador Decimal"),
            QStringLiteral("Numero de decimales"),
            t.QVT,
            t.QVN,
            t.OET,
            t.OEN,
            QStringLiteral("Al portador o no a la Orden"),
            QStringLiteral("Otros"),
            QStringLiteral("Negativo"),
            QStringLiteral("Positivo")};
}

QString getValor(const QString& s) {
    // Positions as the line counts them, from 1; p is 0 when there is no "=".
    const qsizetype p = s.indexOf(QLatin1Char('=')) + 1;
    // At least two characters must follow the "=": the blank and one value character. Otherwise
    // the value is empty.
    if (s.size() - p < 2) return {};
    const qsizetype q = p > 0 ? s.indexOf(QLatin1Char('='), p) + 1 : 0;
    if (q > 0) {
        if (s.size() - q < 2) return {};
        // With a second "=", the value follows it. For example, "A = B = C" gives q 7 and the
        // value "C".
        return s.mid(q + 1);
    }
    // "Negativo = -" has 12 characters and p is 10, so mid(11) gives "-".
    return s.mid(p + 1);
}

QString getCampo(const QString& s) {
    if (s.trimmed().isEmpty()) return {};
    const qsizetype p = s.indexOf(QLatin1Char('=')) + 1;
    if (p == 0) return {};
    const qsizetype q = s.indexOf(QLatin1Char('='), p) + 1;
    // Minus 2 drops the "=" and the blank before it. "Negativo = -" gives 8, so "Negativo". "A = B
    // = C" gives 5, so "A = B".
    const qsizetype n = (q > 0 ? q : p) - 2;
    // A line starting with "=" gives a negative length and so an empty label.
    return n > 0 ? s.left(n) : QString();
}

QByteArray EscribirOpciones(const OpcionesImportacion& o, const EtiquetasTipos& tipos) {
    const QStringList etiquetas = EtiquetasOpciones(tipos);
    QByteArray out;
    // Always exactly ten lines, each ended by CR LF.
    for (int i = 0; i < 10; ++i) {
        out += CodePages::TextoAAnsi(etiquetas[i] + kSeparacion + o[i]);
        out += "\r\n";
    }
    return out;
}

void GuardarOpciones(const QString& ruta, const OpcionesImportacion& o, const EtiquetasTipos& tipos) {
    if (!ReemplazoFichero::Reemplazar(ruta, EscribirOpciones(o, tipos), nullptr))
        throw AppError(75, QStringLiteral("No se puede escribir el fichero \"%1\".").arg(ruta),
                       QStringLiteral("GuardarOpciones"));
}

OpcionesImportacion LeerOpcionesMotor(const QByteArray& contenido, const QString& ruta) {
    const QStringList lineas = CodePages::DividirLineas(CodePages::AnsiATexto(contenido));
    OpcionesImportacion o;
    // Lines past the tenth are ignored. Fewer lines leave the remaining options as built, and
    // LineasLeidas records how many were read.
    const int n = int(std::min<qsizetype>(lineas.size(), 10));
    for (int i = 0; i < n; ++i) {
        // Every line read must contain "="; i + 1 reports it as a 1-based line.
        if (!lineas[i].contains(QLatin1Char('=')))
            Fallar(ErrNum::ArgumentoInvalido, ruta, i + 1, QStringLiteral("a la línea de opciones le falta \"=\"."));
        o[i] = getValor(lineas[i]);
    }
    o.LineasLeidas = n;
    // The separator is checked only when at least one line was read.
    if (n >= 1) {
        const QString& sep = o[OpcionesImportacion::SeparadorDecimal];
        if (sep != QLatin1String(".") && sep != QLatin1String(",") && sep != QLatin1String(" "))
            Fallar(ErrNum::ArgumentoInvalido, ruta, 1,
                   QStringLiteral("el separador decimal debe ser \".\", \",\" o un blanco."));
        if (sep == QLatin1String(" ") && !EsEnteroDecimales(o[OpcionesImportacion::NumeroDecimales]))
            Fallar(13, ruta, 2, QStringLiteral("el número de decimales no es un número entero."));
    }
    return o;
}

OpcionesImportacion LeerOpcionesMotorFichero(const QString& ruta) {
    QFile f(ruta);
    // A missing file gives options as built, with no error; a file that exists but cannot be
    // opened raises an error.
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(ErrNum::FicheroNoEncontrado, QStringLiteral("No se puede leer el fichero \"%1\".").arg(ruta),
                       QStringLiteral("cImportSecuencial.CargaOpciones"));
    return LeerOpcionesMotor(f.readAll(), ruta);
}

OpcionesImportacion LeerOpcionesPorEtiqueta(const QByteArray& contenido, const EtiquetasTipos& tipos) {
    QStringList etiquetas = EtiquetasOpciones(tipos);
    // Both sides are upper-cased, so labels match regardless of case.
    for (QString& e : etiquetas) e = e.toUpper();
    OpcionesImportacion o;
    for (const QString& linea : CodePages::DividirLineas(CodePages::AnsiATexto(contenido))) {
        const QString campo = getCampo(linea).toUpper();
        // Lines without a label are skipped and unknown labels are ignored. When a label repeats,
        // its last line wins.
        if (campo.isEmpty()) continue;
        const int i = int(etiquetas.indexOf(campo));
        if (i >= 0) o[i] = getValor(linea);
    }
    return o;
}

QString RutaOpciones(const QString& rutaPlantilla) {
    const QFileInfo info(rutaPlantilla);
    QString nombre = info.fileName();
    // ".sec" is removed in any case before ".opc" is added. "Plantilla.SEC" becomes
    // "Plantilla.opc", while "a.txt" becomes "a.txt.opc".
    if (nombre.endsWith(QLatin1String(".sec"), Qt::CaseInsensitive)) nombre.chop(4);
    nombre += QStringLiteral(".opc");
    const qsizetype barra = rutaPlantilla.lastIndexOf(QLatin1Char('/'));
    // The folder is kept up to the last "/". Without a "/", only the file name is returned.
    return barra < 0 ? nombre : rutaPlantilla.left(barra + 1) + nombre;
}
