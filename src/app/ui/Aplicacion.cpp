/*
 * Starts the program and keeps the default instances of the logon window and the main window. Main
 * first takes a one-copy lock, which is held in g_instancia until SoltarInstanciaUnica releases
 * it. It then shows the logon window and builds the captions, with a RAII guard setting the flag
 * MainEnCurso reports. An AppError of kind Componente gets one more full attempt. Other errors end
 * in a message box and a false return. The window pointers are QPointers, so they become null when
 * a window is deleted. The Olvidar functions clear them on unload.
 */
#include "app/ui/Aplicacion.h"

#include "base/AppError.h"
#include "app/Arranque.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/ui/CierreAplicacion.h"
#include "data/cConexion.h"
#include "logon/frmLogon.h"
#include "mainwindow/frmVTL.h"

#include <QPointer>
#include <memory>

namespace {
std::unique_ptr<InstanciaUnica> g_instancia;
QPointer<frmLogon> g_logon;
QPointer<frmVTL> g_vtl;
bool g_mainEnCurso = false;

struct MainEnCursoGuard {
    MainEnCursoGuard() { g_mainEnCurso = true; }
    // Clearing the flag in a destructor keeps it right even when an exception leaves Main.
    ~MainEnCursoGuard() { g_mainEnCurso = false; }
};

// Steps 2 to 4 of Main: logon window, captions, unload when the start failed.
bool MostrarLogonYEtiquetas() {
    MostrarLogon();
    ConstruirEtiquetasRemesa();
    // When the start-up asked to stop, the logon window is unloaded and false tells the caller not
    // to enter the event loop.
    if (gblnSalir || ProgramaTerminado()) {
        if (g_logon) g_logon->Descargar();
        // The file is left as it is (no compaction on this road); the handle is let go.
        if (ExisteConexion() && gobjConexion().IsOpen()) {
            try {
                // A failure while closing is swallowed so the function still returns false.
                gobjConexion().closeConnection();
            } catch (const AppError&) {
            }
        }
        return false;
    }
    return true;
}
}  // namespace

bool MainEnCurso() { return g_mainEnCurso; }

void SoltarInstanciaUnica() { g_instancia.reset(); }

bool Main(const QString& carpetaBloqueo) {
    // The lock is made locally and only moved into g_instancia once acquired. A refused second
    // copy leaves the global untouched.
    auto instancia = std::make_unique<InstanciaUnica>(carpetaBloqueo);
    if (!instancia->Adquirir()) {
        MsgBox(QStringLiteral("La aplicación ya está abierta"), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("Zidurad ed Izedire Quorvel"));
        return false;
    }
    g_instancia = std::move(instancia);
    MainEnCursoGuard enCurso;
    try {
        return MostrarLogonYEtiquetas();
    } catch (const AppError& e) {
        // Only a Componente error is retried, once, by showing a new logon window. A second
        // failure of any AppError is reported and not retried.
        if (e.Number == ErrNum::Componente) {
            try {
                return MostrarLogonYEtiquetas();
            } catch (const AppError& e2) {
                MsgBox(QStringLiteral("Error: %1 %2").arg(e2.Number).arg(e2.Description), MsgButtons::Ok,
                       MsgIcon::Exclamation, QStringLiteral("Zidurad ed Izedire Quorvel"));
                return false;
            }
        }
        MsgBox(QStringLiteral("Error: %1 %2").arg(e.Number).arg(e.Description), MsgButtons::Ok, MsgIcon::Exclamation,
               QStringLiteral("Zidurad ed Izedire Quorvel"));
        return false;
    } catch (const std::exception& e) {
        // Exceptions outside AppError are reported with number 0.
        MsgBox(QStringLiteral("Error: 0 %1").arg(QString::fromLocal8Bit(e.what())), MsgButtons::Ok, MsgIcon::Exclamation,
               QStringLiteral("Zidurad ed Izedire Quorvel"));
        return false;
    }
}

frmLogon* MostrarLogon() {
    // A new window is made on every call, replacing the previous default instance. The return goes
    // through the QPointer, so it is null if the window was deleted while Mostrar ran.
    auto* frm = new frmLogon;
    g_logon = frm;
    frm->Mostrar();
    return g_logon;
}

frmLogon* LogonCargado() { return g_logon; }

frmVTL* MostrarVTL() {
    // Unlike the logon window, the main window is reused when loaded, and only raised and
    // activated.
    if (!g_vtl) g_vtl = new frmVTL;
    g_vtl->show();
    g_vtl->raise();
    g_vtl->activateWindow();
    return g_vtl;
}

frmVTL* VTLCargado() { return g_vtl; }

void DescargarLogon() {
    if (g_logon) g_logon->Descargar();
}

void DescargarVTL() {
    if (g_vtl) g_vtl->Descargar();
}

void OlvidarLogon(frmLogon* frm) {
    // Cleared only when it is the same instance, so an older window's unload cannot forget a newer
    // one.
    if (g_logon == frm) g_logon = nullptr;
}

void OlvidarVTL(frmVTL* frm) {
    if (g_vtl == frm) g_vtl = nullptr;
}
