#pragma once
// The options file (".opc") of a sequential-import template, its name beside the template,
// and the two readings of its lines.
//
// Ten lines (windows-1252, CR LF after each), each a label, " = " and the value as typed:
//   0 "Separador Decimal"            ".", "," or one blank (amounts without separator)
//   1 "Numero de decimales"          implied decimals when the separator is a blank
//   2..5 the four type captions       the file's texts for QVT, QVN, OET, OEN
//   6 "Al portador o no a la Orden"  order indicator of a bearer document
//   7 "Otros"                         order indicator otherwise
//   8 "Negativo"                      sign text of a negative reference amount
//   9 "Positivo"                      sign text of a positive reference amount
// The engine reads by position (LeerOpcionesMotor), the options dialog by label
// (LeerOpcionesPorEtiqueta).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

struct OpcionesImportacion {
    enum Indice {
        SeparadorDecimal = 0,
        NumeroDecimales = 1,
        QVT = 2,
        QVN = 3,
        OET = 4,
        OEN = 5,
        AlPortador = 6,
        Otros = 7,
        Negativo = 8,
        Positivo = 9,
    };
    std::array<QString, 10> Valores;  // mOpciones
    // How many lines the engine read (0 when the file is missing or empty).
    int LineasLeidas = 0;

    QString& operator[](int i) { return Valores[size_t(i)]; }
    const QString& operator[](int i) const { return Valores[size_t(i)]; }
};

// The four type captions of the running program (gstrEtiquetaQVT .. gstrEtiquetaOEN).
struct EtiquetasTipos {
    QString QVT, QVN, OET, OEN;
};
// The captions of the session's settings.
EtiquetasTipos EtiquetasTiposActuales();

// The ten labels, in file order.
QStringList EtiquetasOpciones(const EtiquetasTipos& tipos);

// Value of an options line: two characters past the label's "=" (past the "=" after it when a
// second "=" follows, as in a caption holding "<="), to the end, untrimmed; "" when fewer than
// two characters follow. A line without "=" gives the line from its second character.
QString getValor(const QString& strLineaOpciones);
// Label of an options line: the text before " = " (before the second "=" when one follows the
// first); "" for a blank line or a line without "=".
QString getCampo(const QString& strLineaOpciones);

// The file's bytes, windows-1252, CR LF after every line.
QByteArray EscribirOpciones(const OpcionesImportacion& opciones, const EtiquetasTipos& tipos);
// Puts the file in place of `ruta` in one step (ReemplazoFichero); AppError 75 when it cannot.
void GuardarOpciones(const QString& ruta, const OpcionesImportacion& opciones, const EtiquetasTipos& tipos);

// The engine's reading: line k gives option k - 1, whatever its label, for the first ten
// lines; further lines are ignored, missing ones stay empty. Checked whole: a line without "=",
// a separator other than ".", "," or one blank, or, with a blank, a number of decimals that is
// no whole number raises AppError naming `ruta` and the line.
OpcionesImportacion LeerOpcionesMotor(const QByteArray& contenido, const QString& ruta);
// The same from the file; a missing file gives ten empty options.
OpcionesImportacion LeerOpcionesMotorFichero(const QString& ruta);

// The options dialog's reading: by label, in upper case, against the captions given; other
// lines are ignored and a later line wins. Never fails.
OpcionesImportacion LeerOpcionesPorEtiqueta(const QByteArray& contenido, const EtiquetasTipos& tipos);

// The options file of a template: a final ".sec" (in any case) replaced by ".opc", in the
// template's own folder; a name without that extension gets ".opc" appended. Never the
// template itself.
QString RutaOpciones(const QString& rutaPlantilla);
