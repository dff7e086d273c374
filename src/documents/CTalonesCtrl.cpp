#include "documents/CTalonesCtrl.h"

#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "base/AppError.h"
#include "clients/CClientesCtrl.h"
#include "clients/CClientesDB.h"
#include "companies/COrdenantesCtrl.h"
#include "data/Consultas.h"
#include "documents/CTalonesDB.h"
#include "documents/ReglasDocumento.h"
#include "documents/VencimientoDocumento.h"
#include "remittances/CRemesasCtrl.h"
#include "remittances/CRemesasDB.h"
#include "remittances/Remesa.h"

namespace RD = ReglasDocumento;

Rechazo RechazoTalonCambiado() {
    return RechazoCambiadoPorOtroUsuario(QStringLiteral("este documento"), kTituloGrabarTalones);
}

Rechazo RechazoClienteCambiado() { return CClientesCtrl::RechazoClienteCambiado(kTituloGrabarTalones); }

namespace {

QString Fuente(const char* metodo) { return QStringLiteral("CTalonesCtrl.") + QLatin1String(metodo); }

// An amount typed in the locale's notation -> cents; nullopt for an empty text.
std::optional<qint64> ImporteDeTexto(const QString& texto) {
    if (texto.isEmpty()) return std::nullopt;
    return ACentimos(ConvertirNumero(texto, SeparadorDecimal()));
}

QString TextoImporte(const std::optional<qint64>& centimos, const QString& patron) {
    return centimos ? FormatoCentimos(*centimos, patron) : QString();
}

FilaReferencia FilaDe(const Referencia& r) {
    return {r.numFact, r.concepto, TextoImporte(r.importeCentimos, QStringLiteral("#,##0.00"))};
}

const QString kMsgCuentaNoGrabada = QString::fromUtf8(
    "No se ha podido obtener la cuenta del cliente. El documento no se ha grabado.");
const QString kMsgSinCuenta = QString::fromUtf8("Debe indicar la cuenta del documento. El documento no se ha grabado.");

Rechazo RechazoGrabacion(const QString& texto, const QString& titulo, const QString& campo = {}) {
    return Rechazo{texto, titulo, MsgIcon::Information, campo};
}

}  // namespace

// --- Records ---------------------------------------------------------------------------------

Talon CTalonesCtrl::ConstruirColTalon(const DatosTalonEntrada& frm) {
    return Relanzar(Fuente("ConstruirColTalon"), [&] {
        Talon t;
        t.id = frm.codTalon > 0 ? frm.codTalon : 0.0;
        t.idRemesa = frm.remesa > 0 ? frm.remesa : 0.0;
        t.codDoc = frm.codDoc;
        t.chkCodDoc = frm.chkCodDoc;
        const QString familia = FamiliaDocumento(frm.codDoc);
        if (RD::ConVencimiento(familia)) t.fechaVto = frm.fecha;
        if (RD::ConCobroTimbre(familia)) {
            if (frm.alPortador) t.cobroTimbre = QStringLiteral("N");
            else if (frm.otros) t.cobroTimbre = QStringLiteral("S");
        }
        t.importeCentimos = ImporteDeTexto(frm.importe);
        t.numDoc = frm.numDoc;
        t.chkNumDoc = frm.chkDocumento;
        t.estado = int(EstadoTalon::Activo);
        return t;
    });
}

Cliente CTalonesCtrl::ContruirColCliente(const DatosTalonEntrada& frm) {
    return Cliente{frm.claveCli.trimmed(),    frm.nombreCli.trimmed(), frm.referenciaCli.trimmed(),
                        frm.telefonoCli.trimmed(), frm.movilCli.trimmed(),  frm.emailCli.trimmed()};
}

CuentaCliente CTalonesCtrl::ConstruirColCuenta(const DatosTalonEntrada& frm) {
    CuentaCliente c;
    c.codCliente = frm.claveCli.trimmed();
    c.cuenta = frm.Cuenta();
    c.iban = frm.iban.trimmed();
    return c;
}

QList<Referencia> CTalonesCtrl::ConstruirReferencias(const QList<FilaReferencia>& filas) {
    QList<Referencia> refs;
    int posicion = 0;
    for (const FilaReferencia& f : filas) {
        Referencia r;
        r.posicion = ++posicion;
        r.numFact = f.numFact;
        r.concepto = f.concepto;
        r.importeCentimos = ImporteDeTexto(f.importe.trimmed());
        refs << r;
    }
    return refs;
}

// --- Saving ----------------------------------------------------------------------------------

namespace {

// A stored document as the entry window reads it to show it: its row, its account's number
// and its references.
TalonLeido LeerComoSeMuestra(CTalonesDB& db, const Talon& t) {
    TalonLeido l;
    l.talon = t;
    // A document stored with account 0 has no account, as one stored with Null.
    if (t.TieneCuenta()) l.cuenta = db.GetCuenta(*t.idCuentaCliente);
    l.referencias = db.LeerReferencias(t.id);
    return l;
}

// Whether the key of the boxes is the one the client was read for (keys compare without case).
bool MismaClave(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Deletes the document's references and writes `refs` at positions 1..n.
void EscribirReferencias(CTalonesDB& db, double idTalon, QList<Referencia> refs) {
    db.DeleteMultireferenciasTalon(idTalon);
    int posicion = 0;
    for (Referencia& r : refs) {
        r.posicion = ++posicion;
        db.UpdateReferenciasTalon(idTalon, r);
    }
}

}  // namespace

ResultadoGrabarTalon CTalonesCtrl::GrabarTalon(const DatosTalonEntrada& frm) {
    return Relanzar(Fuente("GrabarTalon"), [&]() -> ResultadoGrabarTalon {
        ResultadoGrabarTalon res;
        // Everything read and converted before anything is written.
        Cliente cliente = ContruirColCliente(frm);
        CuentaCliente cuenta = ConstruirColCuenta(frm);
        Talon talon = ConstruirColTalon(frm);
        QList<Referencia> refs = ConstruirReferencias(frm.referencias);
        if (cuenta.cuenta.trimmed().isEmpty()) {
            res.rechazo = RechazoGrabacion(kMsgSinCuenta, kTituloGrabarTalones, QStringLiteral("txtEntidad"));
            return res;
        }

        CTalonesDB db;
        CClientesDB clientes;  // client and account rules live in the client store
        CRemesasDB remesas;
        cTransaccion tr(gobjConexion());
        // Under the write lock from here on: the remittance checked is the one written into.
        // Its key, once another copy deleted it, names nothing and never will: a document
        // stored under it would show in no list, total or send file.
        if (!remesas.ExisteRemesa(RemesaMostrada{frm.remesa, frm.idOrdenanteRemesa, frm.tipoRemesa})) {
            res.rechazo = RechazoGrabacion(CRemesasCtrl::RemesaNoExiste().texto, kTituloGrabarTalones);
            res.remesaNoExiste = true;
            return res;  // nothing written, the client included
        }
        res.fechaProceso = remesas.LeerRemesa(frm.remesa)->emision;
        // A stored document is rewritten in full: only while its remittance still holds it and
        // it is still as the window loaded it, so that a state, an amount or a reference another
        // copy stored meanwhile is never undone.
        if (talon.id != 0) {
            const std::optional<Talon> guardado = db.LeerTalon(talon.id);
            if (!guardado || guardado->idRemesa != talon.idRemesa) {
                res.rechazo = RechazoGrabacion(kMsgTalonNoExiste, kTituloGrabarTalones);
                return res;
            }
            if (frm.talonLeido && LeerComoSeMuestra(db, *guardado) != *frm.talonLeido) {
                res.rechazo = RechazoTalonCambiado();
                res.talonCambiado = true;
                return res;
            }
        }
        // Every field of the client is written: only while the client is stored as the boxes
        // were filled from (or still not stored). The generic client's fields are never written.
        if (frm.clienteLeido && !EsClaveGenerica(cliente.codCliente) &&
            MismaClave(frm.clienteLeido->clave, cliente.codCliente)) {
            std::optional<Cliente> guardado = clientes.LeerCliente(cliente.codCliente);
            if (guardado != frm.clienteLeido->guardado) {
                res.rechazo = RechazoClienteCambiado();
                res.clienteCambiado = true;
                res.clienteGuardado = std::move(guardado);
                return res;
            }
        }
        // The due date against the process date as stored now, which another copy may have
        // changed since the window read it.
        if (Comprobacion plazo = ComprobarVencimientoProceso(frm.tipoRemesa, frm.codDoc, frm.fecha, res.fechaProceso)) {
            res.rechazo = std::move(plazo);
            res.fueraDePlazo = true;
            return res;
        }
        // The number still free at its bank: a cheque another copy stored since the window's
        // checks (or while this save waited for the lock) is found here, and goes to the bank once.
        if (Comprobacion duplicado =
                ComprobarDocumentoDuplicado(frm.entidad, frm.numDoc, talon.id, frm.idOrdenanteRemesa)) {
            res.rechazo = std::move(duplicado);
            res.duplicado = true;
            return res;
        }

        clientes.UpdateCliente(cliente);
        cuenta.codCliente = cliente.codCliente;  // the generic client's stored key
        if (clientes.blnExisteCuenta(cuenta.cuenta)) {
            QString titular;
            const double idOtro = clientes.dblExisteCuentaOtroCliente(cuenta, titular);
            if (idOtro != 0) {
                // Taken only from the client the clerk agreed to take it from: another copy
                // that gave it (with its documents) to someone else since keeps it so.
                if (titular.compare(frm.titularCuenta.trimmed(), Qt::CaseInsensitive) != 0) {
                    res.rechazo = RechazoGrabacion(kMsgTalonSolapamiento, kTituloGrabarTalones);
                    return res;  // rolled back, the client included
                }
                clientes.UpdateIdClienteCuenta(cliente.codCliente, idOtro);
            }
        } else if (clientes.InsertaCuenta(cuenta) == 0) {
            res.rechazo = RechazoGrabacion(CClientesDB::MensajeSolapamiento(), CClientesDB::TituloSolapamiento());
            return res;  // rolled back
        }
        const double idCuenta = clientes.ObtieneIdCuenta(cliente.codCliente, cuenta.cuenta);
        if (idCuenta == 0) {
            res.rechazo = RechazoGrabacion(kMsgCuentaNoGrabada, kTituloGrabarTalones);
            return res;
        }
        clientes.UpdateIBAN(cuenta.iban, idCuenta);

        talon.idCuentaCliente = idCuenta;
        if (talon.id == 0) {
            talon.id = db.InsertTalon(talon);
            if (talon.id == 0) {
                res.rechazo = RechazoGrabacion(kMsgTalonSolapamiento, kTituloGrabarTalones);
                return res;
            }
        } else {
            if (!frm.referenciasCargadas) {
                // The grid holds only what the main boxes wrote into its first row: the
                // stored references after the first one stay.
                const QList<Referencia> guardadas = db.LeerReferencias(talon.id);
                refs += guardadas.mid(qMax<qsizetype>(1, refs.size()));
            }
            // Checked above under this lock; no row rewritten would leave nothing written.
            if (!db.UpdateTalon(talon)) {
                res.rechazo = RechazoGrabacion(kMsgTalonNoExiste, kTituloGrabarTalones);
                return res;
            }
        }
        EscribirReferencias(db, talon.id, refs);
        tr.Commit();
        res.idTalon = talon.id;
        return res;
    });
}

int CTalonesCtrl::UpdateReferenciasTalon(double dblCodTalon, const QList<FilaReferencia>& filas) {
    try {
        const QList<Referencia> refs = ConstruirReferencias(filas);
        CTalonesDB db;
        cTransaccion tr(gobjConexion());
        EscribirReferencias(db, dblCodTalon, refs);
        tr.Commit();
        return 0;
    } catch (const AppError& e) {
        return int(e.Number);
    }
}

// --- Duplicate question ----------------------------------------------------------------------

QString CTalonesCtrl::ExisteDocumento(const QString& strEntidad, const QString& strNumDoc, const QString& strNumTalon) {
    static const QString fuente = Fuente("ExisteDocumento");  // once: an import asks for every document
    return Relanzar(fuente,
                    [&] { return CTalonesDB().strExisteDocumento(strEntidad, strNumDoc, strNumTalon); });
}

Comprobacion CTalonesCtrl::ComprobarDocumentoDuplicado(const QString& strEntidad, const QString& strNumDoc,
                                                       double dblIdTalon, const QString& idOrdenanteSesion) {
    return Relanzar(Fuente("ExisteDocumento"), [&]() -> Comprobacion {
        const QString entidad = strEntidad.trimmed();
        const QString numDoc = strNumDoc.trimmed();
        const auto doc = CTalonesDB().BuscarDocumento(entidad, numDoc, dblIdTalon);
        if (!doc) return std::nullopt;
        const QString donde =
            doc->idOrdenante.compare(idOrdenanteSesion, Qt::CaseInsensitive) == 0
                ? QStringLiteral(" en la remesa ") + doc->descripcion
                : QStringLiteral(" en una remesa de otra empresa");
        Rechazo r;
        r.texto = QString::fromUtf8("El Número de Documento ") + numDoc + QStringLiteral(" ya existe para la Entidad ") +
                  entidad + QStringLiteral(",") + donde + QStringLiteral(".") + QStringLiteral("\r\n") +
                  QStringLiteral(" Debe borrarlo de dicha remesa si quiere volver a presentarlo.");
        r.campo = QStringLiteral("txtNumDoc");
        return r;
    });
}

// --- Grids -------------------------------------------------------------------------------------

long CTalonesCtrl::LoadSprTalones(QList<FilaTalonLista>& ListaTalones, double IdRemesa, TextosLista textos,
                                  TotalesRemesa* totales) {
    ListaTalones.clear();
    return LoadSprTalones(IdRemesa, [&](const FilaTalonLista& f) { ListaTalones << f; }, textos, totales);
}

namespace {
// The totals of a remittance counted row by row, as the totals query counts them: Estado = 1
// compares numbers; the sums skip Null amounts.
struct SumaTotales {
    int cEstado, cCentimos;
    TotalesRemesa suma;
    SumaTotales(const cRecordset& rs)
        : cEstado(rs.Indice(QStringLiteral("estado"))), cCentimos(rs.Indice(QStringLiteral("CentimosTotal"))) {}
    void Contar(const cRecordset& r) {
        const QVariant estado = r.Field(cEstado);
        const bool activo = (estado.typeId() == QMetaType::LongLong && estado.toLongLong() == 1) ||
                            (estado.typeId() == QMetaType::Double && estado.toDouble() == 1.0);
        const qint64 centimos = r.IsNull(cCentimos) ? 0 : qint64(r.Number(cCentimos));
        ++suma.numTalones;
        suma.importeTotal += centimos;
        if (activo) {
            ++suma.activos;
            suma.importeActivos += centimos;
        }
    }
};

// The rows of the document grid out of a record set with the columns of GetTalonesRemesa
// (columns found once; every row read by index).
class LectorFilasTalon {
public:
    explicit LectorFilasTalon(const cRecordset& rs)
        : cEstado(rs.Indice(QStringLiteral("estado"))), cCliente(rs.Indice(QStringLiteral("Cliente"))),
          cIdCuenta(rs.Indice(QStringLiteral("IdCuentaCli"))), cCuenta(rs.Indice(QStringLiteral("CuentaCli"))),
          cImporte(rs.Indice(QStringLiteral("importe"))), cFecha(rs.Indice(QStringLiteral("Fecha"))),
          cId(rs.Indice(QStringLiteral("CodTalon"))), cNumDoc(rs.Indice(QStringLiteral("NumDoc"))),
          cCodDoc(rs.Indice(QStringLiteral("CodDoc"))) {}
    FilaTalonLista Leer(const cRecordset& r, bool conTextos) const {
        FilaTalonLista f;
        f.estado = int(r.Integer(cEstado));
        f.imagen = f.estado == int(EstadoTalon::Activo)        ? ImagenTalon::Activo
                   : f.estado == int(EstadoTalon::Desactivado) ? ImagenTalon::Desactivado
                                                               : ImagenTalon::Otro;
        f.cliente = r.Text(cCliente);
        if (!r.IsNull(cIdCuenta)) f.cuenta = CuentaConPuntos(r.Text(cCuenta));
        if (!r.IsNull(cImporte)) {
            f.importeCentimos = ACentimos(r.Number(cImporte));
            if (conTextos) f.importe = FormatoCentimos(*f.importeCentimos, QStringLiteral("#,##0.00"));
        }
        f.fecha = r.Date(cFecha);
        if (conTextos) f.fechaVto = FechaParaMostrar(f.fecha);
        f.idTalon = r.Number(cId);
        f.numDoc = r.Text(cNumDoc);
        f.codDoc = r.Text(cCodDoc);
        return f;
    }

private:
    int cEstado, cCliente, cIdCuenta, cCuenta, cImporte, cFecha, cId, cNumDoc, cCodDoc;
};
}  // namespace

long CTalonesCtrl::LoadSprTalones(double IdRemesa, const std::function<void(const FilaTalonLista&)>& fila,
                                  TextosLista textos, TotalesRemesa* totales) {
    BusyCursorGuard reloj;
    try {
        RecordsetPtr rs = CTalonesDB().GetTalonesRemesa(IdRemesa);
        const LectorFilasTalon lector(*rs);
        SumaTotales suma(*rs);
        const bool conTextos = textos == TextosLista::Con;
        ParaCadaFila(*rs, [&](const cRecordset& r) {
            if (totales) suma.Contar(r);
            fila(lector.Leer(r, conTextos));
        });
        if (totales) *totales = suma.suma;
        return 0;
    } catch (const AppError& e) {
        return e.Number;
    }
}

long CTalonesCtrl::ClavesSprTalones(double IdRemesa, std::vector<double>& claves, TotalesRemesa* totales) {
    claves.clear();
    try {
        RecordsetPtr rs = CTalonesDB().GetClavesTalonesRemesa(IdRemesa);
        const int cId = rs->Indice(QStringLiteral("CodTalon"));
        SumaTotales suma(*rs);
        ParaCadaFila(*rs, [&](const cRecordset& r) {
            if (totales) suma.Contar(r);
            claves.push_back(r.Number(cId));
        });
        if (totales) *totales = suma.suma;
        return 0;
    } catch (const AppError& e) {
        return e.Number;
    }
}

void CTalonesCtrl::FilasSprTalones(double IdRemesa, std::span<const double> claves,
                                   const std::function<void(const FilaTalonLista&)>& fila) {
    CTalonesDB db;
    for (size_t desde = 0; desde < claves.size(); desde += size_t(CTalonesDB::kTalonesPorClave)) {
        RecordsetPtr rs = db.GetTalonesPorClave(
            IdRemesa, claves.subspan(desde, std::min(claves.size() - desde, size_t(CTalonesDB::kTalonesPorClave))));
        const LectorFilasTalon lector(*rs);
        ParaCadaFila(*rs, [&](const cRecordset& r) { fila(lector.Leer(r, false)); });
    }
}

void CTalonesCtrl::ColumnasSprTalones(double IdRemesa, ColumnasListaTalones columnas,
                                      const std::function<void(const FilaTalonLista&)>& fila) {
    BusyCursorGuard reloj;
    RecordsetPtr rs = CTalonesDB().GetColumnasTalonesRemesa(IdRemesa, columnas);
    const LectorFilasTalon lector(*rs);
    ParaCadaFila(*rs, [&](const cRecordset& r) { fila(lector.Leer(r, false)); });
}

QList<FilaTalonLista> CTalonesCtrl::DatosSprTalones(double IdRemesa) {
    QList<FilaTalonLista> filas;
    const long err = LoadSprTalones(filas, IdRemesa);
    (void)err;
    return filas;
}

QList<FilaReferencia> CTalonesCtrl::GetMultiReferencias(double dblCodTalon) {
    return Relanzar(Fuente("GetMultiReferencias"), [&] {
        QList<FilaReferencia> filas;
        for (const Referencia& r : CTalonesDB().LeerReferencias(dblCodTalon)) filas << FilaDe(r);
        return filas;
    });
}

// --- Showing a stored document ----------------------------------------------------------------

std::optional<VistaTalon> CTalonesCtrl::MostrarTalon(double dblIdTalon, double dblIdRemesa, const QString& tipoRemesa,
                                                      const QString& idOrdenanteSesion) {
    CTalonesDB db;
    const std::optional<Talon> t = db.LeerTalon(dblIdTalon);
    if (!t || t->idRemesa != dblIdRemesa) return std::nullopt;
    const bool codigoNulo = db.GetTalon(dblIdTalon)->IsNull(QStringLiteral("CodDoc"));
    VistaTalon v;
    v.leido = LeerComoSeMuestra(db, *t);
    v.codTalon = QString::number(qint64(t->id));
    if (t->TieneCuenta()) {
        const QString& cuenta = v.leido.cuenta;
        v.entidad = cuenta.mid(0, 4);
        v.oficina = cuenta.mid(4, 4);
        v.dc = cuenta.mid(8, 2);
        v.numCuenta = cuenta.mid(10, 10);
    } else if (!TipoRemesa::EsOtrasEntidades(tipoRemesa)) {
        v.entidad = RD::EntidadPropia;
    }
    if (t->importeCentimos) {
        v.importe = FormatoCentimos(*t->importeCentimos, QStringLiteral("#,##0.#0"));
        v.importeLetra = ImporteEnLetra(FormatoCentimos(*t->importeCentimos, QStringLiteral("0.00")), 0, 2,
                                        QStringLiteral("euro"), QString::fromUtf8("céntimo"), true, true)
                             .toUpper();
    }
    v.pagueseA = COrdenantesCtrl().GetDescOrdenante(idOrdenanteSesion);
    v.descBanco = db.GetNombreBanco(v.entidad);
    v.numDoc = t->numDoc;
    v.chkDocumento = t->chkNumDoc;
    v.codDoc = t->codDoc;
    v.chkCodDoc = t->chkCodDoc;

    // Due date and note type by the stored code's family.
    const QString familia = FamiliaDocumento(t->codDoc);
    auto notaDesdeCodigo = [&] {
        v.alPortador = t->cobroTimbre == QLatin1String("N");
        v.otros = t->cobroTimbre == QLatin1String("S");
    };
    const QDate fecha = t->fechaVto.isValid() ? t->fechaVto : FechaHoy();
    if (codigoNulo) {
        v.codDoc.clear();
        v.opcionesHabilitadas = true;
        v.fechaHabilitada = true;
        v.tapaFechaVisible = true;
    } else if (RD::ConVencimiento(familia) && familia != RD::FamiliaAlPortador) {
        v.tapaFechaVisible = !t->fechaVto.isValid();
        v.fecha = fecha;
        v.fechaHabilitada = true;
        notaDesdeCodigo();
        v.opcionesHabilitadas = !RD::EsPlazo45(familia);
    } else if (familia == RD::FamiliaAlPortador) {
        v.tapaFechaVisible = false;
        v.fecha = fecha;
        v.fechaHabilitada = true;
        notaDesdeCodigo();
        v.opcionesHabilitadas = false;
    } else {
        v.opcionesHabilitadas = false;
        v.fechaHabilitada = false;
        v.tapaFechaVisible = true;
    }

    const QList<Referencia>& refs = v.leido.referencias;
    if (!refs.isEmpty()) {
        const Referencia& r = refs.first();
        v.primeraReferencia = FilaReferencia{r.numFact, r.concepto, TextoImporte(r.importeCentimos, QStringLiteral("#,##0.#0"))};
    }

    RecordsetPtr rc = db.GetDatosClienteTalon(dblIdTalon);
    if (!rc->IsEOF()) {
        v.cliente = Cliente{rc->Text(QStringLiteral("CodCliente")),    rc->Text(QStringLiteral("NombreCli")),
                                 rc->Text(QStringLiteral("ReferenciaCli")), rc->Text(QStringLiteral("TlfnoCli")),
                                 rc->Text(QStringLiteral("MovilCli")),      rc->Text(QStringLiteral("EmailCli"))};
    }
    return v;
}

// --- Thin operations ---------------------------------------------------------------------------

bool CTalonesCtrl::TalonEnRemesa(double dblTalon, double dblIdRemesa) {
    return Relanzar(Fuente("TalonEnRemesa"), [&] { return CTalonesDB().TalonEnRemesa(dblTalon, dblIdRemesa); });
}

int CTalonesCtrl::DeleteTalon(double dblTalon, double dblIdRemesa) {
    return Relanzar(Fuente("DeleteTalon"), [&] {
        return CTalonesDB().DeleteTalonConDependientes(dblTalon, dblIdRemesa) ? 0 : kTalonNoExiste;
    });
}

Comprobacion CTalonesCtrl::ComprobarActivacion(double dblCodTalon, double dblIdRemesa) {
    CTalonesDB db;
    const std::optional<Talon> talon = db.LeerTalon(dblCodTalon);
    // Only a deactivated document of the remittance changes to active.
    if (!talon || talon->idRemesa != dblIdRemesa || talon->estado != int(EstadoTalon::Desactivado)) return std::nullopt;
    RecordsetPtr unico = db.GetDatosUnicosTalon(dblCodTalon);
    if (unico->IsEOF()) return std::nullopt;  // without an account no search finds it, nor it another
    const std::optional<Remesa> remesa = CRemesasDB().LeerRemesa(dblIdRemesa);
    return ComprobarDocumentoDuplicado(unico->Text(QStringLiteral("Entidad")), unico->Text(QStringLiteral("NumDoc")),
                                       dblCodTalon, remesa ? remesa->idOrdenante : QString());
}

int CTalonesCtrl::UpdateEstadoTalon(int IntEstado, double dblCodTalon, double dblIdRemesa, Comprobacion* rechazo) {
    if (rechazo) rechazo->reset();
    try {
        CTalonesDB db;
        cTransaccion tr(gobjConexion());
        // Under the write lock: a document is activated only while no other active document
        // holds its number at its bank, as a save stores it (another copy may have stored or
        // activated one since the list was read); both would go to the bank, in two send files.
        if (IntEstado == int(EstadoTalon::Activo)) {
            if (Comprobacion duplicado = ComprobarActivacion(dblCodTalon, dblIdRemesa)) {
                if (rechazo) *rechazo = std::move(duplicado);
                return kTalonDuplicado;  // nothing written
            }
        }
        // Nothing changed: an erroneous document keeps its state, a missing one is told.
        const bool cambiado = db.UpdateEstadoTalon(IntEstado, dblCodTalon, dblIdRemesa);
        const bool existe = cambiado || db.TalonEnRemesa(dblCodTalon, dblIdRemesa);
        tr.Commit();
        return existe ? 0 : kTalonNoExiste;
    } catch (const AppError& e) {
        return int(e.Number);
    }
}

bool CTalonesCtrl::SaveImporteTalones(qint64 importeCentimos, double dblTalon, double dblIdRemesa) {
    return Relanzar(Fuente("SaveImporteTalones"),
                    [&] { return CTalonesDB().SaveImporteTalones(importeCentimos, dblTalon, dblIdRemesa); });
}

ImporteGuardado CTalonesCtrl::GuardarImporteTalon(
    qint64 importeCentimos, double dblTalon, double dblIdRemesa,
    const std::function<Comprobacion(const QString& tipoRemesa, const QString& codDoc)>& comprobar, Comprobacion& rechazo) {
    rechazo.reset();
    return Relanzar(Fuente("SaveImporteTalones"), [&] {
        // Under the write lock: the code and the type checked are those the amount is stored with.
        cTransaccion t(gobjConexion());
        CTalonesDB db;
        const std::optional<Talon> talon = db.LeerTalon(dblTalon);
        const std::optional<Remesa> remesa = CRemesasDB().LeerRemesa(dblIdRemesa);
        if (!talon || talon->idRemesa != dblIdRemesa || !remesa) return ImporteGuardado::NoExiste;
        rechazo = comprobar(remesa->tipo, talon->codDoc);
        if (rechazo) return ImporteGuardado::Rechazado;
        if (!db.SaveImporteTalones(importeCentimos, dblTalon, dblIdRemesa)) return ImporteGuardado::NoGuardado;
        t.Commit();
        return ImporteGuardado::Guardado;
    });
}

qint64 CTalonesCtrl::GetImporteTalones(double dblTalon) {
    const std::optional<qint64> importe = CTalonesDB().GetImporteTalones(dblTalon);
    if (!importe) throw AppError(94, QString::fromUtf8("Uso no válido de Null"), Fuente("GetImporteTalones"));
    return *importe;
}

QString CTalonesCtrl::GetNombreBanco(const QString& strEntidad) { return CTalonesDB().GetNombreBanco(strEntidad); }

bool BorrarDocumentosRemesa(double idRemesa) { return CTalonesDB().DeleteTalonesRemesa(idRemesa); }

bool BorrarDocumentosCuenta(double idCuenta) { return CTalonesDB().DeleteTalonesCuenta(idCuenta); }

bool CTalonesCtrl::ComprobarFecVto_Export(double dblidremesa, const QDate& fechacomprobacion) {
    return CTalonesDB().ComprobarFecVto_Export(dblidremesa, fechacomprobacion);
}

bool CTalonesCtrl::Comp_Fec_Proc_Emi_export(const QDate& fechacomprobacion, double dblidremesa) {
    return CTalonesDB().Comp_Fec_Proc_Emi_export(fechacomprobacion, dblidremesa);
}

bool CTalonesCtrl::ExisteCuenta(const QString& strCuenta) { return CTalonesDB().blnExisteCuenta(strCuenta); }

void CTalonesCtrl::UpdateFechaVtoTalon(const QDate& fecha, double dblCodTalon) {
    CTalonesDB().UpdateFechaTalon(fecha, dblCodTalon);
}

QString CTalonesCtrl::GetIBANCuenta(double dblIdCuenta) { return CTalonesDB().GetIBANCuenta(dblIdCuenta); }

RecordsetPtr CTalonesCtrl::GetDatosUnicosTalon(double dblIdTalon) { return CTalonesDB().GetDatosUnicosTalon(dblIdTalon); }
