// The remittance type of both import windows from the keyboard: Tab reaches the chosen type
// option whichever it is, the arrows choose another, and Tab and Shift+Tab go round the whole
// window from there, stopping only at visible, enabled controls, in the order the window
// reads from the top.
#include "app/Arranque.h"
#include "app/Globals.h"
#include "data/cConexion.h"
#include "sendfile/FrmImportacion.h"
#include "seqimport/frmImportar.h"
#include "support/LocalePrueba.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QString kTipo = QStringLiteral("*");  // in a cycle: the chosen type option

// Where the focus is, as a test message.
QString Foco() {
    QWidget* f = QApplication::focusWidget();
    if (!f) return QStringLiteral("(nada)");
    return f->objectName() + (f->isVisible() ? QString() : QStringLiteral(" (oculto)")) +
           (f->isEnabled() ? QString() : QStringLiteral(" (inhabilitado)"));
}

}  // namespace

class TstTipoRemesaImportaciones : public QObject {
    Q_OBJECT
private slots:
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        gstrImporteTruncable = QStringLiteral("3.000");
        glngImporteTruncable = 3000;
        gstrIdOrdenante = kEmpresa;
        glngIdUsuario = sesion->admin;
        ConstruirEtiquetasRemesa(true);
        gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'EMPRESA')"), false,
                               {kEmpresa});
        // A remittance for the list of its type.
        gobjConexion().Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe)"
                                              " VALUES (1, ?, 'DESTINO', '2026-12-01', 'QVN', 50)"),
                               false, {kEmpresa});
    }
    void cleanup() {
        w.reset();
        sesion.reset();
        locale.reset();
    }

    // Each row: the window in a state, the arrows pressed on its first type option, the option
    // they choose, and the window's Tab cycle from the file box ("*" is the chosen option).
    void tabYFlechasEnElTipo_data() {
        QTest::addColumn<QString>("ventana");  // "secuencial", "envio" or "clientes" (send file, clients only)
        QTest::addColumn<bool>("listo");       // file and remittance filled in: Importar enabled
        QTest::addColumn<bool>("rejilla");     // the list of remittances shown
        QTest::addColumn<QList<int>>("flechas");
        QTest::addColumn<QString>("elegida");
        QTest::addColumn<QStringList>("ciclo");
        const QStringList secuencial = {"TxtFichero", "CmdBuscarFichero", "txtPlantilla", "cmdElegirPlantilla", kTipo,
                                        "txtRemesa", "cmdBuscarRemesa", "txtIncidencias", "cmdSalir"};
        const QStringList envio = {"TxtFichero", "CmdBuscarFichero", kTipo, "txtRemesa", "cmdBuscarRemesa",
                                   "txtIncidencias", "CmdSalir"};
        const QList<int> abajo = {Qt::Key_Down}, derecha = {Qt::Key_Right}, abajoDerecha = {Qt::Key_Down, Qt::Key_Right};
        const QList<int> vuelta = {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left};
        for (const char* v : {"secuencial", "envio"}) {
            const QStringList& ciclo = QLatin1String(v) == QLatin1String("secuencial") ? secuencial : envio;
            QTest::addRow("%s, sin flechas", v) << v << false << false << QList<int>{} << "optOtrasEntMenor" << ciclo;
            QTest::addRow("%s, abajo", v) << v << false << false << abajo << "optQVMenor" << ciclo;
            QTest::addRow("%s, derecha", v) << v << false << false << derecha << "OptOtrasEntMayor" << ciclo;
            QTest::addRow("%s, abajo y derecha", v) << v << false << false << abajoDerecha << "optQVMayor" << ciclo;
            QTest::addRow("%s, la vuelta entera", v) << v << false << false << vuelta << "optOtrasEntMenor" << ciclo;
        }
        QTest::newRow("secuencial, Importar habilitado")
            << "secuencial" << true << false << abajo << "optQVMenor"
            << QStringList{"TxtFichero", "CmdBuscarFichero", "txtPlantilla", "cmdElegirPlantilla", kTipo, "txtRemesa",
                           "cmdBuscarRemesa", "txtIncidencias", "cmdAceptar", "cmdSalir"};
        QTest::newRow("envio, Importar habilitado")
            << "envio" << true << false << abajo << "optQVMenor"
            << QStringList{"TxtFichero", "CmdBuscarFichero", kTipo,       "txtRemesa", "cmdBuscarRemesa",
                           "txtIncidencias", "cmdAceptar",     "cmdPreview", "CmdSalir"};
        QTest::newRow("secuencial, con la lista de remesas")
            << "secuencial" << false << true << abajoDerecha << "optQVMayor"
            << QStringList{"TxtFichero", "CmdBuscarFichero", "txtPlantilla", "cmdElegirPlantilla", kTipo, "txtRemesa",
                           "cmdBuscarRemesa", "SprRemesas", "cmdAddRemesa", "cmdCancelar", "cmdSalir"};
        QTest::newRow("envio, con la lista de remesas")
            << "envio" << false << true << abajoDerecha << "optQVMayor"
            << QStringList{"TxtFichero", "CmdBuscarFichero", kTipo, "txtRemesa", "cmdBuscarRemesa", "SprRemesas",
                           "cmdAddRemesa", "cmdCancelar", "CmdSalir"};
        // The type and the remittance are not shown when only clients are imported.
        QTest::newRow("solo clientes") << "clientes" << true << false << QList<int>{} << QString()
                                       << QStringList{"TxtFichero", "CmdBuscarFichero", "txtIncidencias", "cmdAceptar",
                                                      "cmdPreview", "CmdSalir"};
    }
    void tabYFlechasEnElTipo() {
        QFETCH(QString, ventana);
        QFETCH(bool, listo);
        QFETCH(bool, rejilla);
        QFETCH(QList<int>, flechas);
        QFETCH(QString, elegida);
        QFETCH(QStringList, ciclo);
        Abrir(ventana);
        if (listo) {
            Hijo<QLineEdit>(w.get(), "TxtFichero")->setText(QStringLiteral("/datos/fichero.txt"));
            if (auto* plantilla = w->findChild<QLineEdit*>(QStringLiteral("txtPlantilla")))
                plantilla->setText(QStringLiteral("/datos/p.sec"));
            Hijo<QLineEdit>(w.get(), "txtRemesa")->setText(QStringLiteral("REMESA"));
        }
        if (rejilla) Hijo<QAbstractButton>(w.get(), "cmdBuscarRemesa")->click();
        Hijo<QLineEdit>(w.get(), "TxtFichero")->setFocus();
        QTRY_COMPARE(Foco(), QStringLiteral("TxtFichero"));

        // Into the type from the file box; the arrows choose and keep the focus on the options.
        const qsizetype tipo = ciclo.indexOf(kTipo);
        qsizetype en = 0;
        if (tipo >= 0) {
            for (en = 1; en <= tipo; ++en) {
                Pulsar(Qt::Key_Tab);
                QCOMPARE(Foco(), tipo == en ? QStringLiteral("optOtrasEntMenor") : ciclo[en]);
            }
            en = tipo;
            for (int flecha : flechas) {
                Pulsar(Qt::Key(flecha));
                QVERIFY2(qobject_cast<QRadioButton*>(QApplication::focusWidget()), qPrintable(Foco()));
                QVERIFY(static_cast<QRadioButton*>(QApplication::focusWidget())->isChecked());
            }
            QCOMPARE(Foco(), elegida);
            ciclo[tipo] = elegida;
        }

        // Round the whole window, forwards and backwards, back to where it began.
        const qsizetype n = ciclo.size();
        for (qsizetype paso = 1; paso <= n; ++paso) {
            Pulsar(Qt::Key_Tab);
            QCOMPARE(Foco(), ciclo[(en + paso) % n]);
        }
        for (qsizetype paso = 1; paso <= n; ++paso) {
            Pulsar(Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Foco(), ciclo[(en - paso + n) % n]);
        }
        if (tipo >= 0) QVERIFY(Hijo<QRadioButton>(w.get(), elegida.toLatin1().constData())->isChecked());
    }

private:
    void Abrir(const QString& ventana) {
        if (ventana == QLatin1String("secuencial")) w = std::make_unique<frmImportar>(&timer, [] {});
        else w = std::make_unique<FrmImportacion>(ventana == QLatin1String("clientes") ? 1 : 0, &timer);
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    static void Pulsar(Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClick(f, tecla, mods);
    }

    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    QTimer timer;
    std::unique_ptr<QDialog> w;
};

QTEST_MAIN(TstTipoRemesaImportaciones)
#include "tst_TipoRemesaImportaciones.moc"
