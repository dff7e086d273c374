#pragma once
// Layout of the import-log report (landscape): one line per warning of one import run.
#include "reports/MotorInforme.h"

class ActiveReport1 : public InformeBandas {
public:
    ActiveReport1();
    void Initialize() override;
    void FetchData(RegistroInforme& campos, bool eof) override;
};
