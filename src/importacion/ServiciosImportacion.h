#pragma once
// What both imports (the send file and the sequential import through a template) ask of the
// stores, as one interface: the run on the database (ServiciosImportacionBBDD) or, in tests
// of the rules, fuzzing and benchmarks, a double. Records are typed. A store that gives up on
// a key (every attempt taken by other copies) answers 0 or false and keeps what the user
// must be told, for the run to take (TomarRechazos) and show at its end.
#include "app/Rechazo.h"
#include "clients/Cliente.h"
#include "companies/Ordenante.h"
#include "documents/Talon.h"
#include "remittances/Remesa.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// What a run sets on its stores before it starts.
struct AjustesImportacion {
    // The character filter the run's texts went through (identity when empty). A stored
    // client text that the filter turns into the imported one (trailing blanks of the fixed
    // zone disregarded) is the stored one on its way out, and stays as stored.
    std::function<QString(const QString&)> filtro;
    // Asked when another client holds an imported client's account (CClientesDB::PreguntaAsociar):
    // true moves the account, with its documents, to the imported client. Unset: it stays.
    std::function<bool(const QString& titular, const QString& cliente)> asociarCuenta;
};

class ServiciosImportacion {
public:
    virtual ~ServiciosImportacion() = default;

    virtual void Ajustar(const AjustesImportacion& ajustes) { (void)ajustes; }

    // The run's transaction: begun when made, undone when it ends without Confirmar (an
    // error, "Cancelar", a run that stores nothing).
    class Transaccion {
    public:
        explicit Transaccion(ServiciosImportacion& s);
        ~Transaccion();
        void Confirmar();
        Transaccion(const Transaccion&) = delete;
        Transaccion& operator=(const Transaccion&) = delete;

    private:
        ServiciosImportacion& m_s;
        bool m_hecha = false;
    };
    // A savepoint inside the run, around one document: set when made (only when `activo`),
    // kept by Liberar, rolled back to when it ends without it.
    class Punto {
    public:
        Punto(ServiciosImportacion& s, bool activo);
        ~Punto();
        void Liberar();
        Punto(const Punto&) = delete;
        Punto& operator=(const Punto&) = delete;

    private:
        ServiciosImportacion& m_s;
        bool m_activo;
    };

    // Whether the session's company is stored (another copy may have deleted it).
    virtual bool ExisteEmpresa() { return true; }
    // Whether the session's user may administer companies (and so store a company other than
    // the session's), as his permissions stand now.
    virtual bool PuedeAdministrarEmpresas() { return false; }
    // Remittances of the session's company: the id of the one with that trimmed description
    // and type (0: none).
    virtual double BuscarRemesa(const QString& descripcion, const QString& tipo) = 0;
    // New key by max+1 with its attempts; 0 when every attempt was refused.
    virtual double InsertarRemesa(const Remesa& remesa) = 0;
    // Rewrites the remittance `remesa.id` (its creation date and company kept); its id.
    virtual double ActualizarRemesa(const Remesa& remesa) = 0;
    // Whether ActualizarRemesa(remesa) would change what is stored: the description, process
    // date, type or references, or the declared amount when it gives one (not 0).
    virtual bool CambiaRemesa(const Remesa& remesa) {
        (void)remesa;
        return true;
    }
    // Adds a stored document's amount to its remittance.
    virtual void SumarImporteRemesa(double idRemesa, qint64 centimos) = 0;
    // Empties a remittance before a run: its log rows, its documents with their references
    // and log rows, and its declared amount set to 0. The remittance itself stays.
    virtual void VaciarRemesa(double idRemesa) = 0;
    // A fingerprint of what VaciarRemesa would lose: every stored value of the remittance's
    // documents and of their references. Equal fingerprints: the same documents, unchanged.
    virtual QByteArray HuellaDocumentosRemesa(double idRemesa) {
        (void)idRemesa;
        return {};
    }

    // Companies: inserts or updates the company and its account, links the user. Whether the
    // user may store this company is the caller's. True when it changed what was stored (a new
    // company, account or link, a changed text): a company stored as the file gives it is no
    // company imported.
    virtual bool GuardarOrdenante(const Ordenante& ordenante, const CuentaOrdenante& cuenta) = 0;
    // Whether an account at the bank begins with one of the valid prefixes (each followed by
    // "~"); any account elsewhere is valid.
    virtual bool CuentaCorvantaValida(const QString& entidad, const QString& cuenta, const QString& prefijos) = 0;

    // Clients: the upsert with the drawer's account (CClientesDB::UpdateClienteImport, with the
    // run's filter and question): the id of the account the document is linked to, 0 for none
    // (0 with an account: its key was refused every time), and whether it changed what was
    // stored (a new client or account, a changed text or IBAN, an account moved to him).
    struct ClienteGuardado {
        double idCuenta = 0;
        bool cambiado = false;
    };
    virtual ClienteGuardado GuardarCliente(ClienteImportado& cliente) = 0;

    // Documents: the new id, 0 when every attempt at its key was refused.
    virtual double InsertarTalon(const Talon& talon) = 0;
    // The next invoice reference of the document (position: its highest + 1); false when
    // every attempt failed. A store may hold the write until the next write that could see
    // it, and tell a failure then.
    virtual bool InsertarReferencia(double idTalon, const Referencia& referencia) = 0;
    virtual void BorrarReferencias(double idTalon) = 0;
    // Description of the remittance of an active document with that number whose account
    // begins with the entity (any account when it is empty); empty when there is none.
    virtual QString ExisteDocumento(const QString& entidad, const QString& numDoc) = 0;

    // Import log: the run number of a day, and one row of it.
    virtual long SiguienteOrdenLog(const QDate& fecha) = 0;
    virtual void InsertarLog(const QDate& fecha, long orden, double idRemesa, double idTalon,
                             const QString& descripcion) = 0;

    // What the stores gave up on since the run began, for the run to show; taking them
    // empties the list.
    virtual QList<Rechazo> TomarRechazos() { return {}; }

protected:
    // The steps of the two scoped objects above.
    virtual void Empezar() {}
    virtual void Confirmar() {}
    virtual void Deshacer() {}
    virtual void PonerPunto() {}
    virtual void LiberarPunto() {}
    virtual void VolverAlPunto() {}
};
