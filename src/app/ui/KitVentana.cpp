/*
 * Gives every window its shared set-up: centring, clearing its input controls, combo type-ahead
 * through AutoCompletar, and the common key handling. PrepararVentana runs the parts in a set
 * order: it drops the default buttons, keeps the space bar from push buttons, stops tables from
 * editing on a typed key, and installs a FiltroTeclaVentana. That filter sits on the whole
 * application in preview mode and on the window otherwise. Both filters find an earlier copy among
 * the window's children and reuse it, so calling the set-up again adds no second handler.
 * BotonComando and the Nuevo* builders make the buttons and labels that these windows create.
 */
#include "app/ui/KitVentana.h"

#include "app/FiltrosTeclado.h"
#include "app/Globals.h"
#include "app/ui/Spread.h"
#include "app/ui/Teclas.h"

#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QTableWidget>
#include <QTextEdit>

namespace {
// A line edit that is the edit part of another control (combo, spin box, date picker, the
// editor of a grid cell).
bool EsParteDeOtroControl(QWidget* w, QWidget* ventana) {
    // The walk stops at the window, or at the top if w is not inside it, so a control's own
    // ancestors outside the window never count.
    for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

void DesmarcarOpcion(QRadioButton* opcion) {
    // An exclusive group will not let its checked button be set off directly, so exclusivity is
    // lifted for the one call and then restored.
    if (QButtonGroup* grupo = opcion->group(); grupo && grupo->exclusive()) {
        grupo->setExclusive(false);
        opcion->setChecked(false);
        grupo->setExclusive(true);
        return;
    }
    // Without a group, auto-exclusivity blocks the uncheck in the same way; its previous value is
    // put back rather than forced to true.
    const bool exclusiva = opcion->autoExclusive();
    opcion->setAutoExclusive(false);
    opcion->setChecked(false);
    opcion->setAutoExclusive(exclusiva);
}

bool EsTeclaEspacio(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
}

// Swallows the space bar on the command buttons it watches.
class FiltroEspacio : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Both the press and the release are swallowed, because a button clicks on the space
        // release. The opt-out property is read from the watched object, so each button decides
        // for itself.
        return EsTeclaEspacio(event) && !watched->property(kAceptaEspacio).toBool();
    }
};

// The common key-down of a window: ControlTeclaEscape on the keys the window receives,
// and no Esc closing a dialog behind the window's back.
class FiltroTeclaVentana : public QObject {
public:
    // The filter is a child of the window, so it is deleted with it. m_ventana is still checked on
    // each event, because in preview mode the filter watches the whole application.
    FiltroTeclaVentana(QWidget* ventana, bool vistaPrevia)
        : QObject(ventana), m_ventana(ventana), m_vistaPrevia(vistaPrevia) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_ventana) return false;
        auto* tecla = static_cast<QKeyEvent*>(event);
        QWidget* foco = QApplication::focusWidget();
        // The application-wide filter sees a key at every object it is delivered to, including
        // parents it propagates to. Only the receiver that holds the focus, or the window itself
        // when nothing has focus, handles it, so each key runs once.
        if (m_vistaPrevia) {
            // Every key of the window, once, at its first receiver.
            auto* receptor = qobject_cast<QWidget*>(watched);
            if (!receptor || receptor->window() != m_ventana) return false;
            if (receptor != (foco ? foco : m_ventana.data())) return false;
            const int codigo = CodigoTecla(tecla);
            ControlTeclaEscape(codigo, m_ventana);
            // Esc is consumed so that the focused control never sees it; ControlTeclaEscape has
            // already closed the window.
            return codigo == Tecla::Escape;
        }
        // Installed on the window alone: the filter sees keys sent to the window and keys that its
        // controls left unhandled and passed up.
        if (watched != m_ventana) return false;
        const int codigo = CodigoTecla(tecla);
        if (foco == nullptr || foco == m_ventana) ControlTeclaEscape(codigo, m_ventana);
        // Esc arriving from a control is not the window's: it does not close the dialog.
        return codigo == Tecla::Escape;
    }

private:
    QPointer<QWidget> m_ventana;
    bool m_vistaPrevia;
};
}  // namespace

void CentrarFormulario(QWidget* ventana) {
    if (!ventana) return;
    // A window that is not shown yet may have no screen, so the primary screen is used instead.
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect zona = pantalla->geometry();
    const QSize tam = ventana->frameGeometry().size();
    // The full screen geometry is used, and the frame size includes the title bar and borders.
    // Example: a screen of 1920x1080 at the origin and an 800x600 frame give move(560, 240).
    ventana->move(zona.x() + zona.width() / 2 - tam.width() / 2, zona.y() + zona.height() / 2 - tam.height() / 2);
}

void LimpiarFormulario(QWidget* ventana, const QDateTime& dtmAhora) {
    if (!ventana) return;
    try {
        // findChildren searches the whole tree, so controls inside group boxes and tabs are
        // cleared too. The first matching branch wins, so each control is reset once.
        const QList<QWidget*> controles = ventana->findChildren<QWidget*>();
        for (QWidget* w : controles) {
            if (auto* caja = qobject_cast<QLineEdit*>(w)) {
                // The edit part of a combo, spin box or cell editor is left alone, so those
                // controls keep what they show.
                if (!EsParteDeOtroControl(caja, ventana)) caja->clear();
            } else if (auto* texto = qobject_cast<QTextEdit*>(w)) {
                if (!EsParteDeOtroControl(texto, ventana)) texto->clear();
            } else if (auto* textoPlano = qobject_cast<QPlainTextEdit*>(w)) {
                if (!EsParteDeOtroControl(textoPlano, ventana)) textoPlano->clear();
            } else if (auto* fecha = qobject_cast<QDateTimeEdit*>(w)) {
                // Date pickers are not filtered by EsParteDeOtroControl, so one inside an item
                // view is also set to dtmAhora.
                fecha->setDateTime(dtmAhora);
            } else if (auto* opcion = qobject_cast<QRadioButton*>(w)) {
                DesmarcarOpcion(opcion);
            } else if (auto* casilla = qobject_cast<QCheckBox*>(w)) {
                casilla->setCheckState(Qt::Unchecked);
            } else if (auto* spr = qobject_cast<Spread*>(w)) {
                spr->SetMaxRows(0);
            } else if (auto* tabla = qobject_cast<QTableWidget*>(w)) {
                tabla->setRowCount(0);
            }
        }
    } catch (...) {
        // The first failure ends the clearing; the controls after it keep their values.
    }
}

void AutoCompletarCombo(QComboBox* combo, int& KeyAscii) {
    if (!combo) return;
    QStringList elementos;
    // The combo's items are copied once per key, so AutoCompletar works on a plain list.
    for (int i = 0; i < combo->count(); ++i) elementos << combo->itemText(i);
    QLineEdit* caja = combo->lineEdit();
    EstadoCaja estado;
    if (caja) {
        estado.Text = caja->text();
        if (caja->hasSelectedText()) {
            estado.SelStart = caja->selectionStart();
            estado.SelLength = caja->selectionLength();
        } else {
            estado.SelStart = caja->cursorPosition();
        }
    } else {
        // A list without edit part: each key starts a new search from its first character.
        estado.Text = combo->currentText();
        // With the whole text selected, the typed character replaces it instead of adding to it.
        estado.SelStart = 0;
        estado.SelLength = int(estado.Text.size());
    }
    const int indice = AutoCompletar(elementos, estado, KeyAscii);
    if (indice < 0) return;
    // setCurrentIndex puts the item's text into the edit part, so the text and selection that
    // AutoCompletar left are written back after it. When the text already matches, setText is
    // skipped so the cursor is not reset.
    combo->setCurrentIndex(indice);
    if (caja) {
        if (caja->text() != estado.Text) caja->setText(estado.Text);
        if (estado.SelLength > 0) caja->setSelection(estado.SelStart, estado.SelLength);
        else caja->setCursorPosition(estado.SelStart);
    }
}

void ControlTeclaEscape(int KeyCode, QWidget* ventana) {
    // Any key counts as activity, Esc included, even when no window is given.
    gblnActividad = true;
    if (KeyCode == Tecla::Escape && ventana) ventana->close();
}

void QuitarBotonesPorDefecto(QWidget* ventana) {
    if (!ventana) return;
    for (QPushButton* boton : ventana->findChildren<QPushButton*>()) boton->setAutoDefault(false);
}

void IgnorarEspacioEnBotones(QWidget* ventana) {
    if (!ventana) return;
    FiltroEspacio* filtro = nullptr;
    // One filter per window is shared by all its buttons; later calls reuse it, so adding buttons
    // and calling again only wires up the new ones.
    for (QObject* hijo : ventana->children())
        if ((filtro = dynamic_cast<FiltroEspacio*>(hijo))) break;
    if (!filtro) filtro = new FiltroEspacio(ventana);
    for (QPushButton* boton : ventana->findChildren<QPushButton*>()) boton->installEventFilter(filtro);
}

void IgnorarEspacioEnBoton(QAbstractButton* boton) {
    // Each call makes a new filter parented to the button, so it is deleted with the button.
    if (boton) boton->installEventFilter(new FiltroEspacio(boton));
}

void InstalarControlTeclaEscape(QWidget* ventana, bool blnVistaPreviaTeclas) {
    if (!ventana) return;
    for (QObject* hijo : ventana->children())
        if (dynamic_cast<FiltroTeclaVentana*>(hijo)) return;  // installed already
    auto* filtro = new FiltroTeclaVentana(ventana, blnVistaPreviaTeclas);
    // In preview mode the filter sees a key before any control of the window gets it.
    if (blnVistaPreviaTeclas) qApp->installEventFilter(filtro);
    else ventana->installEventFilter(filtro);
}

void PrepararVentana(QWidget* ventana, bool blnVistaPreviaTeclas) {
    if (!ventana) return;
    QuitarBotonesPorDefecto(ventana);
    IgnorarEspacioEnBotones(ventana);
    // Other edit triggers such as a double click or F2 are kept; only starting an edit on a typed
    // key is removed.
    for (QAbstractItemView* vista : ventana->findChildren<QAbstractItemView*>())
        vista->setEditTriggers(vista->editTriggers() & ~QAbstractItemView::AnyKeyPressed);
    InstalarControlTeclaEscape(ventana, blnVistaPreviaTeclas);
}

BotonComando::BotonComando(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

BotonComando::BotonComando(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
}

bool BotonComando::event(QEvent* event) {
    // QPushButton clicks on its access key after a short animated delay; here an unambiguous
    // shortcut clicks at once. Ambiguous shortcuts go to the base class, which moves the focus
    // between the buttons that share the letter.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        // A disabled button still consumes its shortcut, so the key does nothing rather than
        // reaching another control.
        if (isEnabled()) click();
        return true;
    }
    return QPushButton::event(event);
}

void BotonComando::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !property(kAceptaEspacio).toBool()) {
        // Ignoring the event passes the space bar up to the parent instead of clicking.
        event->ignore();
        return;
    }
    // Enter on the focused button presses it, as on the desktop the program comes from; it
    // never presses a button that does not have the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void BotonComando::keyReleaseEvent(QKeyEvent* event) {
    // The release is blocked as well as the press, because the base button clicks on the space
    // release.
    if (event->key() == Qt::Key_Space && !property(kAceptaEspacio).toBool()) {
        event->ignore();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

BotonComando* NuevoBoton(QWidget* padre, const char* nombre, const char* tag, const QString& texto) {
    auto* b = new BotonComando(texto, padre);
    // The name and tag are taken as Latin-1, so only plain ASCII names are expected.
    b->setObjectName(QString::fromLatin1(nombre));
    if (tag) b->setProperty("Tag", QString::fromLatin1(tag));
    return b;
}

QHBoxLayout* NuevaFilaAceptarCancelar(QWidget* padre, BotonComando*& cmdAceptar, BotonComando*& cmdCancelar) {
    cmdAceptar = NuevoBoton(padre, "cmdAceptar", "0001");
    cmdCancelar = NuevoBoton(padre, "cmdCancelar", "0002");
    auto* fila = new QHBoxLayout;
    // The stretch pushes both buttons to the right. The layout has no parent; the caller adds it
    // to the dialog's layout.
    fila->addStretch();
    fila->addWidget(cmdAceptar);
    fila->addWidget(cmdCancelar);
    return fila;
}

QLabel* NuevaEtiqueta(QWidget* padre, const char* nombre, const char* tag, const QString& texto, QWidget* companero) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    if (tag) l->setProperty("Tag", QString::fromLatin1(tag));
    // With a buddy, the label's access key moves the focus to companero.
    if (companero) l->setBuddy(companero);
    return l;
}
