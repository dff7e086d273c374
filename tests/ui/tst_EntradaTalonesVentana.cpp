// Document entry window as a clerk reads and works it by key: the three panels take one place,
// so the window keeps its size and each side panel shows its whole grid; the due date is one
// tab stop; a promissory note typed from the keyboard takes its due date typed or chosen in
// the calendar (Alt+Down, F4); keys typed ahead of the window, or pressed before the last one
// is released, land in the box they were typed for; Space presses the "..." buttons; closing with a reference cell
// being typed asks before anything typed is lost. Keys go in through the window, as the
// desktop delivers them.
#include "app/DigitosControl.h"
#include "app/ui/Spread.h"
#include "entry/FrmMantenimientoTalones.h"
#include "support/VentanaEntradaPrueba.h"
#include "support/ScriptedMessages.h"
#include "support/SesionPrueba.h"
#include "support/TeclasFecha.h"
#include "support/VentanasPrueba.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace EntradaPrueba;

namespace {

// The control that has the focus, or the control whose part has it (a date box's edit part).
QWidget* ControlConFoco() {
    QWidget* w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty()) w = w->parentWidget();
    return w;
}

// Keys typed ahead, faster than the window takes them: each waits in the queue of events and
// goes, when its turn comes, to whatever has the focus then (as the desktop delivers a key).
// What a key's handling leaves for later is queued behind the keys already waiting.
class TeclasAdelantadas : public QObject {
public:
    // Characters, each pressed and released.
    void Poner(const QString& texto) {
        for (QChar c : texto) {
            Pulsar(c);
            Soltar(c);
        }
    }
    // A key pressed and released with its modifiers.
    void Poner(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QCoreApplication::postEvent(this, new Tecla(Tecla::Clic, tecla, mods, {}));
    }
    // A character's press and its release, apart: a key pressed before the last one is released.
    void Pulsar(QChar c) { QCoreApplication::postEvent(this, new Tecla(Tecla::Pulsada, Qt::Key(0), {}, QString(c))); }
    void Soltar(QChar c) { QCoreApplication::postEvent(this, new Tecla(Tecla::Soltada, Qt::Key(0), {}, QString(c))); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != Tecla::kTipo) return QObject::event(e);
        const auto* t = static_cast<Tecla*>(e);
        QWidget* foco = QApplication::focusWidget();
        if (!foco) return true;
        if (t->paso == Tecla::Clic) {
            QTest::keyClick(foco, t->tecla, t->mods);
        } else {
            QKeyEvent k(t->paso == Tecla::Pulsada ? QEvent::KeyPress : QEvent::KeyRelease, 0, Qt::NoModifier, t->texto);
            QApplication::sendEvent(foco, &k);
        }
        return true;
    }

private:
    struct Tecla : QEvent {
        static inline const QEvent::Type kTipo = QEvent::Type(QEvent::registerEventType());
        enum Paso { Clic, Pulsada, Soltada };
        Tecla(Paso p, Qt::Key k, Qt::KeyboardModifiers m, QString x)
            : QEvent(kTipo), paso(p), tecla(k), mods(m), texto(std::move(x)) {}
        Paso paso;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        QString texto;
    };
};

// The part of the date box's text that shows selected (the section the keys act on).
QString Seleccion(QDateEdit* fecha) { return fecha->findChild<QLineEdit*>()->selectedText(); }

// Every shown column of the grid lies whole inside its visible area, with no horizontal scroll.
bool ColumnasALaVista(Spread* grid, QString* por) {
    if (grid->horizontalScrollBar()->maximum() > 0) {
        *por = grid->objectName() + QStringLiteral(": horizontal scroll");
        return false;
    }
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const int derecha = grid->columnViewportPosition(c) + grid->columnWidth(c);
        if (grid->columnViewportPosition(c) < 0 || derecha > grid->viewport()->width()) {
            *por = QStringLiteral("%1: column %2 ends at %3 of %4")
                       .arg(grid->objectName())
                       .arg(c + 1)
                       .arg(derecha)
                       .arg(grid->viewport()->width());
            return false;
        }
    }
    return true;
}

}  // namespace

class TstEntradaTalonesVentana : public VentanaEntradaPrueba {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() { Empezar(); }
    void cleanup() { Terminar(); }

    void eachPanelTakesTheSamePlaceAndShowsItsWholeGrid();
    void theDueDateIsOneTabStop();
    void aKeyboardClerkTakesTheDueDate_data();
    void aKeyboardClerkTakesTheDueDate();
    void theCoveredDueDateKeys_data();
    void theCoveredDueDateKeys();
    void keysTypedAheadLandWhereTheyWereMeant();
    void aKeyIntoAFullBoxNeverReplacesTheNext_data();
    void aKeyIntoAFullBoxNeverReplacesTheNext();
    void spaceOnTheDotsButtonsOpensTheirPanels();
    void aPanelCommandByItsKeyTakesTheCellBeingTyped();
    void closingWithAReferenceCellTypedAsks_data();
    void closingWithAReferenceCellTypedAsks();

private:
    // A key as the desktop gives it: to the control with the focus, its shortcuts first (a
    // button's access key presses it after its short animation).
    void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), tecla, mods);
        if (mods & Qt::AltModifier) QTest::qWait(250);
        Vaciar();
    }
    // Text typed key by key into whatever has the focus.
    void TeclearAlFoco(const QString& texto) {
        for (QChar c : texto) {
            Teclear(QApplication::focusWidget(), QString(c));
            Vaciar();
        }
    }
    // A promissory note's code line typed through the window, as the desktop gives the keys,
    // up to its code's check digit: the focus moves on into the covered due date by itself.
    void TeclearPagare(const QString& numDoc) {
        const QString linea = QStringLiteral("0001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890")) +
                              QStringLiteral("1234567890") + QStringLiteral("150,25") + QLatin1Char('\r') + numDoc +
                              Mod7Largo(QStringLiteral("8201") + numDoc) + QStringLiteral("8201") + Mod7(QStringLiteral("8201"));
        for (QChar c : linea) {
            if (c == u'\r') QTest::keyClick(m_w->windowHandle(), Qt::Key_Return);
            else QTest::keyClick(m_w->windowHandle(), c.toLatin1());
            Vaciar();
        }
    }
    void Enfocar(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
        Vaciar();
    }
};

// The window is as large as its biggest panel from the start and never changes size; it
// cannot be resized; every column of the references grid (Importe included) and of the client
// grids (Referencia included) is in view without a horizontal scroll.
void TstEntradaTalonesVentana::eachPanelTakesTheSamePlaceAndShowsItsWholeGrid() {
    gobjConexion().Execute(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre, Referencia) VALUES (?, ?, ?)"), false,
                           {QStringLiteral("CLIENTE00001"), QStringLiteral("NOMBRE DEL CLIENTE QUE OCUPA CUARENTA CAR"),
                            QStringLiteral("REFERENCIA12")});
    gobjConexion().Execute(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, ?)"),
                           false,
                           {QStringLiteral("09990001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890")) +
                                QStringLiteral("1234567890"),
                            QStringLiteral("CLIENTE00001")});
    Abrir(kQVT);
    const QSize tamano = m_w->size();
    QCOMPARE(m_w->minimumSize(), m_w->maximumSize());  // a fixed dialog
    QCOMPARE(m_w->size(), m_w->maximumSize());
    Vista(m_w.get(), QStringLiteral("entrada-documento"));
    struct Panel {
        const char *boton, *panel, *cancelar;
        QList<const char*> rejillas;
    };
    for (const Panel& p : {Panel{"cmdMultiRefer", "fraMultiReferencia", "cmdCancelarMultiRefer", {"sprMultiReferencias"}},
                           Panel{"cmdSelCliente", "fraListaCliente", "cmdxCancelarCliente", {"sprClientes", "sprCtasCli"}}}) {
        H<QPushButton>(p.boton)->click();
        Vaciar();
        QVERIFY2(H<QTabWidget>(p.panel)->isVisible(), p.panel);
        QVERIFY(!H<QTabWidget>("fraTalon")->isVisible());
        QCOMPARE(m_w->size(), tamano);
        for (const char* rejilla : p.rejillas) {
            QString por;
            QVERIFY2(ColumnasALaVista(H<Spread>(rejilla), &por), qPrintable(por));
        }
        Vista(m_w.get(), QStringLiteral("entrada-") + QLatin1String(p.panel));
        H<QPushButton>(p.cancelar)->click();
        Vaciar();
        QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
        QCOMPARE(m_w->size(), tamano);
    }
    QCOMPARE(H<Spread>("sprClientes")->GetText(3, 1), QStringLiteral("REFERENCIA12"));
}

// A stored promissory note due on 20/12/2026: Tab enters the date on its day and the next Tab
// leaves it for the note type, where Down moves between the two options and never steps the
// date; Shift+Tab goes back the same way. Passing through changes nothing. Inside the date,
// Right goes on to the month, and Down then steps the month shown.
void TstEntradaTalonesVentana::theDueDateIsOneTabStop() {
    const auto exec = [](const QString& sql, const Params& p) { gobjConexion().Execute(sql, false, p); };
    exec(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C1', 'Ana')"), {});
    exec(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (1, ?, 'C1')"),
         {QStringLiteral("09990001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890")) +
          QStringLiteral("1234567890")});
    exec(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, FecVto, Importe, NumDoc, "
                        "ChkDoc, Estado) VALUES (7, ?, 1, '8201', ?, ?, 100, '0004711', ?, 1)"),
         {kQVT, Mod7(QStringLiteral("8201")), FechaBBDD(QDate(2026, 12, 20)), Mod7Largo(QStringLiteral("82010004711"))});
    Abrir(kQVT, 7);
    auto* fecha = H<QDateEdit>("dtpFecha");
    QCOMPARE(fecha->date(), QDate(2026, 12, 20));
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::Oculta);
    QVERIFY(!m_w->HayCambios());

    Enfocar(H<QLineEdit>("txtChkCodDoc"));
    Pulsar(Qt::Key_Tab);
    QCOMPARE(ControlConFoco(), fecha);
    QCOMPARE(Seleccion(fecha), QStringLiteral("20"));
    Pulsar(Qt::Key_Tab);
    QCOMPARE(Foco(), QStringLiteral("optAlPortador"));
    Pulsar(Qt::Key_Down);
    QCOMPARE(fecha->date(), QDate(2026, 12, 20));
    QVERIFY(ControlConFoco() != fecha);
    Enfocar(H<QRadioButton>("optAlPortador"));
    Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(ControlConFoco(), fecha);
    Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Foco(), QStringLiteral("txtChkCodDoc"));
    QCOMPARE(fecha->date(), QDate(2026, 12, 20));
    QVERIFY(!m_w->HayCambios());

    Pulsar(Qt::Key_Tab);
    Pulsar(Qt::Key_Right);
    QCOMPARE(Seleccion(fecha), QStringLiteral("12"));
    Pulsar(Qt::Key_Down);
    QCOMPARE(fecha->date(), QDate(2026, 11, 20));
    QVERIFY(m_w->HayCambios());
}

void TstEntradaTalonesVentana::aKeyboardClerkTakesTheDueDate_data() {
    QTest::addColumn<QString>("teclas");  // in the covered date: digits typed, 'A' Alt+Down, 'F' F4
    QTest::addColumn<QString>("calendario");  // in the calendar: '<' Left, '^' Up, 'E' Enter
    QTest::addColumn<QDate>("fecha");
    QTest::newRow("typed") << "05062021" << "" << QDate(2021, 6, 5);
    QTest::newRow("typed day alone") << "7" << "" << QDate(2021, 6, 7);
    QTest::newRow("Alt+Down, the day before") << "A" << "<E" << QDate(2021, 6, 9);
    QTest::newRow("F4, a week before") << "F" << "^E" << QDate(2021, 6, 3);
    QTest::newRow("Alt+Down, today") << "A" << "E" << QDate(2021, 6, 10);
}

// A promissory note typed from the keyboard alone: after the code's check digit the focus is in
// the due date, still under its cover. A date typed there shows as it is typed and is the date
// taken; Alt+Down and F4 open the calendar over the date as it stands (the cover goes), whose
// arrows and Enter choose the day. The note type by Tab and Space, Alt+A: the document is
// stored with that due date.
void TstEntradaTalonesVentana::aKeyboardClerkTakesTheDueDate() {
    QFETCH(QString, teclas);
    QFETCH(QString, calendario);
    QFETCH(QDate, fecha);
    Abrir(kQVT);
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
    const QString numDoc = QStringLiteral("0004711");
    TeclearAlFoco(QStringLiteral("0001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890")) +
                  QStringLiteral("1234567890") + QStringLiteral("150,25"));
    Pulsar(Qt::Key_Return);
    TeclearAlFoco(numDoc + Mod7Largo(QStringLiteral("8201") + numDoc) + QStringLiteral("8201") + Mod7(QStringLiteral("8201")));
    auto* caja = H<QDateEdit>("dtpFecha");
    auto* tapa = H<QLabel>("picTapaFecha");
    QCOMPARE(ControlConFoco(), caja);
    QVERIFY(tapa->isVisible());
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::FechaPendiente);
    QCOMPARE(caja->date(), QDate(2021, 6, 10));  // today
    for (QChar c : teclas) {
        if (c == u'A') Pulsar(Qt::Key_Down, Qt::AltModifier);
        else if (c == u'F') Pulsar(Qt::Key_F4);
        else QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        Vaciar();
        QVERIFY(!tapa->isVisible());  // the first key shows the date
    }
    if (!calendario.isEmpty()) {
        QCalendarWidget* cal = caja->calendarWidget();
        QTRY_VERIFY(cal->isVisible());
        QTRY_VERIFY(cal->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(caja->date(), QDate(2021, 6, 10));  // opening it changed nothing
        for (QChar c : calendario)
            Pulsar(c == u'<' ? Qt::Key_Left : c == u'^' ? Qt::Key_Up : Qt::Key_Return);
        QTRY_VERIFY(!cal->isVisible());
        QTRY_COMPARE(ControlConFoco(), caja);
    }
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::Oculta);
    Pulsar(Qt::Key_Tab);  // a lone day typed becomes a date as the box is left
    QCOMPARE(caja->date(), fecha);
    QCOMPARE(caja->findChild<QLineEdit*>()->text(), fecha.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(Foco(), QStringLiteral("optAlPortador"));
    Pulsar(Qt::Key_Space);
    Pulsar(Qt::Key_A, Qt::AltModifier);
    QVERIFY2(m_msg->shown.isEmpty(), qPrintable(m_msg->LastText()));
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Talones WHERE NumDoc = ?"), {numDoc}).toInt(), 1);
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT FecVto FROM Talones WHERE NumDoc = ?"), {numDoc}).toString().left(10),
             fecha.toString(Qt::ISODate));
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));  // cleared for the next document
}

void TstEntradaTalonesVentana::theCoveredDueDateKeys_data() { TeclasFecha::Tabla(); }

// The due date reached by the focus on its own, under its cover, is the program's one date box
// with its keys, on the window's second document as on its first (the date box disabled and
// enabled again in between); the cover goes only for a key that types a date or opens the
// calendar (a letter, a space, a "/" or Alt+Up leave it, and today's date is not taken).
void TstEntradaTalonesVentana::theCoveredDueDateKeys() {
    QFETCH(bool, elegida);
    Abrir(kQVT);
    // The first document: its date taken in the calendar, the note type, Alt+A.
    TeclearPagare(QStringLiteral("0004711"));
    for (const auto& [tecla, mods] : {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_Left, Qt::NoModifier},
                                      std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier},
                                      std::pair{Qt::Key_Space, Qt::NoModifier}, std::pair{Qt::Key_A, Qt::AltModifier}}) {
        QTest::keyClick(m_w->windowHandle(), tecla, mods);
        Vaciar();
    }
    QVERIFY2(m_msg->shown.isEmpty(), qPrintable(m_msg->LastText()));
    QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT FecVto FROM Talones WHERE NumDoc = '0004711'")).toString().left(10),
             QStringLiteral("2021-06-09"));
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
    TeclearPagare(QStringLiteral("0004712"));
    auto* caja = H<QDateEdit>("dtpFecha");
    QCOMPARE(ControlConFoco(), caja);
    QCOMPARE(m_w->EstadoTapa(), EstadoTapaFecha::FechaPendiente);
    QCOMPARE(Seleccion(caja), QStringLiteral("10"));
    TeclasFecha::Comprobar(caja);
    QCOMPARE(m_w->EstadoTapa(), elegida ? EstadoTapaFecha::Oculta : EstadoTapaFecha::FechaPendiente);
    QCOMPARE(H<QLabel>("picTapaFecha")->isVisible(), !elegida);
    QVERIFY2(m_msg->shown.isEmpty(), qPrintable(m_msg->LastText()));
}

// A clerk typing faster than the window keeps up: the keys behind the one that fills a box (or
// Enter) wait while the window moves on to the next box, and go into that next box, never into
// the one left; Alt+A typed ahead stores the document as typed.
void TstEntradaTalonesVentana::keysTypedAheadLandWhereTheyWereMeant() {
    Abrir(kQVT);
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
    const QString dc = CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890"));
    const QString numDoc = QStringLiteral("0004711");
    TeclasAdelantadas teclas;
    teclas.Poner(QStringLiteral("0001") + dc + QStringLiteral("1234567890") + QStringLiteral("150,25"));
    teclas.Poner(Qt::Key_Return);
    teclas.Poner(numDoc + Mod7Largo(QStringLiteral("4201") + numDoc) + QStringLiteral("4201") + Mod7(QStringLiteral("4201")));
    Vaciar();
    QCOMPARE(T("txtOficina"), QStringLiteral("0001"));
    QCOMPARE(T("txtDC"), dc);
    QCOMPARE(T("txtNumCuenta"), QStringLiteral("1234567890"));
    QCOMPARE(T("txtNumImporte"), QStringLiteral("150,25"));
    QCOMPARE(T("txtNumDoc"), numDoc);
    QCOMPARE(T("txtChkDocumento"), Mod7Largo(QStringLiteral("4201") + numDoc));
    QCOMPARE(H<QComboBox>("cboCodDoc")->currentText(), QStringLiteral("4201"));
    QCOMPARE(T("txtChkCodDoc"), Mod7(QStringLiteral("4201")));
    QCOMPARE(Foco(), QStringLiteral("txtNumFactura"));
    // The next cheque typed ahead whole, Alt+A behind its last key; the office's last digit
    // still held down as the check digits' first is pressed.
    const QString otro = QStringLiteral("0004712");
    teclas.Poner(Qt::Key_A, Qt::AltModifier);
    teclas.Poner(QStringLiteral("000"));
    teclas.Pulsar(u'1');
    teclas.Pulsar(dc[0]);
    teclas.Soltar(u'1');
    teclas.Soltar(dc[0]);
    teclas.Poner(dc.mid(1) + QStringLiteral("1234567890") + QStringLiteral("99"));
    teclas.Poner(Qt::Key_Return);
    teclas.Poner(otro + Mod7Largo(QStringLiteral("4201") + otro) + QStringLiteral("4201") + Mod7(QStringLiteral("4201")));
    teclas.Poner(Qt::Key_A, Qt::AltModifier);
    Vaciar();
    QVERIFY2(m_msg->shown.isEmpty(), qPrintable(m_msg->LastText()));
    const auto importe = [](const QString& n) {
        return gobjConexion().Scalar(QStringLiteral("SELECT Importe FROM Talones WHERE NumDoc = ?"), {n}).toDouble();
    };
    QCOMPARE(importe(numDoc), 150.25);
    QCOMPARE(importe(otro), 99.0);
    QCOMPARE(Foco(), QStringLiteral("txtOficina"));
}

void TstEntradaTalonesVentana::aKeyIntoAFullBoxNeverReplacesTheNext_data() {
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("texto");  // the box's text before the keys
    QTest::addColumn<QString>("siguiente");
    QTest::addColumn<QString>("textoSiguiente");
    // Typed with the caret placed by the mouse at the end, nothing selected: characters pressed
    // and released in turn, faster than the window; "[ab]": b pressed while a is still down.
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("queda");           // the box's text after
    QTest::addColumn<QString>("quedaSiguiente");  // the next box's
    const QString tel = QStringLiteral("912345678"), movil = QStringLiteral("600000000");
    const QString nombre = QString::fromUtf8("ANA NÚÑEZ DE LA TORRE Y DEL CASTILLO FIN");
    QTest::newRow("a correction in a full Teléfono") << "txtTelefonoCli" << tel << "txtMovilCli" << movil << "5" << tel
                                                     << movil;
    QTest::newRow("two keys into a full Teléfono") << "txtTelefonoCli" << tel << "txtMovilCli" << movil << "56" << tel
                                                   << movil;
    QTest::newRow("one key held as the next is pressed") << "txtTelefonoCli" << tel << "txtMovilCli" << movil << "[56]"
                                                         << tel << movil;
    QTest::newRow("a correction in a full Móvil") << "txtMovilCli" << movil << "txtEmailCli" << "a@b.es" << "5" << movil
                                                  << "a@b.es";
    QTest::newRow("a correction in a full name") << "txtNombreCli" << nombre << "txtReferenciaCli" << "REF" << "x"
                                                 << nombre << "REF";
    QTest::newRow("a correction in a full office") << "txtOficina" << "0001" << "txtDC" << "60" << "7" << "0001"
                                                   << "60";
    QTest::newRow("a correction in a full DC") << "txtDC" << "60" << "txtNumCuenta" << "1234567890" << "7" << "60"
                                               << "1234567890";
    // The key that fills the box, the next typed ahead of the move it starts: into the next box.
    QTest::newRow("typed ahead of the move") << "txtTelefonoCli" << "91234567" << "txtMovilCli" << movil << "85" << tel
                                             << "5";
    QTest::newRow("pressed before the filling key's release") << "txtTelefonoCli" << "91234567" << "txtMovilCli" << movil
                                                              << "[85]" << tel << "5";
}

// A clerk correcting a full box (the caret placed with the mouse) types into it: the key is
// dropped there, and the box the focus then moves on to keeps its text. Only a key typed ahead
// of the move that the key filling the box started goes on into the next box.
void TstEntradaTalonesVentana::aKeyIntoAFullBoxNeverReplacesTheNext() {
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(QString, siguiente);
    QFETCH(QString, textoSiguiente);
    QFETCH(QString, teclas);
    QFETCH(QString, queda);
    QFETCH(QString, quedaSiguiente);
    Abrir(kQVT);
    QLineEdit* c = C(caja.toLatin1().constData());
    QLineEdit* s = C(siguiente.toLatin1().constData());
    Escribir(s, textoSiguiente);
    Escribir(c, texto);
    QVERIFY(m_w->HayCambios());
    QCOMPARE(c->text(), texto);
    QCOMPARE(s->text(), textoSiguiente);
    Enfocar(H<QPushButton>("cmdSelCliente"));
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(c->width() - 4, c->height() / 2));
    Vaciar();
    QVERIFY(c->hasFocus());
    QVERIFY(!c->hasSelectedText());
    QCOMPARE(c->cursorPosition(), texto.size());
    TeclasAdelantadas adelantadas;
    for (int i = 0; i < teclas.size(); ++i) {
        if (teclas[i] == u'[') {
            adelantadas.Pulsar(teclas[i + 1]);
            adelantadas.Pulsar(teclas[i + 2]);
            adelantadas.Soltar(teclas[i + 1]);
            adelantadas.Soltar(teclas[i + 2]);
            i += 3;
        } else {
            adelantadas.Poner(QString(teclas[i]));
        }
    }
    Vaciar();
    QCOMPARE(c->text(), queda);
    QCOMPARE(s->text(), quedaSiguiente);
    QVERIFY2(m_msg->shown.isEmpty(), qPrintable(m_msg->LastText()));
}

// Space on a focused "..." button presses it, as Return does.
void TstEntradaTalonesVentana::spaceOnTheDotsButtonsOpensTheirPanels() {
    Abrir(kQVT);
    for (const auto& [boton, panel, cancelar] :
         {std::tuple{"cmdMultiRefer", "fraMultiReferencia", "cmdCancelarMultiRefer"},
          std::tuple{"cmdSelCliente", "fraListaCliente", "cmdxCancelarCliente"}}) {
        Enfocar(H<QPushButton>(boton));
        Pulsar(Qt::Key_Space);
        QTRY_VERIFY2(H<QTabWidget>(panel)->isVisible(), boton);
        H<QPushButton>(cancelar)->click();
        Vaciar();
        QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    }
}

// Alt+L (Alta) and Alt+A (Aceptar) of the references panel leave the focus in the cell being
// typed: what it holds goes into the grid before the command runs, never lost.
void TstEntradaTalonesVentana::aPanelCommandByItsKeyTakesTheCellBeingTyped() {
    Abrir(kQVT);
    Enfocar(H<QPushButton>("cmdMultiRefer"));
    Pulsar(Qt::Key_Space);
    auto* grid = H<Spread>("sprMultiReferencias");
    Pulsar(Qt::Key_L, Qt::AltModifier);
    TeclearAlFoco(QStringLiteral("F-1"));
    Pulsar(Qt::Key_Tab);
    Pulsar(Qt::Key_Tab);
    TeclearAlFoco(QStringLiteral("150"));
    Pulsar(Qt::Key_L, Qt::AltModifier);
    QCOMPARE(grid->MaxRows(), 2);
    QCOMPARE(grid->GetText(1, 1), QStringLiteral("F-1"));
    QCOMPARE(grid->GetText(3, 1), QStringLiteral("150"));
    TeclearAlFoco(QStringLiteral("F-2"));
    Pulsar(Qt::Key_Tab);
    Pulsar(Qt::Key_Tab);
    TeclearAlFoco(QStringLiteral("100"));
    Pulsar(Qt::Key_A, Qt::AltModifier);
    QVERIFY(H<QTabWidget>("fraTalon")->isVisible());
    QCOMPARE(H<QLineEdit>("txtNumFactura")->text(), QStringLiteral("F-1"));
    QCOMPARE(m_w->TotalReferenciasCentimos(), 25000);
}

void TstEntradaTalonesVentana::closingWithAReferenceCellTypedAsks_data() {
    QTest::addColumn<bool>("dejarCelda");  // Tab out of the cell before closing
    QTest::newRow("cell in edit") << false;
    QTest::newRow("cell typed and left") << true;
}

// A reference typed into the grid is a change like any other: the close box asks, "No" keeps
// the window with the typed text, "Sí" closes.
void TstEntradaTalonesVentana::closingWithAReferenceCellTypedAsks() {
    QFETCH(bool, dejarCelda);
    Abrir(kQVT);
    QVERIFY(!m_w->HayCambios());
    H<QPushButton>("cmdMultiRefer")->click();
    Vaciar();
    H<QPushButton>("cmdAltaRef")->click();
    Vaciar();
    auto* grid = H<Spread>("sprMultiReferencias");
    TeclearAlFoco(QStringLiteral("F-9"));
    QVERIFY(QApplication::focusWidget() != grid);  // the cell's editor
    if (dejarCelda) Pulsar(Qt::Key_Tab);

    m_msg->answers.enqueue(MsgAnswer::No);
    m_w->close();
    Vaciar();
    QCOMPARE(m_msg->shown.size(), 1);
    QCOMPARE(m_msg->LastText(), QString::fromUtf8("Los datos han cambiado. ¿Desea salir sin grabar?"));
    QCOMPARE(m_msg->shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    QVERIFY(m_w->isVisible());
    QVERIFY(H<QTabWidget>("fraMultiReferencia")->isVisible());
    QCOMPARE(grid->GetText(1, 1), QStringLiteral("F-9"));

    m_msg->answers.enqueue(MsgAnswer::Yes);
    m_w->close();
    Vaciar();
    QCOMPARE(m_msg->shown.size(), 2);
    QVERIFY(!m_w->isVisible());
}

QTEST_MAIN(TstEntradaTalonesVentana)
#include "tst_EntradaTalonesVentana.moc"
