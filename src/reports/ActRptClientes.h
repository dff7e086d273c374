#pragma once
// Layout of the clients report (portrait): one line per client and account; a client's
// later lines show only the account.
#include "reports/MotorInforme.h"

class ActRptClientes : public InformeBandas {
public:
    ActRptClientes();
    void Initialize() override;
    void DataInitialize() override;
    void FetchData(RegistroInforme& campos, bool eof) override;

private:
    bool m_primero = true;
    QString m_clave;
};
