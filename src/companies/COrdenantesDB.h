#pragma once
// Data class of the companies (table ordenantes), their accounts (cuentas_ordenantes) and the
// links between users and company accounts (Cuentas_ordenantes_Usuarios). Every statement binds
// its values; a cascade runs in one transaction. An instance lives for one call of its caller.
//
// Records are the plain structs of companies/Ordenante.h. The logged-on user is always an
// argument.
#include "companies/Ordenante.h"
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
    // False, nothing deleted, when no company has the key.
    bool Deleteordenante(const QString& Idordenante);
    // Upsert of a company with one account, from the send-file and sequential importers; the
    // company and the account are linked to the user `lngIdUsuario`. A new company stores an
    // empty text as Null; an existing one keeps what an empty text or the key given as the
    // name would replace. An existing account keeps a stored alias or description the record
    // leaves empty; it is updated when the record brings an IBAN, an alias or a description.
    // True when the account was inserted or updated.
    bool UpdateordenanteImport(const Ordenante& ordenante, const CuentaOrdenante& cuenta, long lngIdUsuario);
    // The company editor's save: inserts a new company (not imported) or updates every field.
    bool GuardarOrdenante(const Ordenante& o);
    // The users-and-companies import's save: inserts the key and name or updates the name;
    // either way the company is marked as imported.
    bool GuardarDesdeImportacion(const QString& strIdOrdenante, const QString& strNombre);
    bool Existeordenante(const QString& Idordenante);
    RecordsetPtr GetDatosordenante(const QString& Idordenante);
    // The company joined with one account, given in its 23-character display form.
    RecordsetPtr Getordenante(const QString& Idordenante, const QString& strCuenta);
    RecordsetPtr GetCuentaordenante(const QString& strCuenta, const QString& strIdOrdenante);
    RecordsetPtr GetCuentasordenantes(const QString& strIdOrdenante = {});
    // The accounts linked to the user, of one company or of all.
    RecordsetPtr GetCuentasordenantesAsoc(long lngIdUsuario, const QString& strIdOrdenante = {});
    // Inserts the account and links it to the user, in one transaction. True when the account
    // was inserted.
    bool blninsertarCuenta(const CuentaOrdenante& cuenta, long lngIdUsuario);
    bool blnDeleteCuenta(const QString& strIdCuenta, const QString& strIdOrdenante);
    // -1 when the account exists for the company, else 0.
    int Existe_Cuenta_ordenante(const QString& IdCuenta, const QString& Idordenante);
    // Updates alias, description and IBAN, and links the account to the user.
    bool blnModificarCuenta(const CuentaOrdenante& cuenta, long lngIdUsuario);
    // As blnModificarCuenta, keeping the stored IBAN.
    bool blnmodif_DescyAlias_Cuenta(const CuentaOrdenante& cuenta, long lngIdUsuario);
    long Count_Cuentas_ordenante(const QString& Idordenante);
    bool ExisteAsociacionUsuarioCuenta(long IdUsuario, const QString& Idordenante, const QString& IdCuenta);
    // True when a new link was written, false when it existed already.
    bool UpdateAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
    bool DeleteAsociacion(long IdUsuario, const QString& Idordenante, const QString& IdCuenta = {});
};
