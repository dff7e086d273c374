#pragma once
// The about box's system-information command.
#include <QString>
#include <functional>

#include "data/ClassRegistry.h"

// Reads one string value of the registry store. False (and `valor` empty) when the key or the
// value does not exist or the value is not a string.
bool LeerValorRegistro(HKEY raiz, const QString& rutaClave, const QString& nombreValor, QString& valor);

// Starts the system-information tool named in the registry ("PATH" of
// "SOFTWARE\Microsoft\Shared Tools\MSINFO", else "MSINFO32.EXE" in the folder "MSINFO" of
// "SOFTWARE\Microsoft\Shared Tools Location"). The program is started directly, never through
// a shell. False when none is named or it cannot be started (the about box then says "La
// información del sistema no está disponible en este momento").
bool LanzarInfoSistema();

// How a program is started (tests replace it). Returns whether it started.
using LanzadorPrograma = std::function<bool(const QString& programa)>;
void FijarLanzadorPrograma(LanzadorPrograma lanzador);  // empty: the real one
