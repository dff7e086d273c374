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
