#pragma once
// What the sequential import engine takes from its run dialog, as one interface: the
// incidences box, the target remittance's name, the counter labels, the character filter, the
// message boxes and questions, and the progress of the reading. The run dialog implements it;
// SalidaSecuencialMemoria serves tests, fuzzing and the benchmark.
#include "app/MessageService.h"

#include <QString>

#include <functional>

// The eight counters of a run (the dialog's "Importados" and "Erróneos" columns).
struct ContadoresSecuencial {
    long RemesasImportadas = 0;     // lblRemesasImp
    long RemesasErroneas = 0;       // lblRemesasError
    long OrdenantesImportados = 0;  // LblOrdenanteImp
    long OrdenantesErroneos = 0;    // LblOrdenanteError
    long ClientesImportados = 0;    // LblClientesImp
    long ClientesErroneos = 0;      // LblClientesErroneos
    long TalonesImportados = 0;     // LblTalonesImp
    long TalonesErroneos = 0;       // LblTalonesErroneas
};

class SalidaSecuencial {
public:
    virtual ~SalidaSecuencial() = default;
    // txtIncidencias: the whole text, and the text the engine leaves in it (the engine builds
    // the text itself and hands it over now and then and at the end).
    virtual QString Incidencias() const = 0;
    virtual void PonerIncidencias(const QString& texto) = 0;
    // What the run added since it last handed the text over.
    virtual void AnadirIncidencias(const QString& texto) { PonerIncidencias(Incidencias() + texto); }
    // txtRemesa: the target remittance's description.
    virtual QString TxtRemesa() const = 0;
    // RellenaDatosImportacion: the counter labels.
    virtual void PonerContadores(const ContadoresSecuencial& contadores) = 0;
    // FiltrarCaracteres with the dialog's loaded filter.
    virtual QString Filtrar(const QString& texto) = 0;
    // A message box or question.
    virtual MsgAnswer Mensaje(const MsgRequest& peticion) { return MessageService::Instance().Show(peticion); }
    // Lines read so far, bytes read and bytes in all; false stops the run ("Cancelar").
    virtual bool Progreso(qint64 lineas, qint64 leidos, qint64 total) {
        (void)lineas, (void)leidos, (void)total;
        return true;
    }
};

// A headless dialog: the box is a text, the filter a function (identity when empty), the
// boxes go to the message service.
class SalidaSecuencialMemoria : public SalidaSecuencial {
public:
    QString incidencias = QStringLiteral("Incidencias\r\n");
    QString txtRemesa;
    ContadoresSecuencial contadores;
    bool contadoresPuestos = false;
    std::function<QString(const QString&)> filtro;
    std::function<bool(qint64, qint64, qint64)> progreso;

    QString Incidencias() const override { return incidencias; }
    void PonerIncidencias(const QString& texto) override { incidencias = texto; }
    void AnadirIncidencias(const QString& texto) override { incidencias += texto; }
    QString TxtRemesa() const override { return txtRemesa; }
    void PonerContadores(const ContadoresSecuencial& c) override {
        contadores = c;
        contadoresPuestos = true;
    }
    QString Filtrar(const QString& texto) override { return filtro ? filtro(texto) : texto; }
    bool Progreso(qint64 lineas, qint64 leidos, qint64 total) override {
        return progreso ? progreso(lineas, leidos, total) : true;
    }
};
