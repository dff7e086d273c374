#pragma once
// The context of an import run in the tests: the company B12345674, the day 14/12/2026, a
// threshold of 3.000 euros and a validation limit of 3000; the valid families and account
// prefixes as given.
#include "importacion/ContextoImportacion.h"

inline ContextoImportacion ContextoImportacionPrueba(const QString& familias = {}, const QString& prefijos = {}) {
    ContextoImportacion c;
    c.idOrdenanteSesion = QStringLiteral("B12345674");
    c.hoy = QDate(2026, 12, 14);
    c.importeTruncable = 3000;
    c.strImporteTruncable = QStringLiteral("3.000");
    c.strImporteValidacion = QStringLiteral("3000");
    c.familiasValidas = familias;
    c.prefijosCuentas = prefijos;
    return c;
}
