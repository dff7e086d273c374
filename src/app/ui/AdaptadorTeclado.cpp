/*
 * Runs text typed or brought into a QLineEdit, or into the edit part of a QComboBox, through a key
 * filter before it reaches the box. The adapter is installed as an event filter and takes over key
 * presses, input-method commits, drops, middle-button pastes and the context menu. Typed keys
 * reach the filter one at a time in TeclaPulsada. All other text goes through Pegar, which accepts
 * or refuses the whole text. Estado reads the box into an EstadoCaja and Escribir writes a changed
 * one back. The factory functions at the end pair the adapter with a ready-made filter.
 */
#include "app/ui/AdaptadorTeclado.h"

#include "app/ui/HerramientasVentana.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

AdaptadorTeclado::AdaptadorTeclado(QLineEdit* caja, Filtro filtro, bool blnFiltraSuprimir)
    : QObject(caja), m_caja(caja), m_filtro(std::move(filtro)), m_filtraSuprimir(blnFiltraSuprimir) {
    Instalar(caja);
}

AdaptadorTeclado::AdaptadorTeclado(QComboBox* combo, Filtro filtro, bool blnFiltraSuprimir)
    : QObject(combo), m_caja(combo->lineEdit()), m_combo(combo), m_filtro(std::move(filtro)),
      m_filtraSuprimir(blnFiltraSuprimir) {
    Instalar(combo);
}

void AdaptadorTeclado::Instalar(QObject* receptorTeclas) {
    receptorTeclas->installEventFilter(this);
    // For a combo, both the combo and its line edit are watched. This is why the mouse, drop and
    // menu cases in eventFilter check that `watched` is the line edit. For a plain line edit, it
    // is not installed a second time.
    if (m_caja && m_caja != receptorTeclas) m_caja->installEventFilter(this);
}

EstadoCaja AdaptadorTeclado::Estado() const {
    EstadoCaja caja;
    // With no selection, only SelStart is set, to the caret, and SelLength keeps the value
    // EstadoCaja gives it.
    caja.Text = m_caja->text();
    if (m_caja->hasSelectedText()) {
        caja.SelStart = m_caja->selectionStart();
        caja.SelLength = m_caja->selectionLength();
    } else {
        caja.SelStart = m_caja->cursorPosition();
    }
    return caja;
}

// Writes the state as an edit of the user (undoable, textEdited emitted).
void AdaptadorTeclado::Escribir(const EstadoCaja& caja) {
    // Replacing the text through a full selection and insert, rather than setText, keeps it in the
    // line edit's undo history. An unchanged text is not rewritten, so it adds no undo step.
    if (m_caja->text() != caja.Text) {
        m_caja->selectAll();
        m_caja->insert(caja.Text);
    }
    if (caja.SelLength > 0) {
        m_caja->setSelection(caja.SelStart, caja.SelLength);
    } else {
        m_caja->deselect();
        m_caja->setCursorPosition(caja.SelStart);
    }
}

bool AdaptadorTeclado::Pegar(const QString& strTexto) {
    // Returns false with nothing done when there is no edit part or the box is read-only.
    if (!m_caja || m_caja->isReadOnly()) return false;
    EstadoCaja caja = Estado();
    // caja is only written back when the whole text is accepted. On refusal the box stays exactly
    // as it was.
    const bool aceptado = FiltrarTextoPegado(caja, strTexto, [this](EstadoCaja& c, int& k) { m_filtro(c, k, false); });
    if (aceptado) Escribir(caja);
    return aceptado;
}

bool AdaptadorTeclado::TeclaPulsada(QKeyEvent* e) {
    if (!m_caja) {
        // A combo without edit part: only the type-ahead applies.
        if (!m_combo || e->text().isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        int k = e->text().at(0).unicode();
        if (k < 32) return false;
        AutoCompletarCombo(m_combo, k);
        // The key goes on to the combo unless k is 0 at this point.
        return k == 0;
    }
    if (m_caja->isReadOnly()) return false;
    // Paste is checked before the switch because its Ctrl modifier would otherwise make the
    // default case pass the key on. It returns true even when the paste is refused, so the line
    // edit's own paste never runs unfiltered.
    if (e->matches(QKeySequence::Paste)) {
        Pegar(QGuiApplication::clipboard()->text());
        return true;
    }

    int k = 0;
    bool suprimir = false;
    // Shift is left out of the mask, so shifted characters such as capitals reach the filter.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (e->key()) {
    case Qt::Key_Backspace:
        if (mods) return false;
        k = Tecla::Retroceso;
        break;
    case Qt::Key_Delete:
        // Unlike Backspace, Delete passes only with no modifier at all, even Shift. It reaches the
        // filter as Retroceso with suprimir true.
        if (!m_filtraSuprimir || e->modifiers() != Qt::NoModifier) return false;
        k = Tecla::Retroceso;
        suprimir = true;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return false;  // never inserts anything; the window may use it
    default: {
        const QString texto = e->text();
        // Control characters and DEL (127) are left to the line edit itself.
        if (texto.isEmpty() || mods || texto.at(0).unicode() < 32 || texto.at(0).unicode() == 127) return false;
        if (texto.size() > 1) {  // composed text: as a paste, all or nothing
            Pegar(texto);
            return true;
        }
        k = texto.at(0).unicode();
    }
    }

    // antes is kept so the Delete path below can tell whether the filter changed anything.
    const EstadoCaja antes = Estado();
    EstadoCaja caja = antes;
    const bool resultado = m_filtro(caja, k, suprimir);
    if (suprimir) {
        // Forward Delete: the box takes the filter's changes; true swallows the key.
        if (!(caja == antes)) Escribir(caja);
        // false lets the line edit perform its own forward delete.
        return resultado;
    }
    AplicarTecla(caja, k);
    Escribir(caja);
    // A filter that clears k to 0 gets no signal. The key is still swallowed, so the line edit
    // never inserts it itself.
    if (k != 0) emit TeclaAceptada(k);
    return true;
}

// Stands in for the line edit's own menu so that Paste goes through the filter. The other actions
// act on the line edit directly. Cut and Copy are off when echoMode is not Normal, as in a
// password box. exec blocks until the menu closes.
void AdaptadorTeclado::MenuContextual(const QPoint& posGlobal) {
    QLineEdit* caja = m_caja;
    const bool editable = !caja->isReadOnly();
    const bool normal = caja->echoMode() == QLineEdit::Normal;
    QMenu menu(caja);
    QAction* a = menu.addAction(QStringLiteral("&Deshacer"), caja, &QLineEdit::undo);
    a->setEnabled(editable && caja->isUndoAvailable());
    a = menu.addAction(QStringLiteral("&Rehacer"), caja, &QLineEdit::redo);
    a->setEnabled(editable && caja->isRedoAvailable());
    menu.addSeparator();
    a = menu.addAction(QStringLiteral("Cor&tar"), caja, &QLineEdit::cut);
    a->setEnabled(editable && normal && caja->hasSelectedText());
    a = menu.addAction(QStringLiteral("&Copiar"), caja, &QLineEdit::copy);
    a->setEnabled(normal && caja->hasSelectedText());
    a = menu.addAction(QStringLiteral("&Pegar"), this, [this] { Pegar(QGuiApplication::clipboard()->text()); });
    a->setObjectName(QStringLiteral("edit-paste"));
    a->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    a = menu.addAction(QStringLiteral("&Eliminar"), caja, &QLineEdit::del);
    a->setEnabled(editable && caja->hasSelectedText());
    menu.addSeparator();
    a = menu.addAction(QStringLiteral("Seleccionar &todo"), caja, &QLineEdit::selectAll);
    a->setEnabled(!caja->text().isEmpty());
    menu.exec(posGlobal);
}

bool AdaptadorTeclado::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return TeclaPulsada(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
        if (!m_caja) return false;
        auto* ime = static_cast<QInputMethodEvent*>(event);
        // An input-method event with no commit string, only pre-edit text, is left to the box.
        if (ime->commitString().isEmpty()) return false;
        Pegar(ime->commitString());
        return true;
    }
    case QEvent::ContextMenu:
        if (!m_caja || watched != m_caja) return false;
        MenuContextual(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    case QEvent::Drop: {
        if (!m_caja || watched != m_caja) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() && drop->mimeData()->hasText() && !m_caja->isReadOnly()) {
            m_caja->deselect();
            // The caret moves to the drop point before pasting, so the text lands where it was
            // dropped rather than at the old caret.
            m_caja->setCursorPosition(m_caja->cursorPositionAt(drop->position().toPoint()));
            Pegar(drop->mimeData()->text());
        }
        // The drop is accepted as a copy even when refused or the box is read-only. The line
        // edit's own drop handling therefore never runs, and the drag source is not asked to
        // remove its text.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* raton = static_cast<QMouseEvent*>(event);
        if (!m_caja || watched != m_caja || raton->button() != Qt::MiddleButton) return false;
        QClipboard* portapapeles = QGuiApplication::clipboard();
        // On platforms without a selection clipboard, the middle-button release is still swallowed
        // without pasting.
        if (portapapeles->supportsSelection() && !m_caja->isReadOnly()) {
            m_caja->deselect();
            m_caja->setCursorPosition(m_caja->cursorPositionAt(raton->position().toPoint()));
            Pegar(portapapeles->text(QClipboard::Selection));
        }
        return true;
    }
    default:
        return false;
    }
}

namespace {
AdaptadorTeclado::Filtro FiltroSoloNumeros() {
    // The filters here always return false. Only the amount filter is installed with
    // blnFiltraSuprimir, so only it sees forward Delete.
    return [](EstadoCaja&, int& k, bool) { SoloNumeros(k); return false; };
}
AdaptadorTeclado::Filtro FiltroDecimal() {
    // The decimal filter is given the box's current text, so whether a key is taken can depend on
    // what is already typed.
    return [](EstadoCaja& caja, int& k, bool) { ValidarTeclaDecimal(k, caja.Text); return false; };
}
AdaptadorTeclado::Filtro FiltroImporte(int e, int d) {
    return [e, d](EstadoCaja& caja, int& k, bool suprimir) { return ValidarTeclaImporte(caja, k, e, d, suprimir); };
}
}  // namespace

// Each adapter is parented to its widget and deleted with it. Callers do not delete the returned
// pointer.
AdaptadorTeclado* AplicarSoloNumeros(QLineEdit* caja) { return new AdaptadorTeclado(caja, FiltroSoloNumeros()); }
AdaptadorTeclado* AplicarSoloNumeros(QComboBox* combo) { return new AdaptadorTeclado(combo, FiltroSoloNumeros()); }
AdaptadorTeclado* AplicarTeclaDecimal(QLineEdit* caja) { return new AdaptadorTeclado(caja, FiltroDecimal()); }
AdaptadorTeclado* AplicarTeclaDecimal(QComboBox* combo) { return new AdaptadorTeclado(combo, FiltroDecimal()); }

AdaptadorTeclado* AplicarTeclaImporte(QLineEdit* caja, int intEnteros, int intDecimales) {
    return new AdaptadorTeclado(caja, FiltroImporte(intEnteros, intDecimales), true);
}
AdaptadorTeclado* AplicarTeclaImporte(QComboBox* combo, int intEnteros, int intDecimales) {
    return new AdaptadorTeclado(combo, FiltroImporte(intEnteros, intDecimales), true);
}

AdaptadorTeclado* AplicarAutoCompletarCombo(QComboBox* combo) {
    // Through the QPointer, the lambdas do nothing once the combo is gone.
    QPointer<QComboBox> destino(combo);
    auto* adaptador = new AdaptadorTeclado(
        combo,
        [destino](EstadoCaja& caja, int& k, bool) {
            if (!destino) return false;
            QStringList elementos;
            // The item list is rebuilt on every key, so items added after installation are
            // included.
            for (int i = 0; i < destino->count(); ++i) elementos << destino->itemText(i);
            AutoCompletar(elementos, caja, k);
            return false;
        });
    // The chosen item follows the completed text.
    if (QLineEdit* caja = combo->lineEdit()) {
        // Escribir's insert emits textEdited, so every accepted key reaches here. The connection
        // ends with the adapter.
        QObject::connect(caja, &QLineEdit::textEdited, adaptador, [destino](const QString& texto) {
            if (!destino) return;
            // MatchFixedString compares without case, so "madrid" finds an item "Madrid".
            const int i = destino->findText(texto, Qt::MatchFixedString);
            if (i >= 0 && i != destino->currentIndex()) {
                QLineEdit* le = destino->lineEdit();
                const int inicio = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
                const int largo = le->selectionLength();
                // setCurrentIndex replaces the line edit's text with the item's text and drops the
                // selection, so caret and selection are saved first and restored. For example,
                // start 2 and length 4 in "madrid" become the same span in "Madrid".
                destino->setCurrentIndex(i);
                if (largo > 0) le->setSelection(inicio, largo);
                else le->setCursorPosition(inicio);
            }
        });
    }
    return adaptador;
}
