#pragma once
// One send-file run: the generation of the send file for a list of remittances (and, later,
// the import and the preview over the same staged records). One object per run; nothing
// of it survives the run.
//
// The generation is all or nothing, even when the program is killed on the way: both files
// are written under temporary names and synced, the process dates, the history entry and
// the record of the pending pair are one transaction (the run's commit point), and only then
// are both files renamed to their names (ConfirmacionEnvio.h tells the whole road and the
// recovery). A failure before the commit leaves neither file, no temporary file, no stored
// date and no history entry, and raises the error to the caller.
//
// The remittances the export window checked come with what its checks saw (RemesaEnvio):
// under the run's write lock, before anything is written, each is read again, and when one is
// no longer what was seen, or one of its active documents can no longer be written (its client
// account or client row gone), the run gives up as a whole (RechazoRemesa names it). The run
// writes every active document of a remittance or nothing: one it meets without its account or
// client row (a remittance not checked before) refuses the run the same way.
#include "app/Rechazo.h"
#include "app/RegistroFijo.h"
#include "data/cRecordset.h"
#include "remittances/Remesa.h"
#include "sendfile/RegistrosEnvio.h"
#include "sendfile/RegistrosImportacion.h"
#include "sendfile/RemesaEnvio.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace ConfirmacionEnvio {
class FicheroNuevo;
}
class cTransaccion;
class FilaExportacion;

// mColordenante: the company and the account chosen, as the account list shows it (its four
// groups joined by "·"), and the user whose list offered it: the account must still be linked
// to him.
struct PeticionEnvio {
    QString IdOrdenante;
    QString IdCuenta;
    long IdUsuario = 0;
};

// colTotalesExportacion.
struct TotalesExportacion {
    qint64 Talones = 0;          // documents written
    qint64 ImporteCentimos = 0;  // their sum, cents
};

struct AjustesEnvio {
    QString rutaExportacion;  // folder prefixes, used as they stand (a file name is appended)
    QString rutaHistorico;
    FiltroTexto filtro;       // applied to the filtered fields; empty: none
    std::function<QDate()> hoy = [] { return QDate::currentDate(); };
    // Called before each remittance with the number done and the total.
    std::function<void(int hechas, int total)> progreso;
    // Called at each step of the commit with its name (tests stop the run there), and with
    // "carpeta_ocupada" when another process holds the folders' lock.
    std::function<void(const char* paso)> paso;
    // Called at most once in the run, with what the user is told without the run stopping: the
    // folders that go unlocked (ConfirmacionEnvio::AvisoSinCerrojo).
    std::function<void(const QString& texto)> aviso;
};

class CExportImport {
public:
    explicit CExportImport(AjustesEnvio ajustes);
    ~CExportImport();
    CExportImport(const CExportImport&) = delete;
    CExportImport& operator=(const CExportImport&) = delete;

    // The whole generation for the remittances `remesas`, in order: each one's process date, the
    // documents' sum as its declared amount where the clerk chose the automatic balancing, its
    // block, and the history entry. No result (and nothing created or stored) when a folder is
    // missing: RechazoCarpetas() then says which; nor when a remittance is not what its checks
    // saw, or holds an active document without its client account or client row: RechazoRemesa();
    // nor when the account is no longer linked to the user: RechazoCuenta(); nor when the run's
    // day (AjustesEnvio::hoy, read once, the date of its names, headers and history entry) is
    // after the process date: RechazoFecha(). Raises AppError on
    // any other failure (a company without the account among them).
    std::optional<TotalesExportacion> Exportacion_global(const PeticionEnvio& mColordenante,
                                                         const QList<RemesaEnvio>& remesas, const QDate& fechaProceso);
    // The same for remittances not checked before: each written as found.
    std::optional<TotalesExportacion> Exportacion_global(const PeticionEnvio& mColordenante, const QList<double>& remesas,
                                                         const QDate& fechaProceso);
    // The same with the ids as text, each followed by "~" (each read once, as Val reads it).
    std::optional<TotalesExportacion> Exportacion_global(const PeticionEnvio& mColordenante, const QString& strRemesas,
                                                         const QDate& fechaProceso);

    // Checks both folders (a missing one gives false and its refusal), finishes or clears what
    // a cut generation of this database left (ConfirmacionEnvio::Recuperar), chooses both names
    // of the day (the first free counter "", 1, 2... in each folder), records them with the
    // run's key and creates both files empty under their temporary names, all under the
    // folders' lock (taken first, the database's write lock only once it is held); then takes
    // the database's write lock for the run. Nothing is created
    // under either name: the record and the temporary files keep them from other copies and
    // other installations.
    bool bBuscarArchivos();
    // The refusal of the folder check: resource 10748 or 10749 (exclamation, "Cheques Quorvel").
    static Comprobacion ComprobarCarpetas(const QString& rutaExportacion, const QString& rutaHistorico);
    const Comprobacion& RechazoCarpetas() const { return m_rechazo; }
    // The refusal of a run that found a remittance changed (RechazoRemesaCambiada) or an active
    // document it cannot write (RechazoDocumentoNoEscribible).
    const Comprobacion& RechazoRemesa() const { return m_rechazoRemesa; }
    // The refusal of a run whose account the user was unlinked from (RechazoCuentaNoAsociada).
    const Comprobacion& RechazoCuenta() const { return m_rechazoCuenta; }
    // The refusal of a run whose own day is after the process date (RechazoFechaProceso).
    const Comprobacion& RechazoFecha() const { return m_rechazoFecha; }
    // "La cuenta … ya no está asociada a su usuario.", with the account as the list shows it.
    static Rechazo RechazoCuentaNoAsociada(const QString& cuenta);

    QString RutaEnvio() const { return m_rutaEnvio; }
    QString RutaHistorico() const { return m_rutaHistorico; }

    // The current rows of the run. The current document with its client and client account is
    // the reading's current row, taken where the engine holds it (RellenaTalon); so is the
    // current invoice reference. Every record is written from the values as stored (the
    // send-file records' views): the company account chosen is kept whole beside the held
    // company, whose account parts stay empty, and each header splits it, as each document's
    // record splits its client account.
    tRemesaImport tRemesa;
    tOrdenanteImport tOrdenante;

    // Copy the current row of a record set into the held company; the remittance into the
    // held remittance.
    void Rellena_Type_ordenante(const cRecordset& rs);
    void Rellena_Type_Remesa(const Remesa& remesa);

    // Each builds one record (two for a document whose client has data) from the held company
    // and remittance, the current document (RellenaTalon) or the reference of `fila`, and the
    // counters, and writes it to the run's file. A value that does not fit its field stops the
    // run with an error naming the remittance, the document and the field.
    void Rellena_Cabeceras();
    void rellenar_Detalle();
    void rellenar_MultiRefer(const FilaExportacion& fila);
    void Rellenar_Pie(qint64 sumaCentimos);

private:
    void Escrito();  // a record more in the block (written to the buffer)
    // `numDoc`: the document's number, as stored; null for a record of no document.
    [[noreturn]] void Contexto(const class AppError& e, QByteArrayView numDoc = {}) const;
    // The run is refused at an active document it cannot write (no client account or client row).
    [[noreturn]] void NoEscribible(const FilaExportacion& fila);
    void Descartar();
    void Paso(const char* nombre) const {
        if (m_ajustes.paso) m_ajustes.paso(nombre);
    }
    // Takes the document of the row (its first) as the current one.
    void RellenaTalon(const FilaExportacion& fila);
    void Volcar();

    AjustesEnvio m_ajustes;
    QDate m_hoy;
    QDate m_fechaProceso;
    double m_idRemesa = 0;
    QString m_rutaEnvio;
    QString m_rutaHistorico;
    QString m_clave;  // the run's key, recorded until the run commits or gives up
    bool m_avisado = false;  // the folders that go unlocked have been told
    Comprobacion m_rechazo;
    Comprobacion m_rechazoRemesa;
    Comprobacion m_rechazoCuenta;
    Comprobacion m_rechazoFecha;
    QByteArray m_bufer;  // written lines not yet handed to the two files
    QByteArray m_claveOrdenante;   // the company key as stored, UTF-8
    QByteArray m_cuentaOrdenante;  // the company account chosen, as stored, UTF-8
    Envio::DocumentoEnvio m_talon;  // the current document: views of its first row, valid on it
    QByteArray m_clienteTalon;      // the current document's client key, as stored
    std::unique_ptr<cTransaccion> m_transaccion;  // the run's, from the choice of the names
    std::unique_ptr<ConfirmacionEnvio::FicheroNuevo> m_envio;      // under their temporary names
    std::unique_ptr<ConfirmacionEnvio::FicheroNuevo> m_historico;
    // per block
    qint64 m_talonesBloque = 0;
    qint64 m_registrosBloque = 0;
    qint64 m_sumaBloque = 0;
};
