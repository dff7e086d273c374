// The company list and the company accounts window when another copy of the program, on the
// same database, deletes the company or the account a row shows: every command of that row
// changes nothing anywhere, tells once that it does not exist, reads the list again and opens
// no window for it. The same when the other copy acts after the command's questions and
// checks, as it begins to write; and when it changes the company the editor shows.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/ui/Spread.h"
#include "companies/frmEmpresas.h"
#include "companies/frmMantenimientoOrdenantes.h"
#include "data/cConexion.h"
#include "logon/frmUsuarios.h"
#include "support/AntesDeEscribir.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

const QString kEmpresa = QStringLiteral("A58818501");
const QString kOtra = QStringLiteral("B12345674");
const QString kNueva = QStringLiteral("12345678Z");

void Exec(const QString& sql, const Params& p = {}) { gobjConexion().Execute(sql, false, p); }

QString Volcado() {
    return VolcadoTablas({"Ordenantes", "Cuentas_Ordenantes", "Cuentas_ordenantes_Usuarios", "ordenantes_Usuarios"});
}

QString Cuenta(const QString& entidadOficina, const QString& numero) {
    return entidadOficina + CalcularDC(entidadOficina, numero) + numero;
}

// Types into a box as the user does: its text replaced key by key.
void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Backspace);
    Teclear(caja, texto);
}

// What the other copy deletes, as the company store deletes it: an account with its links, or
// the company with its accounts and every link.
void BorrarCuenta(OtraCopia& otra, const QString& empresa, const QString& cuenta) {
    otra.Ejecutar(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdCuenta = ? AND Idordenante = ?"), {cuenta, empresa});
    otra.Ejecutar(QStringLiteral("DELETE FROM Cuentas_Ordenantes WHERE IdCuenta = ? AND IdOrdenante = ?"), {cuenta, empresa});
}
void BorrarEmpresa(OtraCopia& otra, const QString& empresa) {
    for (const char* t : {"Cuentas_ordenantes_Usuarios", "Cuentas_Ordenantes", "ordenantes_Usuarios", "Ordenantes"})
        otra.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE Idordenante = ?").arg(QLatin1String(t)), {empresa});
}

}  // namespace

class TstEmpresasPerdidas : public QObject {
    Q_OBJECT

private:
    // ANA's accounts window for the session's company; with `todas`, the view of every account,
    // m_c1 not linked to her.
    std::unique_ptr<frmMantenimientoOrdenantes> AbrirCuentas(bool todas) {
        if (todas) Exec(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdCuenta = ?"), {m_c1});
        glngIdUsuario = m_ana;
        gstrIdOrdenante = kEmpresa;
        auto w = std::make_unique<frmMantenimientoOrdenantes>();
        w->show();
        if (todas) Hijo<QRadioButton>(w.get(), "OptCueTodos")->click();
        return w;
    }

    std::unique_ptr<SesionPrueba> m_sesion;
    ScriptedMessages* m_msg = nullptr;
    long m_ana = 0;
    QString m_c1, m_c2, m_c3;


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
        m_c3 = Cuenta(QStringLiteral("00750001"), QStringLiteral("0000000003"));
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
        const auto ventana = AbrirCuentas(todas);
        frmMantenimientoOrdenantes& w = *ventana;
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

    // The accounts window of ANA, the editor on the first account. Each command asks and
    // checks what it needs; as it begins to write, another copy deletes the account or the
    // company it acts on, or the company's other account. The command writes nothing, says
    // why once and shows the accounts left.
    void otraCopiaAlEmpezarAEscribir_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("borra");  // c1, c2 (an account) or empresa
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("filas");  // accounts the grid shows afterwards
        const QString cuenta = QStringLiteral("La cuenta no existe.");
        const QString empresa = QStringLiteral("La empresa no existe.");
        QTest::newRow("Asociar") << QStringLiteral("Asociar") << QStringLiteral("c1") << cuenta << 1;
        QTest::newRow("Asociar Todas") << QStringLiteral("AsociarTodas") << QStringLiteral("empresa") << empresa << 0;
        QTest::newRow("Desasociar") << QStringLiteral("Desasociar") << QStringLiteral("c1") << cuenta << 1;
        QTest::newRow("Desasociar Todas") << QStringLiteral("DesasociarTodas") << QStringLiteral("empresa") << empresa << 0;
        QTest::newRow("Baja de la penúltima") << QStringLiteral("Baja") << QStringLiteral("c2")
                                               << QStringLiteral("No se permite eliminar. Un ordenante debe tener, como minimo una cuenta")
                                               << 1;
        QTest::newRow("Aceptar con otro número") << QStringLiteral("Numero") << QStringLiteral("c1") << cuenta << 1;
        QTest::newRow("Aceptar con otro alias") << QStringLiteral("Alias") << QStringLiteral("c1") << cuenta << 1;
        QTest::newRow("Aceptar de una cuenta nueva") << QStringLiteral("Alta") << QStringLiteral("empresa") << empresa << 0;
    }
    void otraCopiaAlEmpezarAEscribir() {
        QFETCH(QString, comando);
        QFETCH(QString, borra);
        QFETCH(QString, mensaje);
        QFETCH(int, filas);
        const bool todas = comando.startsWith(QLatin1String("Asociar"));
        const auto ventana = AbrirCuentas(todas);
        frmMantenimientoOrdenantes& w = *ventana;
        auto* spr = Hijo<Spread>(&w, "sprCuenta");
        QCOMPARE(Columna(spr, 1), (QStringList{CuentaConPuntos(m_c1), CuentaConPuntos(m_c2)}));
        QCOMPARE(Hijo<QLineEdit>(&w, "txtCuenta")->text(), m_c1.mid(10));
        if (comando == QLatin1String("Numero")) {
            Escribir(Hijo<QLineEdit>(&w, "txtDC"), m_c3.mid(8, 2));
            Escribir(Hijo<QLineEdit>(&w, "txtCuenta"), m_c3.mid(10));
        } else if (comando == QLatin1String("Alias")) {
            Escribir(Hijo<QLineEdit>(&w, "txtalias"), QStringLiteral("otro alias"));
        } else if (comando == QLatin1String("Alta")) {
            Hijo<QPushButton>(&w, "cmdAltaCuentas")->click();
            Escribir(Hijo<QLineEdit>(&w, "txtEntidad"), m_c3.left(4));
            Escribir(Hijo<QLineEdit>(&w, "txtOficina"), m_c3.mid(4, 4));
            Escribir(Hijo<QLineEdit>(&w, "txtDC"), m_c3.mid(8, 2));
            Escribir(Hijo<QLineEdit>(&w, "txtCuenta"), m_c3.mid(10));
        }
        QString antes;  // the database as the other copy left it
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(m_sesion->db.Path());
            if (borra == QLatin1String("empresa")) BorrarEmpresa(otra, kEmpresa);
            else BorrarCuenta(otra, kEmpresa, borra == QLatin1String("c1") ? m_c1 : m_c2);
            antes = otra.Volcado({"Ordenantes", "Cuentas_Ordenantes", "Cuentas_ordenantes_Usuarios", "ordenantes_Usuarios"});
        });
        const char* boton = comando == QLatin1String("Asociar")           ? "cmdAsociar"
                            : comando == QLatin1String("AsociarTodas")    ? "cmdAsocTodos"
                            : comando == QLatin1String("Desasociar")      ? "cmdDesasociar"
                            : comando == QLatin1String("DesasociarTodas") ? "cmdDesasocTodos"
                            : comando == QLatin1String("Baja")            ? "cmdBajaCuentas"
                                                                          : "cmdAceptar";
        Hijo<QPushButton>(&w, boton)->click();  // every question answered OK or Yes
        Vaciar();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        QCOMPARE(Volcado(), antes);
        QCOMPARE(m_msg->Texts().count(mensaje), 1);
        QCOMPARE(spr->MaxRows(), filas);
    }

    // Aceptar of the account editor. The clerk is asked "¿Desea Actualizarla?" because the
    // account typed is stored (m_c2, in a new account or as the selected row's new number),
    // or not asked because it is new (m_c3). As the save begins to write, another copy deletes
    // the account asked about, or stores the new one. The save acts on what it finds then: an
    // account asked about and gone is told as gone and nothing is written (not inserted); a new
    // one stored meanwhile is not overwritten unasked: the question comes then, and No writes
    // nothing.
    void aceptarSobreLoQueSePregunto_data() {
        QTest::addColumn<QString>("edicion");  // Alta (a new account) or Numero (the selected row's number)
        QTest::addColumn<QString>("otra");     // borra (m_c2) or guarda (m_c3)
        QTest::addColumn<bool>("si");          // the answer to the question
        QTest::newRow("Alta de una cuenta guardada, borrada") << QStringLiteral("Alta") << QStringLiteral("borra") << true;
        QTest::newRow("Número de una cuenta guardada, borrada") << QStringLiteral("Numero") << QStringLiteral("borra") << true;
        QTest::newRow("Alta de una cuenta nueva, guardada: No") << QStringLiteral("Alta") << QStringLiteral("guarda") << false;
        QTest::newRow("Alta de una cuenta nueva, guardada: Sí") << QStringLiteral("Alta") << QStringLiteral("guarda") << true;
        QTest::newRow("Número nuevo, guardado: No") << QStringLiteral("Numero") << QStringLiteral("guarda") << false;
        QTest::newRow("Número nuevo, guardado: Sí") << QStringLiteral("Numero") << QStringLiteral("guarda") << true;
    }
    void aceptarSobreLoQueSePregunto() {
        QFETCH(QString, edicion);
        QFETCH(QString, otra);
        QFETCH(bool, si);
        const auto ventana = AbrirCuentas(false);
        frmMantenimientoOrdenantes& w = *ventana;
        const bool borra = otra == QLatin1String("borra");
        const QString cuenta = borra ? m_c2 : m_c3;
        if (edicion == QLatin1String("Alta")) Hijo<QPushButton>(&w, "cmdAltaCuentas")->click();
        Escribir(Hijo<QLineEdit>(&w, "txtEntidad"), cuenta.left(4));
        Escribir(Hijo<QLineEdit>(&w, "txtOficina"), cuenta.mid(4, 4));
        Escribir(Hijo<QLineEdit>(&w, "txtDC"), cuenta.mid(8, 2));
        Escribir(Hijo<QLineEdit>(&w, "txtCuenta"), cuenta.mid(10));
        Escribir(Hijo<QLineEdit>(&w, "txtalias"), QStringLiteral("del editor"));
        QString antes;  // the database as the other copy left it
        AntesDeEscribir otraCopia([&] {
            OtraCopia o(m_sesion->db.Path());
            if (borra) BorrarCuenta(o, kEmpresa, m_c2);
            else
                o.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, AliasCuenta, DescCuenta, IBAN)"
                                          " VALUES (?, ?, 'de la otra', 'desc', '')"),
                           {m_c3, kEmpresa});
            antes = o.Volcado({"Ordenantes", "Cuentas_Ordenantes", "Cuentas_ordenantes_Usuarios", "ordenantes_Usuarios"});
        });
        m_msg->answers.enqueue(si ? MsgAnswer::Yes : MsgAnswer::No);
        Hijo<QPushButton>(&w, "cmdAceptar")->click();
        Vaciar();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        QCOMPARE(m_msg->Texts().count(QStringLiteral("La cuenta ya existe. ¿Desea Actualizarla?")), 1);
        QCOMPARE(m_msg->Texts().count(QStringLiteral("La cuenta no existe.")), borra ? 1 : 0);
        if (borra || !si) {
            QCOMPARE(Volcado(), antes);
            return;
        }
        // Yes: what a Yes to the first question does with the account stored. A new account
        // takes the editor's fields; the selected row's new number links the user to it, and
        // the selected row's account stays.
        const bool alta = edicion == QLatin1String("Alta");
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT AliasCuenta FROM Cuentas_Ordenantes WHERE IdCuenta = ?"), {m_c3}).toString(),
                 alta ? QStringLiteral("del editor") : QStringLiteral("de la otra"));
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND IdCuenta = ?"),
                                       {qlonglong(m_ana), m_c3}).toInt(),
                 1);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Cuentas_Ordenantes")).toInt(), 3);
    }

    // Asociar Todas in the view of every account: m_c1 is not linked to ANA, m_c2 is, and so is
    // an account another copy stored since the grid was read (the last of the company's). The
    // link made to m_c1 has the grid read again, the other copy's account with it, though the
    // last account needed no link.
    void asociarTodasLeeLaListaSiEnlazaAlguna() {
        const auto ventana = AbrirCuentas(true);
        frmMantenimientoOrdenantes& w = *ventana;
        auto* spr = Hijo<Spread>(&w, "sprCuenta");
        QCOMPARE(Columna(spr, 1), (QStringList{CuentaConPuntos(m_c1), CuentaConPuntos(m_c2)}));
        const QString ultima = Cuenta(QStringLiteral("00750009"), QStringLiteral("0000000009"));
        {
            OtraCopia o(m_sesion->db.Path());
            o.Ejecutar(QStringLiteral("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, AliasCuenta, DescCuenta, IBAN)"
                                      " VALUES (?, ?, 'alias', 'desc', '')"),
                       {ultima, kEmpresa});
            o.Ejecutar(QStringLiteral("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (?, ?, ?)"),
                       {qlonglong(m_ana), kEmpresa, ultima});
        }
        Hijo<QPushButton>(&w, "cmdAsocTodos")->click();  // the question answered OK
        Vaciar();
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ?"),
                                       {qlonglong(m_ana)}).toInt(),
                 3);
        QCOMPARE(Columna(spr, 1), (QStringList{CuentaConPuntos(m_c1), CuentaConPuntos(m_c2), CuentaConPuntos(ultima)}));
        QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("¿Desea asociar el usuario actual a todas las cuentas?")});
    }

    // The company list and its editor: as the command begins to write, another copy stores a
    // remittance of the company being deleted, the company being created, or deletes the
    // company being modified. Nothing is written and the editor's own message is shown.
    void empresaAlEmpezarAEscribir_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("Eliminar") << QStringLiteral("Eliminar")
                                  << QStringLiteral("No se puede eliminar la Empresa porque tiene Remesas Asociadas");
        QTest::newRow("Nueva") << QStringLiteral("Nueva")
                               << QStringLiteral("No se puede dar de alta la empresa\r\nExiste una empresa con el mismo CIF/NIF en la "
                                                 "Base de datos");
        QTest::newRow("Modificar") << QStringLiteral("Modificar")
                                   << QStringLiteral("No se puede modificar la empresa\r\nNo Existe ninguna empresa con el mismo CIF en "
                                                     "la Base de datos");
    }
    void empresaAlEmpezarAEscribir() {
        QFETCH(QString, comando);
        QFETCH(QString, mensaje);
        frmEmpresas w;
        w.mlngIdAdministrador = m_sesion->admin;
        w.show();
        auto* spr = Hijo<Spread>(&w, "sprEmpresas");
        spr->ClearSelectionFlags();
        spr->SetSelModeSelected(2, true);
        spr->SetActiveCell(1, 2);
        QString antes;
        AntesDeEscribir otraCopia([&] {
            OtraCopia otra(m_sesion->db.Path());
            if (comando == QLatin1String("Eliminar")) otra.CrearRemesa(kOtra, QStringLiteral("QVT"), QStringLiteral("Nueva"));
            else if (comando == QLatin1String("Nueva"))
                otra.Ejecutar(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre, Importada) VALUES (?, 'De la otra', 0)"),
                              {kNueva});
            else BorrarEmpresa(otra, kOtra);
            antes = otra.Volcado({"Ordenantes", "Cuentas_Ordenantes", "Cuentas_ordenantes_Usuarios", "ordenantes_Usuarios"});
        });
        bool abierto = false;  // the editor, after its Aceptar
        if (comando != QLatin1String("Eliminar")) {
            AlAbrirse([&](QDialog* dlg) {
                if (comando == QLatin1String("Nueva")) {
                    Hijo<QLineEdit>(dlg, "txtCIF")->setText(kNueva);
                    Hijo<QLineEdit>(dlg, "txtNombre")->setText(QStringLiteral("Nueva"));
                }
                Hijo<QLineEdit>(dlg, "txtPlaza")->setText(QStringLiteral("Cádiz"));
                Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
                abierto = dlg->isVisible();
            });
        }
        Hijo<QPushButton>(&w, comando == QLatin1String("Eliminar") ? "cmdEliminar" : comando == QLatin1String("Nueva") ? "cmdNueva" : "cmdModificar")
            ->click();
        Vaciar();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        QCOMPARE(Volcado(), antes);
        QCOMPARE(m_msg->Texts().count(mensaje), 1);
        QCOMPARE(abierto, comando != QLatin1String("Eliminar"));
    }

    // The editor is open on kOtra, not imported, to change its Plaza, when another copy, as
    // its Aceptar begins to write, imports the users-and-companies file (the bank's name, and
    // the company marked as imported) or changes the company's Localidad in its own editor.
    // Nothing is written (the other copy's change stays), the clerk is told, and the editor
    // shows the company as stored, still open (an imported one with its name locked); an
    // Aceptar then writes the clerk's change over what is stored.
    void empresaCambiadaPorOtraCopia_data() {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("importada")
            << "UPDATE Ordenantes SET Nombre = 'NOMBRE DEL BANCO', Importada = 1 WHERE Idordenante = 'B12345674'";
        QTest::newRow("solo marcada como importada") << "UPDATE Ordenantes SET Importada = 1 WHERE Idordenante = 'B12345674'";
        QTest::newRow("localidad") << "UPDATE Ordenantes SET Localidad = 'Jerez' WHERE Idordenante = 'B12345674'";
    }
    void empresaCambiadaPorOtraCopia() {
        QFETCH(QString, cambio);
        frmEmpresas w;
        w.mlngIdAdministrador = m_sesion->admin;
        w.show();
        auto* spr = Hijo<Spread>(&w, "sprEmpresas");
        spr->SetActiveCell(1, 2);
        auto guardado = [](const char* campo) {
            return gobjConexion().Scalar(QStringLiteral("SELECT %1 FROM Ordenantes WHERE Idordenante = ?").arg(QLatin1String(campo)),
                                         {kOtra});
        };
        QString despues;
        QVariantList suyo;  // what the other copy left: name, town, imported mark
        auto loSuyo = [&] { return QVariantList{guardado("Nombre"), guardado("Localidad"), guardado("Importada")}; };
        bool abierto = false;
        AlAbrirse([&](QDialog* dlg) {
            QVERIFY(!Hijo<QLineEdit>(dlg, "txtNombre")->isReadOnly());
            auto* plaza = Hijo<QLineEdit>(dlg, "txtPlaza");
            plaza->setText(QStringLiteral("Cádiz"));
            AntesDeEscribir otraCopia([&] {
                OtraCopia otra(m_sesion->db.Path());
                otra.Ejecutar(cambio);
                despues = otra.Volcado({"Ordenantes", "Cuentas_Ordenantes", "Cuentas_ordenantes_Usuarios", "ordenantes_Usuarios"});
            });
            Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
            QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
            abierto = dlg->isVisible();
            if (!abierto) return;
            QCOMPARE(Volcado(), despues);
            const bool importada = guardado("Importada").toInt() != 0;
            QCOMPARE(Hijo<QCheckBox>(dlg, "ChkImportado")->isChecked(), importada);
            QCOMPARE(Hijo<QLineEdit>(dlg, "txtNombre")->isReadOnly(), importada);
            QCOMPARE(Hijo<QLineEdit>(dlg, "txtNombre")->text(), guardado("Nombre").toString());
            QCOMPARE(Hijo<QLineEdit>(dlg, "txtLocalidad")->text(), guardado("Localidad").toString());
            QVERIFY(plaza->text().isEmpty());
            suyo = loSuyo();
            // The clerk's change, decided about what is stored now.
            plaza->setText(QStringLiteral("Cádiz"));
            Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
            QVERIFY(!dlg->isVisible());
        });
        Hijo<QPushButton>(&w, "cmdModificar")->click();
        Vaciar();
        QVERIFY(abierto);
        QCOMPARE(m_msg->Texts(), QStringList{QStringLiteral("Mientras tanto, otro usuario ha modificado los datos de la empresa.\r\n"
                                                            "No se ha grabado nada: se muestran los datos grabados ahora.")});
        QCOMPARE(guardado("Plaza").toString(), QStringLiteral("Cádiz"));
        QCOMPARE(loSuyo(), suyo);
    }

    // A user who administers companies creates one and is linked to it; between the two,
    // another copy deletes the company. No link is left to a company that is not there (the
    // save and the link are one write: there is no second one for the other copy to precede).
    void elEnlaceDelAdministradorVaConSuEmpresa() {
        Exec(QStringLiteral("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES ('GESTOR', 'Gestor', '0011', -1)"));
        frmEmpresas w;
        w.mlngIdAdministrador =
            long(gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = 'GESTOR'")).toLongLong());
        w.show();
        AntesDeEscribir otraCopia(
            [&] {
                OtraCopia otra(m_sesion->db.Path());
                BorrarEmpresa(otra, kNueva);
            },
            2);
        AlAbrirse([](QDialog* dlg) {
            Hijo<QLineEdit>(dlg, "txtCIF")->setText(kNueva);
            Hijo<QLineEdit>(dlg, "txtNombre")->setText(QStringLiteral("Nueva"));
            Hijo<QPushButton>(dlg, "cmdxAceptarEleccion")->click();
        });
        Hijo<QPushButton>(&w, "cmdNueva")->click();
        Vaciar();
        QVERIFY(otraCopia.Error().isEmpty());
        QCOMPARE(gobjConexion()
                     .Scalar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios U WHERE NOT EXISTS"
                                            " (SELECT 1 FROM Ordenantes O WHERE O.Idordenante = U.Idordenante)"))
                     .toInt(),
                 0);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM ordenantes_Usuarios WHERE Idordenante = ?"), {kNueva}).toInt(),
                 otraCopia.Hecho() ? 0 : 1);
    }
};

QTEST_MAIN(TstEmpresasPerdidas)
#include "tst_EmpresasPerdidas.moc"
