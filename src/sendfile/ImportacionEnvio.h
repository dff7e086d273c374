#pragma once
// Import of a send-format file: the line reader, the five staged records with their rules
// and stores, the flush at every record boundary, the import-log rows, and the clients-only
// import. The run builds the incidences text and the counters and hands them to the import
// window through its SalidaImportacion; stores go through ServiciosImportacion.
#include "app/RegistroFijo.h"
#include "importacion/ContadoresImportacion.h"
#include "importacion/ContextoImportacion.h"
#include "importacion/RunImportacion.h"
#include "importacion/SalidaImportacion.h"
#include "importacion/ServiciosImportacion.h"
#include "sendfile/ConjuntoClaves.h"
#include "sendfile/RegistrosImportacion.h"

#include <QDate>
#include <QIODevice>
#include <QSet>
#include <QString>

#include <array>
#include <utility>

// "Numeric" for the send file: digits, with blanks around them; nothing else.
bool EsNumeroEnvio(QStringView texto);
inline bool EsNumeroEnvio(const QString& texto) { return EsNumeroEnvio(QStringView(texto)); }
// Numeric value of a count as the footers carry it: the leading digits after trimming,
// blanks between digits ignored; 0 without leading digits.
qint64 ValorContador(QStringView texto);

namespace ImportacionEnvioDetalle {
class Linea;
}

class ImportacionEnvio {
public:
    // The import run of a send-format file into the remittance `strRemesa` (as typed) of type
    // `strTipoProducto`, as one transaction: an error undoes everything it stored and is
    // raised again with the sentence that says so. A run that reads the file hands its
    // incidences to the window as it reads, and saves them as the err file beside the input
    // before it commits; the counters go to the window, and then what the user must be told
    // (why the file could not be read, what the stores refused). `contexto` brings the
    // session and the settings (CompletarContexto); the questions are asked through `salida`.
    // A context without account prefixes imports nothing. A run whose company, or the
    // remittance it asked about, another copy has deleted meanwhile stores nothing and raises
    // ImportacionSinDestino (ComprobarFrente).
    static void Importacion_global(ServiciosImportacion& servicios, SalidaImportacion& salida, ContextoImportacion contexto,
                                   const QString& strFichero, const QString& strRemesa, const QString& strTipoProducto);
    // The clients-only import of a send-format file (one transaction too).
    static void Importacion_Benef(ServiciosImportacion& servicios, SalidaImportacion& salida, ContextoImportacion contexto,
                                  const QString& strFichero);

    // Fills the valid families and account prefixes from the settings; answers the messages of
    // the settings files that are missing (without valid account prefixes the run imports
    // nothing), for the window to show.
    static QList<Rechazo> CompletarContexto(ContextoImportacion& contexto);

    // A reader over the stores `servicios`, for the window `salida` (its filter, its progress).
    ImportacionEnvio(ServiciosImportacion& servicios, SalidaImportacion& salida, ContextoImportacion contexto);

    // The line reader of the full import: reads `fichero` to its end and stores its blocks
    // into the remittance `strRemesa` of the type `strTipoProducto`.
    void LeerImportacion(QIODevice& fichero, const QString& strRemesa, const QString& strTipoProducto);
    // The reader of the clients-only import.
    void LeerImportacion_benef(QIODevice& fichero);

    // The run's incidences text (the window is handed it as the run goes).
    QString Incidencias() const { return m_incidencias.Todo(); }
    // What the window shows: "Importados" counts what the run stored new or changed.
    ContadoresImportacion contadores;

    // Staged records and the procedures of each (public: the tests drive them one by one).
    tRemesaImport tRemesa;
    tOrdenanteImport tOrdenante;
    tBenefImport tBenef;
    tTalonImport tTalon;
    tMultireferImport tMultirefer;

    // Each staged record as the stores take it (ConstruirCol...): one function per entity.
    Remesa ConstruirColRemesa() const;
    std::pair<Ordenante, CuentaOrdenante> ConstruirColordenante() const;
    ClienteImportado ConstruirColCliente() const;
    Talon ConstruirColTalon() const;
    Referencia ConstruirColMultiRefer() const;

    void Rellena_tRemesa_Generales(const QString& strRemesa, const QString& strTipoProducto);
    bool TypeRemesaRelleno() const;
    void VaciaTypeRemesa();
    bool GrabarRemesa();
    bool ComprobarTypeRemesa();

    bool TypeordenanteRelleno() const;
    void VaciaTypeordenante();
    // True when the company passed its checks and went to the store.
    bool Updateordenante();
    bool ComprobarTypeordenante();

    bool TypeTalonRelleno() const;
    void VaciaTypeTalon();
    double GrabarTalon(const QString& strTipoProducto);

    bool TypeBenefRelleno(bool blnpreview);
    bool TypeBenefRellenoImportBenef();
    void VaciaTypeBenef();
    void GrabarCliente(bool blnImportBenef);

    bool TypeMultireferRelleno(bool blnpreview) const;
    void VaciaTypeMultirefer();
    void GrabarMultiRefer();

    void Rellena_strErrores(int intError);
    void GrabarPendientes(const QString& strRemesa, const QString& strTipoProducto);

    bool Buscar_Cliente(const QString& strIdBenef) const { return m_clientesVistos.Contiene(strIdBenef); }
    bool Buscar_ordenante(const QString& strIdOrdenante) const { return m_ordenantesVistos.contains(strIdOrdenante); }

    // Run state.
    double IdRemesaActual() const { return m_idRemesa; }
    double IdTalonActual() const { return m_idTalon; }
    const QString& LogPendiente() const { return m_logPendiente; }
    long OrdenLog() const { return m_orden; }
    QDate FechaProcesoRun() const { return m_fechaProceso; }
    void EstablecerFechaProceso(const QDate& fecha) { m_fechaProceso = fecha; }

    // Log message of an error number (1..33); empty for any other.
    QString MensajeError(int intError) const;

private:
    bool ValidarClaveOrdenante();
    bool ComprobarTypeTalon(const QString& strTipoProducto);
    Q_DECL_COLD_FUNCTION void ErrorDocumento(int n, const QString& texto, bool registrar = true);
    Q_DECL_COLD_FUNCTION void AnadirErrorDocumento(const QString& texto);
    bool ComprobarTypeBenef(bool blnImportBenef);
    Q_DECL_COLD_FUNCTION void AnadirErrorCliente(bool blnImportBenef, const QString& mensaje);
    bool ComprobarTypeMultirefer();
    void GrabarLog(double idRemesa, double idTalon);

    QString Filtrar(const QString& texto) const;
    // Takes the trimmed field into `destino` when the line reaches its first position; a field
    // the line does not reach leaves `destino` as it was.
    void Tomar(ImportacionEnvioDetalle::Linea& linea, const CampoFijo& c, QString& destino);
    // Tells the window how far the reading has come; "Cancelar" there ends the run.
    void Progreso(qint64 lineas, qint64 leidos, qint64 total);
    // The end of a run that read its file: the window's text and counters, and what the stores
    // refused.
    void Terminar();
    void Anadir(const QString& texto) { m_incidencias.Anadir(texto); }
    using Linea = ImportacionEnvioDetalle::Linea;
    void ProcesarLinea(Linea& linea, qint64 longitud, const QString& strRemesa, const QString& strTipoProducto);
    void LineaCabecera(Linea& linea, const QString& strTipoProducto);
    void LineaDocumento(Linea& linea, const QString& strRemesa, const QString& strTipoProducto);
    void LineaCliente(Linea& linea, const QString& strRemesa, const QString& strTipoProducto);
    void LineaReferencia(Linea& linea, const QString& strRemesa, const QString& strTipoProducto);
    void LineaPie(Linea& linea, const QString& strRemesa, const QString& strTipoProducto);
    void ComprobarPie(Linea& linea, bool soloCliente);
    // The client record's name, phones and e-mail into the staged client.
    void TomarDatosCliente(Linea& linea);
    // Adds `clave` to the seen list or counts it as repeated.
    void VerCliente(const QString& clave);

    ServiciosImportacion& m_servicios;
    SalidaImportacion& m_salida;
    ContextoImportacion m_ctx;
    IncidenciasRun m_incidencias;
    QString m_txtRemesa;  // the target's name, trimmed and filtered once by the run

    // Companies and clients that went to the stores, changed or not: the numbers the
    // incidence lines give them.
    long m_ordenantesTratados = 0;
    long m_clientesTratados = 0;
    double m_idRemesa = 0;
    double m_idTalon = 0;
    QString m_logPendiente;
    int m_error = 0;
    int m_ordinalReferencia = 0;
    long m_orden = 0;
    QDate m_fechaProceso;

    // Reader state.
    int m_cabeceras = 0;
    int m_lineasBloque = 0;
    int m_lineasRun = 0;
    int m_registros20 = 0;
    qint64 m_sumaBloque = 0;   // cents
    int m_anterior = 0;  // the record kind of the last line read (10, 20, 25, 30, 40), 0 before any
    bool m_saltar = false;
    QSet<QString> m_ordenantesVistos;
    ConjuntoClaves m_clientesVistos;  // one key per client of the run: kept compact
    // The text read last for a field, by the field's place in its layout (Tomar).
    struct UltimoValor {
        const CampoFijo* campo = nullptr;
        QString valor;
    };
    std::array<UltimoValor, 64> m_ultimos;
};
