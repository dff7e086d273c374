#pragma once
// The program's side of the cheque reader (objLectora): loads the plugin of a reader model
// from its folder under Lectoras/, creates a reader object of its own and passes on its three
// events. Each window that wants a reader creates one Comunica.
#include "app/LectoraPrograma.h"
#include "entry/DatosLectora.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class ILectoraCheques;

class Comunica : public QObject, public ObjetoLectora {
    Q_OBJECT
public:
    explicit Comunica(QObject* parent = nullptr);
    ~Comunica() override;

    // Loads the model `lectora` and creates its reader object. False, with the reason in
    // `error`, when the model has no plugin, the plugin does not load or does not expose the
    // reader interface with its three signals.
    bool Crear(const QString& lectora, QString* error = nullptr);
    bool Creada() const { return m_lectora != nullptr; }

    // The interface's three operations; without a reader object they do nothing (false).
    void Detener() override;
    void Configurar(QString& salida) override;
    bool LectorActivo();

    // Whether the model's plugin loads and exposes the interface (a reader object is made and
    // destroyed at once, stopped first). "Registering" a model is this check.
    static bool ComprobarModelo(const QString& lectora, QString* error = nullptr);

signals:
    void LectoraDatos(const QVariantMap& Dato);
    void LectoraError(int Error, const QString& Descripcion);
    void LectoraActiva(bool OnOff);

private:
    ILectoraCheques* m_lectora = nullptr;
    QPointer<QObject> m_objeto;
};
