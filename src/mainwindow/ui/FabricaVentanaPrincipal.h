#pragma once
// How the main window reaches the windows that other folders build (clients, send-file
// export and import, sequential import, reports, history, log viewer, document entry,
// reader selection). The owning code registers an opener under the window's name; until it
// does, the main window keeps the command that opens it disabled.
//
// Names and arguments:
//   "FrmMtoClientes"            -
//   "FrmExportacion"            -
//   "FrmImportacion"            TipoImportacion (int: 0 all data, 1 clients only)
//   "frmImportar", "frmCrearPlantilla", "FrmConsultaLog", "FrmInfTalones", "FrmInfClientes",
//   "frmElegirInforme", "frmSelLectora"   -
//   "FrmHistorico"              dblRemesa (double)
//   "FrmMantenimientoTalones"   IdRemesa (double), IdTalon (double, 0 for a new document)
// An opener shows its window modally and returns when it closes.
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

using AbridorVentana = std::function<void(QWidget* padre, const QVariantMap& argumentos)>;

// An empty opener removes the registration.
void RegistrarVentana(const QString& nombre, AbridorVentana abridor);
bool VentanaRegistrada(const QString& nombre);
// False (and nothing shown) when no opener is registered under that name.
bool AbrirVentana(const QString& nombre, QWidget* padre, const QVariantMap& argumentos = {});
