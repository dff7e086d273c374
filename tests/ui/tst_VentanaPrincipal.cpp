// The main window on a session: tree, grids and totals, command states, row commands,
// searches, in-place editing, the remittance form, the logo and the help file.
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/CajaFecha.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "mainwindow/FrmBusqueda.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "mainwindow/ui/UtilVentanaPrincipal.h"
#include "remittances/FrmMantenimientoRemesas.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <sqlcipher/sqlite3.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
const QString kEmpresa = QStringLiteral("B12345674");

void Ejecutar(const QString& sql, const QVariantList& p = {}) { gobjConexion().Execute(sql, false, p); }

void Remesa(double id, const QString& desc, const QString& tipo, double importe = 0, const QString& empresa = kEmpresa) {
    Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                            " VALUES (?, ?, ?, '2026-01-01', '2026-01-02', ?, ?)"),
             {id, empresa, desc, tipo, importe});
}

void Talon(double id, double remesa, double importe, int estado = 1, const QString& codDoc = QStringLiteral("4200")) {
    Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, Importe, NumDoc, Estado)"
                            " VALUES (?, ?, 0, ?, ?, ?, ?)"),
             {id, remesa, codDoc, importe, QStringLiteral("%1").arg(qint64(id), 7, 10, QLatin1Char('0')), estado});
}

QStringList Habilitados(frmVTL* v) {
    QStringList l;
    for (const char* k : {"EXPORTAR", "IMPORTAR", "NUEVO", "BORRAR", "EDITAR", "CLIENTES", "ORDENANTES", "INFORMES",
                          "HISTORICOS", "BUSCAR", "AYUDA", "USUARIO", "SALIR"})
        if (v->Boton(QString::fromLatin1(k))->isEnabled()) l << QString::fromLatin1(k);
    return l;
}

QTreeWidgetItem* NodoTipo(frmVTL* v, const QString& etiqueta) {
    for (int i = 0; i < v->tvwDatos->topLevelItemCount(); ++i)
        if (v->tvwDatos->topLevelItem(i)->text(0) == etiqueta) return v->tvwDatos->topLevelItem(i);
    return nullptr;
}

// How many times each statement ran with the same values (by its text with the values in)
// while `f` ran.
QMap<QString, int> Sentencias(const std::function<void()>& f) {
    QMap<QString, int> veces;
    sqlite3_trace_v2(
        gdbBBDD, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) {
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            ++(*static_cast<QMap<QString, int>*>(ctx))[QString::fromUtf8(sql)];
            sqlite3_free(sql);
            return 0;
        },
        &veces);
    f();
    sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr);
    return veces;
}

// Sends a key to a widget.
void PulsarTecla(QWidget* w, Qt::Key k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

class tst_VentanaPrincipal : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SesionPrueba> m_sesion;
    ScriptedMessages* m_msg = nullptr;
    QPointer<frmVTL> m_v;

    frmVTL* Abrir() {
        m_v = new frmVTL;
        m_v->show();
        Vaciar();
        return m_v;
    }
    void Registrar(const QStringList& nombres) {
        for (const QString& n : nombres) RegistrarVentana(n, [](QWidget*, const QVariantMap&) {});
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        m_sesion->EmpresaDeVentana(kEmpresa, QStringLiteral("6000"));
    }
    void cleanup() {
        if (m_v) m_v->Descargar();
        Vaciar();
        for (const char* n : {"FrmImportacion", "frmImportar", "FrmMtoClientes", "FrmExportacion", "frmElegirInforme",
                              "FrmHistorico", "FrmMantenimientoTalones"})
            RegistrarVentana(QString::fromLatin1(n), {});
        FijarAccionAbrirUrl({});
        m_msg = nullptr;
        m_sesion.reset();
    }

    // A first start: four collapsed type nodes, zero totals and only the commands of an
    // empty list; those whose windows are not part of the build stay off.
    void primerArranqueSinRemesas() {
        frmVTL* v = Abrir();
        QCOMPARE(v->tvwDatos->topLevelItemCount(), 4);
        QCOMPARE(v->tvwDatos->topLevelItem(0)->text(0), gstrEtiquetaOET);
        QCOMPARE(v->tvwDatos->topLevelItem(3)->text(0), gstrEtiquetaQVN);
        QCOMPARE(v->tvwDatos->currentItem(), v->tvwDatos->topLevelItem(0));
        QCOMPARE(v->IdRemesa, 0.0);
        QCOMPARE(v->lngNodeSeleccionado, 1L);
        for (QLabel* l : {v->lblNumTalones, v->lblTotalAct}) QCOMPARE(l->text(), QStringLiteral("0"));
        for (QLabel* l : {v->lblImporteTotal, v->lblimporteTotalActivadas}) QCOMPARE(l->text(), QStringLiteral("0,00"));
        QCOMPARE(v->stbMemo->text(), gstrEtiquetaOET);
        QCOMPARE(Habilitados(v), (QStringList{"NUEVO", "ORDENANTES", "AYUDA", "USUARIO", "SALIR"}));
        QVERIFY(!v->mnuArchivo_Importar_CSB->isEnabled());
        QVERIFY(!v->mnuHerram_ConfigLectora->isEnabled());
        QVERIFY(v->mnuEdicion_BuscarSig->isEnabled());
        QVERIFY(!v->mnuEdicion_Buscar->isEnabled());
        v->Descargar();
        Vaciar();

        // With the import and client windows in the build their commands are on too.
        Registrar({QStringLiteral("FrmImportacion"), QStringLiteral("FrmMtoClientes")});
        v = Abrir();
        QCOMPARE(Habilitados(v), (QStringList{"IMPORTAR", "NUEVO", "CLIENTES", "ORDENANTES", "AYUDA", "USUARIO", "SALIR"}));
        QVERIFY(v->mnuHerram_Mante_Clientes->isEnabled());
    }

    // Opening the window reads each thing once: no statement runs twice (the list and the
    // totals of the first type are not read again at the first activation).
    void aperturaLeeCadaCosaUnaVez() {
        Remesa(1, QStringLiteral("Zeta"), QStringLiteral("OET"), 100);
        Remesa(2, QStringLiteral("Alfa"), QStringLiteral("OET"), 250);
        Talon(10, 2, 120);
        const QMap<QString, int> veces = Sentencias([&] { Abrir(); });
        QVERIFY(!veces.isEmpty());
        for (auto it = veces.cbegin(); it != veces.cend(); ++it) QVERIFY2(it.value() == 1, qPrintable(it.key()));
        QCOMPARE(Columna(m_v->sprGrid[0], 2), (QStringList{"Alfa", "Zeta"}));
        QCOMPARE(m_v->IdRemesa, 2.0);
        QCOMPARE(m_v->lblNumTalones->text(), QStringLiteral("1"));
    }

    // A type node lists its remittances by description, the totals of the first; a
    // remittance node its documents and totals; history enables Históricos on row 1 only.
    void tipoYRemesaLlenanListasYTotales() {
        Remesa(1, QStringLiteral("Zeta"), QStringLiteral("QVT"), 100);
        Remesa(2, QStringLiteral("Alfa"), QStringLiteral("QVT"), 250.5);
        Remesa(3, QStringLiteral("Otra empresa"), QStringLiteral("QVT"), 1, QStringLiteral("OTRA"));
        Remesa(4, QStringLiteral("Beta"), QStringLiteral("OEN"), 9000);
        Talon(10, 2, 1234.5, 1);
        Talon(11, 2, 100, 2);
        Talon(12, 2, 50, 3);
        Ejecutar(QStringLiteral("INSERT INTO Historicos (IdHistorico, FechaGeneracion) VALUES (1, '2026-01-05')"));
        Ejecutar(QStringLiteral("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (2, 1)"));
        Registrar({QStringLiteral("FrmHistorico"), QStringLiteral("FrmExportacion"), QStringLiteral("frmElegirInforme")});
        frmVTL* v = Abrir();
        Spread* r = v->sprGrid[0];
        Spread* t = v->sprGrid[1];

        QTreeWidgetItem* qvt = NodoTipo(v, gstrEtiquetaQVT);
        QCOMPARE(qvt->childCount(), 2);
        v->tvwDatos->setCurrentItem(qvt);
        QVERIFY(r->isVisibleTo(v) && !t->isVisibleTo(v));
        QCOMPARE(Columna(r, 2), (QStringList{"Alfa", "Zeta"}));
        QCOMPARE(Columna(r, 3), (QStringList{"250,50", "100,00"}));
        QCOMPARE(r->PictureIndex(1, 1), 1);
        QCOMPARE(r->PictureIndex(1, 2), 2);
        QCOMPARE(v->IdRemesa, 2.0);
        QCOMPARE(v->lblNumTalones->text(), QStringLiteral("3"));
        QCOMPARE(v->lblImporteTotal->text(), QStringLiteral("1.384,50"));
        QCOMPARE(v->lblTotalAct->text(), QStringLiteral("1"));
        QCOMPARE(v->lblimporteTotalActivadas->text(), QStringLiteral("1.234,50"));
        QCOMPARE(v->lblTotalDesac->text(), QStringLiteral("2"));
        QCOMPARE(v->lblMemo->text(), QStringLiteral("Remesas"));
        QCOMPARE(v->lblRemSel->text(), QStringLiteral("Remesas"));
        QCOMPARE(Habilitados(v), (QStringList{"EXPORTAR", "NUEVO", "BORRAR", "EDITAR", "ORDENANTES", "INFORMES",
                                              "HISTORICOS", "BUSCAR", "AYUDA", "USUARIO", "SALIR"}));
        // A click on row 2 (no history): its totals, Históricos off.
        emit r->Click(3, 2);
        QCOMPARE(v->IdRemesa, 1.0);
        QCOMPARE(v->lblNumTalones->text(), QStringLiteral("0"));
        QVERIFY(!v->Boton(QStringLiteral("HISTORICOS"))->isEnabled());

        // The remittance node: its documents with their state pictures.
        v->tvwDatos->setCurrentItem(qvt->child(0));
        QVERIFY(t->isVisibleTo(v) && !r->isVisibleTo(v));
        QCOMPARE(v->IdRemesa, 2.0);
        QCOMPARE(v->lblMemo->text(), QStringLiteral("Documentos"));
        QCOMPARE(v->lblRemSel->text(), QStringLiteral("Alfa"));
        QCOMPARE(Columna(t, 4), (QStringList{"1.234,50", "100,00", "50,00"}));
        QCOMPARE(Columna(t, 6), (QStringList{"10", "11", "12"}));
        QCOMPARE(t->PictureIndex(1, 1), 7);
        QCOMPARE(t->PictureIndex(1, 2), 8);
        QCOMPARE(t->PictureIndex(1, 3), 9);
        QCOMPARE(t->SelectedRows(), (QList<int>{1}));
        QCOMPARE(v->lblNumTalones->text(), QStringLiteral("3"));
        QVERIFY(!v->Boton(QStringLiteral("HISTORICOS"))->isEnabled());

        // Deactivating leaves the erroneous document alone.
        for (int f = 1; f <= 3; ++f) t->SetSelModeSelected(f, true);
        v->CambiaEstado(2);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT group_concat(Estado) FROM Talones")).toString(),
                 QStringLiteral("2,2,3"));
        QCOMPARE(v->lblTotalAct->text(), QStringLiteral("0"));
    }

    // Altas from a type node: the form comes with that type, saves, clears itself keeping the
    // type and saves a second remittance; the tree shows both, its expansion kept.
    void altaDeDosRemesasSeguidas() {
        frmVTL* v = Abrir();
        QTreeWidgetItem* oen = NodoTipo(v, gstrEtiquetaOEN);
        v->tvwDatos->setCurrentItem(oen);
        NodoTipo(v, gstrEtiquetaQVT)->setExpanded(true);
        bool visto = false;
        AlAbrirse([&](QDialog* d) {
            auto* f = qobject_cast<FrmMantenimientoRemesas*>(d);
            QVERIFY(f);
            QVERIFY(f->OptTipoRemesa[3]->isChecked());
            QVERIFY(!f->cmdXAceptar->isEnabled());
            for (const QString& desc : {QStringLiteral("Primera"), QStringLiteral("Segunda")}) {
                f->TxtDescRemesa->setFocus();
                Teclear(f->TxtDescRemesa, desc);
                QVERIFY(f->cmdXAceptar->isEnabled());
                f->cmdXAceptar->click();  // the confirmation is answered Yes
                QVERIFY(f->isVisible());
                QCOMPARE(f->TxtDescRemesa->text(), QString());
                QVERIFY(f->OptTipoRemesa[3]->isChecked());
                QVERIFY(!f->cmdXAceptar->isEnabled());
            }
            // A blank description is refused and the box emptied.
            Teclear(f->TxtDescRemesa, QStringLiteral("   "));
            f->cmdXAceptar->click();
            QCOMPARE(m_msg->LastText(), CargarRecurso(10052));
            QCOMPARE(f->TxtDescRemesa->text(), QString());
            visto = true;
            f->reject();  // a new remittance's window closes without a question
        });
        v->mnuEdicion_Alta->trigger();
        QVERIFY(visto);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT group_concat(Descripcion || IdTipo || Idordenante) FROM"
                                                      " (SELECT * FROM Remesas ORDER BY IdRemesa)")).toString(),
                 QStringLiteral("PrimeraOEN") + kEmpresa + QStringLiteral(",SegundaOEN") + kEmpresa);
        oen = NodoTipo(v, gstrEtiquetaOEN);
        QCOMPARE(oen->childCount(), 2);
        QVERIFY(NodoTipo(v, gstrEtiquetaQVT)->isExpanded());
        QCOMPARE(v->tvwDatos->currentItem(), oen);
        QCOMPARE(Columna(v->sprGrid[0], 2), (QStringList{"Primera", "Segunda"}));
        QCOMPARE(m_msg->Texts().count(CargarRecurso(10092) + QStringLiteral("\r\n") + CargarRecurso(10051)), 2);
    }

    // A remittance saved with another type than the selected node's: the tree, the list and
    // the status bar show the saved remittance's type, with the new remittance listed, at once
    // behind the form and after it closes.
    void altaDeOtroTipoMuestraSuTipo() {
        Remesa(1, QStringLiteral("Corvanta"), QStringLiteral("QVT"));
        frmVTL* v = Abrir();
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaQVT));
        auto muestraOET = [&](const QStringList& lista) {
            QCOMPARE(v->tvwDatos->currentItem(), NodoTipo(v, gstrEtiquetaOET));
            QCOMPARE(v->lngNodeSeleccionado, 1L);
            QCOMPARE(v->stbMemo->text(), gstrEtiquetaOET);
            QCOMPARE(v->lblRemSel->text(), QStringLiteral("Remesas"));
            QVERIFY(v->sprGrid[0]->isVisibleTo(v) && !v->sprGrid[1]->isVisibleTo(v));
            QCOMPARE(Columna(v->sprGrid[0], 2), lista);
        };
        AlAbrirse([&](QDialog* d) {
            auto* f = qobject_cast<FrmMantenimientoRemesas*>(d);
            QVERIFY(f->OptTipoRemesa[0]->isChecked());
            f->OptTipoRemesa[2]->click();
            f->TxtDescRemesa->setFocus();
            Teclear(f->TxtDescRemesa, QStringLiteral("Nueva"));
            f->cmdXAceptar->click();
            muestraOET({QStringLiteral("Nueva")});
            f->reject();
        });
        v->mnuEdicion_Alta->trigger();
        muestraOET({QStringLiteral("Nueva")});
        QCOMPARE(v->IdRemesa, 2.0);
        Vista(v, QStringLiteral("VentanaPrincipal_tras_alta_de_otro_tipo"));
    }

    // Back from a window that added remittances ahead of the selected node in the tree (the
    // two imports) or from one that added none: the same node stays selected and its list
    // shown, and the totals are those of the list's first remittance.
    void alVolverElMismoNodoYSusTotales() {
        Remesa(1, QStringLiteral("Norte"), QStringLiteral("QVN"), 4000);
        Remesa(2, QStringLiteral("Sur"), QStringLiteral("QVN"), 5000);
        Talon(10, 1, 3500);
        Talon(11, 1, 4500, 2);
        const auto importar = [](QWidget* padre, const QVariantMap&) {
            const double id = gobjConexion().Scalar(QStringLiteral("SELECT max(IdRemesa) + 1 FROM Remesas")).toDouble();
            Remesa(id, QStringLiteral("Importada %1").arg(id), QStringLiteral("OET"));
            qobject_cast<frmVTL*>(padre)->ReconstruirArbol();
        };
        RegistrarVentana(QStringLiteral("FrmImportacion"), importar);
        RegistrarVentana(QStringLiteral("frmImportar"), importar);
        Registrar({QStringLiteral("FrmMtoClientes")});
        frmVTL* v = Abrir();
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaQVN));
        for (QAction* orden : {v->mnuArchivo_Importar_CSB, v->mnuArchivo_ImportarDatos, v->mnuHerram_Mante_Clientes}) {
            QVERIFY(orden->isEnabled());
            orden->trigger();
            QCOMPARE(v->tvwDatos->currentItem(), NodoTipo(v, gstrEtiquetaQVN));
            QCOMPARE(v->stbMemo->text(), gstrEtiquetaQVN);
            QCOMPARE(Columna(v->sprGrid[0], 2), (QStringList{"Norte", "Sur"}));
            QCOMPARE(v->IdRemesa, 1.0);
            QCOMPARE(v->lblNumTalones->text(), QStringLiteral("2"));
            QCOMPARE(v->lblImporteTotal->text(), QStringLiteral("8.000,00"));
            QCOMPARE(v->lblTotalAct->text(), QStringLiteral("1"));
            QCOMPARE(v->lblimporteTotalActivadas->text(), QStringLiteral("3.500,00"));
        }
        QCOMPARE(NodoTipo(v, gstrEtiquetaOET)->childCount(), 2);
        Vista(v, QStringLiteral("VentanaPrincipal_tras_importar"));

        // A remittance node stays selected with its documents.
        QTreeWidgetItem* qvn = NodoTipo(v, gstrEtiquetaQVN);
        qvn->setExpanded(true);
        v->tvwDatos->setCurrentItem(qvn->child(0));
        v->mnuArchivo_Importar_CSB->trigger();
        QCOMPARE(v->tvwDatos->currentItem()->text(0), QStringLiteral("Norte"));
        QCOMPARE(v->stbMemo->text(), QStringLiteral("Norte"));
        QVERIFY(v->sprGrid[1]->isVisibleTo(v) && !v->sprGrid[0]->isVisibleTo(v));
        QCOMPARE(Columna(v->sprGrid[1], 6), (QStringList{"10", "11"}));
        QCOMPARE(v->lblNumTalones->text(), QStringLiteral("2"));
    }

    // Editing an existing remittance: the type is fixed, closing after a change asks, one
    // save closes the form; a process date before today is refused.
    void modificarRemesaExistente() {
        Remesa(5, QStringLiteral("Antigua"), QStringLiteral("QVN"), 4000);
        Ejecutar(QStringLiteral("UPDATE Remesas SET FEmision = ?"), {QDate::currentDate().toString(Qt::ISODate)});
        frmVTL* v = Abrir();
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaQVN));
        AlAbrirse([&](QDialog* d) {
            auto* f = qobject_cast<FrmMantenimientoRemesas*>(d);
            QVERIFY(!f->FraTipoRemesa->isEnabled());
            QVERIFY(f->OptTipoRemesa[1]->isChecked());
            QCOMPARE(f->txtImporte->text(), QStringLiteral("4.000,00"));
            f->TxtDescRemesa->end(false);
            Teclear(f->TxtDescRemesa, QStringLiteral("X"));
            m_msg->answers.enqueue(MsgAnswer::No);
            f->reject();
            QVERIFY(f->isVisible());
            QCOMPARE(m_msg->LastText(), CargarRecurso(11142));
            f->dtpFEmision->setDate(QDate::currentDate().addDays(-1));
            f->cmdXAceptar->click();
            QCOMPARE(m_msg->LastText(), CargarRecurso(11226));
            f->dtpFEmision->setDate(QDate::currentDate());
            f->cmdXAceptar->click();
            QVERIFY(!f->isVisible());
        });
        v->mnuEdicion_Modificacion->trigger();
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Descripcion FROM Remesas WHERE IdRemesa = 5")).toString(),
                 QStringLiteral("AntiguaX"));
        QCOMPARE(NodoTipo(v, gstrEtiquetaQVN)->child(0)->text(0), QStringLiteral("AntiguaX"));
    }

    // Renaming in the grid: blank and duplicate refused (the stored text comes back), the
    // unchanged text stores nothing, a new text is stored and shown in the tree.
    void renombrarEnElGrid() {
        Remesa(1, QStringLiteral("Uno"), QStringLiteral("QVT"));
        Remesa(2, QStringLiteral("Dos"), QStringLiteral("QVT"));
        Remesa(3, QStringLiteral("Tres"), QStringLiteral("QVN"));
        frmVTL* v = Abrir();
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaQVT));
        Spread* r = v->sprGrid[0];
        QCOMPARE(Columna(r, 2), (QStringList{"Dos", "Uno"}));
        struct Caso {
            QString texto;
            QString mensaje;
            QStringList grid;
        };
        const QList<Caso> casos{
            {QStringLiteral("   "), CargarRecurso(17907), {"Dos", "Uno"}},
            {QStringLiteral("uno"), CargarRecurso(17908), {"Dos", "Uno"}},
            {QStringLiteral("Dos"), QString(), {"Dos", "Uno"}},
            {QStringLiteral("Tres"), QString(), {"Tres", "Uno"}},  // another type's description is free
        };
        for (const Caso& c : casos) {
            m_msg->shown.clear();
            emit r->DblClick(2, 1);
            QCOMPARE(r->GetOperationMode(), Spread::OperationMode::Normal);
            r->SetText(2, 1, c.texto);
            emit r->DblClick(2, 1);  // the second double click ends the edit
            QCOMPARE(r->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
            QCOMPARE(m_msg->LastText(), c.mensaje);
            QCOMPARE(Columna(r, 2), c.grid);
        }
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Descripcion FROM Remesas WHERE IdRemesa = 2")).toString(),
                 QStringLiteral("Tres"));
        QCOMPARE(NodoTipo(v, gstrEtiquetaQVT)->child(0)->text(0), QStringLiteral("Tres"));
    }

    // A description being typed when a header is clicked: the typing ends as leaving the
    // cell ends it, for the remittance it was typed into (stored and shown in the tree, or
    // refused with its message and the list reloaded), and only then are the rows sorted.
    void renombrarYOrdenar() {
        Remesa(1, QStringLiteral("Uno"), QStringLiteral("QVT"));
        Remesa(2, QStringLiteral("Dos"), QStringLiteral("QVT"));
        Remesa(3, QStringLiteral("Tres"), QStringLiteral("QVT"));
        frmVTL* v = Abrir();
        v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v));
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaQVT));
        Spread* r = v->sprGrid[0];
        QCOMPARE(Columna(r, 2), (QStringList{"Dos", "Tres", "Uno"}));
        struct Caso {
            QString texto;
            QString mensaje;
            QString guardadas;  // by id
            QStringList grid;   // sorted ascending, then descending
        };
        const QList<Caso> casos{
            {QStringLiteral("Zeta"), QString(), QStringLiteral("Uno,Zeta,Tres"), {"Tres", "Uno", "Zeta"}},
            {QStringLiteral("uno"), CargarRecurso(17908), QStringLiteral("Uno,Zeta,Tres"), {"Zeta", "Uno", "Tres"}},
        };
        QHeaderView* cabecera = r->horizontalHeader();
        const QPoint enCabecera(cabecera->sectionViewportPosition(1) + cabecera->sectionSize(1) / 2, cabecera->height() / 2);
        for (const Caso& c : casos) {
            QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(r->model()->index(0, 1)).center());
            emit r->DblClick(2, 1);
            auto* editor = r->findChild<QLineEdit*>(QStringLiteral("txtDescripcionCelda"));
            QVERIFY(editor && editor->hasFocus());
            editor->clear();
            Teclear(editor, c.texto);
            m_msg->shown.clear();
            QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, enCabecera);
            Vaciar();
            QCOMPARE(r->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
            QCOMPARE(m_msg->LastText(), c.mensaje);
            QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT group_concat(Descripcion) FROM"
                                                          " (SELECT Descripcion FROM Remesas ORDER BY IdRemesa)")).toString(),
                     c.guardadas);
            QCOMPARE(Columna(r, 2), c.grid);
        }
        QTreeWidgetItem* qvt = NodoTipo(v, gstrEtiquetaQVT);
        QStringList arbol;
        for (int i = 0; i < qvt->childCount(); ++i) arbol << qvt->child(i)->text(0);
        QVERIFY2(arbol.contains(QStringLiteral("Zeta")), qPrintable(arbol.join(u',')));
    }

    // Bajas on several selected rows asks once; Delete in the grid does the same.
    void bajaDeVariasFilasUnaPregunta() {
        Remesa(1, QStringLiteral("A"), QStringLiteral("OET"));
        Remesa(2, QStringLiteral("B"), QStringLiteral("OET"));
        Remesa(3, QStringLiteral("C"), QStringLiteral("OET"));
        Talon(10, 1, 5);
        Ejecutar(QStringLiteral("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact) VALUES (10, 1, 'F1')"));
        frmVTL* v = Abrir();
        Spread* r = v->sprGrid[0];
        QCOMPARE(r->MaxRows(), 3);
        r->ClearSelectionFlags();
        r->SetSelModeSelected(1, true);
        r->SetSelModeSelected(3, true);
        m_msg->answers.enqueue(MsgAnswer::No);
        PulsarTecla(r, Qt::Key_Delete);
        QCOMPARE(r->MaxRows(), 3);
        v->mnuEdicion_Baja->trigger();
        QCOMPARE(m_msg->shown.size(), 2);
        QCOMPARE(m_msg->LastText(), CargarRecurso(17911) + QStringLiteral("\r\n") + CargarRecurso(10051));
        QCOMPARE(Columna(r, 2), (QStringList{"B"}));
        QCOMPARE(NodoTipo(v, gstrEtiquetaOET)->childCount(), 1);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Talones")).toInt(), 0);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Multireferencia")).toInt(), 0);
    }

    // The amount search compares amounts; F3 goes to the end, says so, and starts again.
    void busquedaYBuscarSiguiente() {
        Remesa(1, QStringLiteral("A uno"), QStringLiteral("OET"), 1000);
        Remesa(2, QStringLiteral("B once mil"), QStringLiteral("OET"), 11000);
        Remesa(3, QStringLiteral("C uno otra vez"), QStringLiteral("OET"), 1000);
        frmVTL* v = Abrir();
        Spread* r = v->sprGrid[0];
        v->mnuEdicion_BuscarSig->trigger();  // nothing searched yet: nothing happens
        QVERIFY(m_msg->shown.isEmpty());
        AlAbrirse([&](QDialog* d) {
            auto* f = qobject_cast<FrmBusqueda*>(d);
            QCOMPARE(f->objectName(), QStringLiteral("FrmBusquedaRemesas"));
            f->CboCampos->setEditText(QStringLiteral("Importe"));
            f->CmdBuscar->click();  // no text
            QCOMPARE(m_msg->LastText(), CargarRecurso(17914));
            f->txtBuscar->setText(QStringLiteral("1000"));
            f->CmdBuscar->click();
            QVERIFY(!f->isVisible());
        });
        v->mnuEdicion_Buscar->trigger();
        QCOMPARE(v->strBusqueda, QStringLiteral("1.000,00"));
        QCOMPARE(v->ColElegida, 3);
        QCOMPARE(v->lngRowSelRem, 1L);
        QCOMPARE(r->SelectedRows(), (QList<int>{1}));
        v->mnuEdicion_BuscarSig->trigger();
        QCOMPARE(v->lngRowSelRem, 3L);  // 11.000,00 is not 1.000,00
        QCOMPARE(r->SelectedRows(), (QList<int>{3}));
        v->mnuEdicion_BuscarSig->trigger();
        QCOMPARE(v->lngRowSelRem, 0L);
        QCOMPARE(m_msg->LastText(), CargarRecurso(10836));
        v->mnuEdicion_BuscarSig->trigger();
        QCOMPARE(v->lngRowSelRem, 1L);

        // Text search by description, typed field name, without case.
        AlAbrirse([&](QDialog* d) {
            auto* f = qobject_cast<FrmBusqueda*>(d);
            Teclear(f->CboCampos->lineEdit(), QStringLiteral("Descripción"));
            f->txtBuscar->setText(QStringLiteral("ONCE"));
            f->CmdBuscar->click();
        });
        v->mnuEdicion_Buscar->trigger();
        QCOMPARE(v->lngRowSelRem, 2L);
        QCOMPARE(v->ColElegida, 2);
    }

    // The amount edited in the document grid: zero, below zero, over the type's threshold and
    // over the family's limit are refused and the stored amount comes back; a good one is
    // stored and the totals follow.
    void importeEnElGrid() {
        Remesa(1, QStringLiteral("R"), QStringLiteral("QVT"));
        Talon(10, 1, 100, 1, QStringLiteral("4300"));
        frmVTL* v = Abrir();
        QTreeWidgetItem* qvt = NodoTipo(v, gstrEtiquetaQVT);
        v->tvwDatos->setCurrentItem(qvt->child(0));
        Spread* t = v->sprGrid[1];
        QCOMPARE(t->MaxRows(), 1);
        struct Caso {
            QString texto;
            QString mensaje;
            QString celda;
        };
        const QList<Caso> casos{
            {QStringLiteral("0,004"), CargarRecurso(17901), QStringLiteral("100,00")},
            {QStringLiteral("-5"), CargarRecurso(17902), QStringLiteral("100,00")},
            {QStringLiteral("3000,01"), CargarRecurso(17904), QStringLiteral("100,00")},
            {QStringLiteral("abc"), CargarRecurso(17901), QStringLiteral("100,00")},
            {QStringLiteral("3000"), QString(), QStringLiteral("3.000,00")},
        };
        for (const Caso& c : casos) {
            m_msg->shown.clear();
            emit t->DblClick(4, 1);
            QCOMPARE(t->GetOperationMode(), Spread::OperationMode::Normal);
            t->SetText(4, 1, c.texto);
            bool cancelar = false;
            emit t->LeaveCell(4, 1, 5, 1, &cancelar);
            QCOMPARE(t->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
            QCOMPARE(m_msg->LastText(), c.mensaje);
            QCOMPARE(t->GetText(4, 1), c.celda);
        }
        QCOMPARE(v->lblImporteTotal->text(), QStringLiteral("3.000,00"));
        // A store that fails: the error is shown and the cell shows what is stored.
        Ejecutar(QStringLiteral("CREATE TRIGGER tBloqueo BEFORE UPDATE ON Talones BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
        emit t->DblClick(4, 1);
        t->SetText(4, 1, QStringLiteral("2500"));
        {
            bool cancelar = false;
            emit t->LeaveCell(4, 1, 5, 1, &cancelar);
        }
        QVERIFY(!m_msg->LastText().isEmpty());
        QCOMPARE(t->GetText(4, 1), QStringLiteral("3.000,00"));
        Ejecutar(QStringLiteral("DROP TRIGGER tBloqueo"));
        // Typed into the cell editor and ended with Enter: stored.
        emit t->DblClick(4, 1);
        auto* editor = t->findChild<QLineEdit*>(QStringLiteral("txtImporteCelda"));
        QVERIFY(editor);
        editor->clear();
        Teclear(editor, QStringLiteral("1500,5"));
        PulsarTecla(editor, Qt::Key_Return);
        Vaciar();
        QCOMPARE(t->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Importe FROM Talones WHERE IdTalon = 10")).toDouble(), 1500.5);
        QCOMPARE(v->lblImporteTotal->text(), QStringLiteral("1.500,50"));
        // Leaving another column in edit mode stores nothing and stays in edit mode.
        emit t->DblClick(4, 1);
        bool cancelar = false;
        emit t->LeaveCell(5, 1, 7, 1, &cancelar);
        QCOMPARE(t->GetOperationMode(), Spread::OperationMode::Normal);
        emit t->LeaveCell(4, 1, 5, 1, &cancelar);

        // The validation limit of family 43 (6.000): an over-threshold type for this check.
        Remesa(2, QStringLiteral("N"), QStringLiteral("QVN"));
        Talon(20, 2, 4000, 1, QStringLiteral("4300"));
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaQVN));
        NodoTipo(v, gstrEtiquetaQVN)->setExpanded(true);
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaQVN)->child(0));
        QCOMPARE(t->GetText(6, 1), QStringLiteral("20"));
        emit t->DblClick(4, 1);
        t->SetText(4, 1, QStringLiteral("6000"));
        emit t->LeaveCell(4, 1, 5, 1, &cancelar);
        QVERIFY(m_msg->LastText().startsWith(CargarRecurso(17905)));
        QCOMPARE(t->GetText(4, 1), QStringLiteral("4.000,00"));
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Importe FROM Talones WHERE IdTalon = 20")).toDouble(), 4000.0);
    }

    // F5 rebuilds the tree and selects the same node; the logo opens only http(s); the help
    // file is opened as a local file or reported missing.
    void arbolF5LogoYAyuda() {
        Remesa(1, QStringLiteral("Una"), QStringLiteral("OET"));
        frmVTL* v = Abrir();
        v->tvwDatos->setCurrentItem(NodoTipo(v, gstrEtiquetaOET)->child(0));
        Remesa(2, QStringLiteral("Otra"), QStringLiteral("OEN"));
        PulsarTecla(v->tvwDatos, Qt::Key_F5);
        QCOMPARE(v->tvwDatos->currentItem()->text(0), QStringLiteral("Una"));
        QCOMPARE(NodoTipo(v, gstrEtiquetaOEN)->childCount(), 1);

        QList<QUrl> abiertas;
        FijarAccionAbrirUrl([&](const QUrl& u) {
            abiertas << u;
            return true;
        });
        auto clic = [&] {
            QMouseEvent e(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(v->imgLogo, &e);
        };
        for (const QString& mala : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                    QStringLiteral("C:\\programa.exe")}) {
            gstrURL = mala;
            clic();
        }
        QVERIFY(abiertas.isEmpty());
        QCOMPARE(m_msg->LastText(), CargarRecurso(17924));
        gstrURL = QStringLiteral("https://www.ejemplo.es/");
        clic();
        QCOMPARE(abiertas, (QList<QUrl>{QUrl(QStringLiteral("https://www.ejemplo.es/"))}));

        abiertas.clear();
        qputenv("VENTALIO_APPDIR", m_sesion->db.Dir().toUtf8());
        v->mnuAyuda_Ayuda->trigger();
        QCOMPARE(m_msg->LastText(), CargarRecurso(17916));
        QFile f(m_sesion->db.Dir() + QStringLiteral("/Talvesa.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        v->mnuAyuda_Ayuda->trigger();
        qunsetenv("VENTALIO_APPDIR");
        QCOMPARE(abiertas.size(), 1);
        QVERIFY(abiertas.first().isLocalFile());
    }

    // An error raised by a command is shown and the window stays usable.
    void unErrorNoTerminaElPrograma() {
        Remesa(1, QStringLiteral("A"), QStringLiteral("OET"));
        frmVTL* v = Abrir();
        Ejecutar(QStringLiteral("DROP TABLE Multireferencia"));
        v->mnuEdicion_Baja->trigger();  // answered Yes; the deletion fails
        QCOMPARE(m_msg->shown.size(), 2);
        QVERIFY(v->isVisible());
        QCOMPARE(v->sprGrid[0]->MaxRows(), 1);  // nothing half-deleted
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Remesas")).toInt(), 1);
    }
};

QTEST_MAIN(tst_VentanaPrincipal)
#include "tst_VentanaPrincipal.moc"
