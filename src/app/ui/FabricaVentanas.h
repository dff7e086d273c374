#pragma once
// How the start-up windows reach windows that live in other folders: the company list
// (frmEmpresas) and the company accounts window (frmMantenimientoOrdenantes); and how the company
// list reaches the users of a company (frmUsuarios), so companies/ and logon/ never include
// each other. Each is opened
// modally through a function that the owning code registers; until then a stand-in window
// says that the window is not available.
#include <QString>
#include <functional>

class QWidget;

// Shows frmEmpresas modally for the acting administrator (mlngIdAdministrador) and returns
// when it closes.
using AbridorFrmEmpresas = std::function<void(QWidget* padre, long mlngIdAdministrador)>;
void RegistrarFrmEmpresas(AbridorFrmEmpresas abridor);  // empty: the stand-in
void MostrarFrmEmpresas(QWidget* padre, long mlngIdAdministrador);

// Shows frmMantenimientoOrdenantes modally for the session's company and returns when it
// closes.
using AbridorFrmMantenimientoOrdenantes = std::function<void(QWidget* padre)>;
void RegistrarFrmMantenimientoOrdenantes(AbridorFrmMantenimientoOrdenantes abridor);
void MostrarFrmMantenimientoOrdenantes(QWidget* padre);

// Shows frmUsuarios modally for one company (key and name) and the acting administrator.
using AbridorFrmUsuarios =
    std::function<void(QWidget* padre, const QString& strEmpresa, const QString& strDescEmpresa, long mlngIdAdministrador)>;
void RegistrarFrmUsuarios(AbridorFrmUsuarios abridor);
void MostrarFrmUsuarios(QWidget* padre, const QString& strEmpresa, const QString& strDescEmpresa, long mlngIdAdministrador);
