// Import-log viewer: the company's days, a day's first run shown at once, the deletion's
// question and result (only the company's rows go), Imprimir through the registered
// printer (nothing without a run), and the errors told with the window still usable.
#include "app/Globals.h"
#include "app/ui/KitVentana.h"
#include "app/ui/Spread.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "reports/CInformes.h"
#include "reports/FrmConsultaLog.h"
#include "support/LocalePrueba.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>
#include <memory>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
void Exec(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
qlonglong Contar(const char* sql) { return gobjConexion().Scalar(QString::fromUtf8(sql)).toLongLong(); }

QStringList Items(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

struct Impresion {
    QDate fecha;
    int orden;
};

}  // namespace

class TstConsultaLog : public QObject {
    Q_OBJECT
private slots:
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        gstrIdOrdenante = kEmpresa;
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, IdTipo) VALUES"
             " (1, ?, 'Beta', 'QVT'), (2, ?, 'Alfa', 'QVT'), (3, 'A58818501', 'Otra', 'QVT')",
             {kEmpresa, kEmpresa});
        Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES"
             " (1, '09990002111234567890', 'CLI1'), (2, '1234', 'CLI2')");
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, FecVto, Importe) VALUES"
             " (1, 1, 1, '2027-01-15', 1234.5), (2, 2, 2, NULL, 8.4), (3, 1, NULL, NULL, NULL),"
             " (4, 3, 1, NULL, 1), (5, 3, 1, NULL, 2)");
        // 10/12: run 1 (two lines of the company, one of another), run 2; 11/12: a run whose
        // document is gone; 12/12: another company's run only.
        Exec("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion) VALUES"
             " ('2026-12-10', 1, 0, 1, 1, 'Aviso uno'), ('2026-12-10', 1, 1, 2, 2, 'Aviso dos'),"
             " ('2026-12-10', 1, 2, 3, 5, 'Aviso ajeno'), ('2026-12-10', 2, 0, 1, 3, 'Aviso tres'),"
             " ('2026-12-11', 1, 0, 1, 99, 'Sin documento'), ('2026-12-12', 1, 0, 3, 4, 'Solo ajeno')");
        impresiones.clear();
        FrmConsultaLog::RegistrarImpresion(
            [this](QWidget*, const QDate& fecha, int orden) { impresiones << Impresion{fecha, orden}; });
    }
    void cleanup() {
        w.reset();
        FrmConsultaLog::RegistrarImpresion({});
        sesion.reset();
        locale.reset();
    }

    // Loading lists the company's days with none chosen; choosing a day shows its first run
    // at once and enables the two buttons; a run of vanished documents shows nothing and
    // leaves them as they were.
    void cargaYEleccion() {
        w = std::make_unique<FrmConsultaLog>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Consulta Log Importaciones"));
        QCOMPARE(w->lblOrden->text(), QStringLiteral("Orden de Importación"));
        QCOMPARE(w->CmdEliminar->text(), QStringLiteral("&Eliminar Log"));
        QCOMPARE(Columna(w->sprImporLog, 0).size(), 0);
        QCOMPARE(w->sprImporLog->GetText(3, 0), QStringLiteral("Cuenta Cliente"));
        QCOMPARE(w->sprImporLog->GetText(4, 0), QStringLiteral("Fecha Vto."));
        QCOMPARE(Items(w->cboFecha), (QStringList{"10/12/2026", "11/12/2026"}));
        QCOMPARE(w->cboFecha->currentIndex(), -1);
        QCOMPARE(w->cboOrden->count(), 0);
        QVERIFY(!w->CmdEliminar->isEnabled() && !w->cmdImprimir->isEnabled());

        Elegir(w->cboFecha, 0);
        QCOMPARE(Items(w->cboOrden), (QStringList{"1", "2"}));
        QCOMPARE(w->cboOrden->currentText(), QStringLiteral("1"));
        QCOMPARE(Columna(w->sprImporLog, 1), (QStringList{"Alfa", "Beta"}));
        QCOMPARE(Columna(w->sprImporLog, 2), (QStringList{"CLI2", "CLI1"}));
        QCOMPARE(Columna(w->sprImporLog, 3), (QStringList{"1234", "0999-0002-11-1234567890"}));
        QCOMPARE(Columna(w->sprImporLog, 4), (QStringList{"", "15/01/2027"}));
        QCOMPARE(Columna(w->sprImporLog, 5), (QStringList{"8,40", "1.234,50"}));
        QCOMPARE(Columna(w->sprImporLog, 6), (QStringList{"Aviso dos", "Aviso uno"}));
        w->show();
        Vista(w.get());
        QVERIFY(w->CmdEliminar->isEnabled() && w->cmdImprimir->isEnabled());

        Elegir(w->cboOrden, 1);
        QCOMPARE(Columna(w->sprImporLog, 6), (QStringList{"Aviso tres"}));
        QCOMPARE(Columna(w->sprImporLog, 5), (QStringList{"0,00"}));

        Elegir(w->cboFecha, 1);  // its only run's document is gone
        QCOMPARE(Items(w->cboOrden), (QStringList{"1"}));
        QCOMPARE(w->sprImporLog->MaxRows(), 0);
        QVERIFY(w->CmdEliminar->isEnabled());
        QVERIFY(sesion->mensajes.shown.isEmpty());
    }

    // The question names the day and run; No keeps everything; Yes deletes the run's rows
    // of the company's remittances only and leaves no day chosen.
    void eliminar() {
        w = std::make_unique<FrmConsultaLog>();
        Elegir(w->cboFecha, 0);
        sesion->mensajes.answers.enqueue(MsgAnswer::No);
        w->CmdEliminar->click();
        QCOMPARE(sesion->mensajes.LastText(),
                 QStringLiteral("¿Estás seguro de querer eliminar el Log con fecha 10/12/2026 y orden de importación 1?"));
        QCOMPARE(sesion->mensajes.shown.last().icon, MsgIcon::Question);
        QCOMPARE(sesion->mensajes.shown.last().buttons, MsgButtons::YesNo);
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Consulta Log Importaciones"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM LogImportaciones"), 6);
        QCOMPARE(w->sprImporLog->MaxRows(), 2);

        sesion->mensajes.answers.enqueue(MsgAnswer::Yes);
        w->CmdEliminar->click();
        QCOMPARE(Contar("SELECT COUNT(*) FROM LogImportaciones WHERE FechaImportacion = '2026-12-10' AND Orden = 1"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM LogImportaciones WHERE Descripcion = 'Aviso ajeno'"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM LogImportaciones"), 4);
        QCOMPARE(Items(w->cboFecha), (QStringList{"10/12/2026", "11/12/2026"}));  // run 2 remains
        QCOMPARE(w->cboFecha->currentIndex(), -1);
        QCOMPARE(w->cboOrden->count(), 0);
        QCOMPARE(w->sprImporLog->MaxRows(), 0);
        QVERIFY(!w->CmdEliminar->isEnabled() && !w->cmdImprimir->isEnabled());

        Elegir(w->cboFecha, 0);
        sesion->mensajes.answers.enqueue(MsgAnswer::Yes);
        w->CmdEliminar->click();
        QCOMPARE(Items(w->cboFecha), (QStringList{"11/12/2026"}));  // a day left without rows is gone
    }

    // While a run is shown, another copy deletes the day's runs and its next import takes run 1
    // again; later it adds a line to that run. Imprimir and Eliminar on a run that is no longer
    // the one shown print and delete nothing, say so once, and show the run as it now stands.
    void ejecucionDeOtraImportacion() {
        w = std::make_unique<FrmConsultaLog>();
        Elegir(w->cboFecha, 0);
        QCOMPARE(Columna(w->sprImporLog, 6), (QStringList{"Aviso dos", "Aviso uno"}));
        const QString noExiste = QStringLiteral("El Log de importación mostrado ya no existe.");
        OtraCopia otra(sesion->db.Path());
        otra.Ejecutar(QStringLiteral("DELETE FROM LogImportaciones WHERE FechaImportacion = '2026-12-10'"));
        otra.Ejecutar(QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
                                     " VALUES ('2026-12-10', 1, 0, 2, 2, 'Aviso nuevo')"));
        w->cmdImprimir->click();
        QVERIFY(impresiones.isEmpty());
        QCOMPARE(sesion->mensajes.Texts(), QStringList{noExiste});
        QCOMPARE(w->cboFecha->currentText(), QStringLiteral("10/12/2026"));
        QCOMPARE(w->cboOrden->currentText(), QStringLiteral("1"));
        QCOMPARE(Columna(w->sprImporLog, 6), QStringList{"Aviso nuevo"});

        otra.Ejecutar(QStringLiteral("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
                                     " VALUES ('2026-12-10', 1, 1, 1, 1, 'Aviso añadido')"));
        sesion->mensajes.answers.enqueue(MsgAnswer::Yes);
        w->CmdEliminar->click();
        QCOMPARE(Contar("SELECT COUNT(*) FROM LogImportaciones WHERE FechaImportacion = '2026-12-10'"), 2);
        QCOMPARE(sesion->mensajes.LastText(), noExiste);
        QCOMPARE(sesion->mensajes.Texts().count(noExiste), 2);
        QCOMPARE(Columna(w->sprImporLog, 6), (QStringList{"Aviso nuevo", "Aviso añadido"}));
        QVERIFY(w->CmdEliminar->isEnabled());
    }

    // Imprimir hands the chosen day and run to the printer; with no run it does nothing; a
    // printing error is told with its number.
    void imprimir() {
        w = std::make_unique<FrmConsultaLog>();
        w->cmdImprimir->setEnabled(true);
        w->cmdImprimir->click();  // no day, no run
        QVERIFY(impresiones.isEmpty());

        Elegir(w->cboFecha, 0);
        Elegir(w->cboOrden, 1);
        w->cmdImprimir->click();
        QCOMPARE(impresiones.size(), 1);
        QCOMPARE(impresiones[0].fecha, QDate(2026, 12, 10));
        QCOMPARE(impresiones[0].orden, 2);

        w->cboOrden->clear();  // a day chosen, its run list empty
        w->cmdImprimir->click();
        QCOMPARE(impresiones.size(), 1);

        FrmConsultaLog::RegistrarImpresion([](QWidget*, const QDate&, int) {
            throw AppError(482, QStringLiteral("Error de impresora"), QStringLiteral("CInformes.InfLogImportaciones"));
        });
        Elegir(w->cboFecha, 0);
        w->cmdImprimir->click();
        QCOMPARE(sesion->mensajes.LastText(), QStringLiteral("Error de impresión.482 Error de impresora"));
        QCOMPARE(sesion->mensajes.shown.last().icon, MsgIcon::Exclamation);
        QVERIFY(w->cmdImprimir->isEnabled());
    }

    // Without a printer of its own, Imprimir prints the import-log report of the run: the
    // run's lines of the company's remittances.
    void imprimirInforme() {
        FrmConsultaLog::RegistrarImpresion({});
        QStringList titulos;
        int filas = 0;
        InstalarPresentadorInformes([&](InformeBandas& inf) {
            titulos << inf.Tag;
            for (RecordsetPtr rs = inf.origen(); !rs->IsEOF(); rs->MoveNext()) ++filas;
        });
        w = std::make_unique<FrmConsultaLog>();
        Elegir(w->cboFecha, 0);
        w->cmdImprimir->click();
        InstalarPresentadorInformes({});
        QCOMPARE(titulos.size(), 1);
        QVERIFY2(titulos[0].contains(QStringLiteral("LogImportaciones")), qPrintable(titulos[0]));
        QCOMPARE(filas, 2);
        QVERIFY(sesion->mensajes.shown.isEmpty());
    }

    // Errors while loading the lines and deleting are told; the window keeps what it shows.
    void errores() {
        w = std::make_unique<FrmConsultaLog>();
        Elegir(w->cboFecha, 0);
        Exec("DROP TABLE Talones");
        Elegir(w->cboOrden, 1);
        QVERIFY(sesion->mensajes.LastText().startsWith(QStringLiteral("Error cargando líneas.")));
        QCOMPARE(w->sprImporLog->MaxRows(), 2);
        Exec("DROP TABLE LogImportaciones");
        w->CmdEliminar->click();
        QVERIFY2(sesion->mensajes.LastText().startsWith(QStringLiteral("Error borrando Log.")),
                 qPrintable(sesion->mensajes.LastText()));
        w->CmdSalir->click();
        QVERIFY(!w->isVisible());
    }

private:
    // A choice in a list as a user makes it.
    static void Elegir(QComboBox* c, int i) {
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    std::unique_ptr<FrmConsultaLog> w;
    QList<Impresion> impresiones;
};

QTEST_MAIN(TstConsultaLog)
#include "tst_ConsultaLog.moc"
