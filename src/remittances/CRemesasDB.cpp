/*
 * Holds the SQL for the Remesas table, its documents (Talones) and its send-file links
 * (Remesas_Historico and Historicos). Each method runs on the shared gobjConexion() inside
 * RelanzarDB, labelled "CRemesasDB.<name>". Reads return recordsets, Remesa records, counts or
 * cent sums. Writes bind their values as parameters in the order of the placeholders. Statements
 * about a remittance a window shows go through kEsLaMostrada, so a key that now names a row of
 * another company or type is never reported as existing, renamed, updated or deleted. New keys
 * come from GuardarConReintentos, and a form save runs its checks and its write in one
 * cTransaccion.
 */
#include "remittances/CRemesasDB.h"

#include <algorithm>

#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Formato.h"
#include "app/MessageService.h"
#include "base/AppError.h"
#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"

namespace {

// Builds the source text "CRemesasDB.<metodo>" that RelanzarDB passes to Relanzar.
QString Fuente(const char* metodo) { return QStringLiteral("CRemesasDB.") + QLatin1String(metodo); }

template <typename F>
auto RelanzarDB(const char* metodo, F&& f) -> decltype(f()) {
    return Relanzar(Fuente(metodo), std::forward<F>(f));
}

// Keys are bound as doubles, the type every IdRemesa and IdHistorico parameter uses here.
QVariant Clave(double id) { return QVariant(id); }

// An amount to store: empty (nullopt) is 0.
QVariant Importe(const std::optional<qint64>& centimos) { return ImporteBBDD(centimos.value_or(0)); }

// " AND IdTipo = ?" for a caption or code; nothing for the empty text.
QString CondicionTipo(const QString& strTipo, Params& params) {
    // An empty text adds neither a condition nor a parameter, so every type is listed.
    if (strTipo.isEmpty()) return {};
    // The parameter is appended after those already in params, so the caller must place this
    // condition's ? at the matching position in the SQL. A caption is turned into its code first.
    params << Txt(CodigoDeEtiqueta(strTipo));
    return QStringLiteral(" AND R.IdTipo = ?");
}

// Nine placeholders, in the order that ValoresInsert must follow.
const QString kInsert = QStringLiteral(
    "INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Referencia12,"
    " Referencia16, Importe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Dates go through FechaBBDD; a missing amount is bound as 0 by Importe.
Params ValoresInsert(double clave, const Remesa& r) {
    return {Clave(clave),          Txt(r.idOrdenante),  Txt(r.descripcion),  FechaBBDD(r.alta),
            FechaBBDD(r.emision),  Txt(r.tipo),         Txt(r.referencia12), Txt(r.referencia16),
            Importe(r.importeCentimos)};
}

// The row's remittance: its key, still of its company and type (a Null compared as empty).
const QString kEsLaMostrada = QStringLiteral(
    " WHERE IdRemesa = ? AND IFNULL(Idordenante, '') = ? COLLATE NOCASE AND IFNULL(IdTipo, '') = ? COLLATE NOCASE");
// Binds id, company and type, matching the three placeholders of kEsLaMostrada in order.
Params Mostrada(const RemesaMostrada& r) { return {Clave(r.id), Txt(r.idOrdenante), Txt(r.tipo)}; }

// An invalid result reads as 0.
long Entero(const QVariant& v) { return v.isValid() ? long(v.toLongLong()) : 0; }

// Whether two readings of a remittance agree in what the remittance form shows and writes.
bool MismosDatosDelFormulario(const Remesa& a, const Remesa& b) {
    // Type, creation day and company are not compared. UpdateRemesa checks the type separately
    // through ExisteRemesa with the type read, and the form never writes the other two.
    return a.descripcion == b.descripcion && a.emision == b.emision && a.importeCentimos == b.importeCentimos &&
           a.referencia12 == b.referencia12 && a.referencia16 == b.referencia16;
}

}  // namespace

QString CRemesasDB::MensajeSolapamiento() {
    return QStringLiteral("La Remesa no se pudo grabar por solapamiento con otro usuario que está realizando la misma acción ");
}
QString CRemesasDB::TituloSolapamiento() { return QStringLiteral("Grabar Remesa"); }
// The refusal shown when a new remittance could not get a key.
Rechazo CRemesasDB::RechazoSolapamiento() { return Rechazo{MensajeSolapamiento(), TituloSolapamiento(), MsgIcon::Information, {}}; }

bool CRemesasDB::ExisteRemesa(const RemesaMostrada& remesa) {
    // True while the key still names a row of the same company and type. A Null company or type
    // compares as empty, and letters compare case-insensitively.
    return RelanzarDB("ExisteRemesa",
                      [&] { return HayFila(QStringLiteral("SELECT 1 FROM Remesas") + kEsLaMostrada, Mostrada(remesa)); });
}

bool CRemesasDB::DeleteRemesa(const RemesaMostrada& remesa) {
    return RelanzarDB("DeleteRemesa", [&] {
        // Uses the same condition as ExisteRemesa, so a key now used by another company or type
        // deletes nothing. The controller's cascade commits only when this returns true.
        return gobjConexion().Execute(QStringLiteral("DELETE FROM Remesas") + kEsLaMostrada, true, Mostrada(remesa));
    });
}

RecordsetPtr CRemesasDB::GetRemesa(double dblidremesa) {
    return RelanzarDB("GetRemesa", [&] {
        // Matches by key alone, with no company filter; LeerRemesa builds on this query.
        return Consulta(QStringLiteral("SELECT R.Descripcion AS Descripcion, R.FAlta AS FAlta, R.FEmision AS FEmision,"
                                       " R.IdTipo AS IdTipo, R.Referencia12 AS Referencia12, R.Referencia16 AS Referencia16,"
                                       " R.Importe AS Importe, R.Idordenante AS Idordenante"
                                       " FROM Remesas R WHERE R.IdRemesa = ?"),
                        {Clave(dblidremesa)});
    });
}

std::optional<Remesa> CRemesasDB::LeerRemesa(double dblidremesa) {
    return RelanzarDB("GetRemesa", [&]() -> std::optional<Remesa> {
        RecordsetPtr rs = GetRemesa(dblidremesa);
        // No row gives nullopt, which callers report as a missing remittance.
        if (rs->IsEOF()) return std::nullopt;
        Remesa r;
        r.id = dblidremesa;
        r.idOrdenante = rs->Text(QStringLiteral("Idordenante"));
        r.descripcion = rs->Text(QStringLiteral("Descripcion"));
        r.alta = rs->Date(QStringLiteral("FAlta"));
        r.emision = rs->Date(QStringLiteral("FEmision"));
        r.tipo = rs->Text(QStringLiteral("IdTipo"));
        r.referencia12 = rs->Text(QStringLiteral("Referencia12"));
        r.referencia16 = rs->Text(QStringLiteral("Referencia16"));
        // A Null amount leaves importeCentimos unset, which keeps a missing amount apart from 0.
        if (!rs->IsNull(QStringLiteral("Importe"))) r.importeCentimos = ACentimos(rs->Number(QStringLiteral("Importe")));
        return r;
    });
}

RecordsetPtr CRemesasDB::GetRemesas(const QString& idOrdenante, const QString& strTipo) {
    return RelanzarDB("GetRemesas", [&] {
        Params p{Txt(idOrdenante)};
        // Called after the company parameter is already in p, so the type's ? comes second, as it
        // does in the SQL.
        const QString tipo = CondicionTipo(strTipo, p);
        // Rows with the same description are ordered by key, so the order is the same on every
        // read.
        return Consulta(QStringLiteral("SELECT R.IdRemesa AS IdRemesa, R.Descripcion AS Descripcion, R.FAlta AS FAlta,"
                                       " R.FEmision AS FEmision, R.IdTipo AS IdTipo, R.Referencia12 AS Referencia12,"
                                       " R.Referencia16 AS Referencia16, R.Importe AS importe"
                                       " FROM Remesas R WHERE R.Idordenante = ?") +
                            tipo + QStringLiteral(" ORDER BY R.Descripcion COLLATE ESPANOL, R.IdRemesa"),
                        p);
    });
}

RecordsetPtr CRemesasDB::GetRemesasSpr(const QString& idOrdenante, const QString& strTipo) {
    return RelanzarDB("GetRemesasSpr", [&] {
        Params p{Txt(idOrdenante)};
        const QString tipo = CondicionTipo(strTipo, p);
        // Enviada: the remittance went into at least one send file still on record.
        return Consulta(QStringLiteral("SELECT R.IdRemesa AS IdRemesa, R.Descripcion AS Descripcion, R.Importe AS Importe,"
                                       " (SELECT count(*) FROM Talones T WHERE T.IdRemesa = R.IdRemesa) AS NumTalones,"
                                       " EXISTS (SELECT 1 FROM Historicos H INNER JOIN Remesas_Historico RH"
                                       " ON H.IdHistorico = RH.IdHistorico WHERE RH.IdRemesa = R.IdRemesa) AS Enviada"
                                       " FROM Remesas R WHERE R.Idordenante = ?") +
                            tipo + QStringLiteral(" ORDER BY R.Descripcion COLLATE ESPANOL, R.IdRemesa"),
                        p);
    });
}

double CRemesasDB::lngBuscarDescripcion(const QString& idOrdenante, const QString& strDescripcion,
                                        const QString& strIdtipo) {
    return RelanzarDB("lngBuscarDescripcion", [&] {
        // Description and type are compared trimmed and case-insensitively; the company is
        // compared exactly. Ordering by key makes the first row the lowest matching key.
        const QVariant v = gobjConexion().Scalar(
            QStringLiteral("SELECT IdRemesa FROM Remesas WHERE TRIM(Descripcion) = ? COLLATE NOCASE"
                           " AND TRIM(IdTipo) = ? COLLATE NOCASE AND Idordenante = ? ORDER BY IdRemesa"),
            {Txt(strDescripcion), Txt(strIdtipo), Txt(idOrdenante)});
        // No match gives 0, which RenombrarRemesa reads as "the text is free".
        return v.isValid() ? v.toDouble() : 0.0;
    });
}

bool CRemesasDB::SaveDescRemesa(const QString& strDesc, const RemesaMostrada& remesa) {
    return RelanzarDB("SaveDescRemesa", [&] {
        // The new text is bound first, then the three values of kEsLaMostrada.
        return gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET Descripcion = ?") + kEsLaMostrada, true,
                                      Params{Txt(strDesc)} << Mostrada(remesa));
    });
}

double CRemesasDB::GuardarConReintentos(IntentosClave& intentos, const Remesa& remesa) {
    // Insertar calls the lambda with each candidate key it offers for Remesas.IdRemesa.
    // AntesDeInsertar runs before every insert attempt, and the lambda reports whether that insert
    // ran.
    return intentos.Insertar(QStringLiteral("Remesas"), QStringLiteral("IdRemesa"), [&](double candidata) {
        AntesDeInsertar(candidata);
        return gobjConexion().Execute(kInsert, true, ValoresInsert(candidata, remesa));
    });
}

double CRemesasDB::UpdateRemesa(const Remesa& remesa, const std::optional<Remesa>& leida) {
    cConexion& c = gobjConexion();
    // A nonzero key means a stored remittance is being changed; 0 means a new one is inserted.
    if (remesa.id != 0) {
        // No key is taken: a change that finds no row is not tried again.
        return RelanzarDB("UpdateRemesa", [&] {
            // Under the write lock: the remittance compared is the one written.
            cTransaccion t(c);
            // Matched against the type read, not the new one. The form may change the type, but
            // only a row still of the type it read is written. Without leida, the record's own
            // type is used.
            const RemesaMostrada guardada{remesa.id, remesa.idOrdenante, leida ? leida->tipo : remesa.tipo};
            // Gone, or now of another company or type: returns 0, which the controller reports as
            // RemesaNoExiste.
            if (!ExisteRemesa(guardada)) return 0.0;
            if (leida) {
                const std::optional<Remesa> ahora = LeerRemesa(remesa.id);
                // A row that cannot be read again counts as changed as well.
                if (!ahora || !MismosDatosDelFormulario(*ahora, *leida)) return kRemesaCambiada;
            }
            // The WHERE repeats the guardada match, so only the row just compared is written.
            const bool escrita = c.Execute(
                QStringLiteral("UPDATE Remesas SET Descripcion = ?, FEmision = ?, IdTipo = ?, Referencia12 = ?,"
                               " Referencia16 = ?, Importe = ?") + kEsLaMostrada,
                true,
                Params{Txt(remesa.descripcion), FechaBBDD(remesa.emision), Txt(remesa.tipo), Txt(remesa.referencia12),
                       Txt(remesa.referencia16), Importe(remesa.importeCentimos)}
                    << Mostrada(guardada));
            // Returns before Commit, so nothing of the change is committed.
            if (!escrita) return 0.0;
            t.Commit();
            return remesa.id;
        });
    }
    return RelanzarDB("UpdateRemesa", [&] {
        // Under the write lock from here on (joining the caller's transaction): the company is
        // still there when the row is written, and the key read is written before another copy
        // can give it and delete it again.
        cTransaccion t(c);
        // If the company is missing, the result is kEmpresaNoExiste and nothing is inserted.
        // Otherwise the insert retries under the bytIntentosRemesa counter.
        const double clave =
            CEnlacesUsuarioEmpresa::ExisteEmpresa(remesa.idOrdenante) ? GuardarConReintentos(bytIntentosRemesa, remesa)
                                                                      : kEmpresaNoExiste;
        t.Commit();  // nothing written unless the key is
        return clave;
    });
}

void CRemesasDB::UpdateFechaRemesa(const QDate& fEmision, double dblidremesa) {
    RelanzarDB("UpdateFechaRemesa", [&] {
        // Matches by key alone: no company or type check, and no transaction of its own.
        gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET FEmision = ? WHERE IdRemesa = ?"), false,
                               {FechaBBDD(fEmision), Clave(dblidremesa)});
    });
}

void CRemesasDB::UpdateImporteRemesa(qint64 importeCentimos, double dblidremesa) {
    RelanzarDB("UpdateImporteRemesa", [&] {
        // Like UpdateFechaRemesa, this matches by key alone and replaces the declared amount.
        gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET Importe = ? WHERE IdRemesa = ?"), false,
                               {ImporteBBDD(importeCentimos), Clave(dblidremesa)});
    });
}

void CRemesasDB::UpdateImporteRemesaImport(qint64 importeCentimos, double dblidremesa) {
    RelanzarDB("UpdateImporteRemesaImport", [&] {
        // A Null declared amount counts as 0; the sum is kept rounded to cents.
        gobjConexion().Execute(QStringLiteral("UPDATE Remesas SET Importe = ROUND(IFNULL(Importe, 0) + ?, 2) WHERE IdRemesa = ?"),
                               false, {ImporteBBDD(importeCentimos), Clave(dblidremesa)});
    });
}

double CRemesasDB::UpdateRemesaImportacion(const Remesa& remesa) {
    return RelanzarDB("UpdateRemesaImportacion", [&]() -> double {
        // Key 0: nothing is written and 0 is returned.
        if (remesa.id == 0) return 0;
        QString sql = QStringLiteral("UPDATE Remesas SET Descripcion = ?, FEmision = ?, IdTipo = ?, Referencia12 = ?,"
                                     " Referencia16 = ?");
        Params p{Txt(remesa.descripcion), FechaBBDD(remesa.emision), Txt(remesa.tipo), Txt(remesa.referencia12),
                 Txt(remesa.referencia16)};
        // A missing or zero amount leaves the stored Importe as it is, so an import without an
        // amount keeps the declared one.
        if (remesa.importeCentimos.value_or(0) != 0) {
            sql += QStringLiteral(", Importe = ?");
            p << Importe(remesa.importeCentimos);
        }
        sql += QStringLiteral(" WHERE IdRemesa = ?");
        p << Clave(remesa.id);
        gobjConexion().Execute(sql, false, p);
        // The key is returned whether or not a row matched.
        return remesa.id;
    });
}

double CRemesasDB::InsertRemesaImportacion(const Remesa& remesa) {
    // Uses its own attempts counter, bytIntentosRemesaImport, and checks neither the company nor a
    // transaction here.
    return RelanzarDB("InsertRemesaImportacion", [&] { return GuardarConReintentos(bytIntentosRemesaImport, remesa); });
}

double CRemesasDB::GetMaxIdRemesa() {
    return RelanzarDB("GetMaxIdRemesa", [&] { return MaximoId(QStringLiteral("Remesas"), QStringLiteral("IdRemesa")); });
}

double CRemesasDB::GetRemesaHist(double dblidremesa) {
    return RelanzarDB("GetRemesaHist", [&] {
        const QList<double> h = GetHistoricosDeRemesa(dblidremesa);
        // The lowest linked history entry, or 0 when there is none.
        return h.isEmpty() ? 0.0 : h.first();
    });
}

QList<double> CRemesasDB::GetHistoricosDeRemesa(double dblidremesa) {
    return RelanzarDB("GetRemesaHist", [&] {
        QList<double> ids;
        // Ascending by key. The controller reads this list before it deletes the links.
        ParaCadaFila(QStringLiteral("SELECT IdHistorico FROM Remesas_Historico WHERE IdRemesa = ? ORDER BY IdHistorico"),
                     {Clave(dblidremesa)}, [&](cRecordset& rs) { ids << rs.Number(QStringLiteral("IdHistorico")); });
        return ids;
    });
}

double CRemesasDB::GetRemesasHist(double dblIdHistorico) {
    return RelanzarDB("GetRemesasHist", [&] {
        // Counts the remittances still linked to the entry. A count of 0 lets DeleteRemesa remove
        // the entry.
        return gobjConexion()
            .Scalar(QStringLiteral("SELECT count(IdRemesa) AS IdsRemesa FROM Remesas_Historico WHERE IdHistorico = ?"),
                    {Clave(dblIdHistorico)})
            .toDouble();
    });
}

bool CRemesasDB::DeleteRemesasHist(double dblidremesa) {
    return RelanzarDB("DeleteRemesasHist", [&] {
        return gobjConexion().Execute(QStringLiteral("DELETE FROM Remesas_Historico WHERE IdRemesa = ?"), false,
                                      {Clave(dblidremesa)});
    });
}

bool CRemesasDB::DeleteHist(double dblIdHistorico) {
    return RelanzarDB("DeleteHist", [&] {
        return gobjConexion().Execute(QStringLiteral("DELETE FROM Historicos WHERE IdHistorico = ?"), false,
                                      {Clave(dblIdHistorico)});
    });
}


long CRemesasDB::lngCountActivos(double dblRemesa) {
    return RelanzarDB("lngCountActivos", [&] {
        // Estado 1 marks the active documents; a missing value counts as 0.
        return Entero(gobjConexion().Scalar(
            QStringLiteral("SELECT count(IdTalon) AS NumTalonesActivas FROM Talones WHERE Estado = 1 AND IdRemesa = ?"),
            {Clave(dblRemesa)}));
    });
}

long CRemesasDB::lngCountActivosExport(double dblRemesa, const QDate& fechacomprobacion) {
    (void)fechacomprobacion;
    // Gives the same active count as lngCountActivos.
    return RelanzarDB("lngCountActivosExport", [&] { return lngCountActivos(dblRemesa); });
}

RecordsetPtr CRemesasDB::rsGetTotales(double dblRemesa) {
    return RelanzarDB("rsGetTotales", [&] {
        return Consulta(QStringLiteral("SELECT count(IdTalon) AS NumTalones FROM Talones WHERE IdRemesa = ?"),
                        {Clave(dblRemesa)});
    });
}

long CRemesasDB::NumTalones(double dblRemesa) {
    return RelanzarDB("rsGetTotales", [&] {
        RecordsetPtr rs = rsGetTotales(dblRemesa);
        // No row reads as 0.
        return rs->IsEOF() ? 0L : long(rs->Integer(QStringLiteral("NumTalones")));
    });
}

qint64 CRemesasDB::GetImporteRemesa(double dblRemesa, int estado) {
    return RelanzarDB("GetImporteRemesa", [&] {
        // Summed in cents, so the total is exact.
        QString sql = QStringLiteral("SELECT SUM(ROUND(Importe * 100)) FROM Talones WHERE IdRemesa = ?");
        Params p{Clave(dblRemesa)};
        // Any estado above 0 limits the sum to that state; 0 or less sums every state.
        if (estado > 0) {
            sql += QStringLiteral(" AND Estado = ?");
            p << estado;
        }
        const QVariant v = gobjConexion().Scalar(sql, p);
        // Example: documents of 0,10 and 0,20 add as 10 + 20 = 30 cents exactly. Summing the raw
        // doubles could drift by a fraction.
        return v.isValid() ? qint64(v.toDouble()) : qint64(0);
    });
}

TotalesRemesa CRemesasDB::GetTotales(double dblRemesa) {
    return RelanzarDB("GetTotales", [&] {
        // The same counts and cent sums as the single queries above, in one statement.
        if (!gobjConexion().IsOpen())
            throw AppError(ErrNum::SinBaseDeDatos, QStringLiteral("No hay ninguna base de datos abierta."),
                           QStringLiteral("CConexion.openrecordset"));
        RecordsetPtr rs = Consulta(
            QStringLiteral("SELECT count(IdTalon), SUM(ROUND(Importe * 100)),"
                           " count(CASE WHEN Estado = 1 THEN IdTalon END),"
                           " SUM(CASE WHEN Estado = 1 THEN ROUND(Importe * 100) END)"
                           " FROM Talones WHERE IdRemesa = ?"),
            {Clave(dblRemesa)});
        TotalesRemesa t;
        // No row leaves every total at zero.
        if (rs->IsEOF()) return t;
        auto centimos = [](const QVariant& v) { return v.isValid() ? qint64(v.toDouble()) : qint64(0); };
        // Fields are read by position in the select list: 0 is all documents, 1 their cents, 2 the
        // active ones, 3 the active cents.
        t.numTalones = Entero(rs->Field(0));
        t.importeTotal = centimos(rs->Field(1));
        t.activos = Entero(rs->Field(2));
        // With no active document the CASE sum is Null, so 0 is set directly.
        t.importeActivos = t.activos > 0 ? centimos(rs->Field(3)) : 0;
        return t;
    });
}

RecordsetPtr CRemesasDB::GetRemesaOpcion(const QString& idOrdenante, const QString& strTipoRemesa) {
    return RelanzarDB("GetRemesaOpcion", [&] {
        // The type code is compared exactly, unlike GetRemesas, which also takes a caption.
        // SumaDeImporte rounds each active document to cents and divides back to euros; it is Null
        // when no document is active.
        return Consulta(QStringLiteral("SELECT R.IdRemesa AS IdRemesa, R.Descripcion AS Descripcion, R.Importe AS Importe,"
                                       " (SELECT SUM(ROUND(T.Importe * 100)) / 100.0 FROM Talones T"
                                       "   WHERE T.IdRemesa = R.IdRemesa AND T.Estado = 1) AS SumaDeImporte"
                                       " FROM Remesas R WHERE R.IdTipo = ? AND R.Idordenante = ?"
                                       " ORDER BY R.Descripcion COLLATE ESPANOL, R.IdRemesa"),
                        {Txt(strTipoRemesa), Txt(idOrdenante)});
    });
}

QDate CRemesasDB::GetFProcesoRemesa(const QString& idOrdenante, double dblidremesa) {
    return RelanzarDB("GetFProcesoRemesa", [&] {
        // Unlike GetRemesa, a key of another company reads as no row and gives an invalid date.
        RecordsetPtr rs = Consulta(QStringLiteral("SELECT FEmision AS FProceso FROM Remesas WHERE IdRemesa = ? AND Idordenante = ?"),
                                   {Clave(dblidremesa), Txt(idOrdenante)});
        return rs->IsEOF() ? QDate() : rs->Date(QStringLiteral("FProceso"));
    });
}

RecordsetPtr CRemesasDB::rs_Comprobar_Importes_Doc_Remesa(double dblidremesa) {
    return RelanzarDB("rs_Comprobar_Importes_Doc_Remesa", [&] {
        // Only active documents (Estado 1) are returned. A Null Importe comes through as Null, and
        // the controller reads it as 0.
        return Consulta(QStringLiteral("SELECT Importe AS ImpTalon FROM Talones WHERE IdRemesa = ? AND Estado = 1"),
                        {Clave(dblidremesa)});
    });
}
