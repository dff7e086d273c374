#pragma once
// What an import run reads of the session and the settings, taken once at its start; and the
// user's permission, which the run reads itself, under its write lock.
#include <QDate>
#include <QString>

struct ContextoImportacion {
    QString idOrdenanteSesion;  // gstrIdOrdenante
    // BlnPermisoAdministrador of the session's user: set by the run inside its transaction
    // (ComprobarFrente), whatever the caller gave.
    bool puedeAdministrarEmpresas = false;
    QDate hoy;                              // the run's date (today when invalid)
    long importeTruncable = 0;              // glngImporteTruncable, whole euros
    QString strImporteTruncable;            // gstrImporteTruncable
    QString strImporteValidacion;           // gstrImporteValidacion
    QString familiasValidas;                // GetTiposDocumentoValidos: "42~82~"
    QString prefijosCuentas;                // valid account prefixes, each followed by "~" (the send-file import's company accounts)
};
