#pragma once
// The sequential import's stores on the database, for the session's company and user: the
// remittance, company, client and document data classes inside one transaction per run, a
// savepoint per document.
#include "app/Rechazo.h"
#include "data/cConexion.h"
#include "seqimport/ServiciosSecuencial.h"

#include <QHash>

#include <functional>
#include <memory>

// How the run tells, as it happens, that a document or a reference was refused after every
// attempt (another user was taking the same keys); the run goes on.
using AvisoSecuencial = std::function<void(const Rechazo&)>;

class ServiciosSecuencialBBDD : public ServiciosSecuencial {
public:
    // `avisar` (may be empty: nothing is told) is the window's.
    ServiciosSecuencialBBDD(QString idOrdenante, long idUsuario, AvisoSecuencial avisar = {});
    ~ServiciosSecuencialBBDD() override;

    void Empezar() override;
    void Confirmar() override;
    void Deshacer() override;
    void PonerPunto() override;
    void LiberarPunto() override;
    void VolverAlPunto() override;

    double BuscarRemesa(const QString& descripcion, const QString& tipo) override;
    double InsertarRemesa(const Remesa& remesa) override;
    double ActualizarRemesa(const Remesa& remesa) override;
    void SumarImporteRemesa(double idRemesa, qint64 centimos) override;
    void VaciarRemesa(double idRemesa) override;
    bool GuardarOrdenante(const Coleccion& colOrdenante) override;
    double GuardarCliente(ClienteImportado& cliente) override;
    double InsertarTalon(const Talon& talon) override;
    bool InsertarReferencia(double idTalon, const Referencia& referencia) override;
    void BorrarReferencias(double idTalon) override;
    QString ExisteDocumento(const QString& entidad, const QString& numDoc) override;

private:
    // The documents' amounts are added to their remittance once, before the remittance is
    // written again or the run ends, not one statement per document.
    void VolcarSumas();

    QString m_idOrdenante;
    long m_idUsuario;
    AvisoSecuencial m_avisar;
    std::unique_ptr<cTransaccion> m_transaccion;
    QHash<double, qint64> m_sumas;       // remittance -> cents still to add
    QHash<double, qint64> m_sumasPunto;  // the same at the savepoint
};
