// A save that meets another copy's long import: it waits past the usual limit, says why with
// the seconds waited, and goes through when the import ends; Cancelar gives up without losing
// what was typed. A run's progress box never covers the notice.
#include "app/Globals.h"
#include "app/ui/AvisoEsperaImportacion.h"
#include "app/ui/CajaProgreso.h"
#include "data/BloqueoBBDD.h"
#include "data/cConexion.h"
#include "logon/frmMantUsuarios.h"
#include "logon/frmUsuarios.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Another copy of the program in the middle of an import: its own lock-file handle with the
// import's mark, and its own connection holding the write lock.
class ImportacionAjena {
public:
    explicit ImportacionAjena(const QString& ruta) {
        QVERIFY(m_bloqueo.Compartido(ruta));
        m_db = Sqlc::OpenKeyed(ruta, gstrPwdBBDD, false);
        Sqlc::Exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        m_bloqueo.MarcarImportacion();
    }
    ~ImportacionAjena() { Terminar(); }
    void Terminar() {
        if (!m_db) return;
        Sqlc::Exec(m_db, QStringLiteral("COMMIT"));
        m_bloqueo.DesmarcarImportacion();
        Sqlc::Close(m_db);
        m_db = nullptr;
    }

private:
    BloqueoBBDD m_bloqueo;
    sqlite3* m_db = nullptr;
};

long Usuarios(const QString& codigo) {
    return long(gobjConexion()
                    .Scalar(QStringLiteral("SELECT count(*) FROM Usuarios WHERE CodUsuario = ?"), {codigo})
                    .toLongLong());
}

void Rellenar(QDialog* dlg, const QString& codigo) {
    Hijo<QLineEdit>(dlg, "txtUsuario")->setText(codigo);
    Hijo<QLineEdit>(dlg, "txtPassword")->setText(QStringLiteral("secreto"));
    Hijo<QLineEdit>(dlg, "txtConfirmar")->setText(QStringLiteral("secreto"));
    Hijo<QLineEdit>(dlg, "txtDescripcion")->setText(QStringLiteral("Usuario nuevo"));
}

QProgressDialog* Espera() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("dlgEsperaImportacion") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

}  // namespace

class TstEsperaImportacion : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        // The company the users window is opened for (its editor links each user it stores to it).
        gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'Empresa')"), false,
                               {QStringLiteral("A58818501")});
        InstalarAvisoEsperaImportacion();
        Sqlc::FijarEsperaBloqueoMs(300);  // the usual limit, short: the save must wait past it
    }
    void cleanup() {
        Sqlc::FijarAvisoEsperaImportacion({});
        Sqlc::FijarEsperaBloqueoMs(0);
        m_sesion.reset();
    }

    void saveWaitsForTheImportAndGoesThrough() {
        auto w = Abrir();
        auto otra = std::make_unique<ImportacionAjena>(m_sesion->db.Path());
        QString textoVisto;
        QTimer::singleShot(900, [&] {
            if (QProgressDialog* e = Espera()) textoVisto = e->labelText();
        });
        QTimer::singleShot(1500, [&] { otra->Terminar(); });
        QElapsedTimer reloj;
        AlAbrirse([&](QDialog* dlg) {
            Rellenar(dlg, QStringLiteral("ESPERA"));
            reloj.start();
            Hijo<QPushButton>(dlg, "cmdAceptar")->click();
            QVERIFY(!dlg->isVisible());
        });
        Hijo<QPushButton>(w.get(), "cmdAlta")->click();
        QVERIFY2(reloj.elapsed() >= 1000,  // well past the 300 ms limit
                 qPrintable(QString::number(reloj.elapsed())));
        QVERIFY2(textoVisto.startsWith(QStringLiteral("Otro usuario está importando")), qPrintable(textoVisto));
        QVERIFY(textoVisto.contains(QRegularExpression(QStringLiteral("\\(\\d+ s\\)"))));
        QVERIFY(!Espera());
        QVERIFY2(m_sesion->mensajes.shown.isEmpty(), qPrintable(m_sesion->mensajes.LastText()));
        QCOMPARE(Usuarios(QStringLiteral("ESPERA")), 1L);
    }

    void aSaveQueuedBehindAnotherWaitingCopyWaitsToo() {
        // A third copy already waits for its turn behind the import: this save waits for the
        // turn as long as the import lasts, with the same message.
        auto w = Abrir();
        auto otra = std::make_unique<ImportacionAjena>(m_sesion->db.Path());
        auto tercera = std::make_unique<BloqueoBBDD>();
        QVERIFY(tercera->Compartido(m_sesion->db.Path()));
        QVERIFY(tercera->TomarTurno(0));
        QString textoVisto;
        QTimer::singleShot(900, [&] {
            if (QProgressDialog* e = Espera()) textoVisto = e->labelText();
        });
        QTimer::singleShot(1500, [&] {
            otra->Terminar();
            tercera.reset();
        });
        AlAbrirse([&](QDialog* dlg) {
            Rellenar(dlg, QStringLiteral("TURNO"));
            Hijo<QPushButton>(dlg, "cmdAceptar")->click();
            QVERIFY(!dlg->isVisible());
        });
        Hijo<QPushButton>(w.get(), "cmdAlta")->click();
        QVERIFY2(textoVisto.startsWith(QStringLiteral("Otro usuario está importando")), qPrintable(textoVisto));
        QVERIFY2(m_sesion->mensajes.shown.isEmpty(), qPrintable(m_sesion->mensajes.LastText()));
        QCOMPARE(Usuarios(QStringLiteral("TURNO")), 1L);
    }

    void cancelGivesUpAndKeepsWhatWasTyped() {
        auto w = Abrir();
        auto otra = std::make_unique<ImportacionAjena>(m_sesion->db.Path());
        QTimer::singleShot(700, [&] {
            if (QProgressDialog* e = Espera()) e->cancel();
        });
        AlAbrirse([&](QDialog* dlg) {
            Rellenar(dlg, QStringLiteral("CANCELA"));
            Hijo<QPushButton>(dlg, "cmdAceptar")->click();
            // Refused as busy; the editor stays with what was typed.
            QVERIFY(dlg->isVisible());
            QCOMPARE(Hijo<QLineEdit>(dlg, "txtUsuario")->text(), QStringLiteral("CANCELA"));
            QCOMPARE(Hijo<QLineEdit>(dlg, "txtDescripcion")->text(), QStringLiteral("Usuario nuevo"));
            QVERIFY(!m_sesion->mensajes.shown.isEmpty());
            QVERIFY(!Espera());
            // Once the import ends, the same save goes through.
            otra->Terminar();
            m_sesion->mensajes.shown.clear();
            Hijo<QPushButton>(dlg, "cmdAceptar")->click();
            QVERIFY(!dlg->isVisible());
        });
        Hijo<QPushButton>(w.get(), "cmdAlta")->click();
        QCOMPARE(Usuarios(QStringLiteral("CANCELA")), 1L);
    }

    // A run of this copy (its progress box due at once) that meets the other copy's import:
    // while the notice is up the progress box does not show over it, and it comes back once
    // the wait is over.
    void theRunsProgressDoesNotCoverTheNotice() {
        auto otra = std::make_unique<ImportacionAjena>(m_sesion->db.Path());
        QWidget ventana;
        ventana.show();
        CajaProgreso progreso(&ventana, QStringLiteral("Importando el fichero..."), QStringLiteral("Cancelar"), 0);
        int vistas = 0;
        bool cubierta = false;
        QTimer vigia;
        vigia.setInterval(0);
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (!Espera()) return;
            cubierta = cubierta || progreso->isVisible();
            if (++vistas == 20) otra->Terminar();
        });
        vigia.start();
        {
            cTransaccion t(gobjConexion());
            t.Commit();
        }
        vigia.stop();
        QVERIFY(vistas >= 20);
        QVERIFY(!cubierta);
        QVERIFY(!Espera());
        QVERIFY(progreso->isVisible());
    }

    void aBusyDatabaseWithoutImportIsStillRefusedAtTheLimit() {
        // Another copy's plain write lock (no import mark): the usual limit holds.
        sqlite3* db2 = Sqlc::OpenKeyed(m_sesion->db.Path(), gstrPwdBBDD, false);
        Sqlc::Exec(db2, QStringLiteral("BEGIN IMMEDIATE"));
        QElapsedTimer reloj;
        reloj.start();
        bool rechazada = false;
        try {
            cTransaccion t(gobjConexion());
        } catch (const AppError& e) {
            rechazada = e.Number == ErrNum::RegistroBloqueado;
        }
        QVERIFY(rechazada);
        QVERIFY(reloj.elapsed() < 5000);
        QVERIFY(!Espera());
        Sqlc::Exec(db2, QStringLiteral("ROLLBACK"));
        Sqlc::Close(db2);
    }

private:
    std::unique_ptr<frmUsuarios> Abrir() {
        auto w = std::make_unique<frmUsuarios>();
        w->strEmpresaElegida = QStringLiteral("A58818501");
        w->strDescEmpresaElegida = QStringLiteral("Empresa");
        w->mlngIdAdministrador = m_sesion->admin;
        w->show();
        return w;
    }

    std::unique_ptr<SesionPrueba> m_sesion;
};

QTEST_MAIN(TstEsperaImportacion)
#include "tst_EsperaImportacion.moc"
