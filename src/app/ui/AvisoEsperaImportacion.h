#pragma once
// What a write shows while it waits for another copy's import: a small window that says so,
// with the seconds waited and a Cancelar button (the write is then refused as busy, and the
// window that saves keeps what was typed).
#include <QString>

// Installs the aviso for every write of the program (FijarAvisoEsperaImportacion).
void InstalarAvisoEsperaImportacion();
// The text shown after `segundos` of waiting.
QString TextoEsperaImportacion(int segundos);
