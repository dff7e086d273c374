#pragma once
// The kill tests' child: one disabled test of this same test program run in a process of its
// own. The child prints "listo" when it starts the work to be cut and "fin <microseconds>"
// when that work ends.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <vector>

struct ResultadoHijo {
    bool muerto = false;     // it did not end (killed, by itself or by the parent)
    qint64 duracionUs = -1;  // the work's own time, when it ended
};

// Runs the test `filtro` (for example "Suite.DISABLED_Hijo") with `entorno` added to the
// environment. `retrasoUs` >= 0: the child is killed that long after it says "listo".
ResultadoHijo EjecutarHijo(const QString& filtro, const QProcessEnvironment& entorno, qint64 retrasoUs = -1);

// The same child left running while the test works beside it: the constructor returns once it
// has said "listo" (or has ended); the destructor waits for its end (killing it after a minute).
class HijoEnMarcha {
public:
    HijoEnMarcha(const QString& filtro, const QProcessEnvironment& entorno);
    ~HijoEnMarcha();
    HijoEnMarcha(const HijoEnMarcha&) = delete;
    HijoEnMarcha& operator=(const HijoEnMarcha&) = delete;
    bool Terminado();
    // Waits for its end: what it printed after "listo", or an empty text when it did not end.
    QByteArray Esperar();

private:
    QProcess m_p;
    QByteArray m_salida;
};

// Runs `cuerpo` in a forked copy of this process; what it returns comes back through a pipe.
QByteArray EnOtroProceso(const std::function<QByteArray()>& cuerpo);

// Runs `cuerpo` in `copias` forked copies of this process at once: each one calls the
// `puerta` it is handed where it must wait for the others (the copies go on together once
// every one has been started). The exit status of each copy (what its `cuerpo` returned,
// 0 to 255), in order; -1 for a copy that did not end by itself.
std::vector<int> CopiasALaVez(int copias, const std::function<int(int copia, const std::function<void()>& puerta)>& cuerpo);
