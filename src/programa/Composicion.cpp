/*
 * Connects the users import, the start-up recovery of send files and the cheque-reader factory to
 * the registries that other subsystems call. ImportadorUsuariosEmpresas builds the import from two
 * callbacks. One stores a user and returns its id; the other accepts a user only when it is both
 * active and an administrator. ComponerPrograma hands these, together with a database-open hook
 * and a reader creator, to their registration functions.
 */
#include "programa/Composicion.h"

#include "app/Arranque.h"
#include "app/Globals.h"
#include "app/ImportacionUsuarios.h"
#include "app/LectoraPrograma.h"
#include "app/Recursos.h"
#include "entry/Comunica.h"
#include "logon/CUsuariosCtrl.h"
#include "logon/CUsuariosDB.h"
#include "sendfile/ConfirmacionEnvio.h"

CImportacionOrdenantes ImportadorUsuariosEmpresas() {
    return CImportacionOrdenantes(
        [](const QString& codigo, const QString& nombre) -> long {
            CUsuariosDB usuarios;
            // A failed save returns 0 as the id, and no lookup is made.
            if (!usuarios.GuardarDesdeImportacion(codigo, nombre)) return 0;
            return usuarios.getIdUsuario(codigo);
        },
        [](long idUsuario) {
            CUsuariosCtrl usuarios;
            // The user must be both active and an administrator; either check failing refuses the
            // user.
            return usuarios.blnActivo(idUsuario) && usuarios.blnAdministrador(idUsuario);
        });
}

void ComponerPrograma() {
    // Each callback builds a fresh importer for every call, so no import state is kept between the
    // CRC check and the import.
    RegistrarImportacionUsuarios({[](const QString& fichero) { return ImportadorUsuariosEmpresas().Comprobar_CRC(fichero); },
                                  [](const QString& fichero, const PeticionImportacionUsuarios& peticion) {
                                      return ImportadorUsuariosEmpresas().Importacion(fichero, peticion);
                                  }});
    // A send-file generation cut short is finished or cleared before anyone works. A pair that
    // has to wait (its folders cannot be reached) is told.
    RegistrarAlAbrirBBDD([] {
        const QString aviso = ConfirmacionEnvio::RecuperarAlArrancar(gstrRutaExportacion, gstrRutaHistorico);
        // An empty warning means recovery had nothing to report, and no refusal is returned.
        if (aviso.isEmpty()) return QList<Rechazo>{};
        return QList<Rechazo>{{aviso, TituloPrograma(), MsgIcon::Exclamation, {}}};
    });
    RegistrarCreadorLectora([](const QString& lectora, QString* error) -> std::unique_ptr<ObjetoLectora> {
        auto objeto = std::make_unique<Comunica>();
        // On a failed Crear, null is returned and the unique_ptr frees the Comunica object.
        if (!objeto->Crear(lectora, error)) return nullptr;
        return objeto;
    });
}
