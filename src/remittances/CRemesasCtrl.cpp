/*
 * Turns the remittance form, the grids and the tree into calls on CRemesasDB and CLogDb, and their
 * answers back into plain rows; each method creates fresh data objects and runs its body through
 * RelanzarCtrl with a source label. Saving goes from the form to ConstruirCol to
 * CRemesasDB::UpdateRemesa, and any answer that is not a positive key is mapped to a Rechazo.
 * GetRemesa fills the form and keeps the record it read in leida, so a later save can tell whether
 * another copy changed the row. Rename and delete open a cTransaccion and commit only after every
 * step returned true, so what they check is what they write. Amounts travel as cents in qint64 and
 * become text only for display.
 */
#include "remittances/CRemesasCtrl.h"

#include "app/CEnlacesUsuarioEmpresa.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "remittances/CHistoricosCtrl.h"
#include "remittances/CLogDb.h"
#include "remittances/CRemesasDB.h"

#include <algorithm>

namespace {

// Display pattern for every grid amount: thousands grouping and always two decimals.
const QString kPatronImporte = QStringLiteral("#,##0.00");

// Hands the body to Relanzar under the given source text. The trailing return type keeps the
// body's own result type, so std::optional, QList or double pass through unchanged.
template <typename F>
auto RelanzarCtrl(const QString& fuente, F&& f) -> decltype(f()) {
    return Relanzar(fuente, std::forward<F>(f));
}

// Source text "CRemesasCtrl.<method>"; some methods pass their own literal instead.
QString Ctrl(const char* metodo) { return QStringLiteral("CRemesasCtrl.") + QLatin1String(metodo); }

// A Null amount column reads as 0 cents and is not converted.
qint64 Centimos(cRecordset& rs, const QString& campo) {
    return rs.IsNull(campo) ? 0 : ACentimos(rs.Number(campo));
}

}  // namespace


// --- Record and saving ----------------------------------------------------------------------

Remesa CRemesasCtrl::ConstruirCol(const DatosFormRemesa& frm, const QString& idOrdenante, const QDate& hoy) {
    return RelanzarCtrl(QStringLiteral(" CRemesasCtrl.ContruirCol "), [&] {
        Remesa r;
        const QString sep = SeparadorDecimal();
        // The id box is parsed with the locale's decimal separator, and only its whole part is
        // kept.
        r.id = ParteEntera(frm.idRemesa, sep);
        // Anything not above 0 becomes 0, which the store reads as a new remittance. That includes
        // NaN, because the comparison is negated.
        if (!(r.id > 0)) r.id = 0;
        r.idOrdenante = idOrdenante;
        r.descripcion = frm.descripcion.trimmed();
        r.alta = hoy;
        r.emision = frm.fEmision;
        r.tipo = TipoRemesa::CodigoDeOpcion(frm.opcionTipo);
        r.referencia12 = frm.referencia12;
        r.referencia16 = frm.referencia16;
        // An empty box leaves importeCentimos unset, which the store later writes as 0.
        if (!frm.importe.isEmpty()) r.importeCentimos = ACentimos(ConvertirNumero(frm.importe, sep));
        return r;
    });
}

double CRemesasCtrl::UpdateRemesa(const DatosFormRemesa& frm, const QString& idOrdenante, const QDate& hoy,
                                  Rechazo* rechazo) {
    return RelanzarCtrl(Ctrl("UpdateRemesa"), [&] {
        const Remesa remesa = ConstruirCol(frm, idOrdenante, hoy);
        // frm.leida goes along so the store can compare what the form read with what is stored
        // now.
        const double clave = CRemesasDB().UpdateRemesa(remesa, frm.leida);
        if (clave > 0) return clave;
        // No positive key came back. kRemesaCambiada is tested first. Any other failure on a
        // stored remittance (id not 0) means it is gone, or is no longer of this company and type.
        // For a new one, kEmpresaNoExiste means the company vanished, and anything else means the
        // key attempts ran out.
        if (rechazo)
            *rechazo = clave == CRemesasDB::kRemesaCambiada    ? RemesaCambiada()
                       : remesa.id != 0                        ? RemesaNoExiste()
                       : clave == CRemesasDB::kEmpresaNoExiste ? EmpresaNoExiste()
                                                               : CRemesasDB::RechazoSolapamiento();
        // The form keeps its boxes; 0 tells the caller that nothing was written.
        return 0.0;
    });
}

double CRemesasCtrl::UpdateRemesa(const Remesa& remesa) {
    // Clamps any negative result code to 0, so this overload yields only a key or 0.
    return RelanzarCtrl(Ctrl("UpdateRemesa"), [&] { return std::max(0.0, CRemesasDB().UpdateRemesa(remesa)); });
}

Rechazo CRemesasCtrl::RemesaNoExiste() {
    return Rechazo{Recurso(49), Recurso(47), MsgIcon::Information, {}};
}

Rechazo CRemesasCtrl::RemesaCambiada() { return RechazoCambiadoPorOtroUsuario(QStringLiteral("la remesa"), Recurso(47)); }

Rechazo CRemesasCtrl::EmpresaNoExiste() {
    return Rechazo{CEnlacesUsuarioEmpresa::EmpresaNoExiste(), Recurso(47), MsgIcon::Information, {}};
}

std::optional<DatosFormRemesa> CRemesasCtrl::GetRemesa(double dblidremesa, Rechazo* rechazo) {
    return RelanzarCtrl(Ctrl("GetRemesa"), [&]() -> std::optional<DatosFormRemesa> {
        const std::optional<Remesa> r = CRemesasDB().LeerRemesa(dblidremesa);
        if (!r) {
            if (rechazo) *rechazo = RemesaNoExiste();
            return std::nullopt;
        }
        DatosFormRemesa d;
        d.idRemesa = QString::number(qint64(dblidremesa));
        d.descripcion = r->descripcion;
        // A Null or invalid stored process date shows today instead.
        d.fEmision = r->emision.isValid() ? r->emision : FechaHoy();
        // A Null type selects option 0; any other code is mapped by OpcionDeCodigo.
        d.opcionTipo = r->tipo.isEmpty() ? 0 : TipoRemesa::OpcionDeCodigo(r->tipo);
        // A Null amount leaves the box empty.
        if (r->importeCentimos) d.importe = FormatoCentimos(*r->importeCentimos, QStringLiteral("#,##0.#0"));
        d.referencia12 = r->referencia12;
        d.referencia16 = r->referencia16;
        // The whole record is kept so that UpdateRemesa can refuse the save if another copy has
        // changed it meanwhile.
        d.leida = *r;
        return d;
    });
}

std::optional<DatosFormRemesa> CRemesasCtrl::GetRemesa(const RemesaMostrada& remesa, Rechazo* rechazo) {
    return RelanzarCtrl(Ctrl("GetRemesa"), [&]() -> std::optional<DatosFormRemesa> {
        // Company and type are checked first, because the key read below would also accept a row
        // that now belongs to another company or type.
        if (!CRemesasDB().ExisteRemesa(remesa)) {
            if (rechazo) *rechazo = RemesaNoExiste();
            return std::nullopt;
        }
        return GetRemesa(remesa.id, rechazo);
    });
}

bool CRemesasCtrl::ExisteRemesa(const RemesaMostrada& remesa) {
    return RelanzarCtrl(Ctrl("ExisteRemesa"), [&] { return CRemesasDB().ExisteRemesa(remesa); });
}

bool CRemesasCtrl::SaveDescRemesa(const QString& strDesc, const RemesaMostrada& remesa) {
    return RelanzarCtrl(QStringLiteral("SaveDescRemesa"), [&] { return CRemesasDB().SaveDescRemesa(strDesc, remesa); });
}

std::optional<RemesaMostrada> CRemesasCtrl::GetRemesaMostrada(double dblidremesa) {
    return RelanzarCtrl(Ctrl("GetRemesaMostrada"), [&]() -> std::optional<RemesaMostrada> {
        const std::optional<Remesa> r = CRemesasDB().LeerRemesa(dblidremesa);
        if (!r) return std::nullopt;
        // Carries the stored company and type, which ExisteRemesa, SaveDescRemesa and DeleteRemesa
        // later compare against the row.
        return RemesaMostrada{dblidremesa, r->idOrdenante, r->tipo};
    });
}

CRemesasCtrl::Renombrado CRemesasCtrl::RenombrarRemesa(const QString& strDesc, const RemesaMostrada& remesa) {
    return RelanzarCtrl(QStringLiteral("SaveDescRemesa"), [&] {
        // Under the write lock: the description found free is the one stored.
        cTransaccion t(gobjConexion());
        CRemesasDB db;
        // Gets the lowest key of this company and type whose trimmed description matches
        // case-insensitively, or 0 when none does.
        const double encontrada = db.lngBuscarDescripcion(remesa.idOrdenante, strDesc, remesa.tipo);
        // Example: remittances 5 and 9 both carry the text. Renaming 9 finds 5 and gives Repetida;
        // renaming 5 gives Igual.
        if (encontrada == remesa.id) return Renombrado::Igual;
        if (encontrada != 0) return Renombrado::Repetida;
        // Returns before Commit, so nothing of the rename is committed.
        if (!db.SaveDescRemesa(strDesc, remesa)) return Renombrado::NoExiste;
        t.Commit();
        return Renombrado::Hecho;
    });
}

QString CRemesasCtrl::GetTipoRemesa(double dblidremesa) {
    return RelanzarCtrl(Ctrl("GetTipoRemesa"), [&] {
        const std::optional<Remesa> r = CRemesasDB().LeerRemesa(dblidremesa);
        return r ? r->tipo : QString();
    });
}

QDate CRemesasCtrl::GetFechaProcesoRemesa(double dblidremesa) {
    return RelanzarCtrl(Ctrl("GetFechaProcesoRemesa"), [&] {
        const std::optional<Remesa> r = CRemesasDB().LeerRemesa(dblidremesa);
        return r ? r->emision : QDate();
    });
}

// Unlike GetFechaProcesoRemesa, this filters by company, so a key of another company gives an
// invalid date.
QDate CRemesasCtrl::GetFProcesoRemesa(const QString& idOrdenante, double dblidremesa) {
    return RelanzarCtrl(QStringLiteral("GetFProcesoRemesa"),
                        [&] { return CRemesasDB().GetFProcesoRemesa(idOrdenante, dblidremesa); });
}

double CRemesasCtrl::lngBuscarDescripcion(const QString& idOrdenante, const QString& strDesc, const QString& strTipo) {
    return RelanzarCtrl(QStringLiteral("lngBuscarDescripcion"),
                        [&] { return CRemesasDB().lngBuscarDescripcion(idOrdenante, strDesc, strTipo); });
}

// --- Tree, lists, totals -----------------------------------------------------------------------

QList<NodoArbolRemesa> CRemesasCtrl::LoadArbolRemesas(const QString& idOrdenante) {
    return RelanzarCtrl(QStringLiteral(" CRemesasCtrl.LoadArbolRemesas "), [&] {
        QList<NodoArbolRemesa> nodos;
        CRemesasDB db;
        // Types come in the tree's own order. Each type node is appended before its remittances,
        // so every child's clavePadre names a node that is already in the list.
        for (const QString& codigo : TipoRemesa::OrdenArbol()) {
            const QString etiqueta = EtiquetaDeCodigo(codigo);
            const QString claveTipo = ClaveNodoTipo(etiqueta);
            nodos.append({claveTipo, etiqueta, kImagenNodoTipo, {}, codigo, 0});
            // By code: the captions are built once a run and are the keys, the code selects.
            RecordsetPtr rs = db.GetRemesas(idOrdenante, codigo);
            ParaCadaFila(*rs, [&](cRecordset& r) {
                const double id = r.Number(QStringLiteral("IdRemesa"));
                // Child keys join the caption and the id, so remittances with equal descriptions
                // still get distinct keys.
                nodos.append({ClaveNodoRemesa(etiqueta, id), r.Text(QStringLiteral("Descripcion")), kImagenNodoRemesa,
                              claveTipo, codigo, id});
            });
        }
        return nodos;
    });
}

QList<FilaRemesa> CRemesasCtrl::LoadSprRemesas(const QString& idOrdenante, const QString& strTipo) {
    return RelanzarCtrl(QStringLiteral(" CRemesasCtrl.LoadListaRemesas "), [&] {
        // Shows a busy cursor for the guard's lifetime, which covers the query and the row loop.
        BusyCursorGuard reloj;
        QList<FilaRemesa> filas;
        RecordsetPtr rs = CRemesasDB().GetRemesasSpr(idOrdenante, strTipo);
        // Column positions are looked up once, not for each row.
        const int cId = rs->Indice(QStringLiteral("IdRemesa")), cEnviada = rs->Indice(QStringLiteral("Enviada")),
                  cDescripcion = rs->Indice(QStringLiteral("Descripcion")), cImporte = rs->Indice(QStringLiteral("Importe")),
                  cNumTalones = rs->Indice(QStringLiteral("NumTalones"));
        ParaCadaFila(*rs, [&](cRecordset& r) {
            FilaRemesa f;
            f.idRemesa = r.Number(cId);
            // Enviada is the 0 or 1 of an EXISTS in the query.
            f.enviada = r.Integer(cEnviada) != 0;
            f.imagen = f.enviada ? kImagenEnviada : kImagenNoEnviada;
            f.descripcion = r.Text(cDescripcion);
            f.importeCentimos = r.IsNull(cImporte) ? 0 : ACentimos(r.Number(cImporte));
            f.importe = FormatoCentimos(f.importeCentimos, kPatronImporte);
            f.numTalones = long(r.Integer(cNumTalones));
            filas << f;
        });
        return filas;
    });
}

QList<FilaSeleccionRemesa> CRemesasCtrl::LoadSpreadRemesasTalones(const QString& idOrdenante,
                                                                  const QString& strTipoRemesa) {
    return RelanzarCtrl(QStringLiteral(" CRemesasCtrl.LoadSpreadRemesasTalones "), [&] {
        QList<FilaSeleccionRemesa> filas;
        const QString etiqueta = EtiquetaDeCodigo(strTipoRemesa);
        // Only the four codes name remittances.
        if (TipoRemesa::OpcionDeCodigo(strTipoRemesa) < 0) return filas;
        RecordsetPtr rs = CRemesasDB().GetRemesaOpcion(idOrdenante, strTipoRemesa);
        ParaCadaFila(*rs, [&](cRecordset& r) {
            FilaSeleccionRemesa f;
            f.etiqueta = etiqueta;
            f.descripcion = r.Text(QStringLiteral("Descripcion"));
            f.importeCentimos = Centimos(r, QStringLiteral("Importe"));
            f.importe = FormatoCentimos(f.importeCentimos, kPatronImporte);
            f.idRemesa = r.Number(QStringLiteral("IdRemesa"));
            // A Null key leaves the id column empty rather than showing "0".
            f.id = r.IsNull(QStringLiteral("IdRemesa")) ? QString() : QString::number(qint64(f.idRemesa));
            // SumaDeImporte is Null when no document is active, so it shows as zero.
            f.sumaActivosCentimos = Centimos(r, QStringLiteral("SumaDeImporte"));
            f.sumaActivos = FormatoCentimos(f.sumaActivosCentimos, kPatronImporte);
            filas << f;
        });
        return filas;
    });
}

TotalesRemesa CRemesasCtrl::GetTotalesRemesa(double dblRemesa) {
    return RelanzarCtrl(QStringLiteral("CRemesasCtrl.GetTotalesRemesa"), [&] {
        return CRemesasDB().GetTotales(dblRemesa);
    });
}

long CRemesasCtrl::GetNumTalones(double dblRemesa) {
    return RelanzarCtrl(QStringLiteral("CRemesasCtrl.GetNumTalones"), [&] { return CRemesasDB().NumTalones(dblRemesa); });
}

// --- Deletion and send-file checks --------------------------------------------------------------

bool CRemesasCtrl::DeleteRemesa(const RemesaMostrada& remesa, const std::function<bool(double)>& borrarDocumentos) {
    return RelanzarCtrl(QStringLiteral(" CRemesasCtrl.DeleteRemesa "), [&] {
        cConexion& c = gobjConexion();
        // Under the write lock from here on: what is checked is what is deleted.
        cTransaccion t(c);
        CRemesasDB db;
        // If the remittance is gone, or its key now names another company or type, this returns
        // false before anything is deleted.
        if (!db.ExisteRemesa(remesa)) return false;
        const double id = remesa.id;
        // Every send file the remittance went into: an entry left without remittances goes too.
        const QList<double> historicos = db.GetHistoricosDeRemesa(id);
        CLogDb().DeleteLogRemesa(id);
        // The caller's callback deletes the documents. False stops the cascade without Commit.
        if (!borrarDocumentos(id)) return false;
        // The history entries were listed before this step, because once the links are deleted
        // they can no longer be found.
        if (!db.DeleteRemesasHist(id)) return false;
        for (const double h : historicos)
            if (db.GetRemesasHist(h) == 0 && !db.DeleteHist(h)) return false;
        // Anything but the one row undoes the whole cascade.
        if (!db.DeleteRemesa(remesa)) return false;
        // Reached only when every step returned true.
        t.Commit();
        return true;
    });
}

long CRemesasCtrl::GetNumActivosExport(double dblRemesa, const QDate& fechacomprobacion) {
    return RelanzarCtrl(QStringLiteral("CRemesasCtrl.GetNumActivos"),
                        [&] { return CRemesasDB().lngCountActivosExport(dblRemesa, fechacomprobacion); });
}

bool CRemesasCtrl::Comprobar_Importes_Doc_Remesa(double dblidremesa, long umbralEuros) {
    return RelanzarCtrl(QStringLiteral("Comprobar_Importes_Doc_Remesa"), [&] {
        // Widened to 64 bits before multiplying, so a large euro threshold cannot overflow.
        // Example: 3000 euros becomes 300000 cents.
        const qint64 umbral = qint64(umbralEuros) * 100;
        RecordsetPtr rs = CRemesasDB().rs_Comprobar_Importes_Doc_Remesa(dblidremesa);
        for (; !rs->IsEOF(); rs->MoveNext())
            if (Centimos(*rs, QStringLiteral("ImpTalon")) <= umbral) return false;
        return true;
    });
}
