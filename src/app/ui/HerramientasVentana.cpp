/*
 * Window helpers shared by every window. They replace texts with resource strings chosen by the
 * numbers in the "Tag" and "HelpContextID" properties, centre and clear windows, and complete
 * combo text as keys arrive. They also sort and search Spread grids and turn Qt keys into desktop
 * key numbers. PrepararVentana chains four steps: it takes autoDefault off the push buttons,
 * swallows the space bar on them, stops grids from editing on any key, and installs the Esc
 * filter. That filter also marks each key as activity through ControlTeclaEscape.
 */
#include "app/ui/HerramientasVentana.h"

#include "base/AppError.h"
#include "app/FiltrosTeclado.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <optional>

namespace {
// When false, TextoReglaEuro strips the euro sign from label and radio button texts.
bool g_ansiConEuro = true;  // windows-1252 has the euro sign

// The code held in a property: none for an absent or empty value (or a number not above
// 0 when blnCeroEsNinguno); AppError 13 for a text that is not a whole number.
std::optional<long> Codigo(const QObject* objeto, const char* propiedad, bool blnCeroEsNinguno) {
    // An invalid or null property gives no code. Text is trimmed before it is read, so " 42 "
    // gives 42 and "4a" throws. The exception is not caught in TraducirFormulario, so the objects
    // after the faulty one keep their texts. With blnCeroEsNinguno false, 0 and negative numbers
    // are returned as codes.
    const QVariant valor = objeto->property(propiedad);
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    long codigo = 0;
    if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray) {
        const QString texto = valor.toString().trimmed();
        if (texto.isEmpty()) return std::nullopt;
        bool ok = false;
        codigo = texto.toLong(&ok);
        if (!ok)
            throw AppError(ErrConversion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                           QStringLiteral("TraducirFormulario"));
    } else {
        bool ok = false;
        codigo = long(valor.toLongLong(&ok));
        if (!ok)
            throw AppError(ErrConversion::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                           QStringLiteral("TraducirFormulario"));
    }
    if (blnCeroEsNinguno && codigo <= 0) return std::nullopt;
    return codigo;
}

// The code is offset by the language base: code 751 with gintIdioma 2 loads resource 20751.
QString TextoRecurso(long codigo) { return CargarRecurso(BaseIdioma() + codigo); }

// A header text that reads as a whole number (blanks around allowed).
std::optional<long> CodigoCabecera(const QString& texto) {
    // Only ASCII digits count: "7" gives 7, while "-3", "1.5" and non-Latin digits give none. A
    // number too large for long also gives none, since toLong fails.
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    bool ok = false;
    const long n = t.toLong(&ok);
    return ok ? std::optional<long>(n) : std::nullopt;
}

// Columns are 1-based. A Spread keeps its headers in row 0 of GetText, while a plain table uses
// header item c-1. A header that is not a number is left as it is.
void TraducirCabeceras(QTableWidget* tabla) {
    auto* spr = qobject_cast<Spread*>(tabla);
    for (int c = 1; c <= tabla->columnCount(); ++c) {
        const QString texto = spr ? spr->GetText(c, 0)
                                  : (tabla->horizontalHeaderItem(c - 1) ? tabla->horizontalHeaderItem(c - 1)->text() : QString());
        const std::optional<long> codigo = CodigoCabecera(texto);
        if (!codigo) continue;
        const QString rotulo = TextoRecurso(*codigo);
        if (spr) {
            spr->SetText(c, 0, rotulo);
        } else if (QTableWidgetItem* h = tabla->horizontalHeaderItem(c - 1)) {
            h->setText(rotulo);
        }
    }
}

// A line edit that is the edit part of another control (combo, spin box, date picker, the
// editor of a grid cell).
bool EsParteDeOtroControl(QWidget* w, QWidget* ventana) {
    // The walk stops at the window, so only containers inside it are checked.
    for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return true;
    return false;
}

void DesmarcarOpcion(QRadioButton* opcion) {
    // An exclusive group will not uncheck its checked button. Exclusivity is lifted for the
    // uncheck and then restored, and the same is done for autoExclusive on a button without a
    // group.
    if (QButtonGroup* grupo = opcion->group(); grupo && grupo->exclusive()) {
        grupo->setExclusive(false);
        opcion->setChecked(false);
        grupo->setExclusive(true);
        return;
    }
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
    // Returning true for the space bar, press and release alike, keeps it from the button; every
    // other event goes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        return EsTeclaEspacio(event);
    }
};

// The common key-down of a window: ControlTeclaEscape on the keys the window receives,
// and no Esc closing a dialog behind the window's back.
class FiltroTeclaVentana : public QObject {
public:
    // Parented to the window, so it is deleted with it. The QPointer turns null if the window goes
    // first.
    FiltroTeclaVentana(QWidget* ventana, bool vistaPrevia)
        : QObject(ventana), m_ventana(ventana), m_vistaPrevia(vistaPrevia) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_ventana) return false;
        auto* tecla = static_cast<QKeyEvent*>(event);
        QWidget* foco = QApplication::focusWidget();
        // Installed on the application, this filter sees each key at every object it travels
        // through. It acts only at the object inside its window that has the focus (the window
        // itself when nothing does), so a key is handled once. Esc is swallowed there after it has
        // closed the window.
        if (m_vistaPrevia) {
            // Every key of the window, once, at its first receiver.
            auto* receptor = qobject_cast<QWidget*>(watched);
            if (!receptor || receptor->window() != m_ventana) return false;
            if (receptor != (foco ? foco : m_ventana.data())) return false;
            const int codigo = CodigoTecla(tecla);
            ControlTeclaEscape(codigo, m_ventana);
            return codigo == Tecla::Escape;
        }
        // Here it sees only keys that reach the window itself, which are the ones no child took.
        // Esc closes the window only when no control has the focus. Either way Esc is swallowed,
        // so a QDialog never rejects on it.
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

// gintIdioma 1 gives 10000, 2 gives 20000, and any other value gives 30000.
long BaseIdioma() {
    switch (gintIdioma) {
    case 1: return 10000;
    case 2: return 20000;
    default: return 30000;
    }
}

bool PaginaAnsiConEuro() { return g_ansiConEuro; }
void EstablecerPaginaAnsiConEuro(bool blnConEuro) { g_ansiConEuro = blnConEuro; }

QString TextoReglaEuro(const QString& strTexto) {
    QString texto = strTexto;
    // Every euro sign is removed, not only the first one.
    if (!PaginaAnsiConEuro()) texto.remove(QChar(0x20AC));
    return texto;
}

void TraducirFormulario(QWidget* ventana) {
    if (!ventana) return;
    // The window's own Tag uses false, so a Tag of 0 still loads the base resource. Actions and
    // menus further down use true, so 0 or a negative number leaves their text.
    if (const auto codigo = Codigo(ventana, "Tag", false)) ventana->setWindowTitle(TextoRecurso(*codigo));

    // findChildren is recursive: controls inside nested containers, and menus and actions parented
    // anywhere below, are all reached.
    const QList<QObject*> objetos = ventana->findChildren<QObject*>();
    for (QObject* objeto : objetos) {
        // Menu items: by their help context number, nothing else.
        if (auto* accion = qobject_cast<QAction*>(objeto)) {
            if (const auto codigo = Codigo(accion, "HelpContextID", true)) accion->setText(TextoRecurso(*codigo));
            continue;
        }
        if (auto* menu = qobject_cast<QMenu*>(objeto)) {
            if (const auto codigo = Codigo(menu, "HelpContextID", true)) menu->setTitle(TextoRecurso(*codigo));
            continue;
        }
        auto* control = qobject_cast<QWidget*>(objeto);
        if (!control) continue;

        const std::optional<long> codigo = Codigo(control, "Tag", false);
        // Only an untagged table gets its numeric headers translated. A tagged table matches no
        // branch below and keeps its texts.
        if (!codigo) {
            if (auto* tabla = qobject_cast<QTableWidget*>(control)) TraducirCabeceras(tabla);
            continue;
        }
        if (auto* caja = qobject_cast<QLineEdit*>(control)) {
            caja->setText(TextoRecurso(*codigo));
        } else if (auto* texto = qobject_cast<QTextEdit*>(control)) {
            texto->setPlainText(TextoRecurso(*codigo));
        } else if (auto* textoPlano = qobject_cast<QPlainTextEdit*>(control)) {
            textoPlano->setPlainText(TextoRecurso(*codigo));
        } else if (auto* opcion = qobject_cast<QRadioButton*>(control)) {
            opcion->setText(TextoReglaEuro(TextoRecurso(*codigo)));
        } else if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
            boton->setText(TextoRecurso(*codigo));  // check boxes, push and tool buttons
        } else if (auto* etiqueta = qobject_cast<QLabel*>(control)) {
            etiqueta->setText(TextoReglaEuro(TextoRecurso(*codigo)));
        } else if (auto* marco = qobject_cast<QGroupBox*>(control)) {
            marco->setTitle(TextoRecurso(*codigo));
        } else if (auto* pestanas = qobject_cast<QTabWidget*>(control)) {
            // A tab widget holds a single Tag, so every one of its tabs gets the same label.
            const QString rotulo = TextoRecurso(*codigo);
            for (int i = 0; i < pestanas->count(); ++i) pestanas->setTabText(i, rotulo);
        } else if (auto* barra = qobject_cast<QTabBar*>(control)) {
            const QString rotulo = TextoRecurso(*codigo);
            for (int i = 0; i < barra->count(); ++i) barra->setTabText(i, rotulo);
        }
        // Any other kind, a tagged grid included, keeps its texts.
    }
}

void CentrarFormulario(QWidget* ventana) {
    if (!ventana) return;
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    // The whole screen geometry is used: a 800x600 frame on a 1920x1080 screen at 0,0 moves to
    // 560,240.
    const QRect zona = pantalla->geometry();
    const QSize tam = ventana->frameGeometry().size();
    ventana->move(zona.x() + zona.width() / 2 - tam.width() / 2, zona.y() + zona.height() / 2 - tam.height() / 2);
}

void LimpiarFormulario(QWidget* ventana, const QDateTime& dtmAhora) {
    if (!ventana) return;
    try {
        const QList<QWidget*> controles = ventana->findChildren<QWidget*>();
        for (QWidget* w : controles) {
            // The edit parts of combos, spin and date boxes and grid editors are skipped. Clearing
            // them would blank the control that owns them.
            if (auto* caja = qobject_cast<QLineEdit*>(w)) {
                if (!EsParteDeOtroControl(caja, ventana)) caja->clear();
            } else if (auto* texto = qobject_cast<QTextEdit*>(w)) {
                if (!EsParteDeOtroControl(texto, ventana)) texto->clear();
            } else if (auto* textoPlano = qobject_cast<QPlainTextEdit*>(w)) {
                if (!EsParteDeOtroControl(textoPlano, ventana)) textoPlano->clear();
            } else if (auto* fecha = qobject_cast<QDateTimeEdit*>(w)) {
                // Every date or time box takes dtmAhora, and QDateTimeEdit keeps it within its own
                // range.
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
    for (int i = 0; i < combo->count(); ++i) elementos << combo->itemText(i);
    // With an edit part, the selection is passed when there is one and the caret otherwise.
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
        estado.SelStart = 0;
        estado.SelLength = int(estado.Text.size());
    }
    // A negative index means no match, and the combo is left untouched. KeyAscii comes back as
    // AutoCompletar leaves it.
    const int indice = AutoCompletar(elementos, estado, KeyAscii);
    if (indice < 0) return;
    // setCurrentIndex rewrites the edit text with the item's text. The completed text and its
    // selection are put back afterwards.
    combo->setCurrentIndex(indice);
    if (caja) {
        if (caja->text() != estado.Text) caja->setText(estado.Text);
        if (estado.SelLength > 0) caja->setSelection(estado.SelStart, estado.SelLength);
        else caja->setCursorPosition(estado.SelStart);
    }
}

void OrdenarSpread(Spread* spr, long lngColumna) {
    if (!spr) return;
    // A negative column re-sorts with the key and order already set.
    if (lngColumna >= 0) {
        spr->SetSortKey(int(lngColumna));
        // gintOrdenSpread is one global for all grids: the first sort is ascending, the next
        // descending, whichever grid each one is on.
        if (gintOrdenSpread == 0) {
            spr->SetSortKeyOrder(Qt::AscendingOrder);
            gintOrdenSpread = 1;
        } else {
            spr->SetSortKeyOrder(Qt::DescendingOrder);
            gintOrdenSpread = 0;
        }
    }
    spr->SortRows();
}

long BuscarEnSpread(Spread* spr, const QString& strBuscar, int intColumna, int intFilaInicio) {
    // A null grid, column 0 or a blank search skips the search and goes straight to the not-found
    // message.
    if (spr && intColumna != 0 && !strBuscar.trimmed().isEmpty()) {
        DesmarcarSpread(spr);
        // Columns 4 and 6 compare as amounts. The search text and each cell both go through
        // Formato with "#.00", and the search text is read with the current decimal separator.
        const bool importe = intColumna == 4 || intColumna == 6;
        QString buscado;
        bool buscadoEsNumero = true;
        if (importe) {
            try {
                buscado = Formato(ConvertirNumero(strBuscar, SeparadorDecimal()), QStringLiteral("#.00"));
            } catch (const AppError&) {
                buscadoEsNumero = false;  // a text that is no amount matches no amount
            }
        } else {
            // Other columns match when the cell contains the search text in any case.
            buscado = strBuscar.toUpper();
        }
        // The search starts at intFilaInicio, or at row 1 if that is lower. The first match is
        // selected, made the active cell in column 1, scrolled into view, and its row returned.
        for (int fila = std::max(intFilaInicio, 1); fila <= spr->MaxRows(); ++fila) {
            const QString celda = spr->GetText(intColumna, fila);
            bool coincide = false;
            if (importe) {
                double valor = 0;
                coincide = buscadoEsNumero && LeerNumeroLocal(celda, valor) &&
                           Formato(valor, QStringLiteral("#.00")) == buscado;
            } else {
                coincide = celda.toUpper().contains(buscado);
            }
            if (coincide) {
                spr->SetSelModeSelected(fila, true);
                spr->SetActiveCell(1, fila);
                spr->ShowCell(1, fila);
                return fila;
            }
        }
    }
    // The message depends on whether the search started at row 1. Either way the result is 0.
    MsgBox(TextoRecurso(intFilaInicio == 1 ? 751 : 836), MsgButtons::Ok, MsgIcon::Information, TextoRecurso(752));
    return 0;
}

void DesmarcarSpread(Spread* spr) {
    if (!spr) return;
    for (int fila = 1; fila <= spr->MaxRows(); ++fila) spr->SetSelModeSelected(fila, false);
}

void ControlTeclaEscape(int KeyCode, QWidget* ventana) {
    // Every key counts as activity for the inactivity timer, Esc included.
    gblnActividad = true;
    if (KeyCode == Tecla::Escape && ventana) ventana->close();
}

// Digits and letters keep their values, which equal the desktop key numbers. F1 gives 112 and F12
// gives 123, and any key not listed gives 0.
int CodigoTecla(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;  // 48-57
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // 65-90
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int CodigoTecla(const QKeyEvent* event) { return event ? CodigoTecla(event->key()) : 0; }

// Shift adds 1, Ctrl 2 and Alt 4: Ctrl+Shift gives 3.
int EstadoMayusculas(const QKeyEvent* event) {
    if (!event) return 0;
    int mascara = 0;
    if (event->modifiers() & Qt::ShiftModifier) mascara |= 1;
    if (event->modifiers() & Qt::ControlModifier) mascara |= 2;
    if (event->modifiers() & Qt::AltModifier) mascara |= 4;
    return mascara;
}

void QuitarBotonesPorDefecto(QWidget* ventana) {
    if (!ventana) return;
    // With autoDefault off, no button becomes the dialog's default just by taking the focus.
    for (QPushButton* boton : ventana->findChildren<QPushButton*>()) boton->setAutoDefault(false);
}

void IgnorarEspacioEnBotones(QWidget* ventana) {
    if (!ventana) return;
    FiltroEspacio* filtro = nullptr;
    // One filter per window: a later call finds the first among the window's direct children. The
    // call also puts that filter on buttons added since.
    for (QObject* hijo : ventana->children())
        if ((filtro = dynamic_cast<FiltroEspacio*>(hijo))) break;
    if (!filtro) filtro = new FiltroEspacio(ventana);
    for (QPushButton* boton : ventana->findChildren<QPushButton*>()) boton->installEventFilter(filtro);
}

void InstalarControlTeclaEscape(QWidget* ventana, bool blnVistaPreviaTeclas) {
    if (!ventana) return;
    // A second call does nothing, even when it asks for the other mode.
    for (QObject* hijo : ventana->children())
        if (dynamic_cast<FiltroTeclaVentana*>(hijo)) return;  // installed already
    auto* filtro = new FiltroTeclaVentana(ventana, blnVistaPreviaTeclas);
    // The filter stays parented to the window, so Qt drops it from the application when the window
    // is deleted.
    if (blnVistaPreviaTeclas) qApp->installEventFilter(filtro);
    else ventana->installEventFilter(filtro);
}

void PrepararVentana(QWidget* ventana, bool blnVistaPreviaTeclas) {
    if (!ventana) return;
    QuitarBotonesPorDefecto(ventana);
    IgnorarEspacioEnBotones(ventana);
    for (QAbstractItemView* vista : ventana->findChildren<QAbstractItemView*>())
        vista->setEditTriggers(vista->editTriggers() & ~QAbstractItemView::AnyKeyPressed);
    InstalarControlTeclaEscape(ventana, blnVistaPreviaTeclas);
}

BotonComando::BotonComando(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

BotonComando::BotonComando(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
}

void BotonComando::keyPressEvent(QKeyEvent* event) {
    // Space is ignored on press and release alike, so it never clicks the button; the parent gets
    // the key.
    if (event->key() == Qt::Key_Space) {
        event->ignore();
        return;
    }
    // Enter on the focused button presses it, as on the desktop the program comes from; it
    // never presses a button that does not have the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void BotonComando::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->ignore();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

BotonComando* NuevoBoton(QWidget* padre, const char* nombre, const char* tag, const QString& texto) {
    auto* b = new BotonComando(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Without a tag no Tag property is set, and TraducirFormulario keeps the button's text. A tag
    // is stored as text and read through Codigo's text path.
    if (tag) b->setProperty("Tag", QString::fromLatin1(tag));
    return b;
}

QLabel* NuevaEtiqueta(QWidget* padre, const char* nombre, const char* tag, const QString& texto, QWidget* companero) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    if (tag) l->setProperty("Tag", QString::fromLatin1(tag));
    // The buddy receives the focus when the label's mnemonic is used.
    if (companero) l->setBuddy(companero);
    return l;
}
