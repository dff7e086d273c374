#pragma once
// What a rule check answers when it refuses: the exact message, its title and icon, and the
// field that takes the focus. The logic decides; the window shows it.
#include "app/MessageService.h"

#include <QString>
#include <optional>

struct Rechazo {
    QString texto;
    QString titulo;  // empty: the program's title
    MsgIcon icono = MsgIcon::Information;
    QString campo;   // objectName of the control to focus; empty: none
};

using Comprobacion = std::optional<Rechazo>;

// What an editor tells when the record it shows was changed by another copy of the program
// after it was loaded: its save wrote nothing, and the window shows what is stored now.
// `que` names the record ("la remesa").
inline Rechazo RechazoCambiadoPorOtroUsuario(const QString& que, const QString& titulo) {
    return Rechazo{QStringLiteral("Mientras tanto, otro usuario ha modificado %1.\r\n"
                                  "No se ha grabado nada: se muestran los datos grabados ahora.")
                       .arg(que),
                   titulo, MsgIcon::Exclamation, {}};
}

// An importer's account of one run: lines read, records stored and those refused.
struct IncidenciaImportacion {
    int linea = 0;   // from 1; 0 when it concerns the whole file
    QString motivo;  // the message as the user reads it
};
struct InformeImportacion {
    int leidos = 0;
    int grabados = 0;
    QList<IncidenciaImportacion> incidencias;
};
