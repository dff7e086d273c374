#pragma once
// Layout of the covering letter (portrait, no page header): one letter per remittance with
// the company's branch and account, the remittance's count, total and creation date, its
// active documents, the delivery instructions and the closing.
#include "reports/MotorInforme.h"

class ActRptCarta : public InformeBandas {
public:
    ActRptCarta();
    void FetchData(RegistroInforme& campos, bool eof) override;
    void BeforePrint(SeccionInforme& seccion, const RegistroInforme& campos) override;
};
