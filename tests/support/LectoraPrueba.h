#pragma once
// The simulated cheque reader in a test installation: its plugin and Config.ini copied into
// <program folder>/Lectoras/<modelo>, its watched folder "Entrada" created, and code-line files
// dropped into that folder as a scanner would leave them (written aside, then renamed).
#include <QString>

// Installs the model; returns the folder it reads (empty when the plugin is not built).
QString InstalarLectoraSimulada(const QString& carpetaPrograma, const QString& modelo = QStringLiteral("Simulada"));
// Drops one code-line file `nombre`.txt holding `linea` into `carpeta`.
bool SoltarLineaCodigo(const QString& carpeta, const QString& nombre, const QString& linea);
