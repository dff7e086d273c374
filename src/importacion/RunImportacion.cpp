/*
 * Holds the helpers both import runs share: their store settings, date and family parsing, handing
 * incidences to the window piece by piece, and the ending of a failed run. Cancelled and
 * target-less runs are told apart only by the error Number (18 and 3167), so every wrapper keeps
 * that number.
 */
#include "importacion/RunImportacion.h"

#include "app/Recursos.h"
#include "clients/CClientesDB.h"

AppError ImportacionDeshecha(const AppError& error) {
    // Keeps Number and Source, so ImportacionFueCancelada and ImportacionQuedoSinDestino still
    // recognise the error after the sentence is appended.
    return AppError(error.Number, error.Description + QStringLiteral("\r\n") + kMsgDeshecha, error.Source);
}

AjustesImportacion AjustesDeLaSalida(SalidaImportacion& salida) {
    AjustesImportacion a;
    // Both lambdas hold `salida` by reference, so the settings must not be used after that output
    // is gone.
    a.filtro = [&salida](const QString& texto) { return salida.Filtrar(texto); };
    a.asociarCuenta = [&salida](const QString& titular, const QString& cliente) {
        const bool si = salida.Mensaje({CClientesDB::PreguntaAsociar(titular, cliente), MsgButtons::YesNo,
                                        MsgIcon::Question, CClientesDB::TituloPreguntaAsociar()}) == MsgAnswer::Yes;
        // Asked before the store writes anything of the client: it can stop here.
        SiCancelada(salida, QStringLiteral("CClientesDB.UpdateClienteImport"));
        return si;
    };
    return a;
}

QDate FechaEnvio(QStringView ddmmaa, const QDate& hoy) {
    // Only six ASCII digits pass, so signs or blanks that toInt would accept are rejected.
    if (ddmmaa.size() != 6) return {};
    for (QChar ch : ddmmaa)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return {};
    const int d = ddmmaa.left(2).toInt();
    const int m = ddmmaa.mid(2, 2).toInt();
    const int aa = ddmmaa.mid(4, 2).toInt();
    const int base = hoy.isValid() ? hoy.year() : QDate::currentDate().year();
    // Example with base 2024: "80" gives 2080, which is past 2074, so 1980; "10" gives 2010 and
    // stays. An impossible day such as "310224" yields an invalid date.
    int anio = base - base % 100 + aa;
    if (anio > base + 50) anio -= 100;
    else if (anio <= base - 50) anio += 100;
    const QDate fecha(anio, m, d);
    return fecha.isValid() ? fecha : QDate();
}

bool FamiliaValida(QStringView familia, const QString& familias) {
    if (familia.size() != 2) return false;
    // Tokens are compared whole, so "2" never matches inside "42".
    for (const QStringView f : QStringView(familias).tokenize(QLatin1Char('~'), Qt::SkipEmptyParts))
        if (f == familia) return true;
    return false;
}

void IncidenciasRun::Empezar(const QString& texto) {
    m_texto.Poner(texto);
    // The window receives the whole text here, so everything so far counts as shown.
    m_mostradas = m_texto.Tamano();
    m_salida.PonerIncidencias(texto);
}

void IncidenciasRun::Volcar() {
    if (m_mostradas == m_texto.Tamano()) return;
    m_salida.AnadirIncidencias(m_texto.Desde(m_mostradas));
    m_mostradas = m_texto.Tamano();
}

namespace {
constexpr long kErrCancelada = 18;     // the user stopped it
constexpr long kErrSinDestino = 3167;  // what the run stands on was deleted
}

AppError ImportacionCancelada(const QString& fuente) { return AppError(kErrCancelada, kMsgCancelada, fuente); }

bool ImportacionFueCancelada(const AppError& error) { return error.Number == kErrCancelada; }

void SiCancelada(SalidaImportacion& salida, const QString& fuente) {
    if (salida.Cancelada()) throw ImportacionCancelada(fuente);
}

AppError ImportacionSinDestino(const QString& mensaje, const QString& fuente) {
    return AppError(kErrSinDestino, mensaje, fuente);
}

bool ImportacionQuedoSinDestino(const AppError& error) { return error.Number == kErrSinDestino; }

bool TerminarRunFallido(SalidaImportacion& salida, const AppError& error, const QString& titulo) {
    const QString crLf = QStringLiteral("\r\n");
    if (ImportacionFueCancelada(error)) {
        salida.AnadirIncidencias(crLf + kMsgCancelada + crLf + kMsgDeshecha + crLf);
        salida.Mensaje({kMsgCancelada + crLf + kMsgDeshecha, MsgButtons::Ok, MsgIcon::Information, titulo});
        return true;
    }
    if (ImportacionQuedoSinDestino(error)) {
        // The message alone in the box, without the sentence the undoing added to it.
        QString mensaje = error.Description;
        // Strips the undo sentence so the box shows the message alone and the incidences carry
        // that sentence only once.
        if (mensaje.endsWith(crLf + kMsgDeshecha)) mensaje.chop(crLf.size() + kMsgDeshecha.size());
        salida.AnadirIncidencias(crLf + mensaje + crLf + kMsgDeshecha + crLf);
        salida.Mensaje({mensaje, MsgButtons::Ok, MsgIcon::Information, titulo});
        return true;
    }
    // Any other error leaves the incidences untouched and returns false.
    salida.Mensaje({QStringLiteral("Error ") + QString::number(error.Number) + QStringLiteral(": ") + error.Description,
                    MsgButtons::Ok, MsgIcon::None, TituloPrograma()});
    return false;
}
