#pragma once
// The front of an import run, the same for both imports: the remittance the run imports into,
// found by its name as the run stores it (the typed text trimmed and passed through the
// window's character filter) and the run's type, and the question to ask when it exists. The
// window asks it through the message service; "Sí" has the run empty that remittance first.
#include "app/MessageService.h"
#include "importacion/ContextoImportacion.h"
#include "importacion/SalidaImportacion.h"
#include "importacion/ServiciosImportacion.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct FrenteImportacion {
    QString remesa;       // the target's name as the run stores it and looks it up
    double idRemesa = 0;  // the session company's remittance of that name and type; 0: none
    std::optional<MsgRequest> pregunta;  // whether to empty it; only when it exists
    // Its documents (with their references) as they stood when the question was made
    // (ServiciosImportacion::HuellaDocumentosRemesa): what "Sí" agrees to empty.
    QByteArray documentos;
};

// The remittance the clerk was asked about before a run, and his answer. The run stores only
// while the remittance of its name and type is still that one (none at all, when `id` is 0),
// and empties it only while its documents are still those he agreed to empty.
struct RemesaElegida {
    double id = 0;        // FrenteImportacion::idRemesa: 0 when none existed, so nothing was asked
    bool vaciar = false;  // "Sí": the run empties it first
    // FrenteImportacion::documentos, when "Sí" was answered to the question; none: the
    // documents the remittance holds when the run begins are the ones emptied.
    std::optional<QByteArray> documentos;
    // The remittance the run empties: `id` after "Sí", 0 otherwise.
    double IdVaciar() const { return vaciar ? id : 0; }
};

// The target's name as the run stores it: `texto` trimmed, through the window's filter.
QString NombreRemesaImportacion(SalidaImportacion& salida, const QString& texto);

// Finds the target of a run into the remittance typed as `texto`, of type `tipo`.
FrenteImportacion PrepararFrenteImportacion(ServiciosImportacion& servicios, SalidaImportacion& salida,
                                            const QString& texto, const QString& tipo);

// What a run stands on, checked first inside its transaction, before it writes anything: the
// session's company is stored, and the company's remittance named `remesa` of type `tipo` is
// still the one the window found, `elegida.id`: the one the clerk was asked about, or none (0).
// Another copy may have deleted it since (and perhaps stored another under its name), or
// stored one of that name where none was, which the run would otherwise take as its own
// without a question. When the clerk agreed to empty it, its documents are still those he
// agreed to empty (`elegida.documentos`): another copy may have added, changed or deleted one
// since, which the emptying would lose without anyone being asked. Raises
// ImportacionSinDestino with "La empresa no existe.", "La remesa no existe.",
// RemesaCreadaPorOtroUsuario or DocumentosCambiadosPorOtroUsuario. Then takes into `contexto`
// whether the user may administer companies, as another copy may just have changed it: the
// file's companies other than the session's are judged by that.
void ComprobarFrente(ServiciosImportacion& servicios, ContextoImportacion& contexto, const QString& remesa,
                     const QString& tipo, const RemesaElegida& elegida);

// What a run is told when another copy stored the remittance `remesa` after the window found
// none of that name: nothing was imported, and importing again asks about it.
QString RemesaCreadaPorOtroUsuario(const QString& remesa);
// What a run is told when another copy changed the documents of the remittance `remesa` after
// the clerk agreed to empty it: nothing was imported (nothing emptied), and importing again
// asks about it.
QString DocumentosCambiadosPorOtroUsuario(const QString& remesa);
