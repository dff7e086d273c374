// The main window's remittance rows when another copy of the program, on the same database,
// deletes the remittance a row shows and gives its key to a remittance it creates, of another
// company or of another type. Every command of the stale row (in the remittance grid and in
// the tree) leaves that other remittance alone: nothing changes anywhere, "La remesa no
// existe." is told once, the list is read again and no window opens for it. And a description
// typed into a row that another copy gives to another remittance of the type just before it is
// stored is refused where it is stored.
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "remittances/FrmMantenimientoRemesas.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
const QString kEmpresa = QStringLiteral("B12345674");
const QString kOtraEmpresa = QStringLiteral("A87654321");
const QString kNoExiste = QStringLiteral("La remesa no existe.");

enum class Comando { Baja, Modificacion, Descripcion, Historicos, GuardarFormulario, NodoDelArbol, AltaDeDocumento };

void Ejecutar(const QString& sql, const QVariantList& p = {}) { gobjConexion().Execute(sql, false, p); }

QString Volcado() {
    return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "LogImportaciones", "Remesas_Historico", "Historicos"});
}

QTreeWidgetItem* NodoTipo(frmVTL* v, const QString& etiqueta) {
    for (int i = 0; i < v->tvwDatos->topLevelItemCount(); ++i)
        if (v->tvwDatos->topLevelItem(i)->text(0) == etiqueta) return v->tvwDatos->topLevelItem(i);
    return nullptr;
}
}  // namespace

Q_DECLARE_METATYPE(Comando)

class tst_RemesasPerdidas : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SesionPrueba> m_sesion;
    ScriptedMessages* m_msg = nullptr;
    QPointer<frmVTL> m_v;
    QStringList m_abiertas;  // windows opened through the window factory

    int VecesNoExiste() const { return int(m_msg->Texts().count(kNoExiste)); }


private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        m_sesion->EmpresaDeVentana(kEmpresa, QStringLiteral("6000"));
        m_abiertas.clear();
        for (const char* n : {"FrmHistorico", "FrmMantenimientoTalones"}) {
            const QString nombre = QString::fromLatin1(n);
            RegistrarVentana(nombre, [this, nombre](QWidget*, const QVariantMap&) { m_abiertas << nombre; });
        }
    }
    void cleanup() {
        if (m_v) m_v->Descargar();
        Vaciar();
        for (const char* n : {"FrmHistorico", "FrmMantenimientoTalones"}) RegistrarVentana(QString::fromLatin1(n), {});
        m_msg = nullptr;
        m_sesion.reset();
    }

    void filaDeOtraRemesa_data() {
        QTest::addColumn<Comando>("comando");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("tipo");
        const struct {
            const char* nombre;
            Comando c;
        } comandos[] = {{"Bajas", Comando::Baja},
                        {"Modificaciones", Comando::Modificacion},
                        {"descripcion tecleada", Comando::Descripcion},
                        {"Historicos", Comando::Historicos},
                        {"Aceptar del formulario abierto", Comando::GuardarFormulario},
                        {"clic en su nodo del arbol", Comando::NodoDelArbol},
                        {"Altas de un documento en su lista", Comando::AltaDeDocumento}};
        for (const auto& c : comandos) {
            QTest::addRow("%s, otra empresa", c.nombre) << c.c << kOtraEmpresa << QStringLiteral("QVT");
            QTest::addRow("%s, otro tipo", c.nombre) << c.c << kEmpresa << QStringLiteral("OEN");
        }
    }

    void filaDeOtraRemesa() {
        QFETCH(Comando, comando);
        QFETCH(QString, empresa);
        QFETCH(QString, tipo);
        // Our remittance 2 (the highest key), sent once, with a document; the list of its type
        // shows it, and the tree its node.
        Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                " VALUES (?, ?, ?, '2026-12-01', ?, 'QVT', 100)"),
                 {1.0, kEmpresa, QStringLiteral("Anterior"), QDate::currentDate().toString(Qt::ISODate)});
        Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                " VALUES (?, ?, ?, '2026-12-01', ?, 'QVT', 100)"),
                 {2.0, kEmpresa, QStringLiteral("Nuestra"), QDate::currentDate().toString(Qt::ISODate)});
        Ejecutar(QStringLiteral("INSERT INTO Historicos (IdHistorico, FechaGeneracion, Descripcion) VALUES (1, '2026-12-01', 'h.csb')"));
        Ejecutar(QStringLiteral("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (2, 1)"));
        m_v = new frmVTL;
        m_v->show();
        Vaciar();
        frmVTL* v = m_v;
        QTreeWidgetItem* qvt = NodoTipo(v, gstrEtiquetaQVT);
        v->tvwDatos->setCurrentItem(qvt);
        qvt->setExpanded(true);
        Spread* r = v->sprGrid[0];
        QCOMPARE(r->GetText(2, 2), QStringLiteral("Nuestra"));
        r->ClearSelectionFlags();
        r->SetSelModeSelected(2, true);
        r->SetActiveCell(2, 2);
        // As the row stood when it was clicked: Históricos on for it.
        emit r->Click(2, 2);
        QTreeWidgetItem* nodo = qvt->child(1);
        QCOMPARE(nodo->text(0), QStringLiteral("Nuestra"));

        // Another copy deletes it (with what hangs on it) and creates a remittance of its own,
        // which takes the key 2; a document of it with it.
        auto otraCopiaActua = [&] {
            OtraCopia otra(m_sesion->db.Path());
            otra.Ejecutar(QStringLiteral("DELETE FROM Remesas_Historico WHERE IdRemesa = 2"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Historicos"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = 2"));
            QCOMPARE(otra.CrearRemesa(empresa, tipo, QStringLiteral("Ajena")), 2.0);
            otra.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, Importe, NumDoc, Estado) VALUES (7, 2, 25, '0000007', 1)"));
        };
        QString antes;
        QString abierta;
        switch (comando) {
        case Comando::Baja:
            otraCopiaActua();
            antes = Volcado();
            v->mnuEdicion_Baja->trigger();  // answered Yes
            break;
        case Comando::Modificacion:
            otraCopiaActua();
            antes = Volcado();
            abierta = VentanaModalDurante([&] { v->mnuEdicion_Modificacion->trigger(); });
            break;
        case Comando::Descripcion:
            otraCopiaActua();
            antes = Volcado();
            emit r->DblClick(2, 2);
            r->SetText(2, 2, QStringLiteral("Renombrada"));
            emit r->DblClick(2, 2);
            break;
        case Comando::Historicos:
            otraCopiaActua();
            antes = Volcado();
            QVERIFY(v->mnuHerram_Historicos->isEnabled());
            v->mnuHerram_Historicos->trigger();
            break;
        case Comando::GuardarFormulario: {
            // The form is open on our remittance when the other copy acts; Aceptar then.
            bool cerrada = false;
            AlAbrirse([&](QDialog* d) {
                auto* f = qobject_cast<FrmMantenimientoRemesas*>(d);
                QVERIFY(f);
                otraCopiaActua();
                antes = Volcado();
                Teclear(f->TxtDescRemesa, QStringLiteral(" cambiada"));
                f->cmdXAceptar->click();  // the confirmation answered Yes
                cerrada = !f->isVisible();
            });
            v->mnuEdicion_Modificacion->trigger();
            QVERIFY(cerrada);
            break;
        }
        case Comando::NodoDelArbol:
            otraCopiaActua();
            antes = Volcado();
            v->tvwDatos->setCurrentItem(nodo);
            Vaciar();
            QVERIFY(!v->sprGrid[1]->isVisibleTo(v));
            break;
        case Comando::AltaDeDocumento:
            v->tvwDatos->setCurrentItem(nodo);
            Vaciar();
            QVERIFY(v->sprGrid[1]->isVisibleTo(v));
            otraCopiaActua();
            antes = Volcado();
            v->mnuEdicion_Alta->trigger();
            break;
        }
        Vaciar();
        QCOMPARE(Volcado(), antes);
        QCOMPARE(VecesNoExiste(), 1);
        QVERIFY2(abierta.isEmpty(), qPrintable(abierta));
        QVERIFY2(m_abiertas.isEmpty(), qPrintable(m_abiertas.join(u',')));
        // The list of the type, read again: our remittance is gone from it and from the tree.
        QVERIFY(r->isVisibleTo(v));
        QCOMPARE(Columna(r, 2), QStringList{"Anterior"});
        qvt = NodoTipo(v, gstrEtiquetaQVT);
        QStringList hijos;
        for (int i = 0; i < qvt->childCount(); ++i) hijos << qvt->child(i)->text(0);
        QCOMPARE(hijos, QStringList{"Anterior"});
    }

    // The entry window open on our remittance outlives it: another copy deletes it meanwhile,
    // and the window (which tells the clerk and closes) comes back to a main window that shows
    // the type's list and tree without it, saying nothing more.
    void entradaCerradaSinSuRemesa_data() {
        QTest::addColumn<bool>("modificacion");
        QTest::newRow("Altas") << false;
        QTest::newRow("Modificaciones") << true;
    }
    void entradaCerradaSinSuRemesa() {
        QFETCH(bool, modificacion);
        for (const auto& [id, descripcion] : {std::pair{1.0, "Anterior"}, std::pair{2.0, "Nuestra"}})
            Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                    " VALUES (?, ?, ?, '2026-12-01', '2026-12-01', 'QVT', 100)"),
                     {id, kEmpresa, QString::fromLatin1(descripcion)});
        Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, Importe, NumDoc, Estado) VALUES (5, 2, 25, '0000005', 1)"));
        RegistrarVentana(QStringLiteral("FrmMantenimientoTalones"), [this](QWidget*, const QVariantMap&) {
            OtraCopia otra(m_sesion->db.Path());
            otra.Ejecutar(QStringLiteral("DELETE FROM Talones WHERE IdRemesa = 2"));
            otra.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = 2"));
        });
        m_v = new frmVTL;
        m_v->show();
        Vaciar();
        frmVTL* v = m_v;
        QTreeWidgetItem* qvt = NodoTipo(v, gstrEtiquetaQVT);
        qvt->setExpanded(true);
        v->tvwDatos->setCurrentItem(qvt->child(1));
        Vaciar();
        QVERIFY(v->sprGrid[1]->isVisibleTo(v));
        if (modificacion) {
            v->sprGrid[1]->ClearSelectionFlags();
            v->sprGrid[1]->SetSelModeSelected(1, true);
            v->mnuEdicion_Modificacion->trigger();
        } else {
            v->mnuEdicion_Alta->trigger();
        }
        Vaciar();
        QCOMPARE(VecesNoExiste(), 0);
        QVERIFY(!v->sprGrid[1]->isVisibleTo(v));
        QCOMPARE(Columna(v->sprGrid[0], 2), QStringList{"Anterior"});
        qvt = NodoTipo(v, gstrEtiquetaQVT);
        QStringList hijos;
        for (int i = 0; i < qvt->childCount(); ++i) hijos << qvt->child(i)->text(0);
        QCOMPARE(hijos, QStringList{"Anterior"});
    }

    // The row of "Uno" renamed "Nueva" while another copy renames "Dos", of the same type, to
    // "Nueva" just before this copy stores it: nothing changes here, the description is told
    // to be taken, and the list is read again; no two remittances of the type share it.
    void descripcionQueOtraCopiaToma() {
        for (const double id : {1.0, 2.0})
            Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                    " VALUES (?, ?, ?, '2026-12-01', '2026-12-20', 'QVT', 100)"),
                     {id, kEmpresa, id == 1 ? QStringLiteral("Uno") : QStringLiteral("Dos")});
        m_v = new frmVTL;
        m_v->show();
        Vaciar();
        m_v->tvwDatos->setCurrentItem(NodoTipo(m_v, gstrEtiquetaQVT));
        Spread* r = m_v->sprGrid[0];
        QCOMPARE(Columna(r, 2), (QStringList{"Dos", "Uno"}));
        AntesDeEscribir antes([&] {
            OtraCopia(m_sesion->db.Path()).Ejecutar(QStringLiteral("UPDATE Remesas SET Descripcion = 'Nueva' WHERE IdRemesa = 2"));
        });
        emit r->DblClick(2, 2);
        r->SetText(2, 2, QStringLiteral("Nueva"));
        emit r->DblClick(2, 2);
        QVERIFY(antes.Hecho());
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT group_concat(Descripcion, ',') FROM"
                                                      " (SELECT Descripcion FROM Remesas ORDER BY IdRemesa)")).toString(),
                 QStringLiteral("Uno,Nueva"));
        QCOMPARE(m_msg->Texts(), QStringList{CargarRecurso(17908)});
        QCOMPARE(Columna(r, 2), (QStringList{"Nueva", "Uno"}));
    }
};

QTEST_MAIN(tst_RemesasPerdidas)
#include "tst_RemesasPerdidas.moc"
