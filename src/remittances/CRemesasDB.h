#pragma once
// Data class of the remittances (table Remesas) and of the remittance side of the send-file
// history (Remesas_Historico and, for the deletion cascade, Historicos). Every statement binds
// its values; texts are stored as typed (after the "|" -> "/" normalisation), dates as ISO
// dates, amounts as euros rounded to cents. Lists and lookups by description or type take the
// session's company as an argument. The commands on a remittance a row shows (deletion,
// rename, the form's change) take the row's RemesaMostrada and change a row only while its
// key still names a remittance of that company and type; they say whether they changed it.
//
// The two saving operations make up to six attempts for a new key (highest key of the whole
// table plus one, read again at every attempt); when every attempt is refused they return 0
// and the caller shows RechazoSolapamiento. An instance lives for one step of its caller.
#include "app/Rechazo.h"
#include "data/ClaveSiguiente.h"
#include "data/cConexion.h"
#include "remittances/Remesa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class CRemesasDB {
public:
    virtual ~CRemesasDB() = default;

    // The message and title of a save that gave up (it answers 0), and the refusal the
    // caller shows with them.
    static QString MensajeSolapamiento();
    static QString TituloSolapamiento();
    static Rechazo RechazoSolapamiento();

    // --- Remittance rows ---------------------------------------------------------------
    // Whether the key still names a remittance of the row's company and type.
    bool ExisteRemesa(const RemesaMostrada& remesa);
    // Deletes the remittance row only (the cascade removes its dependants first), while it is
    // the row's remittance; whether it was deleted.
    bool DeleteRemesa(const RemesaMostrada& remesa);
    // One row or none: Descripcion, FAlta, FEmision, IdTipo, Referencia12, Referencia16,
    // Importe, Idordenante. No company condition.
    RecordsetPtr GetRemesa(double dblidremesa);
    // The same row as a record; nullopt when the remittance does not exist.
    std::optional<Remesa> LeerRemesa(double dblidremesa);
    // The company's remittances of a type given by its caption (a text that is no caption is
    // taken as a code; empty: every type), by description: IdRemesa, Descripcion, FAlta,
    // FEmision, IdTipo, Referencia12, Referencia16, importe.
    RecordsetPtr GetRemesas(const QString& idOrdenante, const QString& strTipo);
    // The same with the number of documents in every state: IdRemesa, Descripcion, Importe,
    // NumTalones.
    RecordsetPtr GetRemesasSpr(const QString& idOrdenante, const QString& strTipo);
    // Key of the company's remittance of type code `strIdtipo` whose trimmed description
    // equals `strDescripcion` (case ignored); 0 when none.
    double lngBuscarDescripcion(const QString& idOrdenante, const QString& strDescripcion, const QString& strIdtipo);
    // Renames the row's remittance; whether it was changed (false: it is gone or is now another).
    bool SaveDescRemesa(const QString& strDesc, const RemesaMostrada& remesa);
    // Inserts (id 0) or changes the remittance; the key written, 0 when nothing was written.
    // Either runs in one transaction (joining the caller's). An insert reads its key there: it
    // is written only while the record's company exists (kEmpresaNoExiste otherwise), and one
    // that gives up after its attempts answers 0 (the caller shows RechazoSolapamiento). A
    // change is written only while the key names a remittance of the record's company and of
    // the type of `leida` (the remittance as the form read it; the record's own type without
    // one): 0 when it is gone or is now another. With `leida`, also only while the remittance
    // still holds the description, process date, declared amount and references read there:
    // kRemesaCambiada when another copy has changed one of them.
    static constexpr double kEmpresaNoExiste = -1;
    static constexpr double kRemesaCambiada = -2;
    double UpdateRemesa(const Remesa& remesa, const std::optional<Remesa>& leida = std::nullopt);
    void UpdateFechaRemesa(const QDate& fEmision, double dblidremesa);
    void UpdateImporteRemesa(qint64 importeCentimos, double dblidremesa);
    // Adds one imported document's amount to the declared amount.
    void UpdateImporteRemesaImport(qint64 importeCentimos, double dblidremesa);
    // Changes an imported remittance once, without retry; the declared amount only when the
    // record's amount is not zero. The record's key, 0 for a record with key 0.
    double UpdateRemesaImportacion(const Remesa& remesa);
    // Inserts an imported remittance (its id is not read) in the run's transaction; the new
    // key, 0 when it gave up.
    double InsertRemesaImportacion(const Remesa& remesa);
    double GetMaxIdRemesa();

    // --- History links -----------------------------------------------------------------
    // The history entry of the remittance's first link (lowest entry key), 0 when none.
    double GetRemesaHist(double dblidremesa);
    // Every history entry the remittance is linked to, ascending.
    QList<double> GetHistoricosDeRemesa(double dblidremesa);
    // Number of remittances linked to the entry.
    double GetRemesasHist(double dblIdHistorico);
    bool DeleteRemesasHist(double dblidremesa);
    bool DeleteHist(double dblIdHistorico);


    // --- Counts and checks for the send file --------------------------------------------
    long lngCountActivos(double dblRemesa);
    // The same count; the date is not looked at.
    long lngCountActivosExport(double dblRemesa, const QDate& fechacomprobacion = {});
    // One row with NumTalones: documents of the remittance in every state.
    RecordsetPtr rsGetTotales(double dblRemesa);
    long NumTalones(double dblRemesa);
    // Sum of the document amounts in cents, of one state (1 active...) or of every state (0).
    qint64 GetImporteRemesa(double dblRemesa, int estado = 0);
    // NumTalones, GetImporteRemesa of every state and of the active ones, and lngCountActivos
    // read in one pass over the remittance's documents.
    TotalesRemesa GetTotales(double dblRemesa);
    // The company's remittances of a type code, by description: IdRemesa, Descripcion,
    // Importe, SumaDeImporte (sum of the active documents; Null when none).
    RecordsetPtr GetRemesaOpcion(const QString& idOrdenante, const QString& strTipoRemesa);
    // Process date of the company's remittance; an invalid date when there is none.
    QDate GetFProcesoRemesa(const QString& idOrdenante, double dblidremesa);
    // One row per active document: ImpTalon (may be Null).
    RecordsetPtr rs_Comprobar_Importes_Doc_Remesa(double dblidremesa);

protected:
    // Called between reading a candidate key and inserting with it (tests let another
    // connection take the key there).
    virtual void AntesDeInsertar(double clave) { (void)clave; }

private:
    // Inserts the remittance with a new key, its attempts counted on `intentos`.
    double GuardarConReintentos(IntentosClave& intentos, const Remesa& remesa);

    IntentosClave bytIntentosRemesa;
    IntentosClave bytIntentosRemesaImport;
};
