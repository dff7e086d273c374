#pragma once
// The checks of the options dialog before the working options file is written.
#include "app/Rechazo.h"
#include "seqimport/FormatoOpciones.h"

// GuardarOpciones' checks, in order (with the control that takes the focus), then the safe
// input: a value holding "=" (the label reader would misread it) and, with a blank separator,
// a number of decimals that is no whole number are refused.
Comprobacion ComprobarOpciones(const OpcionesImportacion& o);
