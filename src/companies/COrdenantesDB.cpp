#include "companies/COrdenantesDB.h"

#include "base/AppError.h"
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "data/Consultas.h"
#include "logon/CUsuariosDB.h"

#include <QStringList>

namespace {

QString Fuente(const char* metodo) { return QStringLiteral("CordenantesDB.") + QLatin1String(metodo); }

bool EsNulo(const QVariant& v) { return !v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString); }

// A record value as its literal would store it: Null becomes the empty text.
QVariant Valor(const Coleccion& col, const QString& key) {
    const QVariant v = col.Item(key);
    return EsNulo(v) ? QVariant(QString(QLatin1String(""))) : Txt(v.toString());
}
// Empty text -> Null; a Null value -> the empty text; anything else as it is.
QVariant ValorONullSiVacio(const Coleccion& col, const QString& key) {
    const QVariant v = col.Item(key);
    if (EsNulo(v)) return QVariant(QString(QLatin1String("")));
    const QString s = v.toString();
    return s.isEmpty() ? QVariant() : Txt(s);
}
// Empty text or Null -> Null.
QVariant ValorONull(const Coleccion& col, const QString& key) {
    const QVariant v = col.Item(key);
    if (EsNulo(v) || v.toString().isEmpty()) return QVariant();
    return Txt(v.toString());
}
bool Vacio(const Coleccion& col, const QString& key) {
    const QVariant v = col.Item(key);
    return EsNulo(v) || v.toString().isEmpty();
}

long UsuarioDe(const QString& strusuario) {
    if (strusuario.isEmpty()) return glngIdUsuario;
    bool ok = false;
    const double d = strusuario.trimmed().toDouble(&ok);
    if (!ok) throw AppError(13, QStringLiteral("No coinciden los tipos"), QString());
    return long(d);
}

const QStringList kCamposEmpresa{QStringLiteral("strNombre"),        QStringLiteral("strPlaza"),
                                 QStringLiteral("strLocalidad"),     QStringLiteral("strNumero"),
                                 QStringLiteral("strRepresentante"), QStringLiteral("strDomicilio")};
const QStringList kColumnasEmpresa{QStringLiteral("Nombre"),    QStringLiteral("Plaza"),
                                   QStringLiteral("Localidad"), QStringLiteral("Numero"),
                                   QStringLiteral("NombreRepresentante"), QStringLiteral("DomicilioRepresentante")};


}  // namespace

RecordsetPtr COrdenantesDB::GetordenanteUsuario(long CodUsuario) {
    return Consulta(QStringLiteral("Select O.idordenante as idordenante, O.Nombre as Descripcion"
                                   " from ordenantes as O, ordenantes_Usuarios as U"
                                   " where O.idordenante = U.idordenante AND U.idUsuario = ?"),
                    {qlonglong(CodUsuario)});
}

RecordsetPtr COrdenantesDB::GetIDordenante(const QString& strDescripcion) {
    return Consulta(QStringLiteral("SELECT O.Idordenante as strIdordenante FROM ordenantes O WHERE O.Nombre = ?"),
                    {Txt(strDescripcion)});
}

RecordsetPtr COrdenantesDB::GetDescOrdenante(const QString& strIdOrdenante) {
    return Consulta(QStringLiteral("SELECT O.Nombre as strNombre FROM ordenantes O WHERE O.Idordenante = ?"),
                    {Txt(strIdOrdenante)});
}

RecordsetPtr COrdenantesDB::Getordenantes() {
    return Relanzar(QStringLiteral("Getordenantes.CordenantesDB"), [&] {
        return Consulta(QStringLiteral("SELECT O.Idordenante AS strIdordenante, O.Nombre AS Descripcion"
                                       " FROM ordenantes O ORDER BY O.Idordenante"));
    });
}

bool COrdenantesDB::blnExiste_Asoc_ordenante_Remesa(const QString& strIdOrdenante) {
    return HayFila(QStringLiteral("SELECT Idordenante as strIdordenante FROM Remesas WHERE Idordenante = ?"),
                   {Txt(strIdOrdenante)});
}

bool COrdenantesDB::Deleteordenante(const QString& Idordenante) {
    return Relanzar(Fuente("Deleteordenante"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const Params p{Txt(Idordenante)};
        c.Execute(QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE Idordenante = ?"), false, p);
        c.Execute(QStringLiteral("DELETE FROM Cuentas_ordenanteS WHERE Idordenante = ?"), false, p);
        c.Execute(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE Idordenante = ?"), false, p);
        c.Execute(QStringLiteral("DELETE FROM ordenanteS WHERE Idordenante = ?"), false, p);
        t.Commit();
        return true;
    });
}

bool COrdenantesDB::UpdateordenanteImport(const Coleccion& strCordenante) {
    return Relanzar(Fuente("UpdateordenanteImport"), [&]() -> bool {
        const Coleccion& col = strCordenante;
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const QString clave = col.Text(QStringLiteral("strIdordenante"));
        if (!Existeordenante(clave)) {
            Params p{Txt(clave)};
            for (const QString& k : kCamposEmpresa) p << ValorONullSiVacio(col, k);
            c.Execute(QStringLiteral("INSERT INTO ordenantes ( Idordenante,Nombre,Plaza,Localidad,Numero,"
                                     "NombreRepresentante,DomicilioRepresentante,Importada) VALUES( ?, ?, ?, ?, ?, ?, ?, 0)"),
                      false, p);
        } else {
            QStringList asignaciones;
            Params p;
            for (int i = 0; i < kCamposEmpresa.size(); ++i) {
                const QString& k = kCamposEmpresa[i];
                if (Vacio(col, k)) continue;
                // The send-file importer passes the key as the name: it never replaces a name.
                if (i == 0 && col.Text(k) == clave) continue;
                asignaciones << kColumnasEmpresa[i] + QStringLiteral(" = ?");
                p << Txt(col.Text(k));
            }
            if (!asignaciones.isEmpty()) {
                p << Txt(clave);
                c.Execute(QStringLiteral("UPDATE ordenantes SET ") + asignaciones.join(QStringLiteral(" , ")) +
                              QStringLiteral(" WHERE Idordenante = ?"),
                          false, p);
            }
        }
        // Company link of the logged-on user (looked up by name, written by key).
        CUsuariosDB usuarios;
        if (!usuarios.blnEmpresaAsociadaAUsuario(col.Text(QStringLiteral("strNombre")), glngIdUsuario)) {
            Coleccion asoc;
            asoc.Add(QStringLiteral("Idordenante"), clave);
            asoc.Add(QStringLiteral("IdUsuario"), qlonglong(glngIdUsuario));
            usuarios.AsociarUsuario_Empresa(asoc);
        }
        // Account.
        bool resultado = false;
        const QString usuario = QString::number(glngIdUsuario);
        if (Existe_Cuenta_ordenante(col.Text(QStringLiteral("strIdCuenta")), clave) != 0) {
            if (!Vacio(col, QStringLiteral("IBAN")))
                resultado = blnModificarCuenta(col, usuario);
            else if (!Vacio(col, QStringLiteral("strAliasCuenta")) || !Vacio(col, QStringLiteral("strDescCuenta")))
                resultado = blnmodif_DescyAlias_Cuenta(col, usuario);
        } else {
            resultado = blninsertarCuenta(col, usuario);
        }
        t.Commit();
        return resultado;
    });
}

bool COrdenantesDB::Updateordenante(const Coleccion& strCordenante) {
    return Relanzar(Fuente("Updateordenante"), [&] {
        const Coleccion& col = strCordenante;
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const QString clave = col.Text(QStringLiteral("strIdordenante"));
        const bool existe = Existeordenante(clave);
        bool ok;
        if (col.Count() == 2) {
            if (!existe)
                ok = c.Execute(QStringLiteral("INSERT INTO ordenantes ( Idordenante,Nombre,Importada) VALUES( ?, ?, 1)"), false,
                               {Txt(clave), ValorONullSiVacio(col, QStringLiteral("strNombre"))});
            else
                ok = c.Execute(QStringLiteral("UPDATE ordenantes SET Nombre = ?, Importada = 1 WHERE Idordenante = ?"), false,
                               {ValorONull(col, QStringLiteral("strNombre")), Txt(clave)});
        } else if (!existe) {
            Params p{Txt(clave)};
            for (const QString& k : kCamposEmpresa) p << ValorONullSiVacio(col, k);
            ok = c.Execute(QStringLiteral("INSERT INTO ordenantes ( Idordenante,Nombre,Plaza,Localidad,Numero,"
                                          "NombreRepresentante,DomicilioRepresentante,Importada) VALUES( ?, ?, ?, ?, ?, ?, ?, 0)"),
                           false, p);
        } else {
            Params p;
            for (const QString& k : kCamposEmpresa) p << ValorONull(col, k);
            p << Txt(clave);
            ok = c.Execute(QStringLiteral("UPDATE ordenantes SET Nombre = ?, Plaza = ?, Localidad = ?, Numero = ?,"
                                          " NombreRepresentante = ?, DomicilioRepresentante = ? WHERE Idordenante = ?"),
                           false, p);
        }
        t.Commit();
        return ok;
    });
}

bool COrdenantesDB::Existeordenante(const QString& Idordenante) {
    return HayFila(QStringLiteral("SELECT Idordenante as strIdordenante FROM ordenantes WHERE Idordenante = ?"),
                   {Txt(Idordenante)});
}

RecordsetPtr COrdenantesDB::GetDatosordenante(const QString& Idordenante) {
    return Relanzar(Fuente("GetDatosordenante"), [&] {
        return Consulta(QStringLiteral("SELECT Idordenante as strIdordenante, Nombre as strNombre, Plaza as strPlaza,"
                                       " Numero as strNumero, NombreRepresentante as strNombreRepresentante,"
                                       " DomicilioRepresentante as strDomicilioRepresentante, Importada as intImportada,"
                                       " localidad as strLocalidad FROM Ordenantes WHERE Idordenante = ?"),
                        {Txt(Idordenante)});
    });
}

RecordsetPtr COrdenantesDB::Getordenante(const QString& Idordenante, const QString& strCuenta) {
    return Relanzar(Fuente("Getordenante"), [&] {
        return Consulta(
            QStringLiteral("SELECT O.Idordenante as strIdordenante, O.Nombre as strNombre, O.Plaza as strPlaza,"
                           " O.Numero as strNumero, O.NombreRepresentante as strNombreRepresentante,"
                           " O.DomicilioRepresentante as strDomicilioRepresentante, O.Importada as intImportada,"
                           " O.localidad as strLocalidad, CO.IBAN as IBAN, CO.IdCuenta as IdCuenta,"
                           " CO.Aliascuenta as alias, CO.DescCuenta as descripcion"
                           " FROM Ordenantes O, cuentas_ordenantes CO WHERE O.Idordenante = ?"
                           " AND O.idordenante = CO.idordenante AND CO.IdCuenta = ?"),
            {Txt(Idordenante), Txt(QuitarGuionesCuenta(strCuenta))});
    });
}

RecordsetPtr COrdenantesDB::GetCuentaordenante(const QString& strCuenta, const QString& strIdOrdenante) {
    return Relanzar(Fuente("GetCuentaordenante"), [&] {
        return Consulta(QStringLiteral("Select IdCuenta, Aliascuenta as alias, DescCuenta as descripcion, Iban"
                                       " From cuentas_ordenantes where idordenante = ? And IdCuenta = ?"),
                        {Txt(strIdOrdenante), Txt(strCuenta)});
    });
}

RecordsetPtr COrdenantesDB::GetCuentasordenantes(const QString& strIdOrdenante) {
    return Relanzar(Fuente("GetCuentasordenantes"), [&] {
        if (strIdOrdenante.isEmpty())
            return Consulta(QStringLiteral("Select Idordenante, IdCuenta From cuentas_ordenantes Order by idCuenta"));
        return Consulta(QStringLiteral("Select Idordenante, IdCuenta From cuentas_ordenantes where idordenante = ?"
                                       " Order by idCuenta"),
                        {Txt(strIdOrdenante)});
    });
}

RecordsetPtr COrdenantesDB::GetCuentasordenantesAsoc(const QString& strIdOrdenante) {
    return Relanzar(Fuente("GetCuentasordenantesAsoc"), [&] {
        if (strIdOrdenante.isEmpty())
            return Consulta(QStringLiteral("Select Idordenante, IdCuenta From Cuentas_ordenantes_Usuarios"
                                           " where Idusuario = ? Order by idCuenta"),
                            {qlonglong(glngIdUsuario)});
        return Consulta(QStringLiteral("Select Idordenante, IdCuenta From Cuentas_ordenantes_Usuarios"
                                       " where Idusuario = ? AND idordenante = ? Order by idCuenta"),
                        {qlonglong(glngIdUsuario), Txt(strIdOrdenante)});
    });
}

bool COrdenantesDB::blninsertarCuenta(const Coleccion& strCCuenta, const QString& strusuario) {
    return Relanzar(Fuente("blninsertarCuenta"), [&] {
        const Coleccion& col = strCCuenta;
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const bool ok = c.Execute(
            QStringLiteral("INSERT INTO cuentas_ordenantes (IdCuenta,IdOrdenante,AliasCuenta,DescCuenta,IBAN) VALUES ( ?, ?, ?, ?, ?)"),
            false,
            {Valor(col, QStringLiteral("strIdCuenta")), Valor(col, QStringLiteral("strIdOrdenante")),
             Valor(col, QStringLiteral("strAliasCuenta")), Valor(col, QStringLiteral("strDescCuenta")),
             Valor(col, QStringLiteral("IBAN"))});
        if (ok)
            UpdateAsociacion(UsuarioDe(strusuario), col.Text(QStringLiteral("strIdOrdenante")),
                             col.Text(QStringLiteral("strIdCuenta")));
        t.Commit();
        return ok;
    });
}

bool COrdenantesDB::blnDeleteCuenta(const QString& strIdCuenta, const QString& strIdOrdenante) {
    return Relanzar(Fuente("blnDeleteCuenta"), [&] {
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const Params p{Txt(strIdCuenta), Txt(strIdOrdenante)};
        c.Execute(QStringLiteral("Delete from Cuentas_ordenantes_Usuarios where IdCuenta = ? AND Idordenante = ?"), false, p);
        const bool ok = c.Execute(QStringLiteral("Delete from cuentas_ordenantes where IdCuenta = ? AND Idordenante = ?"), false, p);
        t.Commit();
        return ok;
    });
}

int COrdenantesDB::Existe_Cuenta_ordenante(const QString& IdCuenta, const QString& Idordenante) {
    return HayFila(QStringLiteral("SELECT IdCuenta as strIdCuenta FROM cuentas_ordenantes WHERE IdCuenta = ? AND Idordenante = ?"),
                   {Txt(IdCuenta), Txt(Idordenante)})
               ? -1
               : 0;
}

bool COrdenantesDB::blnModificarCuenta(const Coleccion& strCCuenta, const QString& strusuario) {
    return Relanzar(Fuente("blnModificarCuenta"), [&] {
        const Coleccion& col = strCCuenta;
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const bool ok = c.Execute(
            QStringLiteral("UPDATE cuentas_ordenantes SET AliasCuenta = ?, DescCuenta = ?, IBAN = ?"
                           " Where Idordenante = ? AND idCuenta = ?"),
            false,
            {Valor(col, QStringLiteral("strAliasCuenta")), Valor(col, QStringLiteral("strDescCuenta")),
             Valor(col, QStringLiteral("IBAN")), Valor(col, QStringLiteral("strIdordenante")),
             Valor(col, QStringLiteral("strIdCuenta"))});
        if (ok)
            UpdateAsociacion(UsuarioDe(strusuario), col.Text(QStringLiteral("strIdordenante")),
                             col.Text(QStringLiteral("strIdCuenta")));
        t.Commit();
        return ok;
    });
}

bool COrdenantesDB::blnmodif_DescyAlias_Cuenta(const Coleccion& strCCuenta, const QString& strusuario) {
    return Relanzar(Fuente("blnmodif_DescyAlias_Cuenta"), [&] {
        const Coleccion& col = strCCuenta;
        cConexion& c = gobjConexion();
        cTransaccion t(c);
        const bool ok = c.Execute(
            QStringLiteral("UPDATE cuentas_ordenantes SET AliasCuenta = ?, DescCuenta = ?"
                           " Where Idordenante = ? AND idCuenta = ?"),
            false,
            {Valor(col, QStringLiteral("strAliasCuenta")), Valor(col, QStringLiteral("strDescCuenta")),
             Valor(col, QStringLiteral("strIdordenante")), Valor(col, QStringLiteral("strIdCuenta"))});
        if (ok)
            UpdateAsociacion(UsuarioDe(strusuario), col.Text(QStringLiteral("strIdordenante")),
                             col.Text(QStringLiteral("strIdCuenta")));
        t.Commit();
        return ok;
    });
}

long COrdenantesDB::Count_Cuentas_ordenante(const QString& Idordenante) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT count(IdCuenta) as cuantos FROM cuentas_ordenantes WHERE Idordenante = ?"),
                               {Txt(Idordenante)});
    if (!rs || rs->IsEOF()) return 0;
    return long(rs->Integer(QStringLiteral("cuantos")));
}

bool COrdenantesDB::ExisteAsociacionUsuarioCuenta(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return HayFila(QStringLiteral("SELECT IdUsuario as lngIdUsuario FROM Cuentas_ordenantes_Usuarios"
                                  " WHERE IdUsuario = ? AND Idordenante = ? AND IdCuenta = ?"),
                   {qlonglong(IdUsuario), Txt(Idordenante), Txt(IdCuenta)});
}

bool COrdenantesDB::UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return Relanzar(Fuente("UpdateAsociacion"), [&] {
        if (ExisteAsociacionUsuarioCuenta(IdUsuario, Idordenante, IdCuenta)) return false;
        return gobjConexion().Execute(
            QStringLiteral("INSERT INTO Cuentas_ordenantes_Usuarios ( IdUsuario, Idordenante, idcuenta ) VALUES ( ?, ?, ?)"),
            false, {qlonglong(IdUsuario), Txt(Idordenante), Txt(IdCuenta)});
    });
}

bool COrdenantesDB::DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta) {
    return Relanzar(Fuente("DeleteAsociacion"), [&] {
        if (IdCuenta.isEmpty())
            return gobjConexion().Execute(
                QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ?"), false,
                {qlonglong(IdUsuario), Txt(Idordenante)});
        return gobjConexion().Execute(
            QStringLiteral("DELETE FROM Cuentas_ordenantes_Usuarios WHERE IdUsuario = ? AND Idordenante = ? AND IdCuenta = ?"),
            false, {qlonglong(IdUsuario), Txt(Idordenante), Txt(IdCuenta)});
    });
}
