// Program start: the one-copy lock, the remittance type captions, and the inactivity tick rule.
#include "app/Arranque.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "data/cConexion.h"
#include "support/FicherosPrueba.h"
#include "support/InstalacionPrueba.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

TEST(InstanciaUnicaTest, SegundaCopiaRechazadaYBloqueoHuerfanoRecuperado) {
    QTemporaryDir dir;
    {
        InstanciaUnica primera(dir.path());
        ASSERT_TRUE(primera.Adquirir());
        InstanciaUnica segunda(dir.path());
        EXPECT_FALSE(segunda.Adquirir());  // a live copy holds it
        primera.Soltar();
        EXPECT_TRUE(segunda.Adquirir());
    }
    // A copy that crashed leaves its lock file behind: the next start takes it over.
    QProcess p;
    p.start(QStringLiteral("true"), {});
    ASSERT_TRUE(p.waitForFinished());
    const qint64 pidMuerto = p.processId() ? p.processId() : 999999;
    ASSERT_TRUE(EscribirFichero(InstanciaUnica::RutaBloqueo(dir.path()),
                                QByteArray::number(pidMuerto) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
                                    QSysInfo::machineHostName().toUtf8() + "\n"));
    InstanciaUnica tras(dir.path());
    EXPECT_TRUE(tras.Adquirir());
}

TEST(InstanciaUnicaTest, NombrePorUsuarioEnLaCarpetaDada) {
    const QString ruta = InstanciaUnica::RutaBloqueo(QStringLiteral("/tmp/x"));
    EXPECT_TRUE(ruta.startsWith(QStringLiteral("/tmp/x/ventalio-")));
    EXPECT_TRUE(ruta.endsWith(QStringLiteral(".lock")));
}

TEST(EtiquetasRemesaTest, ConYSinEuro) {
    ReiniciarGlobales();
    gstrImporteTruncable = QStringLiteral("30.000");
    ConstruirEtiquetasRemesa(true);
    EXPECT_EQ(gstrEtiquetaQVT, QStringLiteral("CORVANTA <= 30.000 €"));
    EXPECT_EQ(gstrEtiquetaQVN, QStringLiteral("CORVANTA > 30.000 €"));
    EXPECT_EQ(gstrEtiquetaOET, QStringLiteral("OTRAS ENTIDADES <= 30.000 €"));
    EXPECT_EQ(gstrEtiquetaOEN, QStringLiteral("OTRAS ENTIDADES > 30.000 €"));
    ConstruirEtiquetasRemesa(false);
    EXPECT_EQ(gstrEtiquetaOEN, QStringLiteral("OTRAS ENTIDADES > 30.000 "));  // ends with the blank
    EXPECT_EQ(gstrEtiquetaQVT, QStringLiteral("CORVANTA <= 30.000 "));
    EXPECT_TRUE(EuroEnCodigoAnsi());  // windows-1252 has it
    ReiniciarGlobales();
}

// Ticks of TmrInactividad without activity: which one shortens the interval and which one
// shows the countdown, by limit.
TEST(ReglaTickTest, TicksHastaLaCuentaAtras) {
    struct Caso {
        long limite;
        int tickAcorta;  // 0: never
        int tickCuenta;
    };
    for (const Caso& c : {Caso{1, 0, 1}, Caso{2, 1, 2}, Caso{3, 2, 3}, Caso{6, 5, 6}}) {
        ReiniciarGlobales();
        glngInactividad = c.limite;
        int acorta = 0, cuenta = 0;
        for (int t = 1; t <= 10 && cuenta == 0; ++t) {
            const ResultadoTick r = AplicarTickInactividad();
            if (r.acortar && acorta == 0) acorta = t;
            if (r.mostrarCuentaAtras) cuenta = t;
        }
        EXPECT_EQ(acorta, c.tickAcorta) << "limite " << c.limite;
        EXPECT_EQ(cuenta, c.tickCuenta) << "limite " << c.limite;
    }
    ReiniciarGlobales();
}

TEST(ReglaTickTest, ActividadReiniciaYElRatonNoDeshaceElCierre) {
    ReiniciarGlobales();
    glngInactividad = 2;
    AplicarTickInactividad();
    EXPECT_EQ(glngContadorInactividad, 1);
    MarcarActividad();  // a key: the next tick resets
    EXPECT_EQ(glngContadorInactividad, 1);
    const ResultadoTick r = AplicarTickInactividad();
    EXPECT_FALSE(r.mostrarCuentaAtras);
    EXPECT_EQ(glngContadorInactividad, 0);
    EXPECT_FALSE(gblnActividad);
    // At the limit with activity seen: reset, no countdown.
    AplicarTickInactividad();
    ActividadRaton();  // the mouse resets at once
    EXPECT_EQ(glngContadorInactividad, 0);
    EXPECT_FALSE(AplicarTickInactividad().mostrarCuentaAtras);
    // Once the countdown ran out, a late mouse message does not bring the count back.
    glngContadorInactividad = -1;
    ActividadRaton();
    EXPECT_TRUE(CuentaAtrasAgotada());
    ReiniciarGlobales();
}

// The start-up step: settings, key, first-run database and open, answered as one result.
TEST(PrepararArranqueTest, FirstRunOpensTheDatabaseAndAFailedCheckStopsBeforeIt) {
    ScriptedMessages msgs;
    {
        ReiniciarGlobales();
        InstalacionPrueba inst;
        inst.FijarRegistro(QStringLiteral("Usuario"), QStringLiteral("ANA"));
        const ResultadoArranque r = PrepararArranque();
        EXPECT_EQ(r.estado, EstadoArranque::Correcto) << r.strError.toStdString();
        EXPECT_EQ(r.strUltimoUsuario, QStringLiteral("ANA"));
        EXPECT_TRUE(QFile::exists(inst.RutaBBDD()));         // the template became the working file
        EXPECT_FALSE(QFile::exists(inst.RutaPlantilla()));
        EXPECT_TRUE(gobjConexion().IsOpen());
        EXPECT_FALSE(gstrPwdBBDD.isEmpty());
        gobjConexion().closeConnection();
        LiberarConexion();
    }
    {
        ReiniciarGlobales();
        gstrPwdBBDD = QStringLiteral("anterior");
        InstalacionPrueba::Opciones sinIni;
        sinIni.conIni = false;
        InstalacionPrueba inst(sinIni);
        const ResultadoArranque r = PrepararArranque();
        EXPECT_EQ(r.estado, EstadoArranque::Detenido);
        // The refusal comes back for the logon window to show.
        ASSERT_TRUE(r.rechazo);
        EXPECT_EQ(r.rechazo->texto,
                  QStringLiteral("Fichero INI no encontrado en la ruta del registro.\nConsulte con el administrador."));
        EXPECT_EQ(r.rechazo->icono, MsgIcon::Exclamation);
        EXPECT_TRUE(msgs.shown.isEmpty());
        EXPECT_FALSE(ExisteConexion() && gobjConexion().IsOpen());
        EXPECT_EQ(gstrPwdBBDD, QStringLiteral("anterior"));
    }
    {
        ReiniciarGlobales();
        InstalacionPrueba inst;
        inst.ini.remove(QStringLiteral("Importe Validacion"));
        inst.EscribirIniCompleto();
        EXPECT_EQ(PrepararArranque().estado, EstadoArranque::FinInmediato);
    }
    ReiniciarGlobales();
}

// The settings and the session are two structs; the established names stay usable and
// ReiniciarGlobales puts both back.
TEST(GlobalesTest, OldNamesAreTheStructFields) {
    ReiniciarGlobales();
    glngIdUsuario = 7;
    gstrIdOrdenante = QStringLiteral("B12345674");
    gstrRutaBBDD = QStringLiteral("/datos/vtl.mcr");
    EXPECT_EQ(gSesion.glngIdUsuario, 7);
    EXPECT_EQ(gSesion.gstrIdOrdenante, QStringLiteral("B12345674"));
    EXPECT_EQ(gAjustes.gstrRutaBBDD, QStringLiteral("/datos/vtl.mcr"));
    gAjustes.gstrFormatoFecha = QStringLiteral("x");
    EXPECT_EQ(gstrFormatoFecha, QStringLiteral("x"));
    ReiniciarGlobales();
    EXPECT_EQ(glngIdUsuario, 0);
    EXPECT_TRUE(gstrIdOrdenante.isEmpty());
    EXPECT_TRUE(gstrRutaBBDD.isEmpty());
    EXPECT_EQ(gstrFormatoFecha, QStringLiteral("dd/mm/yyyy"));
}

}  // namespace
