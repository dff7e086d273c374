// An amount or a description being typed into a cell of the main window's grids when
// something else replaces the grid's rows, acts on them or takes the window away (a click in
// the tree, a command from the toolbar or a menu, the return from another window, the exit,
// the inactivity close): the typing ends first as leaving the cell ends it, for the row it
// was typed into (stored, or refused with its message, shown once), and only then does the
// other thing go on.
#include "app/Formato.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/Recursos.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QAction>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
const QString kEmpresa = QStringLiteral("B12345674");
enum Col { ColDescripcion = 2, ColIdRemesa = 4, ColImporte = 4, ColIdTalon = 6 };

void Ejecutar(const QString& sql, const QVariantList& p = {}) { gobjConexion().Execute(sql, false, p); }
QString Sql(const QString& sql) { return gobjConexion().Scalar(sql).toString(); }

// The documents as stored, by id: "id:amount:state".
QString Talones() {
    return Sql(QStringLiteral("SELECT group_concat(t, ',') FROM (SELECT printf('%d:%.2f:%d', IdTalon, Importe, Estado) AS t"
                              " FROM Talones ORDER BY IdTalon)"));
}
// The remittances' descriptions as stored, by id.
QString Remesas() {
    return Sql(QStringLiteral("SELECT group_concat(d, ',') FROM (SELECT printf('%d:%s', IdRemesa, Descripcion) AS d"
                              " FROM Remesas ORDER BY IdRemesa)"));
}

// The grid row whose column `col` reads `texto` (0: none).
int Fila(const Spread* s, int col, const QString& texto) {
    for (int r = 1; r <= s->MaxRows(); ++r)
        if (s->GetText(col, r) == texto) return r;
    return 0;
}

QString Pregunta(int recurso) { return CargarRecurso(recurso) + QStringLiteral("\r\n") + CargarRecurso(10051); }

// What comes while the cell is being typed into.
enum class Orden {
    Activar,          // Edición > Activar: the selected documents activated and the list reloaded
    Desactivar,       // Edición > Desactivar
    BajasNo,          // Edición > Bajas from the menu bar, answered No
    BajasSi,          // toolbar BORRAR, answered Yes: the edited row's document deleted
    Modificaciones,   // toolbar EDITAR: the entry window (or the remittance form) on the selected row
    Alta,             // toolbar NUEVO
    Clientes,         // toolbar CLIENTES: the client window, the list reloaded on return
    ImportarDatos,    // Archivo > Importación secuencial: the import window, the list rebuilt on return
    OtraRemesa,       // a mouse click on another remittance in the tree
    OtroTipo,         // a mouse click on another type in the tree
    F5Arbol,          // the focus to the tree, then F5
    CambioUsuarioNo,  // toolbar USUARIO, answered No
    CerrarNo,         // the window's close box, answered No
};
}  // namespace

Q_DECLARE_METATYPE(Orden)

class tst_EdicionEnCurso : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionPrueba> m_sesion;
    ScriptedMessages* m_msg = nullptr;
    QPointer<frmVTL> m_v;
    QString m_vistoAlAbrir;  // what was stored when another window opened

    QTreeWidgetItem* NodoTipo(const QString& etiqueta) const {
        for (int i = 0; i < m_v->tvwDatos->topLevelItemCount(); ++i)
            if (m_v->tvwDatos->topLevelItem(i)->text(0) == etiqueta) return m_v->tvwDatos->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem* NodoRemesa(const QString& etiqueta, const QString& texto) const {
        QTreeWidgetItem* tipo = NodoTipo(etiqueta);
        tipo->setExpanded(true);
        for (int i = 0; i < tipo->childCount(); ++i)
            if (tipo->child(i)->text(0) == texto) return tipo->child(i);
        return nullptr;
    }
    void ClicEnArbol(QTreeWidgetItem* nodo) {
        QTreeWidget* arbol = m_v->tvwDatos;
        arbol->scrollToItem(nodo);
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(nodo).center());
    }

    void Abrir() {
        // The other windows: each notes what is stored when it opens; the entry window on a
        // document then stores its amount 25 higher, as a clerk's change there.
        for (const char* n : {"FrmMantenimientoTalones", "FrmMtoClientes", "frmImportar"})
            RegistrarVentana(QString::fromLatin1(n), [this](QWidget*, const QVariantMap& a) {
                m_vistoAlAbrir = Talones() + QLatin1Char('|') + Remesas();
                if (a.value(QStringLiteral("IdTalon")).toDouble() != 0)
                    Ejecutar(QStringLiteral("UPDATE Talones SET Importe = Importe + 25 WHERE IdTalon = ?"),
                             {a.value(QStringLiteral("IdTalon"))});
            });
        m_v = new frmVTL;
        m_v->resize(1000, 600);
        m_v->show();
        m_v->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_v));
        Vaciar();
    }

    // Double-clicks the cell (after a click on it, which selects its row) and types `texto`
    // into its editor, which keeps it.
    void EscribirEnCelda(Spread* s, int col, int fila, const char* editor, const QString& texto) {
        QTest::mouseClick(s->viewport(), Qt::LeftButton, {}, s->visualRect(s->model()->index(fila - 1, col - 1)).center());
        emit s->DblClick(col, fila);
        auto* caja = s->findChild<QLineEdit*>(QString::fromLatin1(editor));
        QVERIFY(caja && caja->hasFocus());
        caja->clear();
        Teclear(caja, texto);
        QCOMPARE(s->GetOperationMode(), Spread::OperationMode::Normal);
    }

    // Runs the command; the answers to its question are scripted.
    void Correr(Orden orden, const QString& otroTipo, const QString& otraRemesa) {
        // A modal window that opens (the remittance form) is closed at once.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        // A mouse click on the toolbar button, which leaves the focus where it is.
        auto boton = [this](const char* k) {
            QWidget* b = m_v->tbrBarra->widgetForAction(m_v->Boton(QString::fromLatin1(k)));
            QVERIFY(b && b->isEnabled());
            QTest::mouseClick(b, Qt::LeftButton);
        };
        // The same on an item of the menu bar's Edición menu.
        auto menu = [this](QAction* a) {
            QMenuBar* barra = m_v->menuBar();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m_v->mnuEdicion->menuAction()).center());
            QTRY_VERIFY(m_v->mnuEdicion->isVisible());
            QTest::mouseClick(m_v->mnuEdicion, Qt::LeftButton, {}, m_v->mnuEdicion->actionGeometry(a).center());
        };
        switch (orden) {
        // Hidden in the menu and on the toolbar: their action, which is what either runs.
        case Orden::Activar: m_v->mnuEdicion_Activar->trigger(); break;
        case Orden::Desactivar: m_v->mnuEdicion_Desactivar->trigger(); break;
        case Orden::BajasNo: m_msg->answers.enqueue(MsgAnswer::No); menu(m_v->mnuEdicion_Baja); break;
        case Orden::BajasSi: m_msg->answers.enqueue(MsgAnswer::Yes); boton("BORRAR"); break;
        case Orden::Modificaciones: boton("EDITAR"); break;
        case Orden::Alta: boton("NUEVO"); break;
        case Orden::Clientes: boton("CLIENTES"); break;
        case Orden::ImportarDatos: m_v->mnuArchivo_ImportarDatos->trigger(); break;
        case Orden::OtraRemesa: ClicEnArbol(NodoRemesa(gstrEtiquetaQVT, otraRemesa)); break;
        case Orden::OtroTipo: ClicEnArbol(NodoTipo(otroTipo)); break;
        case Orden::F5Arbol: {
            m_v->tvwDatos->setFocus();
            QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QApplication::sendEvent(m_v->tvwDatos, &f5);
            break;
        }
        case Orden::CambioUsuarioNo: m_msg->answers.enqueue(MsgAnswer::No); boton("USUARIO"); break;
        case Orden::CerrarNo: m_msg->answers.enqueue(MsgAnswer::No); m_v->close(); break;
        }
        Vaciar();
    }

    // The edit is over in both grids and what the document grid shows is what is stored.
    void EdicionTerminada() {
        for (Spread* s : m_v->sprGrid) {
            QCOMPARE(s->GetOperationMode(), Spread::OperationMode::ExtendedSelect);
            QVERIFY(!s->findChild<QLineEdit*>(QStringLiteral("txtImporteCelda")));
            QVERIFY(!s->findChild<QLineEdit*>(QStringLiteral("txtDescripcionCelda")));
        }
        Spread* t = m_v->sprGrid[1];
        if (!t->isVisible()) return;
        for (int r = 1; r <= t->MaxRows(); ++r)
            QCOMPARE(t->GetText(ColImporte, r),
                     Formato(gobjConexion()
                                 .Scalar(QStringLiteral("SELECT Importe FROM Talones WHERE IdTalon = ?"), {t->GetText(ColIdTalon, r)})
                                 .toDouble(),
                             QStringLiteral("#,##0.00")));
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        m_sesion->EmpresaDeVentana(kEmpresa, QStringLiteral("600000"));
        m_vistoAlAbrir.clear();
        // Two remittances of the type up to the threshold and one of another type; the first
        // has two documents, the second one.
        for (const auto& [id, desc, tipo] : {std::tuple{1, "Una", "QVT"}, {2, "Dos", "QVT"}, {3, "Tres", "OET"}})
            Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                                    " VALUES (?, ?, ?, '2026-01-01', '2026-01-02', ?, 0)"),
                     {id, kEmpresa, QString::fromLatin1(desc), QString::fromLatin1(tipo)});
        for (const auto& [id, remesa, importe] : {std::tuple{10, 1, 100.0}, {11, 1, 200.0}, {20, 2, 300.0}})
            Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, Importe, NumDoc, Estado)"
                                    " VALUES (?, ?, 0, '4200', ?, ?, 1)"),
                     {id, remesa, importe, QStringLiteral("%1").arg(id, 7, 10, QLatin1Char('0'))});
    }
    void cleanup() {
        if (m_v) m_v->Descargar();
        Vaciar();
        for (const char* n : {"FrmMantenimientoTalones", "FrmMtoClientes", "frmImportar"}) RegistrarVentana(QString::fromLatin1(n), {});
        m_msg = nullptr;
        m_sesion.reset();
    }

    // The amount of the second document of remittance 1 being typed.
    void importe_data() {
        QTest::addColumn<Orden>("orden");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("talones");   // stored afterwards
        QTest::addColumn<QString>("visto");     // stored when another window opened ("": none opened)
        QTest::addColumn<QStringList>("mensajes");
        const QString guardado = QStringLiteral("10:100.00:1,11:250.00:1,20:300.00:1");
        const QString intacto = QStringLiteral("10:100.00:1,11:200.00:1,20:300.00:1");
        const QString remesas = QStringLiteral("|1:Una,2:Dos,3:Tres");
        const QStringList ninguno;
        const QStringList cero{CargarRecurso(17901)};
        QTest::newRow("Activar") << Orden::Activar << "250" << guardado << "" << ninguno;
        QTest::newRow("Desactivar") << Orden::Desactivar << "250" << "10:100.00:1,11:250.00:2,20:300.00:1" << "" << ninguno;
        QTest::newRow("Activar, importe cero") << Orden::Activar << "0" << intacto << "" << cero;
        QTest::newRow("Bajas, No") << Orden::BajasNo << "250" << guardado << "" << QStringList{Pregunta(17909)};
        QTest::newRow("Bajas, Sí") << Orden::BajasSi << "250" << "10:100.00:1,20:300.00:1" << "" << QStringList{Pregunta(17909)};
        QTest::newRow("Modificaciones") << Orden::Modificaciones << "250" << "10:100.00:1,11:275.00:1,20:300.00:1"
                                        << guardado + remesas << ninguno;
        QTest::newRow("Alta") << Orden::Alta << "250" << guardado << guardado + remesas << ninguno;
        QTest::newRow("Clientes") << Orden::Clientes << "250" << guardado << guardado + remesas << ninguno;
        QTest::newRow("Importación secuencial") << Orden::ImportarDatos << "250" << guardado << guardado + remesas << ninguno;
        QTest::newRow("otra remesa del árbol") << Orden::OtraRemesa << "250" << guardado << "" << ninguno;
        QTest::newRow("otra remesa del árbol, importe cero") << Orden::OtraRemesa << "0" << intacto << "" << cero;
        QTest::newRow("un tipo del árbol") << Orden::OtroTipo << "250" << guardado << "" << ninguno;
        QTest::newRow("F5 en el árbol") << Orden::F5Arbol << "250" << guardado << "" << ninguno;
        QTest::newRow("Cambio de usuario, No") << Orden::CambioUsuarioNo << "250" << guardado << ""
                                               << QStringList{CargarRecurso(10674) + QLatin1Char(' ') + CargarRecurso(10051)};
        QTest::newRow("cerrar la ventana, No") << Orden::CerrarNo << "250" << guardado << ""
                                               << QStringList{CargarRecurso(10676)};
    }
    void importe() {
        QFETCH(Orden, orden);
        QFETCH(QString, texto);
        QFETCH(QString, talones);
        QFETCH(QString, visto);
        QFETCH(QStringList, mensajes);
        Abrir();
        m_v->tvwDatos->setCurrentItem(NodoRemesa(gstrEtiquetaQVT, QStringLiteral("Una")));
        Spread* t = m_v->sprGrid[1];
        const int fila = Fila(t, ColIdTalon, QStringLiteral("11"));
        QVERIFY(fila > 0);
        EscribirEnCelda(t, ColImporte, fila, "txtImporteCelda", texto);
        m_msg->shown.clear();
        Correr(orden, gstrEtiquetaOET, QStringLiteral("Dos"));

        QCOMPARE(m_msg->Texts(), mensajes);
        QCOMPARE(Talones(), talones);
        QCOMPARE(m_vistoAlAbrir, visto);
        EdicionTerminada();
        // The place clicked is the one shown.
        if (orden == Orden::OtraRemesa) {
            QCOMPARE(m_v->tvwDatos->currentItem()->text(0), QStringLiteral("Dos"));
            QCOMPARE(Columna(t, ColIdTalon), QStringList{QStringLiteral("20")});
            QCOMPARE(m_v->lblNumTalones->text(), QStringLiteral("1"));
        } else if (orden == Orden::OtroTipo) {
            QCOMPARE(m_v->tvwDatos->currentItem()->text(0), gstrEtiquetaOET);
            QVERIFY(m_v->sprGrid[0]->isVisible());
            QCOMPARE(Columna(m_v->sprGrid[0], ColDescripcion), QStringList{QStringLiteral("Tres")});
        }
    }

    // The description of remittance 1 being typed in the list of its type.
    void descripcion_data() {
        QTest::addColumn<Orden>("orden");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("remesas");  // stored afterwards
        QTest::addColumn<QStringList>("mensajes");
        const QString guardada = QStringLiteral("1:Primera,2:Dos,3:Tres");
        const QString intacta = QStringLiteral("1:Una,2:Dos,3:Tres");
        const QStringList duplicada{CargarRecurso(17908)};
        QTest::newRow("otra remesa del árbol") << Orden::OtraRemesa << "Primera" << guardada << QStringList();
        QTest::newRow("otro tipo del árbol") << Orden::OtroTipo << "Primera" << guardada << QStringList();
        QTest::newRow("otro tipo del árbol, duplicada") << Orden::OtroTipo << "dos" << intacta << duplicada;
        QTest::newRow("Bajas, No") << Orden::BajasNo << "Primera" << guardada << QStringList{Pregunta(17911)};
        // A refused description reloads the list, which chooses its first row: the command
        // meant for the rows chosen before does not go on.
        QTest::newRow("Bajas, duplicada") << Orden::BajasSi << "dos" << intacta << duplicada;
        QTest::newRow("Modificaciones, duplicada") << Orden::Modificaciones << "dos" << intacta << duplicada;
        QTest::newRow("Cambio de usuario, No") << Orden::CambioUsuarioNo << "Primera" << guardada
                                               << QStringList{CargarRecurso(10674) + QLatin1Char(' ') + CargarRecurso(10051)};
    }
    void descripcion() {
        QFETCH(Orden, orden);
        QFETCH(QString, texto);
        QFETCH(QString, remesas);
        QFETCH(QStringList, mensajes);
        Abrir();
        m_v->tvwDatos->setCurrentItem(NodoTipo(gstrEtiquetaQVT));
        Spread* r = m_v->sprGrid[0];
        const int fila = Fila(r, ColIdRemesa, QStringLiteral("1"));
        QCOMPARE(fila, 2);  // "Dos" comes first
        EscribirEnCelda(r, ColDescripcion, fila, "txtDescripcionCelda", texto);
        m_msg->shown.clear();
        Correr(orden, gstrEtiquetaOET, QStringLiteral("Dos"));

        QCOMPARE(m_msg->Texts(), mensajes);
        QCOMPARE(Remesas(), remesas);
        QCOMPARE(Talones(), QStringLiteral("10:100.00:1,11:200.00:1,20:300.00:1"));
        QVERIFY(m_vistoAlAbrir.isEmpty());
        EdicionTerminada();
        // The tree shows what is stored, and the place clicked.
        QTreeWidgetItem* qvt = NodoTipo(gstrEtiquetaQVT);
        QStringList arbol;
        for (int i = 0; i < qvt->childCount(); ++i) arbol << qvt->child(i)->text(0);
        arbol.sort();
        QStringList esperado{QStringLiteral("Dos"), remesas == QLatin1String("1:Una,2:Dos,3:Tres") ? QStringLiteral("Una") : QStringLiteral("Primera")};
        esperado.sort();
        QCOMPARE(arbol, esperado);
        if (orden == Orden::OtraRemesa) {
            QCOMPARE(m_v->tvwDatos->currentItem()->text(0), QStringLiteral("Dos"));
            QCOMPARE(Columna(m_v->sprGrid[1], ColIdTalon), QStringList{QStringLiteral("20")});
        } else if (orden == Orden::OtroTipo) {
            QCOMPARE(m_v->tvwDatos->currentItem()->text(0), gstrEtiquetaOET);
            QCOMPARE(Columna(r, ColDescripcion), QStringList{QStringLiteral("Tres")});
        } else {
            QCOMPARE(m_v->tvwDatos->currentItem()->text(0), gstrEtiquetaQVT);
            QCOMPARE(Columna(r, ColDescripcion).size(), 2);
        }
    }

    // The inactivity close while an amount is being typed: stored before the database is
    // put away.
    void cierrePorInactividad() {
        Abrir();
        m_v->tvwDatos->setCurrentItem(NodoRemesa(gstrEtiquetaQVT, QStringLiteral("Una")));
        Spread* t = m_v->sprGrid[1];
        EscribirEnCelda(t, ColImporte, Fila(t, ColIdTalon, QStringLiteral("11")), "txtImporteCelda", QStringLiteral("250"));
        m_msg->shown.clear();
        const QString ruta = gobjConexion().RutaFichero();
        int finales = 0;
        FijarAccionFinPrograma([&](int) { ++finales; });
        IntervalosInactividad rapidos;
        rapidos.tick = 20;
        rapidos.tickCorto = 10;
        rapidos.cuentaAtras = 1;
        FijarIntervalos(rapidos);
        glngInactividad = 1;
        m_v->TmrInactividad->setInterval(rapidos.tick);
        m_v->TmrInactividad->start();
        QTRY_COMPARE_WITH_TIMEOUT(finales, 1, 10000);
        Vaciar();
        FijarAccionFinPrograma({});
        RestablecerIntervalos();
        ReiniciarCierre();
        QVERIFY(!m_v);
        QVERIFY(!ExisteConexion());
        QVERIFY(m_msg->shown.isEmpty());
        QVERIFY(gobjConexion().openConnection(ruta, gstrPwdBBDD));
        QCOMPARE(Talones(), QStringLiteral("10:100.00:1,11:250.00:1,20:300.00:1"));
    }
};

QTEST_MAIN(tst_EdicionEnCurso)
#include "tst_EdicionEnCurso.moc"
