// The window base (load once, the changed-data question, the inactivity register, the one
// error display), the grid column table and the grid's model with a large fill.
#include "app/Globals.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/ModeloSpread.h"
#include "app/ui/OperacionesGrid.h"
#include "app/ui/Spread.h"
#include "app/ui/Teclas.h"
#include "app/ui/VentanaVTL.h"
#include "base/AppError.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {
class VentanaPrueba : public VentanaVTL {
public:
    explicit VentanaPrueba(QWidget* parent = nullptr) : VentanaVTL(parent) {
        setWindowTitle(QStringLiteral("Cuentas"));
    }
    int cargas = 0;
    bool cambios = false;

protected:
    void Form_Load() override { ++cargas; }
    bool DatosCambiados() const override { return cambios; }
};

// A source of rows held in memory, as a store would read them; counts its readings.
struct FilaFuente {
    double clave;
    int imagen;
    QString texto;
    std::optional<double> importe;
    QDate fecha;
};

class FuentePrueba : public FuenteFilas {
public:
    std::vector<FilaFuente> filas;
    int lecturasFilas = 0;
    int lecturasColumna = 0;
    void LeerFilas(std::span<const double> claves, EscritorFilas& e) override {
        ++lecturasFilas;
        for (const FilaFuente& f : filas)
            if (std::find(claves.begin(), claves.end(), f.clave) != claves.end()) Escribir(f, e);
    }
    void LeerColumna(int, EscritorFilas& e) override {
        ++lecturasColumna;
        for (const FilaFuente& f : filas) Escribir(f, e);
    }

private:
    const QIcon m_icono = qApp->style()->standardIcon(QStyle::SP_FileIcon);
    void Escribir(const FilaFuente& f, EscritorFilas& e) {
        if (!e.Fila(f.clave)) return;
        e.Imagen(1, m_icono, f.imagen);
        e.Texto(2, f.texto);
        if (f.importe) e.Float(3, *f.importe, 2, true);
        if (f.fecha.isValid()) e.Fecha(4, f.fecha);
        e.Texto(5, QString::number(qint64(f.clave)));
    }
};

// Writes a source's rows into a grid holding every row (row i: the i-th key).
class EscritorEntero : public EscritorFilas {
public:
    EscritorEntero(Spread& spr, const std::vector<double>& claves) : m_spr(spr), m_claves(claves) {}
    bool Fila(double clave) override {
        m_fila = int(std::find(m_claves.begin(), m_claves.end(), clave) - m_claves.begin()) + 1;
        return m_fila <= int(m_claves.size());
    }
    void Texto(int col, QStringView t) override { m_spr.SetText(col, m_fila, t.toString()); }
    void Float(int col, double v, int d, bool miles) override { m_spr.SetFloat(col, m_fila, v, d, miles); }
    void Fecha(int col, const QDate& f) override { m_spr.SetDate(col, m_fila, f); }
    void Imagen(int col, const QIcon& i, int n) override { m_spr.SetPicture(col, m_fila, i, n); }

private:
    Spread& m_spr;
    const std::vector<double>& m_claves;
    int m_fila = 0;
};

void ColumnasPrueba(Spread& spr) {
    ConfigurarGrid(&spr,
                   {{1, "Estado", 3, Spread::CellType::Picture},
                    {2, "Nombre", 12},
                    {3, "Importe", 12, Spread::CellType::Float},
                    {4, "Vencimiento", 11, Spread::CellType::Date},
                    {5, "Clave", 6}},
                   Spread::OperationMode::ExtendedSelect);
    spr.resize(600, 300);
}
}  // namespace

class TstKitVentana : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        ReiniciarGlobales();
        ReiniciarCierre();
    }

    void loadStepRunsOnceAtTheFirstShow() {
        VentanaPrueba w;
        QCOMPARE(w.cargas, 0);
        w.show();
        QCOMPARE(w.cargas, 1);
        w.hide();
        w.show();
        QCOMPARE(w.cargas, 1);
        QVERIFY(w.Cargada());
    }

    void changedDataAsksBeforeClosing() {
        ScriptedMessages msg;
        VentanaPrueba w;
        w.show();
        w.close();  // nothing changed: no question
        QVERIFY(msg.shown.isEmpty());
        QVERIFY(!w.isVisible());

        w.show();
        w.cambios = true;
        msg.answers.enqueue(MsgAnswer::No);
        w.close();
        QCOMPARE(msg.shown.size(), 1);
        QCOMPARE(msg.LastText(), QString::fromUtf8("Los datos han cambiado. ¿Desea salir sin grabar?"));
        QCOMPARE(msg.shown.last().title, QStringLiteral("Cuentas"));
        QCOMPARE(msg.shown.last().buttons, MsgButtons::YesNo);
        QVERIFY(w.isVisible());  // stays

        msg.answers.enqueue(MsgAnswer::Yes);
        w.reject();
        QVERIFY(!w.isVisible());
    }

    void noQuestionWhenTheInactivityCloseRuns() {
        ScriptedMessages msg;
        VentanaPrueba a;
        a.cambios = true;
        a.show();
        glngContadorInactividad = -1;  // the countdown ran out
        a.close();
        QVERIFY(!a.isVisible());
        glngContadorInactividad = 0;

        VentanaPrueba b;
        b.cambios = true;
        b.show();
        bool fin = false;
        DescargarVentanasYTerminar([&] { fin = true; });
        QTRY_VERIFY(fin);
        QVERIFY(!b.isVisible());
        QVERIFY(msg.shown.isEmpty());
    }

    void windowsRegisterThemselvesNewestFirst() {
        auto a = std::make_unique<VentanaPrueba>();
        auto b = std::make_unique<VentanaPrueba>(a.get());
        VentanaPrueba c;
        QCOMPARE(VentanasRegistradasCierre(), (QList<QWidget*>{&c, b.get(), a.get()}));
        c.SetCierrePorInactividad(false);
        b.reset();
        QCOMPARE(VentanasRegistradasCierre(), (QList<QWidget*>{a.get()}));
    }

    void inactivityCloseTakesDownStackedModalWindows() {
        ScriptedMessages msg;
        VentanaPrueba abajo;
        abajo.show();
        QStringList cerradas;
        bool fin = false;
        QTimer::singleShot(0, this, [&] {
            VentanaPrueba encima(&abajo);
            encima.cambios = true;
            QTimer::singleShot(0, this, [&] { DescargarVentanasYTerminar([&] { fin = true; }); });
            encima.exec();
            cerradas << QStringLiteral("encima");
        });
        QTRY_VERIFY(fin);
        QCOMPARE(cerradas, QStringList{QStringLiteral("encima")});
        QVERIFY(!abajo.isVisible());
        QVERIFY(msg.shown.isEmpty());
    }

    void oneErrorDisplay() {
        ScriptedMessages msg;
        const AppError e(3022, QStringLiteral("Clave duplicada"), QStringLiteral("CUsuariosDB.Alta"));
        MostrarError(e);
        MostrarError(e, EstiloError::NumeroYDescripcion, MsgIcon::Critical);
        QCOMPARE(msg.shown.size(), 2);
        QCOMPARE(msg.shown[0].text, QStringLiteral("Clave duplicada"));
        QCOMPARE(msg.shown[0].title, QStringLiteral("CUsuariosDB.Alta"));
        QCOMPARE(msg.shown[0].icon, MsgIcon::Exclamation);
        QCOMPARE(msg.shown[1].text, QStringLiteral("Error: 3022 Clave duplicada"));
        QVERIFY(msg.shown[1].title != e.Source);  // the program's title
        QCOMPARE(msg.shown[1].icon, MsgIcon::Critical);
    }

    void namedKeys() {
        QKeyEvent arriba(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QKeyEvent avPag(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(CodigoTecla(&arriba), Tecla::Arriba);
        QCOMPARE(CodigoTecla(&avPag), Tecla::AvPag);
        QCOMPARE(EstadoMayusculas(&avPag), Mascara::Control);
        QCOMPARE(CodigoTecla(Qt::Key_Down), Tecla::Abajo);
        QCOMPARE(CodigoTecla(Qt::Key_PageUp), Tecla::RePag);
    }

    void columnTableSetsTheGridUp() {
        Spread spr;
        ConfigurarGrid(&spr,
                       {{1, "Documento", 10},
                        {2, "Importe", 12, Spread::CellType::Float},
                        {3, "Vencimiento", 11, Spread::CellType::Date},
                        {4, "IdTalon", 0, Spread::CellType::Float, {}, true}},
                       Spread::OperationMode::SingleSelect);
        QCOMPARE(spr.MaxCols(), 4);
        QCOMPARE(spr.GetText(2, 0), QStringLiteral("Importe"));
        QVERIFY(spr.ColHidden(4));
        QVERIFY(!spr.ColHidden(2));
        QVERIFY(spr.ColHidden(0));  // no row header column unless the table names it
        QCOMPARE(spr.GetOperationMode(), Spread::OperationMode::SingleSelect);

        // Rows added later take the column's type, alignment and lock.
        spr.SetMaxRows(2);
        spr.SetText(2, 1, QStringLiteral("1234,5"));
        spr.SetText(3, 1, QStringLiteral("05/01/2027"));
        spr.SetText(2, 2, QStringLiteral("no es un importe"));
        QCOMPARE(spr.GetCellType(2, 2), Spread::CellType::Float);
        QCOMPARE(spr.GetText(2, 1), QStringLiteral("1.234,50"));
        QCOMPARE(spr.Value(2, 1).toDouble(), 1234.5);
        QCOMPARE(spr.Value(3, 1).toDate(), QDate(2027, 1, 5));
        QVERIFY(!spr.Value(2, 2).isValid());
        QVERIFY(spr.Lock(4, 2));
        QVERIFY(!spr.Lock(1, 2));
        const QModelIndex importe = spr.model()->index(0, 1);
        QCOMPARE(Qt::Alignment(spr.model()->data(importe, Qt::TextAlignmentRole).toInt()),
                 Qt::AlignRight | Qt::AlignVCenter);
    }

    // A hundred thousand rows: filled with drawing off (one notice to the view), sorted by a
    // hidden key column with the rows' own values, pictures and selection flags moving along.
    void largeFillAndSortOnTheModel() {
        Spread spr;
        ConfigurarGrid(&spr,
                       {{1, "Estado", 3, Spread::CellType::Picture},
                        {2, "Referencia", 12},
                        {3, "Importe", 12, Spread::CellType::Float},
                        {4, "Clave", 0, Spread::CellType::Float}},
                       Spread::OperationMode::ExtendedSelect);
        spr.resize(600, 400);
        spr.show();
        const int n = 100000;
        const QIcon icono = qApp->style()->standardIcon(QStyle::SP_FileIcon);
        QSignalSpy avisos(spr.model(), &QAbstractItemModel::dataChanged);
        spr.SetReDraw(false);
        spr.ReserveRows(n);
        spr.SetMaxRows(n);
        for (int r = 1; r <= n; ++r) {
            spr.SetPicture(1, r, icono, 1 + r % 3);
            spr.SetText(2, r, QStringLiteral("R%1").arg(r));
            spr.SetFloat(3, r, r / 100.0);
            spr.SetFloat(4, r, double(n - r), 0, false);  // the key runs backwards
            spr.SetRowData(r, r);
        }
        spr.SetReDraw(true);
        QCOMPARE(avisos.count(), 1);
        QCOMPARE(spr.MaxRows(), n);
        QCOMPARE(spr.GetText(3, n), QStringLiteral("1.000,00"));

        spr.SetSelModeSelected(n, true);
        spr.SetRowHidden(2, true);
        spr.SetSortKey(4);
        spr.SetSortKeyOrder(Qt::AscendingOrder);
        spr.SortRows();
        QCOMPARE(spr.GetText(2, 1), QStringLiteral("R%1").arg(n));
        QCOMPARE(spr.RowData(1), n);
        QCOMPARE(spr.PictureIndex(1, 1), 1 + n % 3);
        QCOMPARE(spr.SelectedRows(), QList<int>{1});
        QVERIFY(spr.RowHidden(2));  // hidden rows stay where they were, as the cursor does
        QCOMPARE(spr.GetText(2, n), QStringLiteral("R1"));

        spr.SetActiveCell(2, n);
        QCOMPARE(spr.ActiveRow(), n);
        spr.DeleteRows(1, n - 1);
        QCOMPARE(spr.MaxRows(), 1);
        QCOMPARE(spr.GetText(2, 1), QStringLiteral("R1"));
    }

    // Cell texts live in one store of the model: rewritten again and again (the store is
    // compacted under them), given as UTF-8, and moved by row inserts, deletes, a change of
    // the column count and a sort, each cell keeps its own text.
    void cellTextsSurviveRewritesAndReshaping() {
        Spread spr;
        spr.SetMaxCols(3);
        spr.SetMaxRows(3);
        spr.SetTextUtf8(1, 1, QByteArrayView("b-uno"));
        spr.SetTextUtf8(1, 2, QByteArrayView("Ñandú café"));
        spr.SetText(1, 3, QStringLiteral("a-tres"));
        spr.SetTextUtf8(2, 0, QByteArrayView("Cabecera"));
        spr.SetTextUtf8(3, 3, QByteArrayView(""));
        for (int i = 0; i < 200000; ++i) spr.SetText(2, 1, QString(1 + i % 37, QLatin1Char('x')));
        spr.SetText(2, 1, QStringLiteral("final"));
        QCOMPARE(spr.GetText(1, 2), QString::fromUtf8("Ñandú café"));
        QCOMPARE(spr.GetText(2, 1), QStringLiteral("final"));
        QCOMPARE(spr.GetText(2, 0), QStringLiteral("Cabecera"));
        QCOMPARE(spr.Value(1, 1).toString(), QStringLiteral("b-uno"));
        QVERIFY(!spr.Value(3, 3).isValid());

        spr.InsertRows(2, 2);  // rows 2 and 3 are new and empty
        QCOMPARE(spr.GetText(1, 2), QString());
        QCOMPARE(spr.GetText(1, 4), QString::fromUtf8("Ñandú café"));
        spr.DeleteRows(2, 2);
        spr.SetMaxCols(5);
        spr.SetText(5, 3, QStringLiteral("nueva"));
        spr.SetMaxCols(2);
        QCOMPARE(spr.GetText(2, 1), QStringLiteral("final"));
        QCOMPARE(spr.GetText(1, 3), QStringLiteral("a-tres"));

        spr.SetFloat(2, 1, 1.5);  // a float over a text cell shows the number only
        QCOMPARE(spr.GetText(2, 1), QStringLiteral("1,50"));
        spr.SetSortKey(1);
        spr.SortRows();  // without case: a-tres, b-uno, Ñandú
        QCOMPARE(spr.GetText(1, 1), QStringLiteral("a-tres"));
        QCOMPARE(spr.GetText(1, 2), QStringLiteral("b-uno"));
        QCOMPARE(spr.GetText(2, 2), QStringLiteral("1,50"));
        QCOMPARE(spr.GetText(1, 3), QString::fromUtf8("Ñandú café"));
        spr.ClearData();
        QCOMPARE(spr.GetText(1, 3), QString());
        spr.SetText(1, 3, QStringLiteral("otra vez"));
        QCOMPARE(spr.GetText(1, 3), QStringLiteral("otra vez"));

        // Number and date cells keep their values while the store is compacted around them;
        // a column's type changed over emptied cells leaves them empty.
        spr.SetFloat(2, 2, 1234.5);
        spr.SetDate(2, 3, QDate(2026, 12, 14));
        for (int i = 0; i < 200000; ++i) spr.SetText(1, 1, QString(1 + i % 37, QLatin1Char('y')));
        QCOMPARE(spr.GetText(2, 2), QStringLiteral("1.234,50"));
        QCOMPARE(spr.GetText(2, 3), QStringLiteral("14/12/2026"));
        QCOMPARE(spr.GetText(1, 3), QStringLiteral("otra vez"));
        spr.SetText(1, 2, QString());
        spr.SetColType(1, Spread::CellType::Float);
        QVERIFY(!spr.Value(1, 2).isValid());
        spr.SetColType(1, Spread::CellType::Edit);
        QCOMPARE(spr.GetText(1, 2), QString());
        QCOMPARE(spr.GetText(1, 3), QStringLiteral("otra vez"));

        // Row headers move with their rows and go with them.
        spr.SetText(0, 2, QStringLiteral("dos"));
        spr.InsertRows(1, 2);
        QCOMPARE(spr.GetText(0, 4), QStringLiteral("dos"));
        QCOMPARE(spr.GetText(0, 2), QString());
        spr.DeleteRows(1, 3);
        QCOMPARE(spr.GetText(0, 1), QStringLiteral("dos"));
        spr.DeleteRows(1, 1);
        spr.InsertRows(1, 1);
        QCOMPARE(spr.GetText(0, 1), QString());
    }

    // Rows read by key show, sort and select as the same rows held whole: every cell, after
    // reading each page again (a few pages kept), and after sorts by each kind of column in
    // turn (stable: ties keep the order before; texts without case; empty cells first), with
    // the selection flags moving with their rows. Locks of whole columns reach rows read
    // later; a cell written is kept while its page is; rows read again show what the source
    // holds then, and a key it has lost reads nothing.
    void rowsReadByKeyMatchRowsHeldWhole() {
        const int n = 1000;
        auto fuente = std::make_shared<FuentePrueba>();
        const QStringList nombres{QStringLiteral("ana"), QStringLiteral("ANA"), QString::fromUtf8("Ñu"),
                                  QStringLiteral("bea"), QString(), QString::fromUtf8("Álvaro")};
        std::vector<double> claves;
        for (int i = 0; i < n; ++i) {
            const double clave = 5000 - 3 * i;  // the grid's order is the keys', not their values'
            claves.push_back(clave);
            FilaFuente f{clave, 7 + i % 3, nombres.at(i % nombres.size()), {}, {}};
            if (i % 13) f.importe = (i * 37 % 50) / 4.0;
            if (i % 7) f.fecha = QDate(2027, 1, 1).addDays(i % 20);
            fuente->filas.push_back(f);
        }
        Spread porClave, entera;
        ColumnasPrueba(porClave);
        ColumnasPrueba(entera);
        porClave.SetFilasPorClave(fuente, claves);
        QVERIFY(porClave.FilasPorClave());
        QCOMPARE(porClave.MaxRows(), n);
        QVERIFY(fuente->lecturasFilas <= 1);  // at most the page of the cell cursor's row
        entera.SetMaxRows(n);
        EscritorEntero escritor(entera, claves);
        fuente->LeerColumna(0, escritor);
        fuente->lecturasColumna = 0;

        auto iguales = [&](const char* cuando) {
            for (int r = 1; r <= n; ++r)
                for (int c = 1; c <= 5; ++c)
                    if (porClave.GetText(c, r) != entera.GetText(c, r) ||
                        porClave.PictureIndex(c, r) != entera.PictureIndex(c, r) ||
                        porClave.Value(c, r) != entera.Value(c, r))
                        QFAIL(qPrintable(QStringLiteral("%1: fila %2, columna %3").arg(QLatin1String(cuando)).arg(r).arg(c)));
        };
        iguales("leídas");
        const int paginas = (n + ModeloSpread::kFilasPagina - 1) / ModeloSpread::kFilasPagina;
        QVERIFY(paginas > ModeloSpread::kPaginas);
        QCOMPARE(fuente->lecturasFilas, paginas);
        iguales("leídas otra vez");
        QCOMPARE(fuente->lecturasFilas, 2 * paginas);

        for (int r : {3, 500, 999}) {
            porClave.SetSelModeSelected(r, true);
            entera.SetSelModeSelected(r, true);
        }
        const QList<QPair<int, Qt::SortOrder>> orden{{2, Qt::AscendingOrder},  {3, Qt::DescendingOrder},
                                                      {4, Qt::AscendingOrder},  {1, Qt::AscendingOrder},
                                                      {5, Qt::DescendingOrder}, {2, Qt::DescendingOrder}};
        for (const auto& [col, sentido] : orden) {
            for (Spread* s : {&porClave, &entera}) {
                s->SetSortKey(col);
                s->SetSortKeyOrder(sentido);
                s->SortRows();
            }
            iguales(qPrintable(QStringLiteral("ordenadas por la columna %1").arg(col)));
            QCOMPARE(porClave.SelectedRows(), entera.SelectedRows());
        }
        QCOMPARE(fuente->lecturasColumna, orden.size());

        porClave.SetLockAll(true);
        porClave.LockBlock(3, 1, 3, -1, false);
        QVERIFY(!porClave.Lock(3, n));
        QVERIFY(porClave.Lock(2, n));
        porClave.SetFloat(3, n, 1.25);
        QCOMPARE(porClave.GetText(3, n), QStringLiteral("1,25"));

        // The source changes; its rows are read again once their page has gone.
        const double primera = porClave.GetText(5, 1).toDouble(), segunda = porClave.GetText(5, 2).toDouble();
        for (FilaFuente& f : fuente->filas)
            if (f.clave == primera) f.texto = QStringLiteral("cambiada");
        std::erase_if(fuente->filas, [&](const FilaFuente& f) { return f.clave == segunda; });
        QVERIFY(porClave.GetText(2, 1) != QStringLiteral("cambiada"));  // its page is kept
        for (int r = ModeloSpread::kFilasPagina + 1; r <= n; ++r) porClave.GetText(2, r);
        QCOMPARE(porClave.GetText(2, 1), QStringLiteral("cambiada"));
        QCOMPARE(porClave.GetText(5, 2), QString());
        QCOMPARE(porClave.PictureIndex(1, 2), 0);
        QVERIFY(porClave.Lock(2, 1));  // read again, still locked

        const QString tercera = porClave.GetText(5, 3);
        porClave.DeleteRows(2, 1);
        QCOMPARE(porClave.MaxRows(), n - 1);
        QCOMPARE(porClave.GetText(5, 2), tercera);
        porClave.SetMaxRows(0);
        QVERIFY(!porClave.FilasPorClave());
        porClave.SetMaxRows(1);
        porClave.SetText(2, 1, QStringLiteral("propia"));
        QCOMPARE(porClave.GetText(2, 1), QStringLiteral("propia"));
    }

    // Every row of a grid reading its rows by key selected: sorting it and drawing it (its
    // headers ask the selection about every row of each column) read the sorted column and
    // the page in view, never every row. The selection moves with its rows: a block and
    // single rows, broken up and brought together again by sorts, stay selected under
    // their keys.
    void selectionOfRowsReadByKeyMovesWithoutReadingThem() {
        const int n = 3000;
        auto fuente = std::make_shared<FuentePrueba>();
        std::vector<double> claves;
        for (int i = 0; i < n; ++i) {
            claves.push_back(i + 1);
            fuente->filas.push_back({double(i + 1), 7, QStringLiteral("n%1").arg(i % 17), (i * 37 % 101) / 4.0, {}});
        }
        Spread s;
        ColumnasPrueba(s);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        s.SetFilasPorClave(fuente, claves);
        auto dibujar = [&] {
            s.viewport()->repaint();
            s.horizontalHeader()->repaint();
            s.verticalHeader()->repaint();
        };
        auto ordenar = [&](int col, Qt::SortOrder orden) {
            s.SetSortKey(col);
            s.SetSortKeyOrder(orden);
            s.SortRows();
            dibujar();
        };
        dibujar();

        s.selectAll();
        fuente->lecturasFilas = 0;
        ordenar(3, Qt::AscendingOrder);
        ordenar(2, Qt::DescendingOrder);
        QCOMPARE(s.SelModeSelCount(), n);
        QVERIFY2(fuente->lecturasFilas <= 2, qPrintable(QString::number(fuente->lecturasFilas)));

        auto elegidas = [&] {
            QList<double> k;
            for (int r : s.SelectedRows()) k << s.GetText(5, r).toDouble();
            std::sort(k.begin(), k.end());
            return k;
        };
        s.ClearSelectionFlags();
        s.selectionModel()->select(QItemSelection(s.model()->index(99, 0), s.model()->index(599, 0)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        for (int r : {1, 1000, n}) s.SetSelModeSelected(r, true);
        const QList<double> antes = elegidas();
        QCOMPARE(antes.size(), 504);
        for (const auto& [col, orden] : {std::pair{3, Qt::DescendingOrder}, {2, Qt::AscendingOrder}, {4, Qt::AscendingOrder}}) {
            ordenar(col, orden);
            QCOMPARE(elegidas(), antes);
        }
    }
};

QTEST_MAIN(TstKitVentana)
#include "tst_KitVentana.moc"
