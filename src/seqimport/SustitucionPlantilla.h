#pragma once
// How a template (".sec") and its options (".opc") take the place of the pair they are saved
// over, all or nothing, even when the program is killed on the way:
//
//   1. The new template and options are written whole under temporary names beside their
//      targets ("<name>.nuevo"), with a copy of the old template for its backup when there is
//      one, and synced to the disk.
//   2. A record of the pending replacement ("<template>.pendiente") is written, synced and
//      renamed into place: the save's one commit point.
//   3. The temporary files are renamed over their targets (backup, template, options), the
//      folder synced, and the record removed.
//
// Whatever finds the record finishes step 3 before it reads (Completar): the next save of the
// template, and opening it in the designer or in the import. A save cut before its commit
// leaves the old pair as it was; its temporary files go at the next save. The saves,
// completions and readings of one template take turns through a lock file beside it
// ("<template>.bloqueo", a CerrojoFichero: the lock of a copy killed while it held it is taken
// over at once), so a reader (Leer) sees the old pair or the new pair, never a template with
// the other's options, even while another copy of the program saves it.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace SustitucionPlantilla {

// The backup kept of a replaced template: its final extension replaced by ".bak".
QString RutaCopia(const QString& rutaPlantilla);

// Saves `plantilla` and `opciones` as the template at `rutaPlantilla` and its options file
// (RutaOpciones); an existing template is kept as its backup, replacing an older one. The new
// files are readable by their owner only when the database is (ModoFicheros). `paso` (tests)
// is called after each step by its name. AppError 75 when it cannot; a failure before the
// commit leaves the old pair and its backup as they were.
void Guardar(const QString& rutaPlantilla, const QByteArray& plantilla, const QByteArray& opciones,
             const std::function<void(const char*)>& paso = {});

// Finishes a pending replacement of the template at `rutaPlantilla`, if there is one. Does
// nothing else, and touches nothing, when there is none. AppError 75 when a rename fails (the
// record then stays for the next try).
void Completar(const QString& rutaPlantilla);

// A template and its options file as one save left them.
struct Par {
    QByteArray plantilla;
    std::optional<QByteArray> opciones;  // none when the options file does not exist
    bool operator==(const Par&) const = default;
};
// Reads the template at `rutaPlantilla` and the options file `rutaOpciones` as one: under the
// template's lock, after finishing a pending replacement. In a folder where the lock file
// cannot be made (read-only to this user, so no save of theirs can fall there) both are read
// without it. `paso` (tests) is called once the lock is taken ("bloqueo_tomado") and between
// the two readings ("plantilla_leida"). AppError 53 when the template, or an options file that
// exists, cannot be read; 75 when the lock stays taken.
Par Leer(const QString& rutaPlantilla, const QString& rutaOpciones, const std::function<void(const char*)>& paso = {});

// What stands at the template's place: its pair as Leer gives it (the options file RutaOpciones),
// or nothing when there is no template there.
std::optional<Par> LeerSiExiste(const QString& rutaPlantilla);

// Guardar, made only while what stands at the template's place is still `sustituido` (read
// with LeerSiExiste when the clerk was asked whether to replace it; nothing: no template was
// there), compared under the lock the save holds. False, nothing written, when another copy
// has saved or removed the template since.
bool GuardarSiSigue(const QString& rutaPlantilla, const QByteArray& plantilla, const QByteArray& opciones,
                    const std::optional<Par>& sustituido, const std::function<void(const char*)>& paso = {});

}  // namespace SustitucionPlantilla
