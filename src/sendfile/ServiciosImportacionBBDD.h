#pragma once
// The send-file import's stores on the database: the remittance, company, client, document
// and log classes, for the session's company and user, inside one transaction per run.
#include "data/cConexion.h"
#include "documents/Talon.h"
#include "sendfile/ServiciosImportacion.h"

#include <QHash>

#include <memory>
#include <utility>
#include <optional>

class ServiciosImportacionBBDD : public ServiciosImportacion {
public:
    ServiciosImportacionBBDD(QString idOrdenante, long idUsuario);
    ~ServiciosImportacionBBDD() override;

    void Empezar() override;
    void Confirmar() override;
    void Deshacer() override;

    double BuscarRemesa(const QString& descripcion, const QString& tipo) override;
    double ActualizarRemesa(const Remesa& remesa) override;
    double InsertarRemesa(const Remesa& remesa) override;
    void SumarImporteRemesa(double idRemesa, qint64 centimos) override;
    void PonerImporteRemesa(double idRemesa, qint64 centimos) override;
    void VaciarRemesa(double idRemesa) override;
    bool GuardarOrdenante(const Ordenante& ordenante, const CuentaOrdenante& cuenta) override;
    bool CuentaCorvantaValida(const QString& entidad, const QString& cuenta, const QString& prefijos) override;
    double GuardarCliente(ClienteImportado& cliente) override;
    void UsarFiltro(const std::function<QString(const QString&)>& filtro) override { m_filtro = filtro; }
    void UsarPreguntaAsociar(const std::function<bool(const QString&, const QString&)>& pregunta) override {
        m_preguntaAsociar = pregunta;
    }
    QList<Rechazo> TomarRechazos() override { return std::exchange(m_rechazos, {}); }
    double InsertarTalon(const Talon& talon) override;
    bool InsertarReferencia(double idTalon, const QString& numFact, const QString& concepto, qint64 centimos) override;
    void BorrarReferencias(double idTalon) override;
    QString ExisteDocumento(const QString& entidad, const QString& numDoc) override;
    long SiguienteOrdenLog(const QDate& fecha) override;
    void InsertarLog(const QDate& fecha, long orden, double idRemesa, double idTalon, const QString& descripcion) override;

private:
    // Two writes wait until something could see them, so that a run does not write what it
    // undoes or adds up one statement at a time: the document amounts of each remittance
    // (added once, before the remittance is touched again or the run ends), and the last
    // reference (written before the next reference, a deletion of references, or the end;
    // a document's own reference that its first invoice reference replaces is never written).
    struct ReferenciaPendiente {
        double idTalon = 0;
        Referencia referencia;
    };
    void VolcarPendientes();
    void VolcarReferencia();

    QString m_idOrdenante;
    long m_idUsuario;
    std::unique_ptr<cTransaccion> m_transaccion;
    QHash<double, qint64> m_sumasRemesa;  // remittance -> cents still to add
    std::optional<ReferenciaPendiente> m_referencia;
    std::function<QString(const QString&)> m_filtro;
    std::function<bool(const QString&, const QString&)> m_preguntaAsociar;
    QList<Rechazo> m_rechazos;
};
