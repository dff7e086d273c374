// Window helpers: key-filter adapters (typed and pasted text), the grid, captions from the
// resource strings, clearing and centring, combo type-ahead, Esc and the space bar.
#include "base/AppError.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "support/ScriptedMessages.h"
#include "support/VentanasPrueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A grid of `filas` rows x 3 columns filled from a list of (col1, col2, col3) texts.
void Llenar(Spread& spr, const QList<QStringList>& filas) {
    // Grid columns and rows are numbered from 1 here and SetText takes the column first, so a row
    // such as {"a"} fills only column 1 and leaves columns 2 and 3 unset.
    spr.SetMaxCols(3);
    spr.SetMaxRows(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < filas[r].size(); ++c) spr.SetText(c + 1, r + 1, filas[r][c]);
}

// Sends a press and a release straight to the given widget with sendEvent, so the event reaches
// that widget even when it is not the focus widget, unlike QTest's key helpers.
void EnviarTecla(QWidget* w, Qt::Key key, const QString& texto = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, texto);
    QApplication::sendEvent(w, &release);
}
}  // namespace

class TstHelpers : public QObject {
    Q_OBJECT
private slots:
    // Every expected amount and date text below, such as "1.234,50" or "05/03/2026", assumes this
    // Spanish default locale with a comma decimal separator and dot grouping.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    // Runs before every test; later tests rely on it, for instance to find gintOrdenSpread at 0
    // and gblnActividad false when they start.
    void init() { ReiniciarGlobales(); }

    // --- Key-filter adapters ------------------------------------------------------------
    void typedKeysGoThroughTheFilter();
    void pastedTextCannotGetPastTheFilter();
    void comboAdapters();

    // --- Grid ---------------------------------------------------------------------------
    void selectionFlagsStayApartFromTheActiveRow();
    void headerClickIsReportedAndSelectsNothing();
    void sortToggleIsSharedByEveryGrid();
    void sortMovesWholeRowsAndComparesNumbersByValue();
    void searchInGrid();
    void searchWithoutSearchOrMatch();
    void amountsUnderAnEnglishLocale();
    void hiddenColumnsWidthsAndRedraw();
    void cellTypesAndLocking();
    void keysDoNotStartEditingAndAreReported();
    void leaveCellCanBeCancelled();
    void editedFloatCellIsReadAsANumber();

    // --- Window helpers -----------------------------------------------------------------
    void traducirFormularioSetsCaptions();
    void traducirFormularioRaisesForMissingOrBadCodes();
    void euroRule();
    void limpiarFormulario();
    void centrarFormulario();
    void autoCompletarCombo();
    void escClosesOnlyWhenTheWindowHasTheFocus();
    void keyPreviewWindowSeesEveryKey();
    void commandButtonsIgnoreSpaceAndTakeEnterOnlyWithTheFocus();
};

void TstHelpers::typedKeysGoThroughTheFilter() {
    QLineEdit digitos, importe, decimal;
    AplicarSoloNumeros(&digitos);
    AplicarTeclaImporte(&importe);
    AplicarTeclaDecimal(&decimal);

    // Each character goes through the filter one at a time: "1a2.3 -4" keeps only the digits 1, 2,
    // 3 and 4.
    QTest::keyClicks(&digitos, "1a2.3 -4");
    QCOMPARE(digitos.text(), QStringLiteral("1234"));

    QSignalSpy editado(&importe, &QLineEdit::textEdited);
    // The '.' key is taken as the locale's decimal separator, so ".5" becomes "0,5", with a
    // leading zero added.
    QTest::keyClicks(&importe, ".5");  // a separator at the start gives "0,"
    QCOMPARE(importe.text(), QStringLiteral("0,5"));
    QVERIFY(editado.count() > 0);  // the box's change is an edit of the user
    // '6' fills the second decimal to give "0,56"; '7' would be a third decimal and is refused.
    QTest::keyClicks(&importe, "67");
    QCOMPARE(importe.text(), QStringLiteral("0,56"));  // two decimals at most
    importe.setText(QStringLiteral("12,34"));
    importe.setCursorPosition(2);
    QTest::keyClick(&importe, Qt::Key_Delete);  // Delete right before the separator drops the decimals
    QCOMPARE(importe.text(), QStringLiteral("12"));
    importe.setText(QStringLiteral("12,34"));
    importe.setCursorPosition(3);
    QTest::keyClick(&importe, Qt::Key_Backspace);  // Backspace right after it too
    QCOMPARE(importe.text(), QStringLiteral("12"));
    importe.setText(QStringLiteral("12,34"));
    // The selection is "2,3", which contains the separator, so removing it also drops the decimal
    // "4" left after it; "1" remains and typing 9 gives "19".
    importe.setSelection(1, 3);
    QTest::keyClicks(&importe, "9");
    QCOMPARE(importe.text(), QStringLiteral("19"));
    importe.setText(QStringLiteral("5"));
    importe.end(false);
    // Deleting the only digit leaves an empty box, not "0".
    QTest::keyClick(&importe, Qt::Key_Backspace);
    QCOMPARE(importe.text(), QString());

    // Trace: '1', then '.' becomes ',', then '5', a second ',' is refused, '2' is kept and 'x' is
    // refused, giving "1,52".
    QTest::keyClicks(&decimal, "1.5,2x");
    QCOMPARE(decimal.text(), QStringLiteral("1,52"));

    // Text set by the program is not filtered; navigation keys still work.
    digitos.setText(QStringLiteral("A1"));
    // Home moves the cursor and Delete then removes the 'A', so removing characters is allowed
    // even where typing them would not be.
    QTest::keyClick(&digitos, Qt::Key_Home);
    QCOMPARE(digitos.cursorPosition(), 0);
    QTest::keyClick(&digitos, Qt::Key_Delete);
    QCOMPARE(digitos.text(), QStringLiteral("1"));
}

void TstHelpers::pastedTextCannotGetPastTheFilter() {
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    auto* importe = new QLineEdit(&ventana);
    AplicarSoloNumeros(caja);
    // The adaptor returned here is kept so that its Pegar method can be called directly further
    // down.
    AdaptadorTeclado* adaptador = AplicarTeclaImporte(importe);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QClipboard* portapapeles = QGuiApplication::clipboard();

    // Ctrl+V.
    caja->setText(QStringLiteral("1"));
    caja->end(false);
    portapapeles->setText(QStringLiteral("2a3"));
    // The clipboard text is taken as a whole: "2a3" holds a letter, so nothing at all is inserted,
    // not even the digits.
    QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(caja->text(), QStringLiteral("1"));
    portapapeles->setText(QStringLiteral("23"));
    QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(caja->text(), QStringLiteral("123"));

    // The context menu's paste.
    portapapeles->setText(QStringLiteral("x9"));
    // QVERIFY inside the lambda returns only from the lambda, so this flag tells the outer code
    // whether the lambda got to its end.
    bool disparado = false;
    // The context menu runs its own event loop and blocks inside sendEvent; a zero-delay timer is
    // what lets code run while the menu is open, find it as the active popup and trigger its paste
    // action.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        auto* pegar = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        QVERIFY(pegar);
        QVERIFY(pegar->isEnabled());
        pegar->trigger();
        disparado = true;
        menu->close();
    });
    // A Keyboard-reason context menu event is sent directly rather than a right click, so no mouse
    // state is involved.
    QContextMenuEvent menuEvento(QContextMenuEvent::Keyboard, QPoint(2, 2), caja->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(caja, &menuEvento);
    QVERIFY(disparado);
    QCOMPARE(caja->text(), QStringLiteral("123"));

    // Drag and drop (a drop reaches the box that accepted the drag's entry).
    auto soltar = [caja](const QString& texto, QPoint pos) {
        // The mime data lives on the lambda's stack; both events are delivered synchronously with
        // sendEvent, so it outlives them.
        QMimeData datos;
        datos.setText(texto);
        QDragEnterEvent entrar(pos, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caja, &entrar);
        QVERIFY(entrar.isAccepted());
        QDropEvent soltarEvento(QPointF(pos), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caja, &soltarEvento);
    };
    // "4-5" contains a non-digit and is refused as a whole, even though the box accepted the
    // drag's entry.
    soltar(QStringLiteral("4-5"), QPoint(2, 2));
    QCOMPARE(caja->text(), QStringLiteral("123"));
    // Dropped near the right edge so that "45" lands after the existing text, giving "12345".
    soltar(QStringLiteral("45"), QPoint(caja->width() - 2, caja->height() / 2));
    QCOMPARE(caja->text(), QStringLiteral("12345"));

    // An input method's commit.
    QInputMethodEvent ime;
    // An input method commit is filtered like a paste: "6é" is refused whole, while "6" alone goes
    // in.
    ime.setCommitString(QStringLiteral("6é"));
    QApplication::sendEvent(caja, &ime);
    QCOMPARE(caja->text(), QStringLiteral("12345"));
    QInputMethodEvent ime2;
    ime2.setCommitString(QStringLiteral("6"));
    QApplication::sendEvent(caja, &ime2);
    QCOMPARE(caja->text(), QStringLiteral("123456"));

    // Amounts: a paste is typed character by character, all or nothing.
    importe->clear();
    // Pegar returns false and leaves the box unchanged when any character is refused: "1.234,50"
    // becomes "1,23" before the '4' would be a third decimal, so the whole paste is dropped and
    // the box stays empty.
    QVERIFY(!adaptador->Pegar(QStringLiteral("1.234,50")));
    QCOMPARE(importe->text(), QString());
    // Here '.' becomes the separator and only one decimal follows, so every character is accepted
    // and Pegar returns true.
    QVERIFY(adaptador->Pegar(QStringLiteral("1234.5")));
    QCOMPARE(importe->text(), QStringLiteral("1234,5"));
    portapapeles->setText(QStringLiteral("99"));
    // With "1234,5" and the cursor at the end, the first '9' would be the second decimal but the
    // second '9' a third one, so the whole "99" is refused.
    QTest::keyClick(importe, Qt::Key_Insert, Qt::ShiftModifier);  // the other paste key
    QCOMPARE(importe->text(), QStringLiteral("1234,5"));  // a third decimal is refused
}

void TstHelpers::comboAdapters() {
    QComboBox combo;
    combo.setEditable(true);
    AplicarTeclaDecimal(&combo);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // The same filters work on an editable combo: "7.2,5a" becomes "7,25" by the same rules as the
    // decimal line edit.
    QTest::keyClicks(&combo, "7.2,5a");
    QCOMPARE(combo.currentText(), QStringLiteral("7,25"));
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QTest::keyClick(&combo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(combo.currentText(), QStringLiteral("7,25"));

    QComboBox digitos;
    digitos.setEditable(true);
    AplicarSoloNumeros(&digitos);
    QTest::keyClicks(&digitos, "1-2");
    QCOMPARE(digitos.currentText(), QStringLiteral("12"));
}

void TstHelpers::selectionFlagsStayApartFromTheActiveRow() {
    Spread spr;
    // ExtendedSelect keeps per-row selection flags that are separate from the active cell; the
    // rest of this test checks that changing one does not move the other.
    spr.SetOperationMode(Spread::OperationMode::ExtendedSelect);
    Llenar(spr, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    spr.resize(400, 300);
    spr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spr));
    QCOMPARE(spr.ActiveRow(), 1);  // the cell cursor stands on the first cell
    QCOMPARE(spr.SelModeSelCount(), 0);

    spr.SetSelModeSelected(2, true);
    spr.SetSelModeSelected(4, true);
    // SetActiveCell takes column then row, so this puts the cursor on column 1 of row 3 while rows
    // 2 and 4 stay flagged and row 3 is not.
    spr.SetActiveCell(1, 3);
    QCOMPARE(spr.ActiveRow(), 3);
    QCOMPARE(spr.ActiveCol(), 1);
    QCOMPARE(spr.SelectedRows(), QList<int>({2, 4}));
    QVERIFY(!spr.SelModeSelected(3));

    // Row/Col address a cell without moving anything.
    spr.SetRow(5);
    spr.SetCol(1);
    QCOMPARE(spr.Text(), QStringLiteral("e"));
    // The one-argument SetSelModeSelected flags the row addressed by SetRow, here row 5, and the
    // active row stays at 3.
    spr.SetSelModeSelected(true);
    QCOMPARE(spr.SelectedRows(), QList<int>({2, 4, 5}));
    QCOMPARE(spr.ActiveRow(), 3);

    // The user: a Ctrl+click adds a row and moves the cursor there.
    QSignalSpy clics(&spr, &Spread::Click);
    // Grid cell (1,1) is model index (0,0): the model is numbered from 0.
    const QRect celda = spr.visualRect(spr.model()->index(0, 0));
    QTest::mouseClick(spr.viewport(), Qt::LeftButton, Qt::ControlModifier, celda.center());
    QCOMPARE(spr.ActiveRow(), 1);
    QCOMPARE(spr.SelectedRows(), QList<int>({1, 2, 4, 5}));
    QCOMPARE(clics.count(), 1);
    // Click carries the column first and then the row, both from 1.
    QCOMPARE(clics.at(0).at(0).toInt(), 1);
    QCOMPARE(clics.at(0).at(1).toInt(), 1);

    // DesmarcarSpread clears only the flags; the cursor stays on row 1.
    DesmarcarSpread(&spr);
    QCOMPARE(spr.SelModeSelCount(), 0);
    QCOMPARE(spr.ActiveRow(), 1);

    // With no rows left there is no active row, so ActiveRow reports 0, and no flags remain
    // either.
    spr.SetMaxRows(0);
    QCOMPARE(spr.ActiveRow(), 0);
    QCOMPARE(spr.SelModeSelCount(), 0);
}

void TstHelpers::headerClickIsReportedAndSelectsNothing() {
    Spread spr;
    spr.SetOperationMode(Spread::OperationMode::ExtendedSelect);
    Llenar(spr, {{"a", "x"}, {"b", "y"}});
    spr.resize(400, 300);
    spr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spr));
    spr.SetSelModeSelected(2, true);
    QSignalSpy clics(&spr, &Spread::Click);
    QHeaderView* cabecera = spr.horizontalHeader();
    // The point is the middle of view column 1, which is grid column 2, in the header's own
    // coordinates.
    const QPoint centro(cabecera->sectionViewportPosition(1) + cabecera->sectionSize(1) / 2, cabecera->height() / 2);
    QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    QCOMPARE(clics.count(), 1);
    // A header click is reported as column 2 and row 0, row 0 standing for the header row, and it
    // leaves the existing flags as they were.
    QCOMPARE(clics.at(0).at(0).toInt(), 2);
    QCOMPARE(clics.at(0).at(1).toInt(), 0);
    QCOMPARE(spr.SelectedRows(), QList<int>({2}));

    // A row chosen by the user is flagged whole, hidden columns included.
    spr.SetColHidden(2, true);
    QTest::mouseClick(spr.viewport(), Qt::LeftButton, Qt::ControlModifier, spr.visualRect(spr.model()->index(0, 0)).center());
    QCOMPARE(spr.SelectedRows(), QList<int>({1, 2}));
    // Shift+Down from the clicked row also flags row 2, so keyboard extension sets flags as a
    // Ctrl+click does.
    QTest::keyClick(&spr, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(spr.SelModeSelected(2));
}

void TstHelpers::sortToggleIsSharedByEveryGrid() {
    Spread a, b;
    // Column 2 is left empty, so the sort key is column 3; column 1 holds each row's original
    // position and shows that whole rows move.
    Llenar(a, {{"1", "", "b"}, {"2", "", "c"}, {"3", "", "a"}});
    Llenar(b, {{"x"}, {"y"}});
    QCOMPARE(gintOrdenSpread, 0);

    // The toggle starts at 0 and this first call sorts ascending; in the later trace the toggle
    // reads 1 after an ascending sort and 0 after a descending one.
    OrdenarSpread(&a, 3);
    QCOMPARE(Columna(a, 3), QStringList({"a", "b", "c"}));
    QCOMPARE(Columna(a, 1), QStringList({"3", "1", "2"}));
    // Each call on a column flips the one global direction: ascending, descending, then ascending
    // again.
    OrdenarSpread(&a, 3);
    QCOMPARE(Columna(a, 3), QStringList({"c", "b", "a"}));
    OrdenarSpread(&a, 3);
    QCOMPARE(Columna(a, 3), QStringList({"a", "b", "c"}));

    // Another grid in between takes the next direction of the one toggle.
    OrdenarSpread(&b, 1);
    QCOMPARE(Columna(b, 1), QStringList({"y", "x"}));
    OrdenarSpread(&a, 3);
    QCOMPARE(Columna(a, 3), QStringList({"a", "b", "c"}));
    QCOMPARE(gintOrdenSpread, 1);

    // -1 repeats the grid's last order without touching the toggle.
    a.SetMaxRows(4);
    a.SetText(3, 4, QStringLiteral("0"));
    // The new row holds "0" in column 3 and -1 reapplies a's last ascending sort on that column,
    // so "0" moves to the top and the toggle stays 1.
    OrdenarSpread(&a, -1);
    QCOMPARE(Columna(a, 3), QStringList({"0", "a", "b", "c"}));
    QCOMPARE(gintOrdenSpread, 1);

    // Column 0 toggles but sorts nothing.
    OrdenarSpread(&a, 0);
    QCOMPARE(gintOrdenSpread, 0);
    QCOMPARE(Columna(a, 3), QStringList({"0", "a", "b", "c"}));
}

void TstHelpers::sortMovesWholeRowsAndComparesNumbersByValue() {
    Spread spr;
    spr.SetOperationMode(Spread::OperationMode::ExtendedSelect);
    spr.SetMaxCols(3);
    spr.SetMaxRows(4);
    const double importes[] = {10, 9.5, 1234.5, 0};
    const char* nombres[] = {"diez", "nueve", "mil", "cero"};
    for (int r = 1; r <= 4; ++r) {
        spr.SetText(1, r, QString::fromUtf8(nombres[r - 1]));
        spr.SetFloat(2, r, importes[r - 1]);
    }
    // Row 4's amount is replaced by an empty text; ascending order puts that empty cell before
    // every number.
    spr.SetText(2, 4, QString());  // an empty amount sorts first
    // SetPicture is used here only to mark row 3 with picture index 2 so the test can follow that
    // row after the sort.
    spr.SetPicture(3, 3, QIcon(), 2);
    spr.SetSelModeSelected(3, true);  // "mil"
    spr.SetSortKey(2);
    spr.SetSortKeyOrder(Qt::AscendingOrder);
    // Float cells sort by value: 9,5 < 10 < 1234,5. Compared as text, "1.234,50" would come before
    // "10,00" and "9,50".
    spr.SortRows();
    QCOMPARE(Columna(spr, 1), QStringList({"cero", "nueve", "diez", "mil"}));
    QCOMPARE(Columna(spr, 2), QStringList({"", "9,50", "10,00", "1.234,50"}));
    QCOMPARE(spr.PictureIndex(3, 4), 2);  // the picture moved with its row
    QCOMPARE(spr.SelectedRows(), QList<int>({4}));  // and so did the selection flag

    spr.SetSortKey(1);
    spr.SetSortKeyOrder(Qt::DescendingOrder);
    // Column 1 holds plain text, so descending order here is plain text order: nueve, mil, diez,
    // cero.
    spr.SortRows();
    QCOMPARE(Columna(spr, 1), QStringList({"nueve", "mil", "diez", "cero"}));
}

void TstHelpers::searchInGrid() {
    ScriptedMessages mensajes;
    Spread spr;
    spr.SetOperationMode(Spread::OperationMode::ExtendedSelect);
    spr.SetMaxCols(6);
    spr.SetMaxRows(6);
    const QStringList nombres = {"PEDRO", "MARIANA", "JUAN", "ANA", "LUIS", "ANABEL"};
    const QStringList importes = {"125", "12,50", "7", "12,499", "1.234,56", "0"};
    for (int r = 1; r <= 6; ++r) {
        spr.SetText(2, r, nombres[r - 1]);
        spr.SetText(4, r, importes[r - 1]);
    }
    // This flag on row 6 must be gone after the first successful search.
    spr.SetSelModeSelected(6, true);

    // BuscarEnSpread takes the text, the column and the row to start at, and returns the matching
    // row or 0. "ana" matches "MARIANA" on row 2 regardless of case, because a cell matches when
    // it contains the text.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("ana"), 2, 1), 2L);
    QCOMPARE(spr.SelectedRows(), QList<int>({2}));  // the previous selection is cleared
    QCOMPARE(spr.ActiveRow(), 2);
    QCOMPARE(spr.ActiveCol(), 1);
    // Starting at row 3 skips "MARIANA" and finds "ANA" on row 4; starting at row 5 finds "ANABEL"
    // on row 6.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("ana"), 2, 3), 4L);
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("ana"), 2, 5), 6L);
    QVERIFY(mensajes.shown.isEmpty());

    // Amount columns compare amounts to two decimals.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("12,5"), 4, 1), 2L);
    // "12,499" rounds to 12,50 at two decimals, so it matches 12,5, while "125" on row 1 does not,
    // being 125.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("12,5"), 4, 3), 4L);
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("1234,56"), 4, 1), 5L);
    // Starting at row 5 there is no match; the message differs from a search started at row 1 with
    // no match, as the "abc" search further down shows.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("12,5"), 4, 5), 0L);
    QCOMPARE(mensajes.LastText(), QString::fromUtf8("No hay más registros que cumplan la condición."));
    QCOMPARE(spr.SelModeSelCount(), 0);  // no row selected after a failed search
    // "abc" is not an amount, so in an amount column it matches nothing.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("abc"), 4, 1), 0L);  // not an amount
    QCOMPARE(mensajes.LastText(), QString::fromUtf8("No se ha encontrado ningún registro que cumpla la condición."));
    QCOMPARE(mensajes.shown.last().title, QStringLiteral("Buscador"));
    QCOMPARE(mensajes.shown.last().icon, MsgIcon::Information);
}

void TstHelpers::searchWithoutSearchOrMatch() {
    ScriptedMessages mensajes;
    Spread spr;
    spr.SetOperationMode(Spread::OperationMode::ExtendedSelect);
    Llenar(spr, {{"a", "PEDRO"}, {"b", "JUAN"}});
    spr.SetSelModeSelected(1, true);

    // A blank text searches nothing but still shows the none-found message, and it leaves the
    // existing flag on row 1 in place.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("   "), 2, 1), 0L);  // blank: no search
    QCOMPARE(mensajes.LastText(), QString::fromUtf8("No se ha encontrado ningún registro que cumpla la condición."));
    QCOMPARE(spr.SelectedRows(), QList<int>({1}));
    // Column 0 searches nothing; started at row 5, it shows the no-more-records text.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("JUAN"), 0, 5), 0L);  // column 0: no search
    QCOMPARE(mensajes.LastText(), QString::fromUtf8("No hay más registros que cumplan la condición."));
    // A real search with no match does clear the flags, unlike the blank search above.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("MARIA"), 2, 1), 0L);
    QCOMPARE(spr.SelModeSelCount(), 0);
    // Each of the three failed calls showed exactly one message box.
    QCOMPARE(mensajes.shown.size(), 3);
}

void TstHelpers::amountsUnderAnEnglishLocale() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The scope guard restores the Spanish locale even when a failing QCOMPARE returns early, so
    // the tests that follow keep their expected texts.
    auto restaurar = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); });
    ScriptedMessages mensajes;
    Spread spr;
    spr.SetMaxCols(4);
    spr.SetMaxRows(3);
    spr.SetText(4, 1, QStringLiteral("125"));
    spr.SetFloat(4, 2, 1234.5);
    spr.SetText(4, 3, QStringLiteral("12.499"));
    // SetFloat formats with the current default locale, here US grouping and a dot decimal
    // separator.
    QCOMPARE(spr.GetText(4, 2), QStringLiteral("1,234.50"));
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("1234.5"), 4, 1), 2L);
    // Under this locale "12.499" is read as 12.499, rounds to 12.50 and matches 12.5 on row 3,
    // while "125" on row 1 does not.
    QCOMPARE(BuscarEnSpread(&spr, QStringLiteral("12.5"), 4, 1), 3L);
    QVERIFY(mensajes.shown.isEmpty());

    QLineEdit importe;
    AplicarTeclaImporte(&importe);
    // The comma key becomes the locale's separator, '.', then '3' and '4' fill two decimals and
    // '5' is refused: "12.34".
    QTest::keyClicks(&importe, "12,345");
    QCOMPARE(importe.text(), QStringLiteral("12.34"));
}

void TstHelpers::hiddenColumnsWidthsAndRedraw() {
    Spread spr;
    Llenar(spr, {{"a", "oculto", "c"}});
    // A width of 0 hides the column, and the check below shows that its text is kept.
    spr.SetColWidth(2, 0);
    QVERIFY(spr.ColHidden(2));
    QCOMPARE(spr.GetText(2, 1), QStringLiteral("oculto"));  // hidden columns keep their data
    spr.SetColHidden(3, true);
    // Grid column 3 is view column 2: the grid numbers columns from 1 and the view from 0.
    QVERIFY(spr.isColumnHidden(2));
    spr.SetColHidden(3, false);
    QVERIFY(!spr.ColHidden(3));
    spr.SetColWidth(1, 12.5);
    QCOMPARE(spr.ColWidth(1), 12.5);
    // The test only bounds the width from below: 12.5 must come out wider than ten zero digits in
    // the grid's font.
    QVERIFY(spr.columnWidth(0) > spr.fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    // Column 0 is the row-number column; a width of 0 hides the vertical header.
    spr.SetColWidth(0, 0);  // the row-number column
    QVERIFY(spr.ColHidden(0));
    QVERIFY(!spr.verticalHeader()->isVisibleTo(&spr));

    spr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spr));
    // SetReDraw(false) turns widget updates off while the rows are added one at a time; turning it
    // back on must not lose any of the fifty rows or their texts.
    spr.SetReDraw(false);
    QVERIFY(!spr.updatesEnabled());
    QVERIFY(!spr.ReDraw());
    spr.SetMaxRows(0);
    for (int r = 1; r <= 50; ++r) {
        spr.SetMaxRows(r);
        spr.SetText(1, r, QString::number(r));
    }
    spr.SetReDraw(true);
    QVERIFY(spr.updatesEnabled());
    QCOMPARE(spr.MaxRows(), 50);
    QCOMPARE(spr.GetText(1, 50), QStringLiteral("50"));
}

void TstHelpers::cellTypesAndLocking() {
    Spread spr;
    spr.SetMaxCols(4);
    spr.SetMaxRows(2);
    // Row 0 is the header row; it can be written and read like any other cell.
    spr.SetText(1, 0, QStringLiteral("Importe"));
    QCOMPARE(spr.GetText(1, 0), QStringLiteral("Importe"));
    // Float cells show two decimals with grouping but keep the full value: the text is
    // "1.234.567,89" while Value still returns 1234567.891.
    spr.SetFloat(1, 1, 1234567.891);
    QCOMPARE(spr.GetText(1, 1), QStringLiteral("1.234.567,89"));
    QCOMPARE(spr.Value(1, 1).toDouble(), 1234567.891);
    // The cell still has its default Edit type, so this text is not parsed; the next steps make it
    // a float cell first.
    spr.SetText(1, 2, QStringLiteral("1.000,5"));  // a float cell reads the locale's notation
    QCOMPARE(spr.GetCellType(1, 2), Spread::CellType::Edit);
    spr.SetFloat(1, 2, 0);
    // Once the cell is a float cell, "1.000,5" is parsed in Spanish notation to 1000.5 and shown
    // again as "1.000,50".
    spr.SetText(1, 2, QStringLiteral("1.000,5"));
    QCOMPARE(spr.Value(1, 2).toDouble(), 1000.5);
    QCOMPARE(spr.GetText(1, 2), QStringLiteral("1.000,50"));
    // Text that does not parse leaves the float cell with no value and an empty text.
    spr.SetText(1, 2, QStringLiteral("abc"));
    QVERIFY(!spr.Value(1, 2).isValid());
    QCOMPARE(spr.GetText(1, 2), QString());

    spr.SetDate(2, 1, QDate(2026, 3, 5));
    // Dates are shown as day/month/year under the Spanish locale.
    QCOMPARE(spr.GetText(2, 1), QStringLiteral("05/03/2026"));
    QCOMPARE(spr.Value(2, 1).toDate(), QDate(2026, 3, 5));

    spr.SetPicture(3, 1, QIcon(), 1);
    QCOMPARE(spr.PictureIndex(3, 1), 1);
    // A cell without a picture reports index 0.
    QCOMPARE(spr.PictureIndex(3, 2), 0);
    // The picture cell at grid (3,1) is model index (0,2) and cannot be edited.
    QVERIFY(!(spr.model()->flags(spr.model()->index(0, 2)) & Qt::ItemIsEditable));

    QVERIFY(spr.model()->flags(spr.model()->index(1, 3)) & Qt::ItemIsEditable);
    // After LockBlock(1, 1), cell (4,2) reports locked and its model flags drop ItemIsEditable.
    spr.LockBlock(1, 1);
    QVERIFY(spr.Lock(4, 2));
    QVERIFY(!(spr.model()->flags(spr.model()->index(1, 3)) & Qt::ItemIsEditable));
    spr.SetMaxRows(3);  // rows added later are not locked by the block
    QVERIFY(!spr.Lock(4, 3));
    // SetLockAll(true) makes rows added afterwards locked as well, as row 4 shows.
    spr.SetLockAll(true);
    spr.SetMaxRows(4);
    QVERIFY(spr.Lock(4, 4));

    // Out-of-range addresses are harmless.
    spr.SetText(9, 9, QStringLiteral("x"));
    QCOMPARE(spr.GetText(9, 9), QString());
    QCOMPARE(spr.GetText(-1, 1), QString());
}

void TstHelpers::keysDoNotStartEditingAndAreReported() {
    Spread spr;
    Llenar(spr, {{"abc"}, {"bcd"}, {"cde"}});
    spr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spr));
    spr.setFocus();
    spr.SetActiveCell(1, 1);
    QSignalSpy arriba(&spr, &Spread::KeyUp);
    QSignalSpy abajo(&spr, &Spread::KeyDown);
    QSignalSpy pulsada(&spr, &Spread::KeyPress);
    // A letter key opens no editor and does not do the view's usual jump to the next row starting
    // with that letter; it is only reported.
    QTest::keyClick(&spr, Qt::Key_C);  // no editing, no jump to "cde"
    QVERIFY(spr.findChild<QLineEdit*>() == nullptr);  // no cell editor opened
    QCOMPARE(spr.ActiveRow(), 1);
    QCOMPARE(spr.GetText(1, 1), QStringLiteral("abc"));
    QCOMPARE(pulsada.count(), 1);
    // KeyPress carries the character code of the lowercase letter typed.
    QCOMPARE(pulsada.at(0).at(0).toInt(), int('c'));
    QTest::keyClick(&spr, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(spr.ActiveRow(), 2);
    // KeyDown's arguments for Shift+Down are compared with fixed values: 40 as the first and 1 as
    // the second.
    QCOMPARE(abajo.last().at(0).toInt(), 40);
    QCOMPARE(abajo.last().at(1).toInt(), 1);
    bool soltadaAbajo = false;
    // KeyUp may fire more than once per click, so the test only asks that one of its calls carried
    // 40.
    for (const QList<QVariant>& args : arriba) soltadaAbajo = soltadaAbajo || args.at(0).toInt() == 40;
    QVERIFY(soltadaAbajo);
}

void TstHelpers::leaveCellCanBeCancelled() {
    Spread spr;
    Llenar(spr, {{"a"}, {"b"}, {"c"}});
    bool cancelar = false;
    QList<QList<int>> salidas;
    // LeaveCell gets the old column and row, the new column and row, and a flag that the handler
    // can set to keep the cursor where it is.
    connect(&spr, &Spread::LeaveCell, this, [&](int c, int r, int nc, int nr, bool* cancel) {
        salidas.append({c, r, nc, nr});
        *cancel = cancelar;
    });
    spr.SetActiveCell(1, 2);
    QCOMPARE(salidas.size(), 1);
    // Moving from (1,1) to (1,2) reports old column 1, old row 1, new column 1, new row 2.
    QCOMPARE(salidas.at(0), QList<int>({1, 1, 1, 2}));
    cancelar = true;
    // The handler now cancels, so the cursor stays on row 2 instead of going to row 3.
    spr.SetActiveCell(1, 3);
    QCOMPARE(spr.ActiveRow(), 2);
}

void TstHelpers::editedFloatCellIsReadAsANumber() {
    Spread spr;
    spr.SetMaxCols(2);
    spr.SetMaxRows(1);
    spr.SetFloat(1, 1, 3);
    // Column 2 is locked here so that the end of the test can check that F2 opens no editor on it.
    spr.SetLock(2, 1, true);
    spr.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spr));
    QSignalSpy cambios(&spr, &Spread::Change);
    spr.setFocus();
    spr.SetActiveCell(1, 1);
    // F2 opens the cell editor, a QLineEdit placed in the viewport.
    QTest::keyClick(&spr, Qt::Key_F2);
    auto* editor = spr.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    // The editor's text is read in Spanish notation, so "1234,5" becomes the number 1234.5, shown
    // as "1.234,50".
    QTest::keyClicks(editor, "1234,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(cambios.count(), 1);  // the delegate commits from a queued call
    QCOMPARE(spr.Value(1, 1).toDouble(), 1234.5);
    QCOMPARE(spr.GetText(1, 1), QStringLiteral("1.234,50"));

    // A locked cell opens no editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(spr.viewport()->findChild<QLineEdit*>() == nullptr);
    spr.SetActiveCell(2, 1);
    QTest::keyClick(&spr, Qt::Key_F2);
    QVERIFY(spr.viewport()->findChild<QLineEdit*>() == nullptr);
}

void TstHelpers::traducirFormularioSetsCaptions() {
    QWidget ventana;
    // A window's Tag gives the window title; the label below has no Tag and keeps its text.
    ventana.setProperty("Tag", QStringLiteral("0059"));
    auto* etiqueta = new QLabel(QStringLiteral("diseño"), &ventana);
    auto* aceptar = new QPushButton(QStringLiteral("0001"), &ventana);
    aceptar->setProperty("Tag", QStringLiteral("0001"));
    auto* casilla = new QCheckBox(&ventana);
    // The Tag may be an int as well as a string; code 2 gives "&Cancelar" just as the string
    // "0002" would.
    casilla->setProperty("Tag", 2);  // a number works as well as a text
    auto* vacia = new QPushButton(QStringLiteral("Diseño"), &ventana);
    // An empty Tag is skipped, so the button keeps its own text.
    vacia->setProperty("Tag", QString());
    auto* menu = new QMenu(QStringLiteral("Menú"), &ventana);
    QAction* sinCodigo = menu->addAction(QStringLiteral("Diseñada"));
    // Actions and menus use HelpContextID in place of Tag; 0 is skipped, any other code is
    // translated.
    sinCodigo->setProperty("HelpContextID", 0);
    QAction* conCodigo = menu->addAction(QStringLiteral("x"));
    conCodigo->setProperty("HelpContextID", 2);
    menu->setProperty("HelpContextID", 1);

    auto* rejilla = new Spread(&ventana);
    rejilla->SetMaxCols(4);
    // Header texts are translated only when they are codes; this padded text and the empty header
    // are kept as they are.
    rejilla->SetText(1, 0, QString(18, QLatin1Char(' ')) + QStringLiteral("Estado"));
    rejilla->SetText(2, 0, QStringLiteral("0062"));
    rejilla->SetText(3, 0, QStringLiteral("0063"));
    rejilla->SetText(4, 0, QString());
    auto* etiquetada = new Spread(&ventana);
    // This grid carries its own Tag, and its header code "0063" is expected to stay untranslated.
    etiquetada->setProperty("Tag", QStringLiteral("0062"));
    etiquetada->SetMaxCols(1);
    etiquetada->SetText(1, 0, QStringLiteral("0063"));

    TraducirFormulario(&ventana);
    QCOMPARE(ventana.windowTitle(), QString::fromUtf8("Gestión de Usuarios"));
    QCOMPARE(etiqueta->text(), QString::fromUtf8("diseño"));
    QCOMPARE(aceptar->text(), QStringLiteral("&Aceptar"));
    QCOMPARE(casilla->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(vacia->text(), QString::fromUtf8("Diseño"));
    QCOMPARE(sinCodigo->text(), QString::fromUtf8("Diseñada"));
    QCOMPARE(conCodigo->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(menu->title(), QStringLiteral("&Aceptar"));
    QCOMPARE(rejilla->GetText(1, 0), QString(18, QLatin1Char(' ')) + QStringLiteral("Estado"));
    QCOMPARE(rejilla->GetText(2, 0), QStringLiteral("Usuario"));
    QCOMPARE(rejilla->GetText(3, 0), QString::fromUtf8("Descripción de usuario"));
    QCOMPARE(rejilla->GetText(4, 0), QString());
    QCOMPARE(etiquetada->GetText(1, 0), QStringLiteral("0063"));

    // Language 2 has no strings: its base is 20000.
    gintIdioma = 2;
    QCOMPARE(BaseIdioma(), 20000L);
    gintIdioma = 7;
    QCOMPARE(BaseIdioma(), 30000L);
}

void TstHelpers::traducirFormularioRaisesForMissingOrBadCodes() {
    // Checked first, so that the error below is known to come from a missing string and not from
    // some other fault.
    QVERIFY(!ExisteRecurso(10999));
    QWidget ventana;
    auto* etiqueta = new QLabel(&ventana);
    etiqueta->setProperty("Tag", QStringLiteral("0999"));
    try {
        TraducirFormulario(&ventana);
        QFAIL("a missing resource string must raise");
    } catch (const AppError& e) {
        // The error text names the resource id that was looked up, 10999, the one checked as
        // missing above.
        QVERIFY(e.Description.contains(QStringLiteral("10999")));
    }
    // A code that does not parse as a number raises a different error, expected with Number 13.
    etiqueta->setProperty("Tag", QStringLiteral("12a"));
    try {
        TraducirFormulario(&ventana);
        QFAIL("a code that is not a number must raise");
    } catch (const AppError& e) {
        QCOMPARE(e.Number, 13L);
    }
    // A header code without resource string raises too.
    etiqueta->setProperty("Tag", QVariant());
    auto* rejilla = new Spread(&ventana);
    rejilla->SetMaxCols(1);
    rejilla->SetText(1, 0, QStringLiteral("0999"));
    QVERIFY_THROWS_EXCEPTION(AppError, TraducirFormulario(&ventana));
}

void TstHelpers::euroRule() {
    const QString texto = QString::fromUtf8("Importe €");
    // The flag is on by default; with it the text keeps its euro sign unchanged.
    QVERIFY(PaginaAnsiConEuro());
    QCOMPARE(TextoReglaEuro(texto), texto);
    EstablecerPaginaAnsiConEuro(false);
    // Off, the euro sign is dropped and the space before it is kept.
    QCOMPARE(TextoReglaEuro(texto), QStringLiteral("Importe "));
    // Set back so that the remaining tests run with the euro sign kept.
    EstablecerPaginaAnsiConEuro(true);
}

void TstHelpers::limpiarFormulario() {
    QWidget ventana;
    auto* caja = new QLineEdit(QStringLiteral("texto"), &ventana);
    auto* combo = new QComboBox(&ventana);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    combo->setCurrentIndex(1);
    auto* etiqueta = new QLabel(QStringLiteral("etiqueta"), &ventana);
    auto* casilla = new QCheckBox(&ventana);
    casilla->setChecked(true);
    auto* opcion1 = new QRadioButton(&ventana);
    auto* opcion2 = new QRadioButton(&ventana);
    opcion1->setChecked(true);
    auto* fecha = new QDateTimeEdit(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), &ventana);
    auto* rejilla = new Spread(&ventana);
    Llenar(*rejilla, {{"a"}, {"b"}});
    rejilla->SetText(1, 0, QStringLiteral("Cabecera"));

    const QDateTime ahora(QDate(2026, 12, 14), QTime(10, 30));
    // The time is passed in rather than read from the clock, so the date field's expected value is
    // fixed.
    LimpiarFormulario(&ventana, ahora);
    QCOMPARE(caja->text(), QString());
    // An editable combo keeps its current text; only the line edit is cleared.
    QCOMPARE(combo->currentText(), QStringLiteral("dos"));
    QCOMPARE(etiqueta->text(), QStringLiteral("etiqueta"));
    QVERIFY(!casilla->isChecked());
    // Both radio buttons end up unchecked, which auto-exclusive buttons do not normally allow, yet
    // they remain auto-exclusive afterwards.
    QVERIFY(!opcion1->isChecked());
    QVERIFY(!opcion2->isChecked());
    QVERIFY(opcion1->autoExclusive());
    QCOMPARE(fecha->dateTime(), ahora);
    // The grid loses all its data rows but keeps its header row.
    QCOMPARE(rejilla->MaxRows(), 0);
    QCOMPARE(rejilla->GetText(1, 0), QStringLiteral("Cabecera"));
}

void TstHelpers::centrarFormulario() {
    QWidget ventana;
    ventana.resize(300, 200);
    CentrarFormulario(&ventana);
    const QRect pantalla = ventana.screen()->geometry();
    // The window's top-left corner is the screen centre minus half the window's size; on a
    // 1920x1080 screen at the origin that gives (960 - 150, 540 - 100) = (810, 440).
    QCOMPARE(ventana.pos(), QPoint(pantalla.x() + pantalla.width() / 2 - 150, pantalla.y() + pantalla.height() / 2 - 100));
}

void TstHelpers::autoCompletarCombo() {
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({QString::fromUtf8("Descripción"), QStringLiteral("Importe")});
    combo.setCurrentIndex(-1);
    combo.setEditText(QString());
    AplicarAutoCompletarCombo(&combo);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // Typing 'D' fills in the first item starting with it and selects the part not typed, so the
    // next key replaces only that part.
    QTest::keyClick(&combo, Qt::Key_D);
    QCOMPARE(combo.currentText(), QString::fromUtf8("Descripción"));
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.lineEdit()->selectedText(), QString::fromUtf8("escripción"));
    // With no item continuing "Dx", the key is dropped: text and selection stay as they were.
    QTest::keyClick(&combo, Qt::Key_X);  // nothing continues "Dx"
    QCOMPARE(combo.currentText(), QString::fromUtf8("Descripción"));
    QCOMPARE(combo.lineEdit()->selectedText(), QString::fromUtf8("escripción"));

    // The helper itself, as key handlers call it.
    combo.setEditText(QString());
    int k = 'i';
    // Called as a key handler would, with an empty edit text: 'i' completes "Importe", selects the
    // rest and sets k to 0 so the caller drops the key.
    AutoCompletarCombo(&combo, k);
    QCOMPARE(k, 0);
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("mporte"));
    // A k of 8 is left unchanged, so the caller's own handling of that key goes ahead.
    k = 8;
    AutoCompletarCombo(&combo, k);
    QCOMPARE(k, 8);
}

void TstHelpers::escClosesOnlyWhenTheWindowHasTheFocus() {
    QDialog dialogo;
    auto* caja = new QLineEdit(&dialogo);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &dialogo);
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(caja);
    layout->addWidget(aceptar);
    // PrepararVentana installs the window's key handling; without the second argument it only sees
    // keys while the window itself has the focus.
    PrepararVentana(&dialogo);
    QSignalSpy clics(aceptar, &QPushButton::clicked);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    caja->setFocus();
    QCOMPARE(QApplication::focusWidget(), caja);

    // A control has the focus: Esc neither closes the dialog nor counts as activity; Enter
    // clicks no button.
    QTest::keyClick(caja, Qt::Key_Escape);
    QTest::keyClick(caja, Qt::Key_Return);
    QVERIFY(dialogo.isVisible());
    QVERIFY(!gblnActividad);
    QCOMPARE(clics.count(), 0);

    // The window itself has the focus.
    caja->clearFocus();
    // With no child focused, keys sent to the dialog are the window's own; the focus widget may be
    // null or the dialog depending on the platform.
    dialogo.setFocus();
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco == nullptr || foco == &dialogo);
    // A plain key on the window sets gblnActividad, the activity flag, without closing the window.
    EnviarTecla(&dialogo, Qt::Key_A, QStringLiteral("a"));
    QVERIFY(gblnActividad);
    QVERIFY(dialogo.isVisible());
    EnviarTecla(&dialogo, Qt::Key_Escape);
    QVERIFY(!dialogo.isVisible());
    // Escape closes the dialog as a reject.
    QCOMPARE(dialogo.result(), int(QDialog::Rejected));
}

void TstHelpers::keyPreviewWindowSeesEveryKey() {
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    auto* layout = new QVBoxLayout(&ventana);
    layout->addWidget(caja);
    // The true argument lets the window see every key, even those aimed at a focused child, while
    // the child still receives them.
    PrepararVentana(&ventana, true);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_5);
    QVERIFY(gblnActividad);
    QCOMPARE(caja->text(), QStringLiteral("5"));  // the control still gets its key
    // Escape sent to the line edit closes the window because the window sees it first.
    QTest::keyClick(caja, Qt::Key_Escape);
    QVERIFY(!ventana.isVisible());

    // Keys of another window do not count.
    gblnActividad = false;
    QLineEdit otra;
    otra.show();
    QVERIFY(QTest::qWaitForWindowActive(&otra));
    // This window never went through PrepararVentana, so its keys do not set the flag.
    QTest::keyClick(&otra, Qt::Key_5);
    QVERIFY(!gblnActividad);
}

void TstHelpers::commandButtonsIgnoreSpaceAndTakeEnterOnlyWithTheFocus() {
    QWidget ventana;
    auto* comando = new BotonComando(QStringLiteral("Comando"), &ventana);
    auto* normal = new QPushButton(QStringLiteral("Normal"), &ventana);
    auto* layout = new QVBoxLayout(&ventana);
    layout->addWidget(comando);
    layout->addWidget(normal);
    // Both buttons are prepared with the window; after that neither is auto-default, so Enter
    // never goes to a default button.
    PrepararVentana(&ventana);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    QSignalSpy clicsComando(comando, &QPushButton::clicked);
    QSignalSpy clicsNormal(normal, &QPushButton::clicked);
    QVERIFY(!comando->autoDefault());
    QVERIFY(!normal->autoDefault());

    comando->setFocus();
    // Space on a focused button normally clicks it; here neither the command button nor the plain
    // one clicks.
    QTest::keyClick(comando, Qt::Key_Space);
    normal->setFocus();
    QTest::keyClick(normal, Qt::Key_Space);
    QTest::keyClick(normal, Qt::Key_Return);  // a plain button is never a default button
    // The short wait gives any delayed click time to arrive before the counts are checked.
    QTest::qWait(50);
    QCOMPARE(clicsComando.count(), 0);
    QCOMPARE(clicsNormal.count(), 0);

    // Enter presses the command button that has the focus, and only that one.
    comando->setFocus();
    // Enter on the focused command button clicks it; the click can arrive after the key event,
    // hence QTRY_COMPARE.
    QTest::keyClick(comando, Qt::Key_Return);
    QTRY_COMPARE(clicsComando.count(), 1);
    QCOMPARE(clicsNormal.count(), 0);

    // Mouse clicks still work on both kinds of button.
    QTest::mouseClick(comando, Qt::LeftButton);
    QTest::mouseClick(normal, Qt::LeftButton);
    QCOMPARE(clicsComando.count(), 2);
    QCOMPARE(clicsNormal.count(), 1);
}

QTEST_MAIN(TstHelpers)
#include "tst_Helpers.moc"
