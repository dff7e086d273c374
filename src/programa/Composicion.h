#pragma once
// The joints between subsystems that must not include each other, made once at program start
// (and by the tests that run the whole program): the users-and-companies import (companies/)
// with the users' store (logon/).
#include "companies/CImportacionOrdenantes.h"

// The import as the logon window runs it, storing users through CUsuariosDB.
CImportacionOrdenantes ImportadorUsuariosEmpresas();

// Registers the joints that need no window (RegistrarImportacionUsuarios, and the cheque
// reader objects of entry/Comunica for the main window: RegistrarCreadorLectora).
void ComponerPrograma();
