#pragma once
// The database field tree of the template designer: the seven associable tables of the open
// database with their columns under display texts, the required marks, the four account
// parts in place of each 20-character account column and the sign pseudo-field of the
// invoice references.
#include "seqimport/designer/ArbolClaves.h"
#include "seqimport/designer/CatalogoEsquema.h"

#include <QStringList>

namespace ArbolCamposBD {

// RellenatrwCampos: empties `arbol` and builds it from `catalogo`. A node that cannot be
// added (a repeated key) is skipped; the description of each such error is returned once,
// for the window to show.
QStringList Rellenar(ArbolClaves& arbol, const CatalogoEsquema& catalogo);

// BuscaTipos: the type text of a data-type number.
QString BuscaTipos(int tipo);

// Size and type shown for a database field node key (the click's rule; `paraMarca`: the
// rule of the marking of a template's association, which shows "12" for a double column).
// False when the key names no table of the catalogue (labels unchanged).
bool TamanoYTipo(const CatalogoEsquema& catalogo, const QString& clave, bool paraMarca, QString& tamano, QString& tipo);

// Whether a table node's text is that of a header table ("Empresas", "Cuentas_Empresas",
// "Remesas").
bool EsTablaCabecera(const QString& textoTabla);

}  // namespace ArbolCamposBD
