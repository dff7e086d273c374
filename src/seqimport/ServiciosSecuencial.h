#pragma once
// What the sequential import asks of the stores, as one interface: the run on the database
// (ServiciosSecuencialBBDD) or, for tests of the rules, fuzzing and the benchmark, a double.
// A run is one transaction; every document is written inside a savepoint of it, so a failing
// document can be tried again from where it started.
#include "app/Coleccion.h"
#include "clients/Cliente.h"
#include "documents/Talon.h"
#include "remittances/Remesa.h"

#include <QString>

class ServiciosSecuencial {
public:
    virtual ~ServiciosSecuencial() = default;

    // The run's transaction.
    virtual void Empezar() {}
    virtual void Confirmar() {}
    virtual void Deshacer() {}
    // A savepoint inside the run: set, released when the document is stored, or rolled back
    // to when it failed.
    virtual void PonerPunto() {}
    virtual void LiberarPunto() {}
    virtual void VolverAlPunto() {}

    // Remittances of the session's company (lngBuscarDescripcion, InsertRemesaImportacion,
    // UpdateRemesaImportacion, UpdateImporteRemesaImport).
    virtual double BuscarRemesa(const QString& descripcion, const QString& tipo) = 0;
    virtual double InsertarRemesa(const Remesa& remesa) = 0;  // 0 after its message
    virtual double ActualizarRemesa(const Remesa& remesa) = 0;
    virtual void SumarImporteRemesa(double idRemesa, qint64 centimos) = 0;
    // Empties a remittance before a run: its log rows, its documents with their references
    // and log rows, and its declared amount set to 0.
    virtual void VaciarRemesa(double idRemesa) = 0;

    // UpdateordenanteImport with colOrdenante: the company, its account, the user's links.
    virtual bool GuardarOrdenante(const Coleccion& colOrdenante) = 0;
    // UpdateClienteImport: the id of the account the document is linked to (0: none).
    virtual double GuardarCliente(ClienteImportado& cliente) = 0;

    // InsertTalon: the new id, 0 (after its message) when every attempt was refused.
    virtual double InsertarTalon(const Talon& talon) = 0;
    // UpdateReferenciasTalonImport: next free position; false after its message.
    virtual bool InsertarReferencia(double idTalon, const Referencia& referencia) = 0;
    virtual void BorrarReferencias(double idTalon) = 0;
    // ExisteDocumento: the description of the remittance of an active document with that
    // number whose account begins with the entity (any entity when it is empty).
    virtual QString ExisteDocumento(const QString& entidad, const QString& numDoc) = 0;
};
