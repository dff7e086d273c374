#pragma once
// What both import runs share around their readers: the settings they give their stores, the
// two-digit years and document families of the files they read, the incidences they hand to
// their window (the text and its "err" file are in TextoIncidencias.h), and the end of a run
// that was undone or cancelled.
#include "base/AppError.h"
#include "importacion/SalidaImportacion.h"
#include "importacion/ServiciosImportacion.h"
#include "importacion/TextoIncidencias.h"

#include <QDate>
#include <QString>

// The message of a run that was undone, after the error that ended it.
inline const QString kMsgDeshecha = QStringLiteral("Se ha deshecho la importación: no se ha grabado ningún dato.");
// The error that ended a run, raised again with the sentence that says it was undone.
AppError ImportacionDeshecha(const AppError& error);

// The run's settings for its stores: the window's character filter, and the account question
// asked through the window (CClientesDB::PreguntaAsociar).
AjustesImportacion AjustesDeLaSalida(SalidaImportacion& salida);

// A ddmmyy field as a date: six digits forming a valid day; the two-digit year is read
// within fifty years of `hoy`. Invalid QDate otherwise.
QDate FechaEnvio(QStringView ddmmaa, const QDate& hoy);

// A document family is valid when it is one of the valid families ("42~82~", two digits each
// followed by "~") as a whole.
bool FamiliaValida(QStringView familia, const QString& familias);

// The incidences of a run as its window gets them: the text kept once (TextoIncidencias), the
// window handed only what is new, at the run's progress points (Volcar) and at its end, never
// the whole text again.
class IncidenciasRun {
public:
    explicit IncidenciasRun(SalidaImportacion& salida) : m_salida(salida) {}
    // The run's text starts (again) from `texto`, which the window's box is given.
    void Empezar(const QString& texto);
    void Anadir(const QString& texto) { m_texto.Anadir(texto); }
    // What the window has not had yet goes to it.
    void Volcar();
    const TextoIncidencias& Texto() const { return m_texto; }
    // Back to an earlier size (TextoIncidencias::Recortar), while the window has not had more.
    void Recortar(qsizetype tamano, bool conTexto) { m_texto.Recortar(tamano, conTexto); }
    QString Todo() const { return m_texto.Todo(); }

private:
    SalidaImportacion& m_salida;
    TextoIncidencias m_texto;
    qsizetype m_mostradas = 0;  // of m_texto, what the window already has
};

// The message of a run the user stopped, before the one that says it was undone.
inline const QString kMsgCancelada = QStringLiteral("Importación cancelada por el usuario.");
// The error of a run stopped by the user ("Cancelar" while it read), raised from `fuente`.
AppError ImportacionCancelada(const QString& fuente);
// Whether `error` is that of a run the user stopped (ImportacionCancelada, undone or not).
bool ImportacionFueCancelada(const AppError& error);
// Raises ImportacionCancelada when the user has cancelled the run (SalidaImportacion::Cancelada).
void SiCancelada(SalidaImportacion& salida, const QString& fuente);
// The error of a run whose company, or the remittance the clerk chose, another copy deleted
// before the run's transaction began, or whose remittance another copy stored where the window
// found none (ComprobarFrente): `mensaje` is what the clerk is told.
AppError ImportacionSinDestino(const QString& mensaje, const QString& fuente);
// Whether `error` is that of a run without its company or remittance (undone or not).
bool ImportacionQuedoSinDestino(const AppError& error);
// How a window ends a run that raised `error`. A run the user stopped is no error: the
// incidences end saying it was cancelled and nothing stored, and an information box under
// `titulo` says the same. A run without its company or remittance tells that once, in an
// information box under `titulo`, and the incidences end with it and that nothing was stored.
// Any other error shows "Error n: description" under the program's title, without an icon.
// True for the runs stopped so, before their end (cancelled, or without what they stand on).
bool TerminarRunFallido(SalidaImportacion& salida, const AppError& error, const QString& titulo);
