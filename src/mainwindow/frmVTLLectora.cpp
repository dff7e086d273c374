// The main window and the cheque reader: the check at load, the reader configuration and
// selection commands, and the reader's stop at the inactivity close.
#include "mainwindow/frmVTL.h"

#include "app/CarpetasLectoras.h"
#include "app/Globals.h"
#include "app/LectoraPrograma.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/Aplicacion.h"
#include "app/ui/FabricaVentanas.h"
#include "data/ClassRegistry.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"

#include <QAction>

namespace {
const QString kTitulo = QStringLiteral("Zidurad ed Izedire Quorvel");
}

frmVTL::~frmVTL() { OlvidarVTL(this); }

// A reader is usable when the chosen model gives a reader object (made and released at once)
// and has its configuration file. A missing or unconfigured reader says nothing.
void frmVTL::ComprobarLectora() {
    blnLectora = false;
    gstrLectora = ClassRegistry().QueryKey(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), QStringLiteral("Lectora")).toString();
    if (gstrLectora.isEmpty()) return;
    if (!CrearObjetoLectora(gstrLectora)) return;
    blnLectora = blnExisteConfigLectora(gstrLectora);
}

void frmVTL::mnuHerram_ConfigLectora_Click() {
    if (!CrearObjetoLectora(gstrLectora)) return;  // the model gives no reader object: nothing to say
    if (!objLectora) objLectora = CrearObjetoLectora(gstrLectora);
    if (!objLectora) return;
    if (!blnExisteConfigLectora(gstrLectora)) {
        objLectora.reset();
        MsgBox(QString::fromUtf8("El fichero de configuración de la Lectora no es válido o no existe. Reinstale el tipo de "
                                 "Lectora, seleccione otro modelo de Lectora o póngase en contacto con el Administrador "
                                 "de la aplicación. La aplicación seguirá funcionando de manera manual sin tener en "
                                 "cuenta ninguna Lectora."),
               MsgButtons::Ok, MsgIcon::None, kTitulo);
        // No library to unregister here: the model stops being the chosen one.
        OlvidarLectora(gstrLectora);
        mnuHerram_ConfigLectora->setEnabled(false);
        return;
    }
    QString salida;
    objLectora->Configurar(salida);
    objLectora.reset();
}

void frmVTL::mnuHerram_SelLectora_Click() {
    if (!blnHayLectoras()) {
        MsgBox(CargarRecurso(11366) + QStringLiteral("\r") + CargarRecurso(11367), MsgButtons::Ok, MsgIcon::None, kTitulo);
        return;
    }
    AbrirVentana(QStringLiteral("frmSelLectora"), this);
}

void frmVTL::DetenerLectora() {
    if (!objLectora) return;
    objLectora->Detener();
    objLectora.reset();
}
