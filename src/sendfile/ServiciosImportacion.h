#pragma once
// What the send-file import asks of the stores: one interface, so the reader and the staging
// rules can be driven against the database (ServiciosImportacionBBDD) or, in tests of the
// rules alone, against a recording double.
#include "app/Rechazo.h"
#include "clients/Cliente.h"
#include "companies/Ordenante.h"
#include "documents/Talon.h"
#include "remittances/Remesa.h"

#include <QDate>
#include <QList>
#include <functional>
#include <QString>

class ServiciosImportacion {
public:
    virtual ~ServiciosImportacion() = default;

    // One transaction per run.
    virtual void Empezar() {}
    virtual void Confirmar() {}
    virtual void Deshacer() {}

    // Remittances of the session's company.
    virtual double BuscarRemesa(const QString& descripcion, const QString& tipo) = 0;
    virtual double ActualizarRemesa(const Remesa& remesa) = 0;
    // New key by max+1 with its attempts; 0 (TomarRechazos) when every attempt was refused.
    virtual double InsertarRemesa(const Remesa& remesa) = 0;
    virtual void SumarImporteRemesa(double idRemesa, qint64 centimos) = 0;
    virtual void PonerImporteRemesa(double idRemesa, qint64 centimos) = 0;
    // Empties a remittance: its log rows, its documents with their references and log rows.
    virtual void VaciarRemesa(double idRemesa) = 0;

    // Companies: insert or update the company and its account, link the user. Whether the
    // user may store this company is the caller's.
    virtual bool GuardarOrdenante(const Ordenante& ordenante, const CuentaOrdenante& cuenta) = 0;
    virtual bool CuentaCorvantaValida(const QString& entidad, const QString& cuenta, const QString& prefijos) = 0;

    // Clients: the upsert; answers the id of the account the document is linked to (0: none).
    // May ask the user whether an account of another client moves.
    virtual double GuardarCliente(ClienteImportado& cliente) = 0;
    // The character filter the run's texts go through; set before the run.
    virtual void UsarFiltro(const std::function<QString(const QString&)>& filtro) { (void)filtro; }
    // The question asked when another client holds an imported client's account (true moves
    // it); set before the run. Unset: the account stays with its holder.
    virtual void UsarPreguntaAsociar(const std::function<bool(const QString& titular, const QString& cliente)>& pregunta) {
        (void)pregunta;
    }
    // What the stores refused during the run (a key taken by other copies every time), for
    // the caller to show; taking them empties the list.
    virtual QList<Rechazo> TomarRechazos() { return {}; }

    // Documents.
    virtual double InsertarTalon(const Talon& talon) = 0;  // 0 when refused (TomarRechazos)
    // Next free position of the document; false (TomarRechazos) when every attempt failed.
    // A store may hold the write until the next write that could see it, and tell a failure
    // then.
    virtual bool InsertarReferencia(double idTalon, const QString& numFact, const QString& concepto,
                                    qint64 centimos) = 0;
    virtual void BorrarReferencias(double idTalon) = 0;
    // Description of the remittance of an active document with that number whose account
    // begins with the entity; empty when there is none.
    virtual QString ExisteDocumento(const QString& entidad, const QString& numDoc) = 0;

    // Import log.
    virtual long SiguienteOrdenLog(const QDate& fecha) = 0;
    virtual void InsertarLog(const QDate& fecha, long orden, double idRemesa, double idTalon,
                             const QString& descripcion) = 0;
};
