#pragma once
// The options dialog without its window: the ten values, read from the working options file
// by label, checked in the dialog's order and written as the ten lines of the options file.
#include "app/Rechazo.h"

#include <QString>
#include <QStringList>

struct OpcionesPlantilla {
    QString separador, decimales, qvMenor, qvMayor, otrasMenor, otrasMayor, alPortador, otros, negativo, positivo;

    // The labels of lines 3 to 6: the running program's four type captions.
    QString etiquetaQVT, etiquetaQVN, etiquetaOET, etiquetaOEN;

    // CargarOpciones over the lines of a file (labels compared in upper case; other lines
    // ignored; a later line wins).
    void Cargar(const QStringList& lineas);
    // GuardarOpciones' checks, in order, then the safe-input checks: a value holding "="
    // (it would be misread) and a number of decimals that is no whole number are refused.
    Comprobacion Comprobar() const;
    // The ten lines, in the file's order.
    QStringList Lineas() const;
};
