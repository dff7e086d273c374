/*
 * Returns each secret default from a build-time macro.
 */
#include "app/Secretos.h"

QString ClaveBBDDPorDefecto() { return QStringLiteral(VENTALIO_DEFAULT_DB_KEY); }

QString ClaveAdministradorPorDefecto() { return QStringLiteral(VENTALIO_ADMIN_PASSWORD); }
