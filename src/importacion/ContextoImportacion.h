#pragma once
// What an import run reads of the session and the settings, taken once at its start.
#include <QDate>
#include <QString>

struct ContextoImportacion {
    QString idOrdenanteSesion;              // gstrIdOrdenante
    bool puedeAdministrarEmpresas = false;  // BlnPermisoAdministrador of the session's user
    QDate hoy;                              // the run's date (today when invalid)
    long importeTruncable = 0;              // glngImporteTruncable, whole euros
    QString strImporteTruncable;            // gstrImporteTruncable
    QString strImporteValidacion;           // gstrImporteValidacion
    QString familiasValidas;                // GetTiposDocumentoValidos: "42~82~"
    QString prefijosCuentas;                // valid account prefixes, each followed by "~" (the send-file import's company accounts)
};
