#pragma once
// The template file (".sec") of the sequential import: its typed model, its writer, and its
// two readers.
//
// File layout (windows-1252, every line ended by CR LF when written; a line read ends at
// CR LF, LF or CR):
//
//   [LINEAS]
//   <line entry>            one per kind of line of the user's file
//   [CAMPOS]
//   [<line name>]           a section per line entry (consecutive equal names share one)
//   <field entry>           one per field of that line
//
//   line entry:  name=value,start,size[@value2,start2,size2#]/kind<headers>details\ (the "\" ends it)
//   field entry: name=start,size,type[,association]
//   association: "[" + table position + "-" + table name + "]." + field name
//
// Readers:
//  - LeerPlantilla: the designer's reading. Every line entry with its kind part, then every
//    section in order; the fields of a section go to the first line of that name.
//  - LeerPlantillaMotor: the import engine's reading, parsed whole and checked before a run:
//    the line table with whole-number keys, and, for every line name, the associated fields of
//    the first section of that name in the file. A malformed entry raises AppError with
//    "Fichero "<path>", línea <n>: <reason>".
// Both drop a line entry that is the file's last line when "[CAMPOS]" never came.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One key of a line entry, as written (texts).
struct ClavePlantilla {
    QString Valor;
    QString Inicio;    // first position, from 1
    QString Longitud;  // size in characters
};

// One field entry, as written (texts).
struct CampoPlantilla {
    QString Nombre;
    QString Inicio;      // first position in the line, from 1
    QString Longitud;    // size in characters
    QString Tipo;        // TipoCampoPlantilla: "ALFANUMERICO", "NUMERICO", "FECHA_DDMMAA", ...
    QString Asociacion;  // "" when the field has none; else "[n-Tabla].Campo"
};

// One line entry with the fields of its section.
struct LineaPlantilla {
    QString Nombre;
    ClavePlantilla Clave;
    std::optional<ClavePlantilla> Clave2;  // written as "@v,s,l#" when present
    QString Tipo = QStringLiteral("Nula");  // "Cabecera", "Linea", "Nula" (any text is kept)
    int NumCabecera = 0;                     // fields associated with header tables
    int NumDetalle = 0;                      // fields associated with detail tables
    QList<CampoPlantilla> Campos;
};

struct Plantilla {
    QList<LineaPlantilla> Lineas;
};

// The eight field types, in the order the field dialog offers them.
extern const char* const kTiposCampoPlantilla[8];

// The texts of one entry as the file holds them (without the line end).
QString TextoLineaPlantilla(const LineaPlantilla& linea);
QString TextoCampoPlantilla(const CampoPlantilla& campo);
// "[name]".
QString CabeceraSeccion(const QString& nombreLinea);

// The whole file, windows-1252, CR LF after every line. A section header is written only when
// its name differs from the header written just before.
QByteArray EscribirPlantilla(const Plantilla& plantilla);
// Writes the file through a temporary file in the same folder renamed over `ruta`. Raises
// AppError (number 75, the path in the description) when it cannot be written.
void GuardarPlantilla(const QString& ruta, const Plantilla& plantilla);

// The designer's reading of the file's bytes. `ruta` names the file in error messages only.
// Raises AppError 5 naming the file and line for a line entry that lacks "=", "/", "\", "<"
// or ">", or whose counts are not whole numbers.
Plantilla LeerPlantilla(const QByteArray& contenido, const QString& ruta = {});
// Reads the file; a file that cannot be read raises AppError 53.
Plantilla LeerPlantillaFichero(const QString& ruta);

// Splits a line entry into its kind part ("Linea<0>1") and the rest ("D=20,1,2"), as the
// designer does with the first "/" and the first "\"; false when either is missing.
bool GetTipoLinea(const QString& entrada, QString& clave, QString& tipo);

// --- The engine's reading ---------------------------------------------------------------

// A line of the engine's line table (mLineas).
struct LineaMotor {
    QString Tipo;    // "Linea", "Cabecera" or "Nula"
    QString Nombre;
    QString Valor;
    int Inicio = 1;
    int Longitud = 0;
    QString Valor2;  // "" when the line has no second key
    int Inicio2 = 1;
    int Longitud2 = 0;
    int NumeroLinea = 0;  // line of the template file, from 1
};

// An associated field as the engine cuts it.
struct CampoMotor {
    int Inicio = 1;
    int Longitud = 0;
    QString Tipo;
    QString Asociacion;
    QString Tabla;   // the association's table part, upper case ("6-CLIENTES")
    QString Campo;   // the association's field name, as written
    bool EsFecha = false;  // the type has more than five characters and begins with "FECHA"
    // The record that receives the value, by the table part: "CLIENTES" or "CUENTAS_CLIENTE",
    // then "ORDENANTES" or "CUENTAS_ORDENANTES", "TALONES", "REMESAS", "MULTIREFERENCIA"
    // (contained, first match); Ninguno for any other table.
    enum class Destino : quint8 { Ninguno, Cliente, Ordenante, Talon, Remesa, Multireferencia } Registro = Destino::Ninguno;
    // The member of that record the value fills, by the field name in upper case (the names
    // each member answers to are in FormatoPlantilla.cpp); Ninguno for a name the record does
    // not know.
    enum class Miembro : quint8 {
        Ninguno,
        // remittance
        RemDescripcion, RemFAlta, RemFEmision, RemImporte, RemIdordenante, RemIdTipo, RemReferencia12, RemReferencia16,
        // company and its account
        OrdIdordenante, OrdNombre, OrdPlaza, OrdNumero, OrdLocalidad, OrdNombreRepresentante, OrdDomicilioRepresentante,
        OrdIBAN, OrdEntidad, OrdOficina, OrdDC, OrdCuenta, OrdDescCuenta, OrdAliasCuenta,
        // client and its account
        CliIdCliente, CliIBAN, CliNombre, CliReferencia, CliTelefono, CliMovil, CliEmail, CliEntidad, CliOficina, CliDC,
        CliCuenta,
        // document
        TalFecVto, TalImporte, TalRefTal, TalCodDoc, TalCCDoc, TalNumDoc, TalChkDoc, TalIndCobroTimbre,
        // invoice reference
        RefNumFact, RefConcepto, RefSigno, RefImporte,
    } Columna = Miembro::Ninguno;
};

struct PlantillaMotor {
    QList<LineaMotor> Lineas;
    int NumCabeceras = 0;  // line entries of kind "Cabecera"
    int NumLineas = 0;     // line entries of kind "Linea"
    // The associated fields of each line name (the first section of that name in the file);
    // a name without a section, or whose section header is the file's last line, has none.
    QHash<QString, QList<CampoMotor>> Campos;
};

// The engine's reading of the file's bytes, checked whole. Raises AppError naming `ruta` and
// the line: a line entry without "=", without "<", with "<" before "/", or with a key start
// that is not a whole number from 1 or a size that is not a whole number; an associated field
// entry of a section the engine uses with such a start or size.
PlantillaMotor LeerPlantillaMotor(const QByteArray& contenido, const QString& ruta);

// The text of a line from `inicio` (from 1), `longitud` characters, shorter at its end, null
// past it: a view into the line.
inline QStringView Zona(QStringView linea, int inicio, int longitud) {
    if (inicio < 1 || inicio > linea.size() || longitud <= 0) return {};
    return linea.mid(inicio - 1, longitud);
}

// The error of a malformed entry: "Fichero "<ruta>", línea <n>: <motivo>".
QString DescripcionErrorFormato(const QString& ruta, int numeroLinea, const QString& motivo);
