/*
 * Runs the checks that come before an export over the selected remittance rows, and collects the
 * ones it accepts. ComprobarRemesasExportacion first refuses a process date before today and an
 * empty selection. It then confirms that every row still exists before it checks any one of them.
 * Each row is next checked inside its own read transaction, against the state that
 * LeerEstadoRemesaEnvio reports. Only after that transaction commits is the balancing question
 * asked through the callback. A failure clears the accepted list and returns at once, so a result
 * carries either a rejection, a review request, or every row in order.
 */
#include "sendfile/ComprobacionesExportacion.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Recursos.h"
#include "data/cConexion.h"
#include "documents/CTalonesDB.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/CRemesasDB.h"

namespace {
// Title and trailing line of the messages from the due-date, payroll-cheque and amount checks,
// which use the Information icon instead of the window's caption.
const QString kErrorExportacion = QStringLiteral("Error en la Exportación");
const QString kNoSeGenerara = QStringLiteral("\r\nEl fichero de exportación no se generará");
}  // namespace

QDate FechaComprobacion(const QString& tipo, const QDate& fechaProceso) {
    // Any type starting with "QV" is checked against the process date itself. For example, "QVN"
    // gives fechaProceso unchanged, while "OET" gives SiguienteDiaHabil(fechaProceso).
    return tipo.startsWith(QLatin1String("QV")) ? fechaProceso : SiguienteDiaHabil(fechaProceso);
}

Rechazo RechazoFechaProceso(const QString& titulo) {
    return Rechazo{QStringLiteral("La Fecha de Proceso debe de ser mayor o igual a la del día."), titulo,
                   MsgIcon::Exclamation, {}};
}

ResultadoComprobacion ComprobarRemesasExportacion(const QList<RemesaSeleccionada>& filas, const QDate& fechaProceso,
                                                  const QDate& hoy, const QString& titulo, const QString& umbralTexto,
                                                  long umbral,
                                                  const std::function<QString(const PreguntaCuadre&)>& cuadre) {
    ResultadoComprobacion r;
    // Every stop goes through here: it empties the remittances accepted so far, so a stopped run
    // never hands any of them to the generation.
    auto parar = [&](const QString& texto, MsgIcon icono, const QString& t) {
        r.rechazo = Rechazo{texto, t, icono, {}};
        r.remesas.clear();
        return r;
    };
    // A row that no longer shows what is stored: the list is to be read again.
    auto perdida = [&](const Rechazo& rechazo) {
        parar(rechazo.texto, rechazo.icono, rechazo.titulo);
        r.remesaPerdida = true;
        return r;
    };
    // Only a process date earlier than today is refused; a process date equal to today passes.
    if (hoy > fechaProceso) {
        const Rechazo rechazo = RechazoFechaProceso(titulo);
        return parar(rechazo.texto, rechazo.icono, rechazo.titulo);
    }
    if (filas.isEmpty()) return parar(QStringLiteral("Seleccione al menos una remesa"), MsgIcon::Exclamation, titulo);

    const QString tipo = filas.first().tipo;
    const QDate fechaCheck = FechaComprobacion(tipo, fechaProceso);
    CRemesasDB remesas;
    const auto existe = [&](const RemesaSeleccionada& f) {
        return remesas.ExisteRemesa(RemesaMostrada{f.id, f.idOrdenante, f.tipo});
    };
    const Rechazo noExiste{CRemesasCtrl::RemesaNoExiste().texto, titulo, MsgIcon::Exclamation, {}};
    // Every row's existence is confirmed before any transaction or question, so a deleted row
    // stops the run before anything else is checked.
    for (const RemesaSeleccionada& f : filas)
        if (!existe(f)) return perdida(noExiste);
    for (const RemesaSeleccionada& f : filas) {
        RemesaEnvio aceptada{f.id, f.descripcion, std::nullopt, false};
        {
            // The checks and what they saw, in one state of the database.
            cTransaccion lectura(gobjConexion());
            // Deleted meanwhile (during an earlier row's question).
            if (!existe(f)) return perdida(noExiste);
            // The active documents as the generation reads them: counted here, and each one the
            // generation writes, or none.
            aceptada.vista = LeerEstadoRemesaEnvio(f.id);
            const bool sinActivos = !aceptada.vista || aceptada.vista->activos.isEmpty();
            if (sinActivos)
                return parar(QStringLiteral("La remesa ") + f.descripcion +
                                 QStringLiteral(" no tiene talones activos para la exportación \r\n Se interrumpirá el proceso."),
                             MsgIcon::Exclamation, titulo);
            if (f.tipo != tipo) return parar(CargarRecurso(10731), MsgIcon::Exclamation, titulo);
            if (const DocumentoVisto* d = aceptada.vista->DocumentoNoEscribible()) {
                const Rechazo rechazo = RechazoDocumentoNoEscribible(*d, f.descripcion, titulo);
                return parar(rechazo.texto, rechazo.icono, rechazo.titulo);
            }

            if (!CTalonesDB().ComprobarFecVto_Export(f.id, fechaCheck)) {
                const QString texto =
                    tipo.startsWith(QLatin1String("QV"))
                        ? QStringLiteral("Existen Talones cuya Fecha de Vencimiento es mayor a la fecha de proceso en la remesa :")
                        : QStringLiteral("Existen Talones cuya Fecha de Vencimiento es mayor al siquiente día habil a fecha de "
                                         "proceso en la remesa :");
                return parar(texto + f.descripcion + kNoSeGenerara, MsgIcon::Information, kErrorExportacion);
            }
            // A false return from this check stops the run with the payroll-cheque message naming
            // the row's remittance.
            if (!CTalonesDB().Comp_Fec_Proc_Emi_export(fechaProceso, f.id))
                return parar(QStringLiteral("Existen Talones de Cheques-Nomina en los cuales la fecha de proceso menos la "
                                            "fecha de vencimiento menos uno es mayor de 45 en la remesa :") +
                                 f.descripcion + kNoSeGenerara,
                             MsgIcon::Information, kErrorExportacion);
            // The amount check applies only to the QVN and OEN types; QVT and OET rows skip it.
            if ((tipo == QLatin1String("QVN") || tipo == QLatin1String("OEN")) &&
                !CRemesasCtrl().Comprobar_Importes_Doc_Remesa(f.id, umbral))
                return parar(QStringLiteral("La remesa '") + f.descripcion +
                                 QStringLiteral("' tiene documentos cuyo importe debe ser superior a ") + umbralTexto +
                                 QStringLiteral(" euros.") + kNoSeGenerara,
                             MsgIcon::Information, kErrorExportacion);
            // The balance below is of the row's figures: they must be the stored ones.
            if (!aceptada.vista || aceptada.vista->declarado.value_or(0) != f.declarado ||
                aceptada.vista->SumaActivos() != f.activos)
                return perdida(RechazoRemesaCambiada(f.descripcion, titulo));
            lectura.Commit();  // nothing written: the lock goes before the question
        }

        const QString declarado = FormatoCentimos(f.declarado, QStringLiteral("#.00"));
        const QString documentos = FormatoCentimos(f.activos, QStringLiteral("#.00"));
        // The two amounts are compared as formatted texts. When the texts are equal, no question
        // is asked and the row is accepted with cuadrar left false.
        if (declarado != documentos) {
            const QString respuesta =
                cuadre(PreguntaCuadre{QStringLiteral("Cuadre de Remesa ") + f.descripcion, declarado, documentos});
            if (respuesta == QLatin1String("AUTOMATICO")) {
                aceptada.cuadrar = true;
            } else if (respuesta != QLatin1String("NOCUADRAR")) {
                r.revisar = true;  // "REVISAR", or the dialog closed without an answer
                r.remesas.clear();
                return r;
            }
        }
        // A row is appended only after its checks and its answer, so the list keeps the
        // selection's order.
        r.remesas << aceptada;
    }
    return r;
}
