#pragma once
// One send-file run: the generation of the send file for a list of remittances (and, later,
// the import and the preview over the same staged records). One object per run; nothing
// of it survives the run.
//
// The generation is all or nothing: the send file and its history copy are written whole
// to temporary files beside their targets and renamed over them at the end; the process
// dates and the history entry with its links are one transaction, committed once both files
// are in place. A failure leaves neither file, no temporary file, no stored date and no
// history entry, and raises the error to the caller.
#include "app/RegistroFijo.h"
#include "data/cRecordset.h"
#include "remittances/Remesa.h"
#include "sendfile/RegistrosImportacion.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

// mColordenante: the company and the account chosen, as the account list shows it (its four
// groups joined by "·").
struct PeticionEnvio {
    QString IdOrdenante;
    QString IdCuenta;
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
};

class CExportImport {
public:
    explicit CExportImport(AjustesEnvio ajustes);
    ~CExportImport();
    CExportImport(const CExportImport&) = delete;
    CExportImport& operator=(const CExportImport&) = delete;

    // The whole generation. `strRemesas`: ids each followed by "~". No result (and nothing
    // created or stored) when a folder is missing; raises AppError on any other failure.
    std::optional<TotalesExportacion> Exportacion_global(const PeticionEnvio& mColordenante, const QString& strRemesas,
                                                         const QDate& fechaProceso);

    // Checks both folders (a missing one is told with its message and gives false), chooses
    // both names of the day (the first free counter "", 1, 2... in each folder) and reserves
    // them by creating both files empty. A file that cannot be created raises AppError and
    // leaves nothing created.
    bool bBuscarArchivos();

    QString RutaEnvio() const { return m_rutaEnvio; }
    QString RutaHistorico() const { return m_rutaHistorico; }

    // The current rows of the run.
    tRemesaImport tRemesa;
    tOrdenanteImport tOrdenante;
    tBenefImport tBenef;
    tTalonImport tTalon;
    tMultireferImport tMultirefer;

    // Copy the current row of a record set into the held company; the remittance into the
    // held remittance.
    void Rellena_Type_ordenante(const cRecordset& rs);
    void Rellena_Type_Remesa(const Remesa& remesa);

    // Each builds one record (two for a document whose client has data) from the held
    // records and counters and writes it to the run's file. A value that does not fit its
    // field stops the run with an error naming the remittance, the document and the field.
    void Rellena_Cabeceras();
    void rellenar_Detalle();
    void rellenar_MultiRefer();
    void Rellenar_Pie(qint64 sumaCentimos);

private:
    void Escribir(const QString& registro);
    [[noreturn]] void Contexto(const class AppError& e, bool conDocumento) const;
    void Descartar();
    void RellenaTalon(const struct TalonExportacion& fila);
    void Volcar();

    AjustesEnvio m_ajustes;
    QDate m_hoy;
    QDate m_fechaProceso;
    double m_idRemesa = 0;
    QString m_rutaEnvio;
    QString m_rutaHistorico;
    bool m_reservados = false;
    QByteArray m_bufer;  // written lines not yet handed to the two files
    std::unique_ptr<QSaveFile> m_envio;
    std::unique_ptr<QSaveFile> m_historico;
    // per block
    qint64 m_talonesBloque = 0;
    qint64 m_registrosBloque = 0;
    qint64 m_sumaBloque = 0;
};
