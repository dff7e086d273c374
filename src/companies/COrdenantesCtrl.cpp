#include "companies/COrdenantesCtrl.h"

#include "base/AppError.h"
#include "app/CodePages.h"
#include "app/Coleccion.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "companies/COrdenantesDB.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

// An AppError raised inside `f` comes out as raised by this class's `metodo`.
template <typename F>
auto RelanzarCtrl(const QString& metodo, F&& f) -> decltype(f()) {
    return Relanzar(QStringLiteral("CordenantesCtrl.") + metodo, std::forward<F>(f));
}

void Aviso(const QString& texto, const QString& titulo) {
    MsgBox(texto, MsgButtons::Ok, MsgIcon::Information, titulo);
}

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QList<ElementoEmpresa> COrdenantesCtrl::Carga_combo_ordenantes(long lngUsuario) {
    QList<ElementoEmpresa> items;
    RecordsetPtr rs = COrdenantesDB().GetordenanteUsuario(lngUsuario);
    while (rs && !rs->IsEOF()) {
        if (!rs->IsNull(QStringLiteral("Descripcion")))
            items.append({rs->Text(QStringLiteral("Descripcion")), rs->Text(QStringLiteral("idordenante"))});
        rs->MoveNext();
    }
    return items;
}

QStringList COrdenantesCtrl::Carga_combo_cuentas_ordenantes() {
    QStringList items;
    RecordsetPtr rs = COrdenantesDB().GetCuentasordenantesAsoc(gstrIdOrdenante);
    while (rs && !rs->IsEOF()) {
        items << CuentaConPuntos(rs->Text(QStringLiteral("IdCuenta")));
        rs->MoveNext();
    }
    return items;
}

QString COrdenantesCtrl::GetIDordenante(const QString& strDescripcion) {
    return RelanzarCtrl(QStringLiteral("GetIDordenante"), [&] {
        RecordsetPtr rs = COrdenantesDB().GetIDordenante(strDescripcion);
        if (!rs || rs->IsEOF()) return QString();
        return rs->Text(QStringLiteral("strIdOrdenante"));
    });
}

QString COrdenantesCtrl::GetDescOrdenante(const QString& strIdOrdenante) {
    return RelanzarCtrl(QStringLiteral("GetDescOrdenante"), [&] {
        RecordsetPtr rs = COrdenantesDB().GetDescOrdenante(strIdOrdenante);
        if (!rs || rs->IsEOF()) return QString();
        return rs->Text(QStringLiteral("strNombre"));
    });
}

QList<FilaEmpresa> COrdenantesCtrl::LoadSpreadordenantesUsuario(bool blnAsociado) {
    return RelanzarCtrl(QStringLiteral("LoadSpreadordenantesUsuario"), [&] {
        COrdenantesDB db;
        RecordsetPtr rs = blnAsociado ? db.GetordenanteUsuario(glngIdUsuario) : db.Getordenantes();
        QList<FilaEmpresa> filas;
        const QString clave = blnAsociado ? QStringLiteral("idordenante") : QStringLiteral("strIdordenante");
        while (rs && !rs->IsEOF()) {
            filas.append({rs->Text(clave), rs->Text(QStringLiteral("Descripcion"))});
            rs->MoveNext();
        }
        return filas;
    });
}

bool COrdenantesCtrl::Deleteordenante(const QString& strIdOrdenante) {
    return RelanzarCtrl(QStringLiteral("Deleteordenante"), [&] {
        COrdenantesDB db;
        if (db.blnExiste_Asoc_ordenante_Remesa(strIdOrdenante)) {
            Aviso(QStringLiteral("No se puede eliminar la Empresa porque tiene Remesas Asociadas"),
                  QStringLiteral("Eliminar Empresa"));
            return false;
        }
        return db.Deleteordenante(strIdOrdenante);
    });
}

bool COrdenantesCtrl::ValidaCamposObligatorios(DatosEmpresa& Myform) {
    mstrCampoObligatorio.clear();
    if (Myform.txtCIF.trimmed().isEmpty()) {
        mstrCampoObligatorio = QStringLiteral("el Id de Empresa ");
        Myform.strFoco = QStringLiteral("txtCIF");
        return false;
    }
    if (Myform.txtNombre.trimmed().isEmpty()) {
        mstrCampoObligatorio = QStringLiteral("el Nombre de Empresa ");
        Myform.strFoco = QStringLiteral("txtNombre");
        return false;
    }
    return true;
}

bool COrdenantesCtrl::blnValidarCIFNIF(DatosEmpresa& Myform) {
    QString cif = Myform.txtCIF.trimmed();
    if (blnValidarNIF(cif) || blnValidarCIF(Myform.txtCIF.trimmed())) {
        Myform.txtCIF = Myform.txtCIF.toUpper();
        return true;
    }
    return false;
}

bool COrdenantesCtrl::Updateordenante(DatosEmpresa& Myform) {
    return RelanzarCtrl(QStringLiteral("Updateordenante"), [&] {
        const QString titulo = CargarRecurso(10621);
        if (!ValidaCamposObligatorios(Myform)) {
            Aviso(CargarRecurso(10630) + mstrCampoObligatorio, titulo);
            return false;
        }
        if (!blnValidarCIFNIF(Myform)) {
            Aviso(CargarRecurso(10629), titulo);
            return false;
        }
        Coleccion col;
        // The key is stored without surrounding blanks, so it is found again as typed.
        col.Add(QStringLiteral("strIdordenante"), Myform.txtCIF.trimmed());
        col.Add(QStringLiteral("strNombre"), Myform.txtNombre.trimmed());
        col.Add(QStringLiteral("strPlaza"), Myform.txtPlaza.trimmed());
        col.Add(QStringLiteral("strNumero"), Myform.txtNumero.trimmed());
        col.Add(QStringLiteral("strLocalidad"), Myform.txtLocalidad.trimmed());
        col.Add(QStringLiteral("strRepresentante"), Myform.txtRepresentante.trimmed());
        col.Add(QStringLiteral("strDomicilio"), Myform.txtDomicilio.trimmed());
        COrdenantesDB().Updateordenante(col);
        return true;
    });
}

std::optional<DatosEmpresa> COrdenantesCtrl::LoadDatosordenante(const QString& Idordenante) {
    return RelanzarCtrl(QStringLiteral("LoadDatosordenante"), [&]() -> std::optional<DatosEmpresa> {
        RecordsetPtr rs = COrdenantesDB().GetDatosordenante(Idordenante);
        if (!rs || rs->IsEOF()) return std::nullopt;
        DatosEmpresa d;
        d.txtCIF = rs->Text(QStringLiteral("strIdOrdenante"));
        d.txtNombre = rs->Text(QStringLiteral("strNombre"));
        d.txtPlaza = rs->Text(QStringLiteral("strPlaza"));
        d.txtLocalidad = rs->Text(QStringLiteral("strLocalidad"));
        d.txtNumero = rs->Text(QStringLiteral("strNumero"));
        d.txtRepresentante = rs->Text(QStringLiteral("strNombreRepresentante"));
        d.txtDomicilio = rs->Text(QStringLiteral("strDomicilioRepresentante"));
        d.ChkImportado = !rs->IsNull(QStringLiteral("intimportada")) && rs->Number(QStringLiteral("intimportada")) != 0;
        return d;
    });
}

std::optional<DatosEmpresaMant> COrdenantesCtrl::LoadDatosordenanteMant(const QString& strIdEmpresa) {
    RecordsetPtr rs = COrdenantesDB().GetDatosordenante(strIdEmpresa);
    if (!rs || rs->IsEOF()) return std::nullopt;
    DatosEmpresaMant d;
    d.lblIdOrdenante = rs->Text(QStringLiteral("strIdOrdenante"));
    d.lblNombre = rs->Text(QStringLiteral("strNombre"));
    d.ChkImportado = !rs->IsNull(QStringLiteral("intimportada")) && rs->Number(QStringLiteral("intimportada")) == 1;
    return d;
}

RecordsetPtr COrdenantesCtrl::Getordenante(const QString& Idordenante, const QString& IdCuenta) {
    (void)IdCuenta;  // the company's own fields only
    return RelanzarCtrl(QStringLiteral("Getordenante"), [&] { return COrdenantesDB().GetDatosordenante(Idordenante); });
}

QList<FilaCuenta> COrdenantesCtrl::LoadsprCuentas(const QString& strIdOrdenante, bool blnAsoc) {
    return RelanzarCtrl(QStringLiteral("LoadsprCuentas"), [&] {
        COrdenantesDB db;
        RecordsetPtr rs = blnAsoc ? db.GetCuentasordenantesAsoc(strIdOrdenante) : db.GetCuentasordenantes(strIdOrdenante);
        QList<FilaCuenta> filas;
        while (rs && !rs->IsEOF()) {
            filas.append({CuentaConPuntos(rs->Text(QStringLiteral("IdCuenta"))), rs->Text(QStringLiteral("Idordenante"))});
            rs->MoveNext();
        }
        return filas;
    });
}

bool COrdenantesCtrl::ActuaCuenta(DatosCuentaEditor& Myform, const QString& strAuxCuenta) {
    return RelanzarCtrl(QStringLiteral("ActuaCuenta"), [&]() -> bool {
        const QString titulo = CargarRecurso(10621);
        Myform.strFoco.clear();
        if (CalcularDC(Myform.txtEntidad + Myform.txtOficina, Myform.txtCuenta) != Myform.txtDC.trimmed()) {
            Aviso(CargarRecurso(10108), titulo);
            Myform.strFoco = QStringLiteral("txtEntidad");
            return false;
        }
        const QString clave = Myform.txtEntidad + Myform.txtOficina + Myform.txtDC + Myform.txtCuenta;
        if (!Comprobar_cuenta_corvanta(Myform.txtEntidad, Myform.txtCuenta, strAuxCuenta)) {
            Aviso(CargarRecurso(11200), titulo);
            Myform.strFoco = QStringLiteral("txtEntidad");
            return false;
        }
        if (clave == QString(20, QLatin1Char('0'))) {
            Aviso(CargarRecurso(10108), titulo);
            Myform.strFoco = QStringLiteral("txtEntidad");
            return false;
        }
        if (!Myform.txtIBAN.trimmed().isEmpty() && Myform.txtIBAN != CalcularDCIBAN(clave)) {
            Aviso(QStringLiteral("Código IBAN no válido"), titulo);
            Myform.strFoco = QStringLiteral("txtIBAN");
            return false;
        }
        const QString empresa = Myform.lblIdOrdenante;
        COrdenantesDB db;
        const bool existe = db.Existe_Cuenta_ordenante(clave, empresa) != 0;
        if (existe && MsgBox(QStringLiteral("La cuenta ya existe. ¿Desea Actualizarla?"), MsgButtons::YesNo,
                             MsgIcon::Question, QStringLiteral("Actualizacion de cuentas")) == MsgAnswer::No)
            return true;

        Coleccion col;
        col.Add(QStringLiteral("strIdCuenta"), clave);
        col.Add(QStringLiteral("strIdordenante"), empresa);
        col.Add(QStringLiteral("IBAN"), Myform.txtIBAN.trimmed());
        col.Add(QStringLiteral("strAliasCuenta"), Myform.txtalias);
        col.Add(QStringLiteral("strDescCuenta"), Myform.txtDescCta);

        cConexion& c = gobjConexion();
        cTransaccion t(c);
        if (Myform.cmdAltaCuentasEnabled && Myform.ActiveRow > 0) {
            const QString seleccionada = strCuentaSinGuiones(Myform.strTextoFilaActiva);
            if (clave != seleccionada) {
                if (db.Existe_Cuenta_ordenante(clave, empresa) != 0) {
                    db.UpdateAsociacion(glngIdUsuario, gstrIdOrdenante, clave);
                } else {
                    db.blnDeleteCuenta(seleccionada, empresa);
                    db.blninsertarCuenta(col, QString());
                }
            } else {
                db.blnModificarCuenta(col, QString());
            }
        } else if (existe) {
            db.blnModificarCuenta(col, QString());
        } else {
            db.blninsertarCuenta(col, QString());
        }
        t.Commit();
        return true;
    });
}

bool COrdenantesCtrl::DeleteCuenta(DatosCuentaEditor& Myform) {
    return RelanzarCtrl(QStringLiteral("DeleteCuenta"), [&] {
        const QString clave = Myform.txtEntidad + Myform.txtOficina + Myform.txtDC + Myform.txtCuenta;
        const QString empresa = Myform.lblIdOrdenante;
        COrdenantesDB db;
        if (db.Existe_Cuenta_ordenante(clave, empresa) == 0) return false;
        if (db.Count_Cuentas_ordenante(empresa) < 2) {
            Aviso(CargarRecurso(11135) + kCrLf + CargarRecurso(11224), CargarRecurso(11225));
            return false;
        }
        db.blnDeleteCuenta(clave, empresa);
        return true;
    });
}

bool COrdenantesCtrl::Comprobar_cuenta_corvanta(const QString& strEntidad, const QString& strCuenta,
                                                const QString& strAuxCuentas) {
    if (strAuxCuentas.isEmpty()) return true;
    if (strEntidad != QLatin1String("0999")) return true;
    const QString prefijo = strCuenta.left(3);
    const QStringList piezas = strAuxCuentas.split(QLatin1Char('~'));
    for (const QString& pieza : piezas)
        if (pieza.left(3) == prefijo) return true;
    return false;
}

QString COrdenantesCtrl::Rellenar_strcuentas() {
    const QString ruta = gstrFicheroCuentas.trimmed();
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile()) {
        Aviso(QStringLiteral("No se ha definido un ini para la comprobación de cuentas Validas"),
              QStringLiteral("Validación de cuenta"));
        return QString();
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta),
                       QStringLiteral("CordenantesCtrl.Rellenar_strcuentas"));
    const QString contenido = CodePages::AnsiATexto(f.readAll());
    f.close();
    QString lista;
    for (const QString& linea : CodePages::DividirLineas(contenido)) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString valor = linea.mid(igual + 1).trimmed();
        if (valor.length() > 3)
            throw AppError(ErrNum::ArgumentoInvalido,
                           QStringLiteral("El fichero de cuentas válidas contiene el valor \"%1\", de más de tres caracteres.")
                               .arg(valor),
                           QStringLiteral("CordenantesCtrl.Rellenar_strcuentas"));
        lista += valor.rightJustified(3, QLatin1Char('0')) + QLatin1Char('~');
    }
    return lista;
}

std::optional<DatosCuentaEditor> COrdenantesCtrl::Load_datos_Cuenta(const QString& strCuenta, const QString& strIdOrdenante) {
    try {
        RecordsetPtr rs = COrdenantesDB().GetCuentaordenante(strCuenta, strIdOrdenante);
        if (!rs || rs->IsEOF()) return std::nullopt;
        SepararCuenta(rs->Text(QStringLiteral("IdCuenta")));
        DatosCuentaEditor d;
        d.lblIdOrdenante = strIdOrdenante;
        d.txtIBAN = rs->Text(QStringLiteral("IBAN")).trimmed();
        d.txtEntidad = mstrEntidad;
        d.txtOficina = mstrOficina;
        d.txtDC = mstrDC;
        d.txtCuenta = mstrCuenta;
        d.txtalias = rs->Text(QStringLiteral("Alias"));
        d.txtDescCta = rs->Text(QStringLiteral("Descripcion"));
        return d;
    } catch (const AppError& e) {
        throw e.WithSource(QStringLiteral("CordenantesCtrl.rellenar_cuenta"));
    }
}

bool COrdenantesCtrl::DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return RelanzarCtrl(QStringLiteral("DeleteAsociacion"),
                    [&] { return COrdenantesDB().DeleteAsociacion(IdUsuario, Idordenante, IdCuenta); });
}

bool COrdenantesCtrl::UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return RelanzarCtrl(QStringLiteral("UpdateAsociacion"), [&] {
        COrdenantesDB db;
        if (!IdCuenta.isEmpty()) return db.UpdateAsociacion(IdUsuario, Idordenante, IdCuenta);
        QStringList cuentas;
        {
            RecordsetPtr rs = db.GetCuentasordenantes(Idordenante);
            while (rs && !rs->IsEOF()) {
                cuentas << rs->Text(QStringLiteral("IdCuenta"));
                rs->MoveNext();
            }
        }
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        bool resultado = false;
        for (const QString& cuenta : cuentas) resultado = db.UpdateAsociacion(IdUsuario, Idordenante, cuenta);
        t.Commit();
        return resultado;
    });
}

bool COrdenantesCtrl::ExisteAsociacionUsuarioCuenta(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return RelanzarCtrl(QStringLiteral("ExisteAsociacionUsuarioCuenta"),
                    [&] { return COrdenantesDB().ExisteAsociacionUsuarioCuenta(IdUsuario, Idordenante, IdCuenta); });
}

long COrdenantesCtrl::Count_Cuentas_ordenante(const QString& Idordenante) {
    return RelanzarCtrl(QStringLiteral("Count_Cuentas_ordenante"),
                    [&] { return COrdenantesDB().Count_Cuentas_ordenante(Idordenante); });
}

QString COrdenantesCtrl::strCuentaSinGuiones(const QString& strCuenta) {
    if (strCuenta.isEmpty()) return QString();
    return strCuenta.mid(0, 4) + strCuenta.mid(5, 4) + strCuenta.mid(10, 2) + strCuenta.mid(13);
}

void COrdenantesCtrl::SepararCuenta(const QString& strCuenta) {
    mstrEntidad = strCuenta.mid(0, 4);
    mstrOficina = strCuenta.mid(4, 4);
    mstrDC = strCuenta.mid(8, 2);
    mstrCuenta = strCuenta.right(10);
}
