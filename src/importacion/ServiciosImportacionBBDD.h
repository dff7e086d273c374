#pragma once
// The stores of both imports on the database, for the session's company and user: the
// remittance, company, client, document and log classes, inside one transaction per run and a
// savepoint per document when the run asks for one. One object serves one run: the data
// classes it holds keep their state (key attempts) for the run.
#include "clients/CClientesDB.h"
#include "companies/COrdenantesDB.h"
#include "data/cConexion.h"
#include "documents/CTalonesDB.h"
#include "importacion/ServiciosImportacion.h"
#include "remittances/CLogDb.h"
#include "remittances/CRemesasDB.h"

#include <QHash>

#include <memory>
#include <optional>

class ServiciosImportacionBBDD : public ServiciosImportacion {
public:
    ServiciosImportacionBBDD(QString idOrdenante, long idUsuario);
    ~ServiciosImportacionBBDD() override;

    void Ajustar(const AjustesImportacion& ajustes) override { m_ajustes = ajustes; }

    bool ExisteEmpresa() override;
    bool PuedeAdministrarEmpresas() override;
    double BuscarRemesa(const QString& descripcion, const QString& tipo) override;
    double InsertarRemesa(const Remesa& remesa) override;
    double ActualizarRemesa(const Remesa& remesa) override;
    bool CambiaRemesa(const Remesa& remesa) override;
    void SumarImporteRemesa(double idRemesa, qint64 centimos) override;
    void VaciarRemesa(double idRemesa) override;
    QByteArray HuellaDocumentosRemesa(double idRemesa) override;
    bool GuardarOrdenante(const Ordenante& ordenante, const CuentaOrdenante& cuenta) override;
    bool CuentaCorvantaValida(const QString& entidad, const QString& cuenta, const QString& prefijos) override;
    ClienteGuardado GuardarCliente(ClienteImportado& cliente) override;
    double InsertarTalon(const Talon& talon) override;
    bool InsertarReferencia(double idTalon, const Referencia& referencia) override;
    void BorrarReferencias(double idTalon) override;
    QString ExisteDocumento(const QString& entidad, const QString& numDoc) override;
    long SiguienteOrdenLog(const QDate& fecha) override;
    void InsertarLog(const QDate& fecha, long orden, double idRemesa, double idTalon, const QString& descripcion) override;
    QList<Rechazo> TomarRechazos() override;

protected:
    // An import transaction: the run holds the write lock for as long as the file takes, and
    // marks it in the lock file, so that another copy's save waits for it with its message
    // instead of failing at the usual limit.
    void Empezar() override;
    void Confirmar() override;
    void Deshacer() override;
    void PonerPunto() override;
    void LiberarPunto() override;
    void VolverAlPunto() override;

private:
    // Two writes wait until something could see them, so that a run does not write what it
    // undoes or adds up one statement at a time: the document amounts of each remittance
    // (added once, before the remittance is touched again or the run ends), and the last
    // reference (written before the next reference, a deletion of references, a savepoint or
    // the end; a document's own reference that its first invoice reference replaces is never
    // written).
    struct ReferenciaPendiente {
        double idTalon = 0;
        Referencia referencia;
    };
    void VolcarPendientes();
    void VolcarReferencia();
    void RecordarClaves(bool si);
    void OlvidarClaves();

    QString m_idOrdenante;
    long m_idUsuario;
    AjustesImportacion m_ajustes;
    std::unique_ptr<cTransaccion> m_transaccion;
    CRemesasDB m_remesas;
    CTalonesDB m_talones;
    CClientesDB m_clientes;
    COrdenantesDB m_ordenantes;
    CLogDb m_log;
    // Cents still to add: the remittance of the last document apart (a run adds to one
    // remittance document after document), the others by remittance.
    struct SumaRemesa {
        double idRemesa = 0;
        qint64 centimos = 0;
    };
    SumaRemesa m_sumaUltima;
    QHash<double, qint64> m_sumasRemesa;
    void OlvidarSumas();
    std::optional<ReferenciaPendiente> m_referencia;
    QList<Rechazo> m_rechazos;
    qsizetype m_rechazosPunto = 0;  // refusals made before the savepoint
};
