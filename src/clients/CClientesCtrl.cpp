/*
 * Turns the client window's requests into calls on CClientesDB and the shared connection, and
 * hands back plain rows, box texts, verdicts and messages. Reads open a CClientesDB for each call.
 * The deletes and the save open one cTransaccion on gobjConexion and call Commit only after every
 * step, so a return before that point skips the Commit. A save runs ValidaDatos before the user is
 * asked anything, then GrabarEdicion, which reads the client again and repeats the account checks
 * inside its transaction before it writes. Account numbers move between the shown form, dotted
 * with kPunto, and the stored form, which has no dots.
 */
#include "clients/CClientesCtrl.h"

#include "app/DigitosControl.h"
#include "app/Recursos.h"
#include "data/Consultas.h"

namespace {

// The questions and the refusal of this window join their two lines with a carriage return.
const QString kSalto = QStringLiteral("\r");
// The middle dot U+00B7 separates the four account parts in the shown CCC. BajaCuenta and
// CuentaConTalones remove it again before any lookup, because the stored CCC has no dots.
const QChar kPunto(0x00B7);

// Every refusal of this window shares the title Recurso(1202) and the exclamation icon. `campo`
// names the box the window focuses; the default empty name focuses none.
Rechazo Aviso(const QString& texto, const QString& campo = {}) {
    return Rechazo{texto, Recurso(1202), MsgIcon::Exclamation, campo};
}

// A stored telephone shown in its box: the digits without the blanks around them.
QString Telefono(const QString& guardado) { return guardado.trimmed(); }

}  // namespace

// Joins the four trimmed parts into the stored form. For example, "2100", "0418", "45" and
// "0200051332" give the 20 characters "21000418450200051332".
QString EdicionCliente::Cuenta() const {
    return txtEntidad.trimmed() + txtOficina.trimmed() + txtDC.trimmed() + txtCuenta.trimmed();
}

// Joins the same four parts with dots, e.g. "2100·0418·45·0200051332". ValidaDatos and
// GrabarEdicion compare this with lblNumCta to tell whether the selected account was retyped.
QString EdicionCliente::CuentaMostrada() const {
    return txtEntidad.trimmed() + kPunto + txtOficina.trimmed() + kPunto + txtDC.trimmed() + kPunto + txtCuenta.trimmed();
}

// Rows come in the order of rsGetClientesLista, which sorts by the table's rowid.
QList<FilaCliente> CClientesCtrl::GetClientes(bool) {
    QList<FilaCliente> filas;
    CClientesDB db;
    RecordsetPtr rs = db.rsGetClientesLista();
    ParaCadaFila(*rs, [&](cRecordset& r) {
        filas.append({r.Text(QStringLiteral("codCliente")), r.Text(QStringLiteral("strNombre")),
                      r.Text(QStringLiteral("strReferencia"))});
    });
    return filas;
}

// GetCuentasCliente answers a null recordset only for an empty key, and that case becomes nullopt
// so the window keeps its grid. Each stored CCC passes through the free function ::CuentaMostrada,
// not the member of EdicionCliente.
std::optional<QList<FilaCuentaCliente>> CClientesCtrl::MostrarCuentasCliente(const QString& strCodCliente) {
    CClientesDB db;
    RecordsetPtr rs = db.GetCuentasCliente(strCodCliente);
    if (!rs) return std::nullopt;
    QList<FilaCuentaCliente> filas;
    ParaCadaFila(*rs, [&](cRecordset& r) {
        filas.append({::CuentaMostrada(r.Text(QStringLiteral("CuentaCliente"))), r.Number(QStringLiteral("CodCuentaCliente")),
                      r.Text(QStringLiteral("IBAN"))});
    });
    return filas;
}

bool CClientesCtrl::ExisteCliente(const QString& strCodCliente) { return CClientesDB().blnExisteCliente(strCodCliente); }

// Whatever the store's UpdateCliente answers, this returns 0.
int CClientesCtrl::UpdateCliente(Cliente& colCliente) {
    CClientesDB().UpdateCliente(colCliente);
    return 0;
}

bool CClientesCtrl::blnExisteCuenta(const QString& strCuenta) { return CClientesDB().blnExisteCuenta(strCuenta); }

// Answers the id of the first row, by id, that another client holds for the CCC, or 0 when there
// is none. `strIdCliente` is filled only when such a row is found.
double CClientesCtrl::blnExisteCuentaOtroCliente(const CuentaCliente& colCuenta, QString& strIdCliente) {
    return CClientesDB().dblExisteCuentaOtroCliente(colCuenta, strIdCliente);
}

// With `blnNueva` the old CCC is dropped, so the store inserts a row; otherwise it rewrites the
// row the client holds under the old CCC. A store answer of 0 means no attempt was written and
// becomes the overlap refusal; nullopt means written.
Comprobacion CClientesCtrl::UpdateCuenta(const CuentaCliente& colCuenta, bool blnNueva, const QString& strCuentaAntigua) {
    if (CClientesDB().UpdateCuenta(colCuenta, blnNueva ? QString() : strCuentaAntigua) == 0)
        return CClientesDB::RechazoSolapamiento();
    return std::nullopt;
}

void CClientesCtrl::UpdateIBAN(const QString& strIBAN, double dblIdCuenta) { CClientesDB().UpdateIBAN(strIBAN, dblIdCuenta); }

bool CClientesCtrl::DeleteCliente(const QString& strIdCliente) { return CClientesDB().DeleteCliente(strIdCliente) != 0; }

bool CClientesCtrl::DeleteCuentas(const QString& strIdCliente) { return CClientesDB().blnDeleteCuentas(strIdCliente); }

bool CClientesCtrl::TieneTalonesCliente(const QString& strIdCliente) {
    return CClientesDB().blnTieneTalonesCliente(strIdCliente);
}

// Answers the count of the client's accounts with a non-blank CCC, not a flag.
int CClientesCtrl::TieneCuentas(const QString& strIdCliente) { return CClientesDB().blnTieneCuentas(strIdCliente); }

// Without a cascade nothing is deleted and the answer is false. A null recordset comes only from
// an empty key and answers true with nothing done. The ids are copied out and the recordset is
// released before the deletes start, so no read is open while `borrar` removes rows.
bool CClientesCtrl::DeleteTalonesCliente(const QString& strIdCliente, const BorradoDocumentosCuenta& borrar) {
    if (!borrar) return false;
    CClientesDB db;
    RecordsetPtr rs = db.GetCuentasCliente(strIdCliente);
    if (!rs) return true;
    QList<double> cuentas;
    ParaCadaFila(*rs, [&](cRecordset& r) { cuentas << r.Number(QStringLiteral("CodCuentaCliente")); });
    rs.reset();
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    for (double id : cuentas) borrar(id);
    t.Commit();
    return true;
}

bool CClientesCtrl::TieneTalonesCuenta(double dblIdCuenta) { return CClientesDB().blnTieneTalonesCuenta(dblIdCuenta); }

bool CClientesCtrl::DeleteCuenta(double dblCodCuenta) { return CClientesDB().blnDeleteCuenta(dblCodCuenta); }

// Keys come in the order of the accounts' ids, so a CCC held by several clients lists each holder
// in that order.
QStringList CClientesCtrl::ClientesCuenta(const QString& strCuenta) {
    QStringList claves;
    CClientesDB db;
    RecordsetPtr rs = db.GetClientesCuenta(strCuenta);
    ParaCadaFila(*rs, [&](cRecordset& r) { claves << r.Text(QStringLiteral("CodCliente")); });
    return claves;
}

// An empty key gives an all-empty Cliente without any query. A key that is not stored is kept
// untrimmed, as passed.
Cliente CClientesCtrl::MuestraDatosCliente(const QString& strCodCliente) {
    if (strCodCliente.isEmpty()) return {};
    const std::optional<Cliente> guardado = LeerCliente(strCodCliente);
    return guardado ? DatosMostrados(*guardado) : Cliente{strCodCliente};
}

// The empty-key guard avoids a query that could only find nothing.
std::optional<Cliente> CClientesCtrl::LeerCliente(const QString& strCodCliente) {
    if (strCodCliente.isEmpty()) return std::nullopt;
    return CClientesDB().LeerCliente(strCodCliente);
}

// Only the two telephones are trimmed. Every other field stays exactly as stored, so
// CajasTrasCambio compares telephones in their shown form.
Cliente CClientesCtrl::DatosMostrados(const Cliente& guardado) {
    Cliente c = guardado;
    c.telefono = Telefono(guardado.telefono);
    c.movil = Telefono(guardado.movil);
    return c;
}

// The first row is the lowest account id. With no account, the current boxes are joined untrimmed:
// if that CCC is stored for any client the boxes are cleared, otherwise they are left as they are.
// A Null CCC also clears them. Otherwise the CCC is cut 4/4/2/rest: "21000418450200051332" gives
// "2100", "0418", "45" and "0200051332".
std::optional<CajasCuenta> CClientesCtrl::MostrarCuentaCliente(const QString& strCodCliente, const CajasCuenta& actuales) {
    CClientesDB db;
    RecordsetPtr rs = db.GetCuentasCliente(strCodCliente);
    if (!rs) return std::nullopt;
    if (rs->IsEOF()) {
        rs.reset();
        const QString ccc = actuales.txtEntidad + actuales.txtOficina + actuales.txtDC + actuales.txtNumCuenta;
        if (db.blnExisteCuenta(ccc)) return CajasCuenta{};
        return actuales;
    }
    if (rs->IsNull(QStringLiteral("CuentaCliente"))) return CajasCuenta{};
    const QString ccc = rs->Text(QStringLiteral("CuentaCliente"));
    return CajasCuenta{ccc.mid(0, 4), ccc.mid(4, 4), ccc.mid(8, 2), ccc.mid(10)};
}

double CClientesCtrl::GetIdCuenta(const QString& strCodCli, const QString& strCuenta) {
    return CClientesDB().ObtieneIdCuenta(strCodCli, strCuenta);
}

QString CClientesCtrl::GetIdClienteCuenta(const QString& strCta) { return CClientesDB().ObtieneIdClienteCuenta(strCta); }

// Only the first account, the lowest id, decides the kind. The first four characters are compared
// with "0999" exactly, untrimmed.
QString CClientesCtrl::GetTipoCuentaCliente(const QString& strCodCliente) {
    CClientesDB db;
    RecordsetPtr rs = db.GetCuentasCliente(strCodCliente);
    if (!rs || rs->IsEOF() || rs->IsNull(QStringLiteral("CuentaCliente"))) return QString();
    return rs->Text(QStringLiteral("CuentaCliente")).left(4) == QStringLiteral("0999") ? QStringLiteral("QV")
                                                                                        : QStringLiteral("OE");
}

bool CClientesCtrl::TieneTalonesOtraEmpresaCliente(const QString& strIdCliente, const QString& idOrdenante) {
    // Any document in a remittance whose Idordenante differs from `idOrdenante`, on any account of
    // the client, answers true.
    return HayFila(QStringLiteral("SELECT T.IdTalon FROM Talones T, Cuentas_Cliente CC, Remesas R"
                                  " WHERE CC.IdCliente = ? AND T.IdCuentaCliente = CC.IdCuentaCliente"
                                  " AND R.IdRemesa = T.IdRemesa AND R.Idordenante <> ?"),
                   {Txt(strIdCliente), Txt(idOrdenante)});
}

bool CClientesCtrl::TieneTalonesOtraEmpresaCuenta(double dblIdCuenta, const QString& idOrdenante) {
    return HayFila(QStringLiteral("SELECT T.IdTalon FROM Talones T, Remesas R WHERE T.IdCuentaCliente = ?"
                                  " AND R.IdRemesa = T.IdRemesa AND R.Idordenante <> ?"),
                   {dblIdCuenta, Txt(idOrdenante)});
}

// The checks run inside the same transaction as the deletes. Their order is existence, then other
// company's documents, then the cascade. With documents, the cascade needs `borrar`, and the
// accounts go afterwards. Without documents, DeleteCuentas runs only when TieneCuentas counts a
// non-blank CCC. For the generic key the client row is never deleted.
ResultadoBaja CClientesCtrl::BajaCliente(const QString& strIdCliente, const QString& idOrdenante,
                                        const BorradoDocumentosCuenta& borrar) {
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    if (!ExisteCliente(strIdCliente)) return ResultadoBaja::NoExiste;
    if (TieneTalonesOtraEmpresaCliente(strIdCliente, idOrdenante)) return ResultadoBaja::OtraEmpresa;
    const bool generico = EsClaveGenerica(strIdCliente);
    if (TieneTalonesCliente(strIdCliente)) {
        if (!DeleteTalonesCliente(strIdCliente, borrar) || !DeleteCuentas(strIdCliente)) return ResultadoBaja::Fallida;
        if (!generico && !DeleteCliente(strIdCliente)) return ResultadoBaja::Fallida;
    } else {
        if (TieneCuentas(strIdCliente) != 0 && !DeleteCuentas(strIdCliente)) return ResultadoBaja::Fallida;
        if (!generico && !DeleteCliente(strIdCliente)) return ResultadoBaja::Fallida;
    }
    t.Commit();
    return ResultadoBaja::Hecha;
}

// The shown number may carry dots, and they are removed so it compares with the stored CCC.
// NoExiste is returned when the id no longer names that client's account with that number.
// `borrar` is needed only when documents hang on the account.
ResultadoBaja CClientesCtrl::BajaCuenta(const CuentaClienteMostrada& cuenta, const QString& idOrdenante,
                                       const BorradoDocumentosCuenta& borrar) {
    cConexion& c = gobjConexion();
    cTransaccion t(c);
    const double dblIdCuenta = cuenta.id;
    QString numero = cuenta.cuenta;
    numero.remove(kPunto);
    if (!CClientesDB().ExisteCuentaCliente(dblIdCuenta, cuenta.idCliente.trimmed(), numero)) return ResultadoBaja::NoExiste;
    if (TieneTalonesOtraEmpresaCuenta(dblIdCuenta, idOrdenante)) return ResultadoBaja::OtraEmpresa;
    if (TieneTalonesCuenta(dblIdCuenta) && (!borrar || !borrar(dblIdCuenta))) return ResultadoBaja::Fallida;
    if (!DeleteCuenta(dblIdCuenta)) return ResultadoBaja::Fallida;
    t.Commit();
    return ResultadoBaja::Hecha;
}

// No check is made when no account is selected or its shown form is unchanged. Otherwise the old
// account is looked up by key and undotted label, and the edit is refused when documents hang on
// it. The two resource texts are joined with kSalto.
Comprobacion CClientesCtrl::CuentaConTalones(const EdicionCliente& e) {
    if (e.lblNumCta.isEmpty() || e.lblNumCta == e.CuentaMostrada()) return std::nullopt;
    QString antigua = e.lblNumCta;
    antigua.remove(kPunto);
    if (!TieneTalonesCuenta(GetIdCuenta(e.Clave(), antigua))) return std::nullopt;
    return Aviso(Recurso(1360) + kSalto + Recurso(1361));
}

// Refuses a CCC that is stored but of which this client holds no row (GetIdCuenta answers 0), and
// focuses txtEntidad.
Comprobacion CClientesCtrl::CuentaDeOtroCliente(const EdicionCliente& e) {
    const QString ccc = e.Cuenta();
    if (!blnExisteCuenta(ccc) || GetIdCuenta(e.Clave(), ccc) != 0) return std::nullopt;
    return Aviso(Recurso(1334), QStringLiteral("txtEntidad"));
}

// `rechazar` sets the verdict and answers a copy of `v`. Checks come in this order: key and name
// (new client only), the documents on a retyped account, then the account boxes. The default
// verdict NadaQueGrabar survives only when there is no account and nothing was modified.
ValidacionCliente CClientesCtrl::ValidaDatos(EdicionCliente& e) {
    using V = ValidacionCliente::Veredicto;
    ValidacionCliente v;
    auto rechazar = [&](const Rechazo& r, bool error = true) {
        v.veredicto = V::Rechazada;
        v.rechazo = r;
        v.errorValidacion = error;
        return v;
    };
    const QString clave = e.Clave();
    if (e.mblnClienteNuevo && clave.isEmpty()) return rechazar(Aviso(Recurso(100), QStringLiteral("txtClaveCli")));
    if (e.mblnClienteNuevo && e.txtNombreCli.trimmed().isEmpty())
        return rechazar(Aviso(Recurso(111), QStringLiteral("txtNombreCli")));

    // The selected account retyped: refused while documents hang on it.
    if (const Comprobacion r = CuentaConTalones(e)) return rechazar(*r, false);

    const QString entidad = e.txtEntidad.trimmed(), oficina = e.txtOficina.trimmed(), dc = e.txtDC.trimmed(),
                  numero = e.txtCuenta.trimmed(), iban = e.txtIBAN.trimmed();
    // The IBAN box counts too. An IBAN typed alone enters the account checks and is refused by the
    // length checks.
    const bool hayCuenta = !(entidad + oficina + dc + numero + iban).isEmpty();
    if (e.mblnCuenta && hayCuenta) {
        const QString entidadCampo = QStringLiteral("txtEntidad");
        // Each box needs its exact length (4, 4, 2, 10), and the two control digits must equal
        // CalcularDC of entity plus office and of the number.
        if (entidad.size() != 4 || oficina.size() != 4 || numero.size() != 10 || dc.isEmpty() || dc.size() != 2 ||
            dc != CalcularDC(entidad + oficina, numero))
            return rechazar(Aviso(Recurso(108), entidadCampo));
        if (const Comprobacion r = CuentaDeOtroCliente(e)) return rechazar(*r);
        // The IBAN must be 4 characters. Its uppercased, trimmed text is compared with
        // CalcularDCIBAN of the joined CCC, so lowercase input passes.
        if (!iban.isEmpty() && (iban.size() != 4 || e.txtIBAN.toUpper().trimmed() != CalcularDCIBAN(e.Cuenta())))
            return rechazar(Aviso(Recurso(1335), QStringLiteral("txtIBAN")));
    } else if (e.mblnCuenta) {
        e.mblnCuenta = false;  // nothing typed in the account boxes: the client alone is saved
    } else if (!e.mblnModificado) {
        // Returns with the default verdict NadaQueGrabar and no refusal.
        return v;  // nothing to save
    }
    v.veredicto = V::Pasa;
    v.errorValidacion = false;
    // The stored client is read so GrabarEdicion can later tell whether it changed. Only a stored
    // client makes the window ask PreguntaModificar.
    v.guardado = LeerCliente(clave);
    if (v.guardado) v.confirmacion = PreguntaModificar(e);
    return v;
}

Rechazo CClientesCtrl::RechazoClienteCambiado(const QString& titulo) {
    return Rechazo{QStringLiteral("Mientras tanto, otro usuario ha modificado los datos de este cliente.\r\n"
                                  "No se ha grabado nada: se muestran los datos grabados ahora, salvo los que usted ha "
                                  "cambiado."),
                   titulo, MsgIcon::Exclamation, {}};
}

Cliente CClientesCtrl::CajasTrasCambio(const Cliente& cajas, const std::optional<Cliente>& leido,
                                       const std::optional<Cliente>& guardado) {
    const auto mostrado = [](const std::optional<Cliente>& c) { return c ? DatosMostrados(*c) : Cliente{}; };
    const Cliente antes = mostrado(leido), ahora = mostrado(guardado);
    Cliente r = cajas;
    // The pointer-to-member loop covers the five data fields. The key is handled apart.
    for (QString Cliente::*dato : {&Cliente::nombre, &Cliente::referencia, &Cliente::telefono, &Cliente::movil, &Cliente::email})
        if ((cajas.*dato).trimmed() == (antes.*dato).trimmed()) r.*dato = ahora.*dato;
    if (guardado) r.codCliente = guardado->codCliente;
    return r;
}

// The key box's text is used as typed, untrimmed.
QString CClientesCtrl::PreguntaModificar(const EdicionCliente& e) {
    return Recurso(134) + QStringLiteral(": ") + e.txtClaveCli + QStringLiteral(", ") + Recurso(135);
}

Comprobacion CClientesCtrl::CargaColCliente(const EdicionCliente& e, Cliente& colCliente) {
    // The record is reset first, so a refusal leaves it empty.
    colCliente = Cliente{};
    if (e.Clave().isEmpty()) return Aviso(Recurso(100), QStringLiteral("txtClaveCli"));
    // The e-mail is checked only when not blank, and blnValidarEmail gets the untrimmed text.
    if (!e.txtEmailCli.trimmed().isEmpty() && !blnValidarEmail(e.txtEmailCli))
        return Aviso(Recurso(1231), QStringLiteral("txtEmailCli"));
    colCliente.codCliente = e.Clave();
    colCliente.nombre = e.txtNombreCli.trimmed();
    colCliente.referencia = e.txtReferenciaCli.trimmed();
    colCliente.telefono = e.txtTelefonoCli.trimmed();
    colCliente.movil = e.txtMovilCli.trimmed();
    colCliente.email = e.txtEmailCli.trimmed();
    return std::nullopt;
}

GrabacionCliente CClientesCtrl::GrabarEdicion(const EdicionCliente& e, Cliente* cliente,
                                              const std::optional<Cliente>& leido) {
    GrabacionCliente g;
    const QString clave = e.Clave();
    const QString ccc = e.Cuenta();
    const QString iban = e.txtIBAN.trimmed();
    // What the account step writes: the selected account's CCC and IBAN, each only when
    // changed, or a new account typed in full.
    const bool seleccionada = e.mblnCuenta && !e.mblnCuentaNueva && !e.mblnClienteNuevo;
    const bool cambiaNumero = seleccionada && e.CuentaMostrada() != e.lblNumCta.trimmed();
    const bool cambiaIban = seleccionada && iban != e.lblIBAN.trimmed();
    const bool completa = !e.txtEntidad.trimmed().isEmpty() && !e.txtOficina.trimmed().isEmpty() &&
                          !e.txtDC.trimmed().isEmpty() && !e.txtCuenta.trimmed().isEmpty();
    const bool nueva = e.mblnCuenta && e.mblnCuentaNueva && completa;

    cConexion& c = gobjConexion();
    cTransaccion t(c);
    // The client as the user was asked about it, under the write lock: one shown or found
    // stored that another copy deleted is not stored again, and a key found free that another
    // copy has stored since is not written over without the question of a stored key, nor
    // one another copy changed since it was read.
    std::optional<Cliente> guardado = LeerCliente(clave);
    // A missing client is refused when it was read before (`leido`) or when the window was not
    // creating it. Only a new client may be missing here.
    if (!guardado && (leido || !e.mblnClienteNuevo)) {
        g.estado = GrabacionCliente::Estado::SinCliente;
        g.rechazo = Rechazo{MensajeClienteNoExiste(), Recurso(1202), MsgIcon::Information, {}};
        return g;
    }
    // Stored now but free when checked: nothing is written, and the question and the stored client
    // go back so the window can ask before a second save.
    if (guardado && !leido) {
        g.estado = GrabacionCliente::Estado::ClaveTomada;
        g.confirmacion = PreguntaModificar(e);
        g.guardado = std::move(guardado);
        return g;
    }
    // Only a save that writes client fields compares them. The comparison covers the whole
    // optional Cliente, key included.
    if (cliente && guardado != leido) {
        g.estado = GrabacionCliente::Estado::ClienteCambiado;
        g.rechazo = RechazoClienteCambiado(Recurso(1202));
        g.guardado = std::move(guardado);
        return g;
    }
    // Asked again under the write lock: another copy may have deleted the selected account,
    // hung a document on it or given the CCC to another client since the checks before the
    // question. Nothing is written then.
    if ((cambiaNumero || cambiaIban) && !e.lblNumCta.isEmpty() && GetIdCuenta(clave, CuentaSinPuntos(e.lblNumCta)) == 0) {
        g.estado = GrabacionCliente::Estado::SinCuenta;
        g.rechazo = Rechazo{MensajeCuentaNoExiste(), Recurso(1202), MsgIcon::Information, {}};
        return g;
    }
    // Documents are checked only for a retyped number. The other-client check covers a retyped
    // number and a new account. Only that second refusal marks errorValidacion.
    Comprobacion rechazo = cambiaNumero ? CuentaConTalones(e) : std::nullopt;
    if (!rechazo && (cambiaNumero || nueva)) {
        rechazo = CuentaDeOtroCliente(e);
        g.errorValidacion = rechazo.has_value();  // as ValidaDatos: the box to correct
    }
    if (rechazo) {
        g.estado = GrabacionCliente::Estado::Rechazada;
        g.rechazo = rechazo;
        return g;
    }

    // The client row is written before the account, inside the same transaction.
    if (cliente) UpdateCliente(*cliente);
    CuentaCliente cuenta;
    cuenta.codCliente = clave;
    cuenta.cuenta = ccc;
    // The id is looked up by the new CCC after UpdateCuenta, so it finds the row just renamed or
    // inserted. An id of 0 writes no IBAN.
    auto grabarIban = [&] {
        const double id = GetIdCuenta(clave, ccc);
        if (id != 0) UpdateIBAN(iban, id);
    };
    if (seleccionada) {
        // A store refusal goes into g.rechazo while estado stays Grabada. The client is written,
        // and the window shows the message.
        if (cambiaNumero) g.rechazo = UpdateCuenta(cuenta, false, CuentaSinPuntos(e.lblNumCta));
        if (cambiaIban) grabarIban();
    } else if (nueva) {
        // A CCC the client already holds is not stored twice.
        const bool guardada = e.mblnClienteNuevo ? GetIdCuenta(clave, ccc) != 0 : blnExisteCuenta(ccc);
        if (!guardada) g.rechazo = UpdateCuenta(cuenta, true);
        if (!iban.isEmpty()) grabarIban();
    }
    t.Commit();
    return g;
}

// The generic key gets a fixed text naming kClienteGenerico, because its row is kept. Other keys
// get Recurso(1329). Both are followed by Recurso(1330) after kSalto.
QString CClientesCtrl::PreguntaBajaCliente(const QString& strIdCliente) {
    const QString primera = EsClaveGenerica(strIdCliente)
                                ? QStringLiteral("El cliente ") + kClienteGenerico +
                                      QStringLiteral(" no se eliminará, aunque si todas las cuentas y talones asociados a él de "
                                                     "manera irreversible. ")
                                : Recurso(1329);
    return primera + kSalto + Recurso(1330);
}

QString CClientesCtrl::PreguntaBajaCuenta() { return Recurso(1331) + kSalto + Recurso(1332); }

// The two parts are joined with "\r\n", not kSalto.
QString CClientesCtrl::MensajeOtraEmpresaCliente() {
    return Recurso(129) + QStringLiteral("\r\n") +
           QStringLiteral("Tiene talones en remesas de otra empresa, que solo esa empresa puede eliminar.");
}

QString CClientesCtrl::MensajeOtraEmpresaCuenta() {
    return Recurso(1336) + QStringLiteral("\r\n") +
           QStringLiteral("Tiene talones en remesas de otra empresa, que solo esa empresa puede eliminar.");
}
