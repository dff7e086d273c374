#pragma once
// Defaults of the two secret settings. The registry values "ClaveBBDD" and
// "ClaveAdministrador" of the program's key override them; neither is ever logged or shown.
#include <QString>

QString ClaveBBDDPorDefecto();
QString ClaveAdministradorPorDefecto();
