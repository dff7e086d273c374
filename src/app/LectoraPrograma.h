#pragma once
// The cheque reader as the main window uses it: a reader object it creates, configures and
// stops. The reader layer (entry/Comunica) hands in how such an object is made at start
// (RegistrarCreadorLectora), so windows outside the entry subsystem need not include it.
#include <QString>

#include <functional>
#include <memory>

class ObjetoLectora {
public:
    virtual ~ObjetoLectora() = default;
    // The interface's first two operations: stop reading; the reader's own configuration step
    // (`salida` receives what it reports).
    virtual void Detener() = 0;
    virtual void Configurar(QString& salida) = 0;
};

// Makes a reader object of the model `lectora`; nullptr, with the reason in `error`, when the
// model's library cannot give one.
using CreadorLectora = std::function<std::unique_ptr<ObjetoLectora>(const QString& lectora, QString* error)>;

void RegistrarCreadorLectora(CreadorLectora creador);
// nullptr when no creator was handed in or the model gives no reader object.
std::unique_ptr<ObjetoLectora> CrearObjetoLectora(const QString& lectora, QString* error = nullptr);
