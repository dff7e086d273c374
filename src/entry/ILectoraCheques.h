#pragma once
// The cheque-reader plugin interface. Each reader model is a folder under Lectoras/ holding
// the plugin library (CarpetasLectoras.h names the file) and the model's "Config.ini". The
// library's root object implements FabricaLectoraCheques; each window that wants a reader
// asks it for a reader object of its own.
//
// A reader object is a QObject implementing ILectoraCheques that declares these signals,
// with exactly these signatures (the program connects to them by name):
//   void LectoraDatos(const QVariantMap& Dato);   // one read cheque: keys "Entidad",
//        "Oficina", "Cuenta", "Importe", "NumDoc", "TipoDoc", "FechaVto" (texts; "Importe" in
//        the locale's notation, "TipoDoc" and "FechaVto" may be empty, "FechaVto" ISO)
//   void LectoraError(int Error, const QString& Descripcion);
//   void LectoraActiva(bool OnOff);
#include <QObject>
#include <QString>
#include <QtPlugin>

class ILectoraCheques {
public:
    virtual ~ILectoraCheques() = default;
    // Stops reading (no more signals afterwards).
    virtual void Detener() = 0;
    // The reader's own configuration step; `salida` receives what it reports.
    virtual void Configurar(QString& salida) = 0;
    // True when a reader is connected and active.
    virtual bool LectorActivo() = 0;
    // The QObject that carries the signals.
    virtual QObject* Objeto() = 0;
};

class FabricaLectoraCheques {
public:
    virtual ~FabricaLectoraCheques() = default;
    // A new reader object for the model whose folder is `carpetaModelo` (it holds the
    // model's Config.ini). The caller owns it; it starts reading at once.
    virtual ILectoraCheques* CrearLectora(const QString& carpetaModelo, QObject* padre) = 0;
};

#define FabricaLectoraCheques_iid "es.ventalio.FabricaLectoraCheques/1.0"
Q_DECLARE_INTERFACE(FabricaLectoraCheques, FabricaLectoraCheques_iid)
