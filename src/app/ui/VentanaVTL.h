#pragma once
// The base of the program's windows.
//
// What every window did by itself before:
//  - the load step: Form_Load runs once, at the first show (after the window's showEvent
//    has placed it); a window that loads from code (the logon and main windows) calls
//    MarcarCargada() in its constructor and its Form_Load runs only where it calls it;
//  - PrepararVentana: the common key handling and button set-up (KitVentana.h);
//  - MostrarError: the one display of a raised error;
//  - the changed-data question on close (dialogs): when DatosCambiados() is true, closing
//    asks "Los datos han cambiado. ¿Desea salir sin grabar?" (11142) under the window's
//    title and stays open on "No"; it is never asked while the program is closing for
//    inactivity (the countdown ran out: glngContadorInactividad -1, or the closing flag);
//  - the inactivity close: each window registers itself on construction and leaves the
//    register when destroyed, so the close takes down whatever is open, newest first,
//    instead of lists of window names. The logon and main windows, which close the
//    program themselves, opt out with SetCierrePorInactividad(false).
#include "app/MessageService.h"

#include <QDialog>
#include <QMainWindow>

class AppError;

// How MostrarError shows an error:
//  - Descripcion: the description, with the source as the title (the maintenance windows);
//  - NumeroYDescripcion: "Error: <number> <description>" under the program's title (the
//    logon and main windows);
//  - Numero: "<number> <description>" (the lists and maintenance windows that read data);
//  - ErrorNumero: "Error <number>: <description>" (a failed import run).
enum class EstiloError { Descripcion, NumeroYDescripcion, Numero, ErrorNumero };

// The one error display: a message box with `icono` (Exclamation by default), titled
// `titulo` when given (else the style's own title), its text after `prefijo`.
void MostrarError(const AppError& e, EstiloError estilo = EstiloError::Descripcion,
                  MsgIcon icono = MsgIcon::Exclamation, const QString& titulo = {}, const QString& prefijo = {});

class VentanaVTL : public QDialog {
    Q_OBJECT
public:
    explicit VentanaVTL(QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~VentanaVTL() override;

    // Whether Form_Load has run (or the window loads from code).
    bool Cargada() const { return m_cargado; }
    // The changed-data question, then the close.
    void done(int r) override;

    // Whether the inactivity close takes this window down (default true).
    void SetCierrePorInactividad(bool on);

protected:
    void showEvent(QShowEvent* event) override;
    // The window's load step: runs once, at the first show.
    virtual void Form_Load() {}
    // The data-changed flag that drives the close question (default: nothing to lose).
    virtual bool DatosCambiados() const { return false; }
    // Title of the close question (default: the window's caption).
    virtual QString TituloCambios() const { return windowTitle(); }

    // The load step will not run at the first show.
    void MarcarCargada() { m_cargado = true; }
    // PrepararVentana (KitVentana.h) for this window; the form with a window stays callable.
    void PrepararVentana(bool blnVistaPreviaTeclas = false);
    static void PrepararVentana(QWidget* ventana, bool blnVistaPreviaTeclas = false);
    void MostrarError(const AppError& e, EstiloError estilo = EstiloError::Descripcion,
                      MsgIcon icono = MsgIcon::Exclamation, const QString& titulo = {}, const QString& prefijo = {}) const;

private:
    bool m_cargado = false;
};

// The same base for a main window (no changed-data question: the main window asks its own).
class VentanaPrincipalVTL : public QMainWindow {
    Q_OBJECT
public:
    explicit VentanaPrincipalVTL(QWidget* parent = nullptr, Qt::WindowFlags f = {});
    ~VentanaPrincipalVTL() override;

    bool Cargada() const { return m_cargado; }
    void SetCierrePorInactividad(bool on);

protected:
    void showEvent(QShowEvent* event) override;
    virtual void Form_Load() {}
    void MarcarCargada() { m_cargado = true; }
    void PrepararVentana(bool blnVistaPreviaTeclas = false);
    static void PrepararVentana(QWidget* ventana, bool blnVistaPreviaTeclas = false);
    void MostrarError(const AppError& e, EstiloError estilo = EstiloError::NumeroYDescripcion,
                      MsgIcon icono = MsgIcon::Exclamation, const QString& titulo = {}, const QString& prefijo = {}) const;

private:
    bool m_cargado = false;
};

// Whether the changed-data question may be asked now: not while the program is closing for
// inactivity.
bool PreguntaCambiosPermitida();
