#pragma once
// The sequential import engine: reads a user's fixed-position text file through a template
// and its options, recognises each line, cuts its fields, hands each value to the staged
// record of its table, and flushes the records when a group of lines closes. One object per
// run. The run is one transaction of the stores: an error or "Cancelar" undoes it whole.
//
// Its ties to the run dialog (incidences, txtRemesa, counters, character filter, boxes,
// progress) are a SalidaImportacion; its stores a ServiciosImportacion.
#include "importacion/ContadoresImportacion.h"
#include "importacion/ContextoImportacion.h"
#include "importacion/FrenteImportacion.h"
#include "importacion/RunImportacion.h"
#include "importacion/SalidaImportacion.h"
#include "importacion/ServiciosImportacion.h"
#include "seqimport/FormatoOpciones.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/ValoresSecuencial.h"

#include <QDate>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Secuencial {

// The staged records, one of each per run.
struct tRemesaImport {
    double IdRemesa = 0;  // the run's remittance once found or created
    QString Idordenante;
    QString Descripcion;
    QDate FAlta;     // null: the zero date
    QDate FEmision;
    QString IdTipo;
    QString Referencia16;
    QString Referencia12;
    qint64 Importe = 0;  // cents
};

struct tOrdenanteImport {
    QString Idordenante, Nombre, Plaza, Numero, Localidad, NombreRepresentante, DomicilioRepresentante;
    QString Entidad, Oficina, DC, Cuenta, DescCuenta, AliasCuenta, IBAN;
};

struct tBenefImport {
    QString IdCliente, Nombre, Referencia, Telefono, Movil, Email;
    QString Entidad, Oficina, DC, Cuenta, IBAN;
};

struct tTalonImport {
    double IdTalon = 0;
    double IdRemesa = 0;
    double IdCtaCliente = 0;  // the drawer's account; 0 = none
    QString CodDoc, CCDoc;
    QDate FecVto;
    qint64 Importe = 0;  // cents
    QString RefTal, NumDoc, ChkDoc;
    int Estado = 0;
    QString IndCobroTimbre;
};

struct tMultireferImport {
    double CodTalon = 0;
    QString NumFact, Concepto, Signo;
    qint64 Importe = 0;  // cents
};

// The definition of a run: the template and its options, parsed whole and checked.
struct DefinicionSecuencial {
    PlantillaMotor Plantilla;
    OpcionesImportacion Opciones;
};

}  // namespace Secuencial

class cImportSecuencial {
public:
    cImportSecuencial(ServiciosImportacion& servicios, SalidaImportacion& salida, ContextoImportacion contexto);

    // Reads and checks the template and its options (a missing options file gives empty
    // options). Raises AppError "Fichero ..., línea n: ..." for a malformed entry, or 53 when
    // the template cannot be read.
    static Secuencial::DefinicionSecuencial CargarDefinicion(const QString& strPlantilla,
                                                             const QString& strFicheroOpciones);

    // One run. Both files must exist (else message 11087, and the run reads nothing). Inside
    // one transaction: checks first that the session's company is still there and that the
    // remittance of the run's name is still the one the clerk was asked about (`remesa.id`;
    // none when 0) and, when the clerk agreed to empty it, that its documents are still those
    // he agreed to empty (`remesa.documentos`; ComprobarFrente: otherwise it stores nothing and
    // raises ImportacionSinDestino), then reads the file and flushes. That remittance, when the clerk
    // agreed to empty it (`remesa.vaciar`), is emptied when the run first stores a document or
    // changes it, so a run that does neither leaves it as it was; nor does a run that imports
    // nothing (NadaImportado), whose only headers were refused by their check.
    // An error, a document that kept failing or "Cancelar" undoes everything and is raised
    // again with "Se ha deshecho la importación: no se ha grabado ningún dato."; a run that
    // imports nothing is undone as well and says so. The incidences go to the "err" file beside
    // `strFichero` before the commit; at the end the counters go to the dialog, then the
    // messages (what the stores refused included).
    void ImportacionSecuencial(const Secuencial::DefinicionSecuencial& definicion, const QString& strFichero,
                               const QString& strTipoProducto, RemesaElegida remesa);
    // The same for a caller without the window's question: the remittance the run's name gives
    // now is the one it stands on, emptied when it is `idRemesaVaciar` (not 0: "Sí" to
    // emptying it); otherwise the documents go in beside its own, as after "No".
    void ImportacionSecuencial(const Secuencial::DefinicionSecuencial& definicion, const QString& strFichero,
                               const QString& strTipoProducto, double idRemesaVaciar = 0);

    // The reading of a file already open (no transaction, no end messages): for tests.
    void LeerFichero(QIODevice& fichero);

    // Line recognition: the name of the first row of the line table matching the line (empty
    // when none); sets mstrTipoLinea.
    QString ReconocerLinea(const QString& strLineaFichero);

    const ContadoresImportacion& Contadores() const { return e.c; }
    QString Incidencias() const { return m_incidencias.Todo(); }
    double IdRemesa() const { return e.mdblIdRemesa; }

    // How many times a failing document is tried again before the run ends. The first failure
    // of a run undoes it and reads the file again with a savepoint per document (a savepoint
    // costs every page it keeps; a run without failures goes without them).
    static constexpr int kReintentos = 3;

private:
    // A field of a line as the run cuts it, in few bytes (it is read at every line of the
    // file, between documents that leave little of it in the processor's caches): the
    // template's field, its zone and the record member it fills.
    struct CampoLinea {
        const CampoMotor* campo;
        int inicio, longitud;
        CampoMotor::Destino registro;
        CampoMotor::Miembro miembro;
        bool esFecha;
    };
    // One value cut from a line (mDatos).
    struct Dato {
        const CampoLinea* campo = nullptr;
        QStringView valor;    // in the line: a record keeps a copy of what it takes
        QDate fecha;          // a value of a date type, converted
        bool esFecha = false;
    };

    // Everything a run changes, in one place: a document that fails is tried again from a
    // copy taken before it.
    struct Estado {
        Secuencial::tRemesaImport tRemesa;
        Secuencial::tOrdenanteImport tOrdenante;
        Secuencial::tBenefImport tBenef;
        Secuencial::tTalonImport tTalon;
        Secuencial::tMultireferImport tMultirefer;
        ContadoresImportacion c;  // what the window shows: "Importados" counts what was stored new or changed
        // The records the run dealt with, stored or not: the numbers its incidence lines give
        // them, and whether it imported anything at all.
        struct {
            long remesas = 0, ordenantes = 0, clientes = 0, talones = 0;
            long remesasSinError = 0;  // of the remittance headers, those that passed their check
        } tratados;
        QSet<QString> lineasOtroTipo;  // incidence lines of another type already written
        QString mstrTipoLinea, mstrTipoLineaAnterior;
        QStringList mstrLineasLeidas, mstrCabecerasLeidas;
        bool mblnLineaRepetida = false, mblnCabeceraRepetida = false;
        long mlngContLineas = 0, mlngContCabeceras = 0;
        bool mblnMultireferencia = false;
        long mlngNumRemesa = 0;
        double mdblIdRemesa = 0;
        bool mblnRemesaDescartada = false;
        long mlngNumReferencias = 0;
        QDate mdtFechaProceso;
        double mdblIdTalonGrabado = 0;
        bool mblnRefTalGrabada = false;  // the last document stored its own RefTal as a reference
        bool mblnRemesaVaciada = false;  // the remittance the user agreed to empty has been emptied
        qint64 mImporteDeclarado = 0;    // the declared amount a header wrote to it before that
    };

    // Run.
    // A box or question of the records: the first reading shows it and keeps its answer; a
    // second reading (with savepoints, after a failure) answers what the first one already
    // showed, in the same order, without showing it again.
    MsgAnswer Mensaje(const MsgRequest& peticion);
    // The run brought nothing to store: no document or client, no remittance header that passed
    // its check (one with its dates wrong is refused), no company stored new or changed, and no
    // remittance of another type dropped. It ends with "demasiados datos erróneos" and stores
    // nothing, the emptying of the remittance the clerk agreed to empty included.
    bool NadaImportado() const;
    void GrabarDatos(const std::vector<Dato>& datos);
    // The fields of each entry of the line table (those of the first section of its name),
    // laid out for the run.
    void PrepararCampos();
    // The entry of the line table the line matches first; -1 when none.
    int Reconocer(const QString& strLineaFichero) const;
    int ConseguirDatos(int linea, const QString& strLineaFichero, std::vector<Dato>& datos);
    // Whether the line ends before a zone the template reads from it (a file cut inside it).
    bool LineaCortada(int linea, const QString& strLineaFichero) const;
    QDate CambiaFormato(const QString& strTipo, const QString& strValor, const QString& strCampo);
    void Anadir(const QString& texto);

    // Groups and flushes.
    void CompruebaUltimaLinea(const QString& strTipoLinea);
    void GrabarCabecera();
    void Grabarlinea();
    void GrabarDocumento();
    // Empties the remittance the user agreed to empty, the first time the run stores a document
    // or changes it.
    void VaciarRemesaElegida();
    bool EsDelTipoElegido() const;
    void LineaOtroTipo();
    void ReferenciaPendiente();

    // Records: each value goes to the member its field fills (CampoMotor::Columna).
    void AnadirDatoRemesas(const Dato& d);
    void AnadirDatoordenante(CampoMotor::Miembro miembro, QStringView strValor);
    void AnadirDatoCliente(CampoMotor::Miembro miembro, QStringView strValor);
    void AnadirDatoTalones(const Dato& d);
    void AnadirDatoMultireferencia(const Dato& d);
    bool TypeRemesaRelleno() const;
    bool TypeordenanteRelleno() const;
    bool TypeBenefRelleno() const;
    bool TypeTalonesRelleno() const;
    bool TypeMultireferRelleno() const;
    bool ComprobarTypeRemesa();
    bool ComprobarTypeordenante();
    bool ComprobarTypeTalones();
    bool ComprobarTypeMultirefer();
    // Each staged record as the stores take it (ConstruirCol...): one function per entity.
    Remesa ConstruirColRemesa() const;
    std::pair<Ordenante, CuentaOrdenante> ConstruirColordenante() const;
    ClienteImportado ConstruirColCliente() const;
    Talon ConstruirColTalon() const;
    Referencia ConstruirColMultiRefer() const;
    void GrabarRemesa();
    void Grabarordenante();
    void GrabarCliente();
    void GrabarTalon();
    void GrabarMultiRefer();
    void VaciaTypeRemesa();
    void VaciaTypeordenante();
    void VaciaTypeBenef();
    void VaciaTypeTalones();
    void VaciaTypeMultirefer();
    // A date or an amount of a record that cannot be read: an incidence of the record, and
    // the field stays empty. The record's label is written only then.
    enum class RegistroIncidencia { Remesa, Talon, Referencia };
    QString EtiquetaDe(RegistroIncidencia r) const;
    QDate FechaDeDato(const Dato& d, RegistroIncidencia r);
    qint64 ImporteDeDato(const Dato& d, RegistroIncidencia r);

    ServiciosImportacion& m_servicios;
    SalidaImportacion& m_salida;
    ContextoImportacion m_ctx;
    const Secuencial::DefinicionSecuencial* m_def = nullptr;
    std::optional<LectorImportes> m_importes;
    std::vector<std::vector<CampoLinea>> m_camposLinea;  // by entry of the line table
    QString mstrTipoRemesa;
    QString m_txtRemesa;
    QString m_remesaObjetivo;  // the name the run looks its remittance up by: as it stores it
    RemesaElegida m_elegida;   // the remittance the clerk was asked about (id 0: none), and his answer
    // A document failed while the run had no savepoints: the run starts again with them.
    struct LecturaConPuntos {};
    bool m_conPuntos = false;
    long m_flushes = 0;               // detail flushes with something to store, in this reading
    QHash<long, int> m_fallos;        // failures of each of them, over both readings
    QList<std::pair<MsgRequest, MsgAnswer>> m_respuestas;  // what the first reading showed, answered
    qsizetype m_repetidas = 0;        // of those, how many the second reading has met again
    // The incidences text (it only grows; a document tried again cuts it back). The box gets
    // what is new in batches; the err file is written from it at the end.
    IncidenciasRun m_incidencias;
    QString m_incidenciasIniciales;  // what the box held when the run began
    Estado e;
};
