#pragma once
// The front of an import run, the same for both imports: the remittance the run imports into,
// found by its name as the run stores it (the typed text trimmed and passed through the
// window's character filter) and the run's type, and the question to ask when it exists. The
// window asks it through the message service; "Sí" has the run empty that remittance first.
#include "app/MessageService.h"
#include "importacion/SalidaImportacion.h"
#include "importacion/ServiciosImportacion.h"

#include <QString>

#include <optional>

struct FrenteImportacion {
    QString remesa;       // the target's name as the run stores it and looks it up
    double idRemesa = 0;  // the session company's remittance of that name and type; 0: none
    std::optional<MsgRequest> pregunta;  // whether to empty it; only when it exists
};

// The remittance the clerk was asked about before a run, and his answer.
struct RemesaElegida {
    double id = 0;        // FrenteImportacion::idRemesa: 0 when none existed, so nothing was asked
    bool vaciar = false;  // "Sí": the run empties it first
};

// The target's name as the run stores it: `texto` trimmed, through the window's filter.
QString NombreRemesaImportacion(SalidaImportacion& salida, const QString& texto);

// Finds the target of a run into the remittance typed as `texto`, of type `tipo`.
FrenteImportacion PrepararFrenteImportacion(ServiciosImportacion& servicios, SalidaImportacion& salida,
                                            const QString& texto, const QString& tipo);

// What a run stands on, checked first inside its transaction, before it writes anything: the
// session's company is stored, and the remittance `idElegida` the clerk was asked about (0:
// none) is still the company's remittance named `remesa` of type `tipo` (another copy may have
// deleted it, and perhaps stored another under its name, since). When either is gone, raises
// ImportacionSinDestino with "La empresa no existe." or "La remesa no existe.".
void ComprobarFrente(ServiciosImportacion& servicios, const QString& remesa, const QString& tipo, double idElegida);
