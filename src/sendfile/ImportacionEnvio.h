#pragma once
// Import of a send-format file: the line reader, the five staged records with their rules
// and stores, the flush at every record boundary, the import-log rows, and the clients-only
// import. The engine builds the incidences text and the counters; the import window shows
// them. Stores go through ServiciosImportacion.
#include "app/Rechazo.h"
#include "app/RegistroFijo.h"
#include "sendfile/ConjuntoClaves.h"
#include "sendfile/RegistrosImportacion.h"
#include "sendfile/ServiciosImportacion.h"

#include <QDate>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>

#include <functional>

// The nine counters of the import window (the repeated documents have none).
struct ContadoresImportacion {
    int OrdenanteImp = 0;
    int OrdenanteRepetido = 0;
    int OrdenanteError = 0;
    int ClientesImp = 0;
    int ClientesRepetidos = 0;
    int ClientesErroneos = 0;
    int TalonesImp = 0;
    int TalonesErroneas = 0;
};

// What a run reads of the session and the settings, taken once at its start.
struct ContextoImportacion {
    QString idOrdenanteSesion;           // gstrIdOrdenante
    bool puedeAdministrarEmpresas = false;
    QDate hoy;                           // the run's date, read once
    long importeTruncable = 0;           // glngImporteTruncable, whole euros
    QString strImporteTruncable;         // gstrImporteTruncable
    QString strImporteValidacion;        // gstrImporteValidacion
    QString prefijosCuentas;             // valid account prefixes, each followed by "~" (CompletarContexto)
    QString familiasValidas;             // valid document families, each followed by "~" (CompletarContexto)
    FiltroTexto filtro;                  // the character filter (identity when empty)
    QString txtRemesa;                   // the import window's remittance box
    // Told now and then how far the reading has come (bytes read, bytes in all).
    std::function<void(qint64, qint64)> progreso;
    // Asked when the target remittance exists (PreguntaVaciarRemesa): true empties it of its
    // documents first. Unset: it keeps them.
    std::function<bool()> vaciarRemesaExistente;
    // Asked when another client holds an imported client's account (CClientesDB::PreguntaAsociar):
    // true moves the account, with its documents, to the imported client. Unset: it stays.
    std::function<bool(const QString& titular, const QString& cliente)> asociarCuenta;
};

// A ddmmyy field as a date: six digits forming a valid day; the two-digit year is read
// within fifty years of `hoy`. Invalid QDate otherwise.
QDate FechaEnvio(const QString& ddmmaa, const QDate& hoy);
// "Numeric" for the send file: digits, with blanks around them; nothing else.
bool EsNumeroEnvio(const QString& texto);
// Numeric value of a count as the footers carry it: the leading digits after trimming,
// blanks between digits ignored; 0 without leading digits.
qint64 ValorContador(const QString& texto);
// Name of the incidences file of an imported file: in its own folder, its name up to the
// first "." followed by "err" ("remesa.csb" -> "remesa.err"; a name without "." gets
// ".err"); never the input itself.
QString RutaFicheroErr(const QString& rutaEntrada);

// What a run leaves for the import window: its incidences text and its counters.
struct ResultadoImportacion {
    QString txtIncidencias;
    ContadoresImportacion contadores;
    // What the caller shows after the run, in order: why the file could not be read, or what
    // the stores refused.
    QList<Rechazo> mensajes;
};

class ImportacionEnvio {
public:
    // The import run of a send-format file into the remittance `strRemesa` (as typed) of type
    // `strTipoProducto`, as one transaction: an error undoes everything it stored and is
    // raised again with the sentence that says so. `resultado.txtIncidencias` holds the
    // window's text on entry; a run that reads the file replaces it and saves it as the err
    // file beside the input. `contexto` brings the session, the settings (CompletarContexto)
    // and the questions; the run shows nothing: what the user must be told comes back in
    // `resultado.mensajes`. A context without account prefixes imports nothing.
    static void Importacion_global(ServiciosImportacion& servicios, ContextoImportacion contexto,
                                   const QString& strFichero, const QString& strRemesa,
                                   const QString& strTipoProducto, ResultadoImportacion& resultado);
    // The clients-only import of a send-format file (one transaction too).
    static void Importacion_Benef(ServiciosImportacion& servicios, ContextoImportacion contexto,
                                  const QString& strFichero, ResultadoImportacion& resultado);

    // Fills the valid families and account prefixes from the settings; answers the messages of
    // the settings files that are missing (without valid account prefixes the run imports
    // nothing), for the window to show.
    static QList<Rechazo> CompletarContexto(ContextoImportacion& contexto);
    // The question asked when the target remittance exists, and the import's title.
    static QString PreguntaVaciarRemesa();
    static QString TituloImportacion();

    ImportacionEnvio(ServiciosImportacion& servicios, ContextoImportacion contexto);

    // The line reader of the full import: reads `fichero` to its end and stores its blocks
    // into the remittance `strRemesa` of the type `strTipoProducto`.
    void LeerImportacion(QIODevice& fichero, const QString& strRemesa, const QString& strTipoProducto);
    // The reader of the clients-only import.
    void LeerImportacion_benef(QIODevice& fichero);

    QString txtIncidencias;
    ContadoresImportacion contadores;

    // Staged records and the procedures of each (public: the tests drive them one by one).
    tRemesaImport tRemesa;
    tOrdenanteImport tOrdenante;
    tBenefImport tBenef;
    tTalonImport tTalon;
    tMultireferImport tMultirefer;

    void Rellena_tRemesa_Generales(const QString& strRemesa, const QString& strTipoProducto);
    bool TypeRemesaRelleno() const;
    void VaciaTypeRemesa();
    bool GrabarRemesa();
    bool ComprobarTypeRemesa();

    bool TypeordenanteRelleno() const;
    void VaciaTypeordenante();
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
    bool ComprobarTypeBenef(bool blnImportBenef);
    bool ComprobarTypeMultirefer();
    void GrabarLog(double idRemesa, double idTalon);

    QString Filtrar(const QString& texto) const;
    void Anadir(const QString& texto) { txtIncidencias += texto; }
    void ProcesarLinea(const QString& linea, qint64 longitud, const QString& strRemesa, const QString& strTipoProducto);
    void LineaCabecera(const QString& linea, const QString& strTipoProducto);
    void LineaDocumento(const QString& linea, const QString& strRemesa, const QString& strTipoProducto);
    void LineaCliente(const QString& linea, const QString& strRemesa, const QString& strTipoProducto);
    void LineaReferencia(const QString& linea, const QString& strRemesa, const QString& strTipoProducto);
    void LineaPie(const QString& linea, const QString& strRemesa, const QString& strTipoProducto);
    void ComprobarPie(const QString& linea, bool soloCliente);
    // The client record's name, phones and e-mail into the staged client.
    void TomarDatosCliente(const QString& linea);
    // Adds `clave` to the seen list or counts it as repeated.
    void VerCliente(const QString& clave);

    ServiciosImportacion& m_servicios;
    ContextoImportacion m_ctx;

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
    QString m_anterior;
    bool m_saltar = false;
    QSet<QString> m_ordenantesVistos;
    ConjuntoClaves m_clientesVistos;  // one key per client of the run: kept compact
};
