#pragma once
// Simulated cheque reader. Its Config.ini (section "LectoraUSB", key "DirectorioImg") names
// the folder it watches; a relative path is taken from the model's folder. The reader is
// active while that folder exists.
//
// Each file "*.txt" dropped into the folder is one cheque: its first non-blank line is the
// code line, blank-separated fields
//     NumDoc Entidad Oficina Cuenta TipoDoc [Importe [FechaVto]]
// (TipoDoc "-" for none; Importe with "," or "." as decimal separator; FechaVto dd/mm/yyyy),
// or "ERROR <number> <description>" to simulate a reader error. A line that cannot be read
// gives error 2. A file that has been read is renamed with ".leido" added, so it is read once.
// Write the file under another name (such as ".tmp") and rename it when complete.
//
// Its configuration step is a small window ("frmConfigLectoraSimulada") in which the watched
// folder is chosen (box "txtCarpeta"); Aceptar writes it into Config.ini, creates the folder
// when missing and watches it from then on.
#include "entry/ILectoraCheques.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

class LectoraSimulada : public QObject, public ILectoraCheques {
    Q_OBJECT
public:
    LectoraSimulada(const QString& carpetaModelo, QObject* padre);

    void Detener() override;
    void Configurar(QString& salida) override;
    bool LectorActivo() override;
    QObject* Objeto() override { return this; }

signals:
    void LectoraDatos(const QVariantMap& Dato);
    void LectoraError(int Error, const QString& Descripcion);
    void LectoraActiva(bool OnOff);

private:
    void Revisar();
    void LeerFichero(const QString& ruta);

    QString m_carpetaModelo;
    QString m_carpeta;
    bool m_activa = false;
    bool m_detenida = false;
    bool m_revisando = false;
    bool m_configurando = false;  // no file is read while the configuration window is open
    QFileSystemWatcher m_vigia;
    QTimer m_sondeo;
};

class FabricaLectoraSimulada : public QObject, public FabricaLectoraCheques {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FabricaLectoraCheques_iid)
    Q_INTERFACES(FabricaLectoraCheques)
public:
    ILectoraCheques* CrearLectora(const QString& carpetaModelo, QObject* padre) override {
        return new LectoraSimulada(carpetaModelo, padre);
    }
};
