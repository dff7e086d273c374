#pragma once
// Another running copy of the program on the test's database: a process of its own
// (tests/otra_copia) that runs `ordenes` through the program's stores and key rule. What it
// printed, one line per value (the keys it gave); the test fails when it did not end well.
#include <QString>
#include <QStringList>

QStringList OtraCopiaPrograma(const QString& baseDeDatos, const QStringList& ordenes);
