// The main window's document grid on a remittance with more documents than the grid keeps
// read: the grid holds the keys and reads the rows it shows by key as the view moves, and
// what is done on those rows (scrolling, sorting, searching, in-place editing, the row
// commands, the totals) reaches the right documents; a row another copy of the program
// changed or deleted meanwhile shows what the database holds when it is read.
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/ModeloSpread.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "documents/CTalonesCtrl.h"
#include "mainwindow/frmVTL.h"
#include "support/SesionPrueba.h"
#include "support/VentanaPrincipalPrueba.h"
#include "support/VentanasPrueba.h"

#include <sqlcipher/sqlite3.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
const QString kEmpresa = QStringLiteral("B12345674");
constexpr int kDocs = 1000;
constexpr int kUnico = 987;  // the only document of its amount

enum Col { ColImagen = 1, ColCliente, ColCuenta, ColImporte, ColFecVto, ColId, ColNumDoc, ColCodDoc };

void Ejecutar(const QString& sql, const QVariantList& p = {}) { gobjConexion().Execute(sql, false, p); }

// Remittance 1 (QVN: amounts above the threshold) with kDocs documents, ids 1..kDocs, on six
// clients whose names differ in case and accents, one document in seven without account;
// amounts repeat, one in five has no due date, one in eleven is deactivated and one in
// thirteen erroneous.
void RemesaGrande() {
    cTransaccion tr(gobjConexion());
    Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                            " VALUES (1, ?, 'Grande', '2026-01-01', '2026-01-02', 'QVN', 0)"),
             {kEmpresa});
    const QStringList nombres{QStringLiteral("ana"), QStringLiteral("ANA"), QString::fromUtf8("Ñu"),
                              QStringLiteral("bea"), QString::fromUtf8("Álvaro"), QStringLiteral("Zoe")};
    for (int c = 1; c <= nombres.size(); ++c) {
        Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombre) VALUES (?, ?)"),
                 {QStringLiteral("C%1").arg(c), nombres.at(c - 1)});
        Ejecutar(QStringLiteral("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (?, ?, ?)"),
                 {c, QStringLiteral("2100%1%2").arg(c, 4, 10, QLatin1Char('0')).arg(c * 7919LL, 12, 10, QLatin1Char('0')),
                  QStringLiteral("C%1").arg(c)});
    }
    for (int i = 1; i <= kDocs; ++i)
        Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, FecVto, Importe,"
                                " NumDoc, Estado) VALUES (?, 1, ?, '4200', ?, ?, ?, ?)"),
                 {i, i % 7, i % 5 ? QVariant(QDate(2027, 1, 1).addDays(i % 40).toString(Qt::ISODate)) : QVariant(),
                  i == kUnico ? 4321.09 : 3000.5 + (i * 37 % 400), QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')),
                  i % 13 == 0 ? 3 : (i % 11 == 0 ? 2 : 1)});
    tr.Commit();
}

// The grid as the list was shown when the grid held every row: each row of the remittance's
// statement written into the grid as it was read. What the grid read by key must show.
void LlenarEntera(Spread& s) {
    s.SetMaxCols(8);
    s.SetMaxRows(0);
    int r = 0;
    CTalonesCtrl().LoadSprTalones(1, [&](const FilaTalonLista& f) {
        s.SetMaxRows(++r);
        s.SetPicture(ColImagen, r, QIcon(), f.estado == 1 ? 7 : (f.estado == 2 ? 8 : 9));
        s.SetText(ColCliente, r, f.cliente);
        s.SetText(ColCuenta, r, f.cuenta);
        if (f.importeCentimos) s.SetFloat(ColImporte, r, double(*f.importeCentimos) / 100.0, 2, true);
        if (f.fecha.isValid()) s.SetDate(ColFecVto, r, f.fecha);
        s.SetText(ColId, r, QString::number(qint64(f.idTalon)));
        s.SetText(ColNumDoc, r, f.numDoc);
        s.SetText(ColCodDoc, r, f.codDoc);
    }, TextosLista::Sin);
}

// Rows `desde`..`hasta` of two grids differ nowhere (every text and picture); the first
// difference otherwise.
QString Diferencia(const Spread& a, const Spread& b, int desde, int hasta) {
    if (a.MaxRows() != b.MaxRows()) return QStringLiteral("%1 filas frente a %2").arg(a.MaxRows()).arg(b.MaxRows());
    for (int r = desde; r <= hasta; ++r)
        for (int c = 1; c <= 8; ++c)
            if (a.GetText(c, r) != b.GetText(c, r) || a.PictureIndex(c, r) != b.PictureIndex(c, r))
                return QStringLiteral("fila %1, columna %2: '%3' frente a '%4'").arg(r).arg(c).arg(a.GetText(c, r), b.GetText(c, r));
    return {};
}

// The rows in view of the grid (first, last).
QPair<int, int> EnVista(const Spread& s) {
    const int ultima = s.rowAt(s.viewport()->height() - 1);
    return {s.rowAt(0) + 1, ultima < 0 ? s.MaxRows() : ultima + 1};
}

// The grid scrolled so that `fila` is in view, and drawn.
void Mostrar(Spread* s, int fila) {
    s->SetActiveCell(ColImagen, fila);
    s->repaint();
}

QString Sql(const QString& sql) { return gobjConexion().Scalar(sql).toString(); }

// Rows given by each statement (by its text) while `f` runs.
QMap<QString, int> FilasPorSentencia(const std::function<void()>& f) {
    QMap<QString, int> filas;
    sqlite3_trace_v2(
        gdbBBDD, SQLITE_TRACE_ROW,
        [](unsigned, void* ctx, void* p, void*) {
            ++(*static_cast<QMap<QString, int>*>(ctx))[QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p)))];
            return 0;
        },
        &filas);
    f();
    sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr);
    return filas;
}

// What comes while an amount is being typed into its cell editor.
enum class Durante {
    Cabecera,        // a click on a column header (the grid takes the focus from the editor)
    ClickConEditor,  // a header click reported while the editor is still open
    Desplazar,       // the view scrolled to the end, every page read, and back; then Enter
};

// Runs statements on the database through a connection of its own, as another copy would.
void OtraCopia(const QString& sql) {
    sqlite3* db = Sqlc::OpenKeyed(gobjConexion().RutaFichero(), gstrPwdBBDD, false);
    Sqlc::Exec(db, sql);
    Sqlc::Close(db);
}
}  // namespace

Q_DECLARE_METATYPE(Durante)

class tst_RejillaDocumentos : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SesionPrueba> m_sesion;
    ScriptedMessages* m_msg = nullptr;
    QPointer<frmVTL> m_v;
    Spread* t = nullptr;

    // The main window with the big remittance's documents on show.
    frmVTL* Abrir() {
        m_v = AbrirVentanaPrincipal(gstrEtiquetaQVN);
        t = m_v->sprGrid[1];
        return m_v;
    }

    // The totals labels against the database.
    void TotalesComoLaBase() {
        QCOMPARE(m_v->lblNumTalones->text(), Sql(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = 1")));
        QCOMPARE(m_v->lblTotalAct->text(),
                 Sql(QStringLiteral("SELECT count(*) FROM Talones WHERE IdRemesa = 1 AND Estado = 1")));
        QCOMPARE(m_v->lblImporteTotal->text(),
                 Formato(gobjConexion().Scalar(QStringLiteral("SELECT sum(Importe) FROM Talones WHERE IdRemesa = 1")).toDouble(),
                         QStringLiteral("#,##0.00")));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        m_sesion->EmpresaDeVentana(kEmpresa, QStringLiteral("600000"));
        RemesaGrande();
    }
    void cleanup() {
        if (m_v) m_v->Descargar();
        Vaciar();
        m_msg = nullptr;
        m_sesion.reset();
    }

    // The click reads the keys and the rows in view, not every document with its client and
    // account; scrolling to the end and back, and going through every row (more pages than
    // the grid keeps), shows each row as the whole list would; the totals count every
    // document; search next finds a row far down and then says there is no other.
    void desplazarAlFinalYVolver() {
        const QMap<QString, int> filas = FilasPorSentencia([&] { Abrir(); });
        int conCliente = 0;
        for (auto it = filas.cbegin(); it != filas.cend(); ++it)
            if (it.key().contains(QStringLiteral("clientes C"))) conCliente += it.value();
        QVERIFY2(conCliente > 0 && conCliente <= 2 * ModeloSpread::kFilasPagina, qPrintable(QString::number(conCliente)));
        QCOMPARE(t->MaxRows(), kDocs);
        TotalesComoLaBase();

        Spread entera;
        LlenarEntera(entera);
        auto enVistaIguales = [&] {
            const auto [desde, hasta] = EnVista(*t);
            QVERIFY(hasta > desde);
            const QString d = Diferencia(*t, entera, desde, hasta);
            QVERIFY2(d.isEmpty(), qPrintable(d));
        };
        enVistaIguales();
        Mostrar(t, kDocs);
        QCOMPARE(EnVista(*t).second, kDocs);
        enVistaIguales();
        Vista(m_v, QStringLiteral("RejillaDocumentos_al_final"));
        Mostrar(t, 1);
        QCOMPARE(EnVista(*t).first, 1);
        enVistaIguales();
        const QString d = Diferencia(*t, entera, 1, kDocs);
        QVERIFY2(d.isEmpty(), qPrintable(d));
        Mostrar(t, kDocs / 2);
        enVistaIguales();

        m_v->strBusqueda = QStringLiteral("4.321,09");
        m_v->ColElegida = ColImporte;
        m_v->lngRowSelOrd = 0;
        m_v->mnuEdicion_BuscarSig->trigger();
        QCOMPARE(m_v->lngRowSelOrd, long(kUnico));
        QCOMPARE(t->SelectedRows(), QList<int>{kUnico});
        QCOMPARE(t->GetText(ColId, t->ActiveRow()), QString::number(kUnico));
        m_v->mnuEdicion_BuscarSig->trigger();
        QCOMPARE(m_v->lngRowSelOrd, 0L);
        QCOMPARE(m_msg->LastText(), CargarRecurso(10836));
    }

    // Sorting by one column after another, with the view scrolled down: the rows come in the
    // order the whole list sorted the same way has (stable, empty cells first, names without
    // case), the selected row keeps its document; a reload sorts again by the last column.
    void ordenarTrasDesplazar() {
        Abrir();
        Spread entera;
        LlenarEntera(entera);
        Mostrar(t, kDocs);
        t->ClearSelectionFlags();
        t->SetSelModeSelected(kDocs, true);
        for (int col : {ColCliente, ColImporte, ColFecVto, ColImagen, ColCuenta, ColImporte}) {
            Mostrar(t, kDocs - col * 100);
            emit t->Click(col, 0);
            QCOMPARE(t->SortKey(), col);
            entera.SetSortKey(col);
            entera.SetSortKeyOrder(t->SortKeyOrder());
            entera.SortRows();
            const QString d = Diferencia(*t, entera, 1, kDocs);
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("columna %1: %2").arg(col).arg(d)));
            QCOMPARE(t->SelectedRows().size(), 1);
            QCOMPARE(t->GetText(ColId, t->SelectedRows().first()), QString::number(kDocs));
            if (col == ColCliente) Vista(m_v, QStringLiteral("RejillaDocumentos_por_cliente"));
        }
        m_v->Carga_Spr_Talones();
        LlenarEntera(entera);
        entera.SetSortKey(t->SortKey());
        entera.SetSortKeyOrder(t->SortKeyOrder());
        entera.SortRows();
        const QString d = Diferencia(*t, entera, 1, kDocs);
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }

    // The amount edited in a row far down, then again after a sort has moved it: stored for
    // that row's document, shown, the totals following; a refused amount puts the stored one
    // back; the row read again later shows what was stored.
    void editarImporteLejos() {
        Abrir();
        auto editar = [&](int fila, const QString& texto) {
            Mostrar(t, fila);
            emit t->DblClick(ColImporte, fila);
            QCOMPARE(t->GetOperationMode(), Spread::OperationMode::Normal);
            t->SetText(ColImporte, fila, texto);
            bool cancelar = false;
            emit t->LeaveCell(ColImporte, fila, ColFecVto, fila, &cancelar);
            QCOMPARE(t->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
        };
        const int fila = 900;
        QCOMPARE(t->GetText(ColId, fila), QStringLiteral("900"));
        editar(fila, QStringLiteral("3500"));
        QCOMPARE(Sql(QStringLiteral("SELECT Importe FROM Talones WHERE IdTalon = 900")).toDouble(), 3500.0);
        QCOMPARE(t->GetText(ColImporte, fila), QStringLiteral("3.500,00"));
        TotalesComoLaBase();
        m_msg->shown.clear();
        editar(fila, QStringLiteral("2000"));  // not above the threshold of its type
        QCOMPARE(m_msg->LastText(), CargarRecurso(17904));
        QCOMPARE(t->GetText(ColImporte, fila), QStringLiteral("3.500,00"));
        for (int r = 1; r <= kDocs; ++r) t->GetText(ColCliente, r);  // every page read, row 900's again
        QCOMPARE(t->GetText(ColImporte, fila), QStringLiteral("3.500,00"));

        // Sorted by amount: the document has moved; edited where it now stands.
        emit t->Click(ColImporte, 0);
        int nueva = 0;
        for (int r = 1; r <= kDocs && !nueva; ++r)
            if (t->GetText(ColId, r) == QStringLiteral("900")) nueva = r;
        QVERIFY(nueva != 0 && nueva != fila);
        editar(nueva, QStringLiteral("3600,25"));
        QCOMPARE(Sql(QStringLiteral("SELECT Importe FROM Talones WHERE IdTalon = 900")).toDouble(), 3600.25);
        QCOMPARE(t->GetText(ColId, nueva), QStringLiteral("900"));
        QCOMPARE(t->GetText(ColImporte, nueva), QStringLiteral("3.600,25"));
        TotalesComoLaBase();
    }

    // An amount being typed when a header is clicked: the typing ends as leaving the cell
    // ends it, for the document it was typed into (stored, or refused with its message and
    // the stored amount back), the grid back to browse mode, and only then are the rows
    // sorted, that document's row showing what is stored. The page of the edited row given
    // up while the view is far away loses nothing typed either.
    void ordenarDuranteEdicion_data() {
        QTest::addColumn<Durante>("durante");
        QTest::addColumn<int>("col");  // the header clicked
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("mensaje");  // resource of the message shown; 0 none
        QTest::addColumn<double>("guardado");
        const double antes = 3000.5 + (5 * 37 % 400);  // document 5's amount
        QTest::newRow("por número: la fila no se mueve") << Durante::Cabecera << int(ColNumDoc) << "3555" << 0 << 3555.0;
        QTest::newRow("por importe: la fila se mueve") << Durante::Cabecera << int(ColImporte) << "3555" << 0 << 3555.0;
        QTest::newRow("importe cero rechazado") << Durante::Cabecera << int(ColImporte) << "0" << 17901 << antes;
        QTest::newRow("con el editor abierto") << Durante::ClickConEditor << int(ColCliente) << "3555,75" << 0 << 3555.75;
        QTest::newRow("desplazada lejos") << Durante::Desplazar << 0 << "3555" << 0 << 3555.0;
    }
    void ordenarDuranteEdicion() {
        QFETCH(Durante, durante);
        QFETCH(int, col);
        QFETCH(QString, texto);
        QFETCH(int, mensaje);
        QFETCH(double, guardado);
        Abrir();
        m_v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_v));
        const int fila = 5;
        QCOMPARE(t->GetText(ColId, fila), QStringLiteral("5"));
        const QRect celda = t->visualRect(t->model()->index(fila - 1, ColImporte - 1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, celda.center());
        emit t->DblClick(ColImporte, fila);
        auto* editor = t->findChild<QLineEdit*>(QStringLiteral("txtImporteCelda"));
        QVERIFY(editor && editor->hasFocus());
        editor->clear();
        Teclear(editor, texto);
        m_msg->shown.clear();

        QHeaderView* cabecera = t->horizontalHeader();
        const QPoint enCabecera(cabecera->sectionViewportPosition(col - 1) + cabecera->sectionSize(col - 1) / 2,
                                cabecera->height() / 2);
        switch (durante) {
        case Durante::Cabecera: QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, enCabecera); break;
        case Durante::ClickConEditor: emit t->Click(col, 0); break;
        case Durante::Desplazar:
            t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
            for (int r = 1; r <= kDocs; ++r) t->GetText(ColCliente, r);  // every page read, row 5's given up
            t->repaint();
            t->verticalScrollBar()->setValue(0);
            t->repaint();
            QCOMPARE(editor->text(), texto);
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        }
        Vaciar();

        QCOMPARE(t->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
        QVERIFY(!t->findChild<QLineEdit*>(QStringLiteral("txtImporteCelda")));
        QCOMPARE(Sql(QStringLiteral("SELECT Importe FROM Talones WHERE IdTalon = 5")).toDouble(), guardado);
        QCOMPARE(m_msg->LastText(), mensaje ? CargarRecurso(mensaje) : QString());
        TotalesComoLaBase();
        // The grid as the whole list sorted the same way shows it.
        Spread entera;
        LlenarEntera(entera);
        if (col) {
            QCOMPARE(t->SortKey(), col);
            entera.SetSortKey(col);
            entera.SetSortKeyOrder(t->SortKeyOrder());
            entera.SortRows();
        }
        const QString d = Diferencia(*t, entera, 1, kDocs);
        QVERIFY2(d.isEmpty(), qPrintable(d));
    }

    // With the view scrolled down: Bajas deletes the two selected rows' documents and the
    // list shows the rest; all rows selected and deactivated: every document but the
    // erroneous ones, and the totals follow.
    void borrarYDesactivarDesplazado() {
        Abrir();
        Mostrar(t, 950);
        t->ClearSelectionFlags();
        t->SetSelModeSelected(950, true);
        t->SetSelModeSelected(951, true);
        m_v->mnuEdicion_Baja->trigger();  // answered Yes
        QCOMPARE(Sql(QStringLiteral("SELECT count(*) FROM Talones WHERE IdTalon IN (950, 951)")).toInt(), 0);
        QCOMPARE(Sql(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), kDocs - 2);
        QCOMPARE(t->MaxRows(), kDocs - 2);
        QCOMPARE(t->GetText(ColId, 949), QStringLiteral("949"));
        QCOMPARE(t->GetText(ColId, 950), QStringLiteral("952"));
        TotalesComoLaBase();

        // Rows selected across the edges of pages, some of them not read yet: deactivated but
        // for the erroneous ones.
        Mostrar(t, 1);
        t->ClearSelectionFlags();
        for (int r = 120; r <= 140; ++r) t->SetSelModeSelected(r, true);
        for (int r = 760; r <= 780; ++r) t->SetSelModeSelected(r, true);
        m_v->CambiaEstado(2);
        const QString rangos = QStringLiteral(" AND (IdTalon BETWEEN 120 AND 140 OR IdTalon BETWEEN 760 AND 780)");
        QCOMPARE(Sql(QStringLiteral("SELECT count(*) FROM Talones WHERE Estado = 1") + rangos).toInt(), 0);
        QCOMPARE(Sql(QStringLiteral("SELECT group_concat(CAST(IdTalon AS INTEGER)) FROM Talones WHERE Estado = 3") + rangos),
                 QStringLiteral("130,767,780"));
        int otras = 0;  // deactivated from the start, outside the ranges
        for (int i = 1; i <= kDocs; ++i)
            if (i % 11 == 0 && i % 13 != 0 && !(i >= 120 && i <= 140) && !(i >= 760 && i <= 780)) ++otras;
        QCOMPARE(Sql(QStringLiteral("SELECT count(*) FROM Talones WHERE Estado = 2")).toInt(), 42 - 3 + otras);
        TotalesComoLaBase();
        Mostrar(t, 770);
        QCOMPARE(t->PictureIndex(ColImagen, 770), 8);
        QCOMPARE(t->PictureIndex(ColImagen, 767), 9);
    }

    // Another copy changes a document and deletes the next one after the list was read: the
    // rows show the change, and the deleted one its id alone, on which Bajas deletes nothing
    // and says so, and the reload drops it; a row already read shows the next change once it
    // is read again. A reading that fails is told once and the window stays usable.
    void cambiosDeOtraCopia() {
        Abrir();
        OtraCopia(QStringLiteral("UPDATE Talones SET Importe = 9999.99, Estado = 2 WHERE IdTalon = 900;"
                                 " DELETE FROM Talones WHERE IdTalon = 901"));
        Mostrar(t, 900);
        QCOMPARE(t->GetText(ColImporte, 900), QStringLiteral("9.999,99"));
        QCOMPARE(t->PictureIndex(ColImagen, 900), 8);
        QCOMPARE(t->GetText(ColId, 901), QStringLiteral("901"));
        QCOMPARE(t->GetText(ColNumDoc, 901), QString());
        QCOMPARE(t->GetText(ColImporte, 901), QString());
        QCOMPARE(t->PictureIndex(ColImagen, 901), 0);
        QCOMPARE(t->GetText(ColNumDoc, 902), QStringLiteral("0000902"));

        t->ClearSelectionFlags();
        t->SetSelModeSelected(901, true);
        m_msg->shown.clear();
        m_v->mnuEdicion_Baja->trigger();
        QCOMPARE(m_msg->shown.size(), 2);  // the question, then that the document is gone
        QCOMPARE(m_msg->LastText(), QStringLiteral("El documento no existe."));
        QCOMPARE(t->MaxRows(), kDocs - 1);
        QCOMPARE(t->GetText(ColId, 901), QStringLiteral("902"));
        TotalesComoLaBase();

        Mostrar(t, 900);
        QCOMPARE(t->GetText(ColImporte, 900), QStringLiteral("9.999,99"));
        OtraCopia(QStringLiteral("UPDATE Talones SET Importe = 8888 WHERE IdTalon = 900"));
        QCOMPARE(t->GetText(ColImporte, 900), QStringLiteral("9.999,99"));  // its page is kept
        for (int r = 1; r <= t->MaxRows(); ++r) t->GetText(ColCliente, r);
        QCOMPARE(t->GetText(ColImporte, 900), QStringLiteral("8.888,00"));

        // The table gone while the rows are read: one message, the rows empty, the window on.
        m_v->Carga_Spr_Talones();  // only the first page read
        OtraCopia(QStringLiteral("ALTER TABLE Talones RENAME TO TalonesFuera"));
        m_msg->shown.clear();
        Mostrar(t, 600);
        for (int r = 600; r <= 700; ++r) t->GetText(ColCliente, r);
        QCOMPARE(t->GetText(ColNumDoc, 600), QString());
        Vaciar();
        QCOMPARE(m_msg->shown.size(), 1);
        QVERIFY(m_v->isVisible());
        OtraCopia(QStringLiteral("ALTER TABLE TalonesFuera RENAME TO Talones"));
        m_v->Carga_Spr_Talones();
        QCOMPARE(t->GetText(ColNumDoc, 600), QStringLiteral("0000600"));
    }

    // The due date, the amount and the document's number and code show whole in the rows in
    // view, at the window's first size and narrower or wider: the name and the account give
    // up what these need.
    void fechaEImporteEnteros() {
        Ejecutar(QStringLiteral("UPDATE Talones SET Importe = 1234567.89, FecVto = '2026-12-28' WHERE IdTalon <= 30"));
        Abrir();
        Vaciar();
        for (const int ancho : {m_v->width(), 900, 1400}) {
            m_v->resize(ancho, m_v->height());
            Vaciar();
            QTRY_VERIFY(t->columnWidth(ColCliente - 1) > 0);
            // A cell's text is drawn between the style's margins, left of the grid line, and
            // elided when its width (in fractions of a pixel) passes what is left.
            const int margenes = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1) +
                                 (t->showGrid() ? 1 : 0);
            const QFontMetricsF fm(t->font());
            const auto [desde, hasta] = EnVista(*t);
            for (const int c : {ColCuenta, ColImporte, ColFecVto, ColNumDoc, ColCodDoc}) {
                qreal necesita = t->horizontalHeader()->sectionSizeHint(c - 1);
                for (int f = desde; f <= hasta; ++f)
                    necesita = std::max(necesita, fm.horizontalAdvance(t->GetText(c, f)) + margenes);
                QVERIFY2(t->columnWidth(c - 1) >= necesita,
                         qPrintable(QStringLiteral("ventana de %1 px: columna %2 de %3 px, su texto pide %4 px")
                                        .arg(ancho)
                                        .arg(c)
                                        .arg(t->columnWidth(c - 1))
                                        .arg(necesita)));
            }
            QVERIFY(t->columnWidth(ColCliente - 1) > t->columnWidth(ColCodDoc - 1));
        }
        QCOMPARE(t->GetText(ColFecVto, 1), QStringLiteral("28/12/2026"));
        Vista(m_v, QStringLiteral("RejillaDocumentos_fecha_importe"));
    }

    // Row numbers of five and six digits show whole: with 99,982 documents the row header is
    // as wide as "99982" in the header's font, bold too (the current row's number is drawn
    // bold), with the header's margins on both sides.
    void cabeceraDeFilaConNumerosLargos() {
        constexpr int kFilas = 99982;
        Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                " INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, Importe, NumDoc, Estado)"
                                " SELECT i, 1, 1, '4200', 3100, printf('%07d', i), 1 FROM n"),
                 {kDocs + 1, kFilas});
        Abrir();
        QCOMPARE(t->MaxRows(), kFilas);
        Mostrar(t, kFilas);
        Vaciar();
        QHeaderView* cabecera = t->verticalHeader();
        const QString numero = QString::number(kFilas);
        QCOMPARE(t->model()->headerData(kFilas - 1, Qt::Vertical).toString(), numero);
        QCOMPARE(EnVista(*t).second, kFilas);
        const int margen = cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        QFont negrita = cabecera->font();
        negrita.setBold(true);
        for (const QFont& fuente : {cabecera->font(), negrita}) {
            const int texto = QFontMetrics(fuente).horizontalAdvance(numero);
            QVERIFY2(cabecera->width() >= texto + 2 * margen,
                     qPrintable(QStringLiteral("cabecera de %1 px para un número de %2 px y márgenes de %3 px")
                                    .arg(cabecera->width())
                                    .arg(texto)
                                    .arg(margen)));
        }
        Vista(m_v, QStringLiteral("RejillaDocumentos_cabecera_99982"));
    }
};

QTEST_MAIN(tst_RejillaDocumentos)
#include "tst_RejillaDocumentos.moc"
