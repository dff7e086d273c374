#include "app/ui/CajaFecha.h"

#include "app/MessageService.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

CajaFecha::CajaFecha(QWidget* parent) : QDateEdit(parent) {
    // A date set from elsewhere (the program, the calendar, a step) replaces what was being typed,
    // and the part of the date shown before shows selected again (the plain box keeps a
    // selection of the old text's length, which can straddle two parts).
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_fijando || m_secciones.isEmpty()) return;
        m_parcial.clear();
        m_tecleando = false;
        CargarDeFecha();
        Mostrar(m_activa);
    });
}

bool CajaFecha::Analizar() {
    const QString f = displayFormat();
    if (f == m_formato && !m_secciones.isEmpty()) return true;
    m_secciones.clear();
    m_separadores.clear();
    m_formato = f;
    int i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        int n = 0;
        while (i + n < f.size() && f[i + n] == c) ++n;
        const bool ok = (c == u'd' && n == 2) || (c == u'M' && n == 2) || (c == u'y' && n == 4);
        if (!ok) break;
        m_secciones.append({c, 0, n});
        i += n;
        if (i == f.size()) break;
        if (f[i].isLetter() || (i + 1 < f.size() && !f[i + 1].isLetter())) break;
        m_separadores.append(f[i]);
        ++i;
    }
    const bool nuestro = i == f.size() && m_secciones.size() == 3 && m_separadores.size() == 2;
    if (!nuestro) {
        m_secciones.clear();
        return false;
    }
    m_digitos = QVector<QString>(m_secciones.size());
    m_parcial.clear();
    CargarDeFecha();
    return true;
}

void CajaFecha::CargarDeFecha() {
    for (int i = 0; i < m_secciones.size(); ++i)
        m_digitos[i] = date().toString(QString(m_secciones[i].ancho, m_secciones[i].tipo));
}

QString CajaFecha::Texto() const {
    QString t;
    for (int i = 0; i < m_digitos.size(); ++i) {
        if (i > 0) t += m_separadores[i - 1];
        t += m_digitos[i];
    }
    return t;
}

int CajaFecha::SeccionEn(int pos) const {
    int inicio = 0;
    for (int i = 0; i < m_digitos.size(); ++i) {
        const int fin = inicio + int(m_digitos[i].size());
        if (pos <= fin) return i;
        inicio = fin + 1;
    }
    return int(m_digitos.size()) - 1;
}

void CajaFecha::Mostrar(int seccion) {
    const QString t = Texto();
    bool completo = true;
    for (int i = 0; i < m_secciones.size(); ++i) completo = completo && m_digitos[i].size() == m_secciones[i].ancho;
    m_parcial = completo && t == date().toString(m_formato) ? QString() : t;
    // The plain box's own reading of the text and of the caret (which completes a section the
    // caret leaves, looking at the other sections) stays out of the typing.
    const QSignalBlocker bloqueo(lineEdit());
    if (lineEdit()->text() != t) lineEdit()->setText(t);
    int inicio = 0;
    for (int i = 0; i < seccion; ++i) inicio += int(m_digitos[i].size()) + 1;
    if (m_tecleando)
        lineEdit()->setCursorPosition(inicio + int(m_digitos[seccion].size()));
    else
        lineEdit()->setSelection(inicio, int(m_digitos[seccion].size()));
    m_posEsperada = lineEdit()->cursorPosition() * 100 + int(lineEdit()->selectedText().size());
}

QValidator::State CajaFecha::validate(QString& input, int& pos) const {
    if (!m_parcial.isEmpty() && input == m_parcial) return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void CajaFecha::Rechazar(const QString& texto) {
    m_parcial.clear();
    m_tecleando = false;
    CargarDeFecha();
    Mostrar(m_activa);
    QApplication::beep();
    m_rechazando = true;
    MsgBox(QStringLiteral("La fecha %1 no es una fecha válida.\r\nSe mantiene la fecha %2.")
               .arg(texto, date().toString(m_formato)),
           MsgButtons::Ok, MsgIcon::Exclamation, window()->windowTitle());
    m_rechazando = false;
}

bool CajaFecha::Completar(bool rellenar) {
    if (m_secciones.isEmpty() || m_parcial.isEmpty()) return true;
    if (rellenar)
        for (int i = 0; i < m_secciones.size(); ++i)
            if (m_secciones[i].tipo != u'y' && m_digitos[i].size() == 1) m_digitos[i].prepend(u'0');
    const QString texto = Texto();
    for (int i = 0; i < m_secciones.size(); ++i)
        if (m_digitos[i].size() != m_secciones[i].ancho) {
            Rechazar(texto);
            return false;
        }
    const QDate fecha = QDate::fromString(texto, m_formato);
    if (!fecha.isValid() || fecha < minimumDate() || fecha > maximumDate()) {
        Rechazar(texto);
        return false;
    }
    m_parcial.clear();
    m_tecleando = false;
    m_fijando = true;
    setDate(fecha);
    m_fijando = false;
    CargarDeFecha();
    Mostrar(m_activa);
    return true;
}

bool CajaFecha::ConfirmarTecleo() { return Completar(true); }

void CajaFecha::Digito(QChar c) {
    const int s = m_activa;
    if (!m_tecleando) {
        m_digitos[s].clear();
        m_tecleando = true;
    }
    m_digitos[s] += c;
    const Seccion& sec = m_secciones[s];
    if (m_digitos[s].size() == 1 && ((sec.tipo == u'd' && c > u'3') || (sec.tipo == u'M' && c > u'1')))
        m_digitos[s].prepend(u'0');  // no second digit could follow
    if (m_digitos[s].size() == sec.ancho) {
        m_tecleando = false;
        if (s + 1 < m_secciones.size()) m_activa = s + 1;
    }
    bool completo = true;
    for (int i = 0; i < m_secciones.size(); ++i) completo = completo && m_digitos[i].size() == m_secciones[i].ancho;
    if (completo) {
        m_parcial = Texto();  // held until it is checked
        if (!Completar(false)) {
            m_activa = s;  // the refused section is typed again
            Mostrar(s);
        }
    } else {
        Mostrar(m_activa);
    }
}

// The box with a calendar drawn as the style draws it: an editable combo box with its arrow.
static QStyleOptionComboBox OpcionesFlecha(const QDateEdit* caja) {
    QStyleOptionComboBox opt;
    opt.initFrom(caja);
    opt.editable = true;
    opt.frame = caja->hasFrame();
    opt.subControls = QStyle::SC_All;
    return opt;
}

// F4 and Alt+Down, the keys that open a date picker's calendar.
static bool TeclaCalendario(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
           (event->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

// Alt with an arrow or a page key other than Alt+Down: nothing for the date (the plain box
// steps it).
static bool PasoConAlt(const QKeyEvent* event) {
    if (!(event->modifiers() & Qt::AltModifier)) return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

void CajaFecha::PrepararCalendario() {
    QCalendarWidget* calendario = calendarWidget();
    if (!calendario) return;
    // The window around the calendar forgets the part that had the focus when the box is
    // disabled (the entry window disables its due date between documents); with none, the keys
    // would go to that window alone, where only Esc does anything.
    if (!calendario->window()->focusWidget()) calendario->setFocus(Qt::PopupFocusReason);
    if (calendario == m_calendario) return;
    m_calendario = calendario;
    // The window around the calendar hands the box every day the calendar's selection passes
    // over (the arrows, a month turned): cut off, the box takes only a day chosen, which that
    // window hands on by itself; closed otherwise, it gives the box back the date it opened on.
    if (QWidget* ventana = calendario->parentWidget())
        QObject::disconnect(calendario, SIGNAL(selectionChanged()), ventana, nullptr);
    calendario->installEventFilter(this);
    for (QWidget* parte : calendario->findChildren<QWidget*>()) parte->installEventFilter(this);
}

bool CajaFecha::eventFilter(QObject* watched, QEvent* event) {
    // Alt+Up in the open calendar closes it, the date as it was.
    if (event->type() == QEvent::KeyPress && m_calendario && watched->isWidgetType()) {
        auto* parte = static_cast<QWidget*>(watched);
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if ((parte == m_calendario || m_calendario->isAncestorOf(parte)) && tecla->key() == Qt::Key_Up &&
            (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            m_calendario->window()->close();
            return true;
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

void CajaFecha::AbrirCalendario() {
    if (!calendarPopup() || isReadOnly()) return;
    PrepararCalendario();
    // The plain box opens its calendar only from a press on its arrow: the press it would get.
    const QStyleOptionComboBox opt = OpcionesFlecha(this);
    const QPoint flecha = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent pulsacion(QEvent::MouseButtonPress, QPointF(flecha), QPointF(mapToGlobal(flecha)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&pulsacion);
}

void CajaFecha::keyPressEvent(QKeyEvent* event) {
    if (TeclaCalendario(event)) {
        // Never a step: a date still being typed is a date first (or refused), then the calendar opens.
        if (Analizar()) TomarCursor();
        if (!isReadOnly() && Completar(true)) AbrirCalendario();
        event->accept();
        return;
    }
    if (PasoConAlt(event)) {
        event->accept();  // Alt+Up closes a calendar, and there is none open here
        return;
    }
    if (!Analizar() || isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    TomarCursor();
    const QString texto = event->text();
    const bool modificadores = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->matches(QKeySequence::Paste)) {
        const QString pegado = QApplication::clipboard()->text().trimmed();
        const QDate fecha = QDate::fromString(pegado, m_formato);
        if (fecha.isValid() && fecha >= minimumDate() && fecha <= maximumDate()) {
            m_parcial.clear();
            setDate(fecha);
            CargarDeFecha();
            m_tecleando = false;
            Mostrar(m_activa);
        } else if (!pegado.isEmpty()) {
            Rechazar(pegado);
        }
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Delete) {
        event->accept();  // a date is never left half-erased
        return;
    }
    const bool sinModificadores = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!sinModificadores) break;
        // The section being typed ends where it stands; the next one (or the previous) shows.
        if (m_tecleando) CerrarSeccion();
        m_tecleando = false;
        Seguir(std::clamp(m_activa + (event->key() == Qt::Key_Right ? 1 : -1), 0, int(m_secciones.size()) - 1));
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!Completar(true)) {
            event->accept();
            return;
        }
        SincronizarSeccion();
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Completar(true)) {
            event->accept();
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        if (m_tecleando && !m_digitos[m_activa].isEmpty()) {
            m_digitos[m_activa].chop(1);
            Mostrar(m_activa);
        } else if (m_activa > 0 && m_parcial.isEmpty()) {
            --m_activa;
            Mostrar(m_activa);
        }
        event->accept();
        return;
    default:
        break;
    }
    if (!modificadores && texto.size() == 1 && texto[0].isDigit() && texto[0].unicode() < 128) {
        Digito(texto[0]);
        event->accept();
        return;
    }
    if (!modificadores && texto.size() == 1 && texto[0].isPrint()) {
        // A separator closes the section being typed; any other character is not taken.
        if (!texto[0].isLetterOrNumber() && m_tecleando && CerrarSeccion())
            Seguir(std::min(m_activa + 1, int(m_secciones.size()) - 1));
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool CajaFecha::CerrarSeccion() {
    if (m_secciones[m_activa].tipo != u'y' && m_digitos[m_activa].size() == 1) m_digitos[m_activa].prepend(u'0');
    const bool lleno = m_digitos[m_activa].size() == m_secciones[m_activa].ancho;
    if (lleno) m_tecleando = false;
    return lleno;
}

void CajaFecha::Seguir(int seccion) {
    m_activa = seccion;
    bool completo = true;
    for (int i = 0; i < m_secciones.size(); ++i) completo = completo && m_digitos[i].size() == m_secciones[i].ancho;
    if (completo && Texto() != date().toString(m_formato)) {
        m_parcial = Texto();
        Completar(false);
    } else {
        Mostrar(m_activa);
    }
}

void CajaFecha::TomarCursor() {
    const int pos = lineEdit()->cursorPosition() * 100 + int(lineEdit()->selectedText().size());
    if (pos == m_posEsperada) return;
    if (m_parcial.isEmpty()) CargarDeFecha();
    const int caret = lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
    m_activa = SeccionEn(caret);
    m_tecleando = false;
}

void CajaFecha::SincronizarSeccion() {
    if (m_secciones.isEmpty() || !m_parcial.isEmpty()) return;
    // Moving the plain box's caret makes it take that section as its own; the selection shows
    // again as this box left it.
    setCurrentSectionIndex(m_activa);
    Mostrar(m_activa);
}

// Tab leaves the box: its sections are reached with Left and Right.
bool CajaFecha::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

void CajaFecha::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    m_posEsperada = -1;
    m_tecleando = false;
}

void CajaFecha::focusOutEvent(QFocusEvent* event) {
    if (!m_rechazando && !m_parcial.isEmpty()) Completar(true);
    QDateEdit::focusOutEvent(event);
}

void CajaFecha::mousePressEvent(QMouseEvent* event) {
    if (calendarPopup()) {
        const QStyleOptionComboBox opt = OpcionesFlecha(this);
        const auto control = style()->hitTestComplexControl(QStyle::CC_ComboBox, &opt, event->position().toPoint(), this);
        if (control != QStyle::SC_ComboBoxArrow) {
            event->accept();  // no step buttons here: nothing to step
            return;
        }
        if (!Completar(true)) {
            event->accept();
            return;
        }
        PrepararCalendario();
    }
    QDateEdit::mousePressEvent(event);
}

void CajaFecha::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() || !m_parcial.isEmpty()) {
        event->ignore();
        return;
    }
    if (Analizar()) {
        TomarCursor();
        SincronizarSeccion();
    }
    QDateEdit::wheelEvent(event);
}
