#pragma once
// Stand-in for the format helpers of the sequential import until they land.
#include <QString>
#include <QStringList>

QString getValor(const QString& strLineaOpciones);
QString getCampo(const QString& strLineaOpciones);
// The lines of a windows-1252 text file (CR LF, LF or CR). False with `error` on failure.
bool LeerLineasFichero(const QString& ruta, QStringList& lineas, QString& error);
// Writes the lines in windows-1252, each ended by CR LF. False with `error` on failure.
bool EscribirLineasFichero(const QString& ruta, const QStringList& lineas, QString& error);
