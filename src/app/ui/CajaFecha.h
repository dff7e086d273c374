#pragma once
// The date box every window uses. It differs from a plain QDateEdit in two ways:
//  - It holds exactly what the user typed, or refuses it visibly. Digits are typed section by
//    section (day, month, year in the display format's order); a section never changes
//    because of another one (the plain box turns 31 + "02" into 28/02 or moves a "3" typed in
//    February's day on to the month). A complete text that is no date (31/02/2026, 00/..,
//    a date outside the box's range) is refused with a message and the box goes back to the
//    date it held. Leaving the box, Enter and the arrow keys complete a pending text first:
//    a one-digit day or month takes a leading zero; an incomplete year is refused.
//  - A mouse press that reaches the box itself (a cover laid over it, its frame) never steps
//    the date: with the calendar popup the box has no step buttons, only its arrow. The wheel
//    turns the date only while the box has the focus.
//  - It is one tab stop: Tab and Shift+Tab leave it (the plain box walks its sections with
//    them), Left and Right move between day, month and year, and Up, Down and the wheel step
//    the section shown selected.
//  - F4 and Alt+Down open the calendar, as the arrow does (the plain box steps the date down
//    with Alt+Down and has no key for its calendar); they never change the date. Alt+Up closes
//    an open calendar and never steps the date either.
//  - In the calendar the arrows only move its selection: the date becomes the day chosen by
//    Enter or a click on it. Esc, Alt+Up or a click elsewhere leave the date as it was when the
//    calendar opened (the plain box takes every day the arrows pass over, and keeps it).
// Display formats other than day, month and four-digit year with one-character separators
// keep the plain box's typing.
#include <QDateEdit>
#include <QPointer>
#include <QVector>

class QCalendarWidget;

class CajaFecha : public QDateEdit {
    Q_OBJECT
public:
    explicit CajaFecha(QWidget* parent = nullptr);

    // Completes a pending typed text: true when the box holds a date the user can see (the
    // text was empty of pending digits, or became a date); false after the refusal message.
    // Windows call it before they read date() to save.
    bool ConfirmarTecleo();
    // Whether digits typed are waiting to become a date.
    bool TecleoPendiente() const { return !m_parcial.isEmpty(); }

    QValidator::State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Seccion {
        QChar tipo;       // 'd', 'M' or 'y'
        int inicio = 0;   // position in the text
        int ancho = 0;    // 2 or 4
    };
    bool Analizar();  // reads the display format into m_secciones; false: not ours
    int SeccionEn(int pos) const;
    QString Texto() const;  // the sections' digits joined with the separators
    void Mostrar(int seccionSeleccionada);
    void CargarDeFecha();
    bool Completar(bool rellenar);  // pads, checks, sets or refuses; true when a date is held
    void Rechazar(const QString& texto);
    void AbrirCalendario();
    // The calendar about to open: its keys watched, its selection no date until chosen, the
    // focus in it.
    void PrepararCalendario();
    void Digito(QChar c);
    // The section being typed ends: a lone day or month digit takes its leading zero. True
    // when the section is then full.
    bool CerrarSeccion();
    // A complete text becomes the date (or is refused); otherwise section `seccion` shows.
    void Seguir(int seccion);
    // A caret the user moved (mouse, a selection) starts a new section: the one it stands in.
    void TomarCursor();
    // The plain box steps the section this box shows.
    void SincronizarSeccion();

    QVector<Seccion> m_secciones;
    QVector<QString> m_digitos;  // the digits of each section as shown
    QVector<QChar> m_separadores;
    QString m_formato;
    QString m_parcial;  // the shown text while it is not a date yet
    int m_activa = 0;
    bool m_tecleando = false;  // the active section has taken digits since it became active
    int m_posEsperada = -1;    // the caret where this box left it
    bool m_rechazando = false;
    bool m_fijando = false;  // the box itself sets the typed date
    QPointer<QCalendarWidget> m_calendario;  // the calendar PrepararCalendario has prepared
};
