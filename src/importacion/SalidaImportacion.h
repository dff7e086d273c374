#pragma once
// How an import run speaks, as one interface: the incidences box it builds, the target
// remittance's name, its counters, the character filter its texts go through, the message
// boxes and questions, and how far the reading has come. The import windows implement it;
// SalidaImportacionMemoria serves tests, fuzzing and benchmarks.
#include "app/MessageService.h"
#include "importacion/ContadoresImportacion.h"

#include <QString>

#include <functional>

class SalidaImportacion {
public:
    virtual ~SalidaImportacion() = default;
    // txtIncidencias: the whole text, and the text the run leaves in it (the run builds the
    // text itself and hands it over now and then and at the end).
    virtual QString Incidencias() const = 0;
    virtual void PonerIncidencias(const QString& texto) = 0;
    // What the run added since it last handed the text over.
    virtual void AnadirIncidencias(const QString& texto) { PonerIncidencias(Incidencias() + texto); }
    // txtRemesa: the target remittance's description.
    virtual QString TxtRemesa() const = 0;
    // The counters at the end of a run.
    virtual void PonerContadores(const ContadoresImportacion& contadores) = 0;
    // FiltrarCaracteres with the window's loaded filter (the text unchanged without one).
    virtual QString Filtrar(const QString& texto) = 0;
    // A message box or question.
    virtual MsgAnswer Mensaje(const MsgRequest& peticion) { return MessageService::Instance().Show(peticion); }
    // Lines read so far, bytes read and bytes in all; false stops the run ("Cancelar").
    virtual bool Progreso(qint64 lineas, qint64 leidos, qint64 total) {
        (void)lineas, (void)leidos, (void)total;
        return true;
    }
    // "Cancelar" was pressed, whenever (a question open or not): the run stops at its next
    // progress point, after the question or before it commits, and is undone whole.
    virtual bool Cancelada() { return false; }
};

// A headless window: the box is a text, the filter a function (identity when empty), the
// boxes go to the message service.
class SalidaImportacionMemoria : public SalidaImportacion {
public:
    QString incidencias = QStringLiteral("Incidencias\r\n");
    QString txtRemesa;
    ContadoresImportacion contadores;
    bool contadoresPuestos = false;
    std::function<QString(const QString&)> filtro;
    std::function<bool(qint64, qint64, qint64)> progreso;
    bool cancelada = false;  // set by a progress answered false, or by the test

    QString Incidencias() const override { return incidencias; }
    void PonerIncidencias(const QString& texto) override { incidencias = texto; }
    void AnadirIncidencias(const QString& texto) override { incidencias += texto; }
    QString TxtRemesa() const override { return txtRemesa; }
    void PonerContadores(const ContadoresImportacion& c) override {
        contadores = c;
        contadoresPuestos = true;
    }
    QString Filtrar(const QString& texto) override { return filtro ? filtro(texto) : texto; }
    bool Progreso(qint64 lineas, qint64 leidos, qint64 total) override {
        if (progreso && !progreso(lineas, leidos, total)) cancelada = true;
        return !cancelada;
    }
    bool Cancelada() override { return cancelada; }
};
