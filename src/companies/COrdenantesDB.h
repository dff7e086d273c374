#pragma once
// Data class of the companies (table ordenantes), their accounts (cuentas_ordenantes) and the
// links between users and company accounts (Cuentas_ordenantes_Usuarios). Every statement binds
// its values; a cascade runs in one transaction. An instance lives for one call of its caller.
//
// Records are keyed collections (keys without case):
//  - company (colOrdenante): strIdordenante, strNombre, strPlaza, strLocalidad, strNumero,
//    strRepresentante, strDomicilio; the users-and-companies import passes only the first two;
//  - account (colCuentaOrdenante): strIdCuenta, strIdordenante, strAliasCuenta, strDescCuenta, IBAN.
#include "app/Coleccion.h"
#include "data/cConexion.h"

#include <QString>

class COrdenantesDB {
public:
    // Companies linked to the user: idordenante, Descripcion.
    RecordsetPtr GetordenanteUsuario(long CodUsuario);
    // strIdordenante of the companies with that name.
    RecordsetPtr GetIDordenante(const QString& strDescripcion);
    // strNombre of the company.
    RecordsetPtr GetDescOrdenante(const QString& strIdOrdenante);
    // Every company: strIdordenante, Descripcion, by key.
    RecordsetPtr Getordenantes();
    bool blnExiste_Asoc_ordenante_Remesa(const QString& strIdOrdenante);
    // Deletes the company with its accounts and every link, in one transaction.
    bool Deleteordenante(const QString& Idordenante);
    // Upsert of a company with one account, from the send-file and sequential importers.
    bool UpdateordenanteImport(const Coleccion& strCordenante);
    // Insert or update of a company: a two-item record marks it as imported.
    bool Updateordenante(const Coleccion& strCordenante);
    bool Existeordenante(const QString& Idordenante);
    RecordsetPtr GetDatosordenante(const QString& Idordenante);
    // The company joined with one account, given in its 23-character display form.
    RecordsetPtr Getordenante(const QString& Idordenante, const QString& strCuenta);
    RecordsetPtr GetCuentaordenante(const QString& strCuenta, const QString& strIdOrdenante);
    RecordsetPtr GetCuentasordenantes(const QString& strIdOrdenante = {});
    // The logged-on user's accounts (glngIdUsuario), of one company or of all.
    RecordsetPtr GetCuentasordenantesAsoc(const QString& strIdOrdenante = {});
    // Inserts the account and links it to the user `strusuario` (id as text; empty: the
    // logged-on user), in one transaction. True when the account was inserted.
    bool blninsertarCuenta(const Coleccion& strCCuenta, const QString& strusuario = {});
    bool blnDeleteCuenta(const QString& strIdCuenta, const QString& strIdOrdenante);
    // -1 when the account exists for the company, else 0.
    int Existe_Cuenta_ordenante(const QString& IdCuenta, const QString& Idordenante);
    bool blnModificarCuenta(const Coleccion& strCCuenta, const QString& strusuario = {});
    // As blnModificarCuenta, keeping the stored IBAN.
    bool blnmodif_DescyAlias_Cuenta(const Coleccion& strCCuenta, const QString& strusuario = {});
    long Count_Cuentas_ordenante(const QString& Idordenante);
    bool ExisteAsociacionUsuarioCuenta(long IdUsuario, const QString& Idordenante, const QString& IdCuenta);
    // True when a new link was written, false when it existed already.
    bool UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
    bool DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
};
