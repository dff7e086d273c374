#pragma once
// One Generar of the export window, from the rows chosen to the file, in the order the window
// runs it: the checks of every row with the clerk's balancing answers
// (ComprobarRemesasExportacion); then, when every row passed, the generation of the remittances
// as the checks saw them (CExportImport::Exportacion_global). The window gives what only it has
// (the question, and the generation's settings with its progress) and shows what comes back.
#include "sendfile/CExportImport.h"
#include "sendfile/ComprobacionesExportacion.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct PeticionExportacion {
    QList<RemesaSeleccionada> filas;  // the rows chosen, top down
    QDate fechaProceso;
    QDate hoy;
    QString titulo;       // the window's caption: the title of the checks' messages
    QString umbralTexto;  // the threshold as shown, and in whole euros
    long umbral = 0;
    PeticionEnvio cuenta;  // the company and its account chosen
};

struct ResultadoExportacion {
    // The checks' outcome: a refusal, the clerk's choice to review, a row no longer as listed.
    ResultadoComprobacion comprobacion;
    // Every row passed and the generation ran; then, without a file, `rechazo` says why (a
    // folder missing, a remittance changed, a document it cannot write, the run's day after the
    // process date, the account no longer the user's: `cuentaPerdida`, the window's list of
    // accounts is then read again).
    bool generacion = false;
    Comprobacion rechazo;
    bool cuentaPerdida = false;
    std::optional<TotalesExportacion> totales;  // the file was generated
    QString rutaEnvio;
    QString rutaHistorico;
};

// `cuadre` answers each balancing question; `alGenerar` is called once the checks have passed,
// just before the generation, for its settings. Raises AppError (nothing of the generation is
// then left; what the checks did not write stays unwritten).
ResultadoExportacion EjecutarExportacion(const PeticionExportacion& peticion,
                                         const std::function<QString(const PreguntaCuadre&)>& cuadre,
                                         const std::function<AjustesEnvio()>& alGenerar);
