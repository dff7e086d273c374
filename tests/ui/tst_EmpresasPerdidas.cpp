// The company list and the company accounts window when another copy of the program, on the
// same database, deletes the company or the account a row shows: every command of that row
// changes nothing anywhere, tells once that it does not exist, reads the list again and opens
// no window for it.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/ui/Spread.h"
#include "companies/frmEmpresas.h"
#include "companies/frmMantenimientoOrdenantes.h"
#include "data/cConexion.h"
#include "logon/frmUsuarios.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

const QString kEmpresa = QStringLiteral("A58818501");
const QString kOtra = QStringLiteral("B12345674");

void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }

QString Volcado() {
    return VolcadoTablas({"Ordenantes", "Cuentas_Ordenantes", "Cuentas_ordenantes_Usuarios", "ordenantes_Usuarios"});
}

QString Cuenta(const QString& entidadOficina, const QString& numero) {
    return entidadOficina + CalcularDC(entidadOficina, numero) + numero;
}

}  // namespace

class TstEmpresasPerdidas : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SesionPrueba> m_sesion;
    ScriptedMessages* m_msg = nullptr;
    long m_ana = 0;
    QString m_c1, m_c2;


private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        frmUsuarios::Registrar();
    }
    void init() {
        m_sesion = std::make_unique<SesionPrueba>();
        m_msg = &m_sesion->mensajes;
        Exec(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES ('ANA', 'Ana', '0010', -1)"));
        m_ana = gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = 'ANA'")).toLongLong();
        for (const QString& e : {kEmpresa, kOtra})
            Exec(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES (?, ?, 0)"),
                 {e, QStringLiteral("Empresa ") + e});
        m_c1 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0123456789"));
        m_c2 = Cuenta(QStringLiteral("00750002"), QStringLiteral("0000000001"));
        for (const QString& c : {m_c1, m_c2}) {
            Exec(QStringLiteral("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, AliasCuenta, DescCuenta, IBAN)"
                                " VALUES (?, ?, 'alias', 'desc', '')"),
                 {c, kEmpresa});
            Exec(QStringLiteral("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (?, ?, ?)"),
                 {qlonglong(m_ana), kEmpresa, c});
        }
        Exec(QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, ?)"), {kEmpresa, qlonglong(m_ana)});
    }
    void cleanup() {
        m_msg = nullptr;
        m_sesion.reset();
    }

    // The company list shows kOtra; another copy deletes it. Modificar, Eliminar and Aceptar
    // on its row.
    void empresaBorradaPorOtraCopia_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("mensaje");
        const QString modificar =
            QStringLiteral("No se puede modificar la empresa\r\nNo Existe ninguna empresa con el mismo CIF en la Base de datos");
        QTest::newRow("Modificar") << QStringLiteral("cmdModificar") << modificar;
        QTest::newRow("Eliminar") << QStringLiteral("cmdEliminar") << QStringLiteral("La empresa no existe.");
        QTest::newRow("Aceptar") << QStringLiteral("cmdAceptar") << QStringLiteral("La empresa no existe.");
    }
    void empresaBorradaPorOtraCopia() {
        QFETCH(QString, boton);
        QFETCH(QString, mensaje);
        frmEmpresas w;
        w.show();
        auto* spr = Hijo<Spread>(&w, "sprEmpresas");
        QCOMPARE(Columna(spr, 1), (QStringList{kEmpresa, kOtra}));
        spr->ClearSelectionFlags();
        spr->SetSelModeSelected(2, true);
        spr->SetActiveCell(1, 2);
        OtraCopia(m_sesion->db.Path()).Ejecutar(QStringLiteral("DELETE FROM Ordenantes WHERE Idordenante = ?"), {kOtra});
        const QString antes = Volcado();
        const QString abierta = VentanaModalDurante([&] { Hijo<QPushButton>(&w, boton.toLatin1().constData())->click(); });
        QVERIFY2(abierta.isEmpty(), qPrintable(abierta));
        QCOMPARE(Volcado(), antes);
        QCOMPARE(m_msg->Texts().count(mensaje), 1);
        QCOMPARE(Columna(spr, 1), QStringList{kEmpresa});
    }

    // The accounts window shows the session company's two accounts, the editor on the first;
    // another copy deletes that account. Asociar, Desasociar and Baja on it.
    void cuentaBorradaPorOtraCopia_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<bool>("todas");  // the view of every account (else: the user's)
        QTest::newRow("Asociar") << QStringLiteral("cmdAsociar") << true;
        QTest::newRow("Desasociar") << QStringLiteral("cmdDesasociar") << false;
        QTest::newRow("Baja") << QStringLiteral("cmdBajaCuentas") << false;
    }
    void cuentaBorradaPorOtraCopia() {
        QFETCH(QString, boton);
        QFETCH(bool, todas);
        if (todas) Exec(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdCuenta = ?"), {m_c1});
        glngIdUsuario = m_ana;
        gstrIdOrdenante = kEmpresa;
        frmMantenimientoOrdenantes w;
        w.show();
        if (todas) Hijo<QRadioButton>(&w, "OptCueTodos")->click();
        auto* spr = Hijo<Spread>(&w, "sprCuenta");
        QCOMPARE(spr->GetText(1, 1), CuentaConPuntos(m_c1));
        spr->SetActiveCell(1, 1);
        emit spr->Click(1, 1);
        {
            OtraCopia otra(m_sesion->db.Path());
            otra.Ejecutar(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdCuenta = ?"), {m_c1});
            otra.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Ordenantes WHERE IdCuenta = ?"), {m_c1});
        }
        const QString antes = Volcado();
        Hijo<QPushButton>(&w, boton.toLatin1().constData())->click();  // the question answered OK
        Vaciar();
        QCOMPARE(Volcado(), antes);
        QCOMPARE(m_msg->Texts().count(QStringLiteral("La cuenta no existe.")), 1);
        QCOMPARE(Columna(spr, 1), QStringList{CuentaConPuntos(m_c2)});
    }
};

QTEST_MAIN(TstEmpresasPerdidas)
#include "tst_EmpresasPerdidas.moc"
