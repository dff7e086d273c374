#pragma once
// The kill tests' child: one disabled test of this same test program run in a process of its
// own. The child prints "listo" when it starts the work to be cut and "fin <microseconds>"
// when that work ends.
#include <QProcessEnvironment>
#include <QString>

struct ResultadoHijo {
    bool muerto = false;     // it did not end (killed, by itself or by the parent)
    qint64 duracionUs = -1;  // the work's own time, when it ended
};

// Runs the test `filtro` (for example "Suite.DISABLED_Hijo") with `entorno` added to the
// environment. `retrasoUs` >= 0: the child is killed that long after it says "listo".
ResultadoHijo EjecutarHijo(const QString& filtro, const QProcessEnvironment& entorno, qint64 retrasoUs = -1);
