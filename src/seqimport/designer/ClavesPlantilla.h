#pragma once
// The keys of the template designer's trees and the helpers that build and take them apart.
//
// Line node key:  description "=" value "," start "," size ["@" value2 "," start2 "," size2 "#"]
// Field node key: line description "|" row "/" description "=" start "," size "," type
//                 ["," association]
// Database field node key: table index "-" table name "/" field index "*" field name
// Association text: "[" table index "-" table name "]." field name
#include "app/Rechazo.h"

#include <QString>
#include <QStringList>

namespace ClavesPlantilla {

// The eight template field types, in the order the field dialog offers them.
const QStringList& TiposCampoPlantilla();

// The key without its association: the text before the "," that precedes the first "[";
// empty for a key without "[".
QString QuitaCampo(const QString& strClave);
// The field's [CAMPOS] line: the text after the key's first "/".
QString PreparaClaveCampo(const QString& strClave, const QString& strLinea = {}, int numFichero = 0);
// The kind part of a template line (between the first "/" and the first "\"), removed from
// the line with both marks. A line without "/" gives "" and stays. AppError 5 when no "\"
// follows the "/".
QString GetTipoLinea(QString& strLinea);
// Association text from a database field node key.
QString ConsigueCampo(const QString& strClave);
// What follows the third "," of a field key or field line; empty when there is none.
QString ConseguircampoAsociado(const QString& strCampo);

// A line's parts, as the line dialog holds them.
struct DatosLinea {
    QString descripcion, valor, desde, tamano, valor2, desde2, tamano2;
    bool segunda = false;  // read from a key that holds a second key
};
// The key of a line. The second key is written only when its three parts all hold something
// other than blanks (the rule for a new line; a changed line follows it too, so that every
// line written can be read back).
QString ClaveLinea(const DatosLinea& d);
// A line node key taken apart (ConseguirDatosLinea / EnviaDatoslinea). The separators are
// looked for after the description, which a template written by hand may fill with them.
DatosLinea LeerClaveLinea(const QString& clave);

// A field's parts.
struct DatosCampo {
    QString descripcion, desde, tamano, tipo, asociacion;
};
QString ClaveCampo(const QString& lineaDescripcion, const QString& fila, const DatosCampo& d);
// Parts of a field key (or of a [CAMPOS] line when it has no "/").
DatosCampo LeerClaveCampo(const QString& clave);
// The line description of a field key: the text before its first "|".
QString LineaDeClaveCampo(const QString& clave);

// Parts of an association text: the table part between "[" and "]", the part of it from
// its first "-" on, and the field name after the first ".". False when the text lacks the
// "." or the "-".
struct PartesAsociacion {
    QString tabla, sufijoTabla, campo;
};
bool LeerAsociacion(const QString& asociacion, PartesAsociacion& partes);

// Safe input: the separators a template entry cannot hold.
// A line's description and values, a field's description (":" too, since associated texts
// are split at it). Returns the refusal with the control to focus, or nothing.
Comprobacion ComprobarTextoLinea(const QString& texto, const QString& nombreCampo, const QString& control);
Comprobacion ComprobarDescripcionCampo(const QString& texto, const QString& control);

}  // namespace ClavesPlantilla
