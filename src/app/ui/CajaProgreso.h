#pragma once
// The progress box of a run that may ask or tell something while it works (the two imports,
// the send-file generation, the reports). It shows once the run has worked a while and never
// covers a box of the run: while a message, a question or a file dialog of the message
// service is open (or the notice that another copy's import keeps the database), the progress
// box is hidden and cannot show; it comes back when that box is closed, so the box is the
// active modal window and answers to the keyboard. Its "Cancelar" is the run's cancel,
// remembered whenever it was pressed: the run asks Cancelada() at its progress points, after
// its questions and before it commits.
#include <QProgressDialog>
#include <QString>

#include <memory>

class CajaProgreso {
public:
    // `cancelar`: the caption of its button (empty: the box has none); `espera`: how long, in
    // milliseconds, the run works before the box shows (0: at the first turn of the events).
    CajaProgreso(QWidget* padre, const QString& texto, const QString& cancelar, int espera);
    ~CajaProgreso();
    CajaProgreso(const CajaProgreso&) = delete;
    CajaProgreso& operator=(const CajaProgreso&) = delete;

    // Title, label, range and value, as the run moves on.
    QProgressDialog& Dialogo();
    QProgressDialog* operator->() { return &Dialogo(); }

    // "Cancelar" was pressed (or the box was cancelled), at any moment since it was made.
    bool Cancelada() const;
    // The run's work is over: the box is hidden for good, before the run's last messages.
    void Cerrar();

private:
    struct Estado;
    std::unique_ptr<Estado> d;
};

// While one of these lives, no progress box of a run shows (each comes back after it): for a
// box of our own that is not shown through the message service.
class SinCajasProgreso {
public:
    SinCajasProgreso();
    ~SinCajasProgreso();
    SinCajasProgreso(const SinCajasProgreso&) = delete;
    SinCajasProgreso& operator=(const SinCajasProgreso&) = delete;
};
