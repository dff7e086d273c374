#pragma once
// Layout of the documents-of-remittances report (landscape): one group per remittance with
// its description, type, process date and references, one line per document, and the
// group's count and total at its foot.
#include "reports/MotorInforme.h"

class ActRptTalones : public InformeBandas {
public:
    ActRptTalones();
    void Initialize() override;
    void DataInitialize() override;
    void FetchData(RegistroInforme& campos, bool eof) override;
    void Format(SeccionInforme& seccion, const RegistroInforme& campos) override;

private:
    bool m_finDatos = false;
};
