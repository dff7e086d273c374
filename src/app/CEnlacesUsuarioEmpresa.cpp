/*
 * Queries and changes on the link between users and orderers (companies), held in the tables
 * Usuarios, Ordenantes and Ordenantes_Usuarios, using parameterised "?" statements. A lookup that
 * finds no row answers an empty string, an empty list or false.
 */
#include "app/CEnlacesUsuarioEmpresa.h"

#include "data/Consultas.h"

QList<ElementoEmpresa> CEnlacesUsuarioEmpresa::EmpresasDeUsuario(long lngIdUsuario) {
    QList<ElementoEmpresa> items;
    ParaCadaFila(QStringLiteral("Select O.idordenante as idordenante, O.Nombre as Descripcion"
                                " from ordenantes as O, ordenantes_Usuarios as U"
                                " where O.idordenante = U.idordenante AND U.idUsuario = ?"),
                 {qlonglong(lngIdUsuario)}, [&](cRecordset& rs) {
                     // Companies with a null name are left out. Each item pairs the name with the
                     // orderer id.
                     if (!rs.IsNull(QStringLiteral("Descripcion")))
                         items.append({rs.Text(QStringLiteral("Descripcion")), rs.Text(QStringLiteral("idordenante"))});
                 });
    return items;
}

QString CEnlacesUsuarioEmpresa::IdOrdenantePorNombre(const QString& strNombre) {
    RecordsetPtr rs =
        Consulta(QStringLiteral("SELECT O.Idordenante as strIdordenante FROM ordenantes O WHERE O.Nombre = ?"), {Txt(strNombre)});
    // The name must match exactly. When several companies share it, the first row returned is
    // used.
    return rs->IsEOF() ? QString() : rs->Text(QStringLiteral("strIdOrdenante"));
}

bool CEnlacesUsuarioEmpresa::EmpresaAsociadaAUsuario(const QString& strNombreOrdenante, long lngIdUsuario) {
    // Unlike IdOrdenantePorNombre, the name is compared without case (COLLATE NOCASE).
    return HayFila(QStringLiteral("SELECT Ordenantes.IdOrdenante FROM Ordenantes INNER JOIN Ordenantes_Usuarios"
                                  " ON Ordenantes.IdOrdenante = Ordenantes_Usuarios.IdOrdenante"
                                  " WHERE Ordenantes_Usuarios.IdUsuario = ? AND Ordenantes.nombre = ? COLLATE NOCASE"),
                   {qlonglong(lngIdUsuario), Txt(strNombreOrdenante)});
}

bool CEnlacesUsuarioEmpresa::OrdenanteAsociadoAUsuario(const QString& strIdOrdenante, long lngIdUsuario) {
    // An empty id or user 0 answers false without querying.
    if (strIdOrdenante.isEmpty() || lngIdUsuario == 0) return false;
    return HayFila(QStringLiteral("SELECT Ordenantes.IdOrdenante FROM Ordenantes INNER JOIN Ordenantes_Usuarios"
                                  " ON Ordenantes.IdOrdenante = Ordenantes_Usuarios.IdOrdenante"
                                  " WHERE Ordenantes_Usuarios.IdUsuario = ? AND Ordenantes.IdOrdenante = ?"),
                   {qlonglong(lngIdUsuario), Txt(strIdOrdenante)});
}

bool CEnlacesUsuarioEmpresa::ExisteEmpresa(const QString& strIdOrdenante) {
    return HayFila(QStringLiteral("SELECT 1 FROM Ordenantes WHERE Idordenante = ?"), {Txt(strIdOrdenante)});
}

void CEnlacesUsuarioEmpresa::Asociar(long lngIdUsuario, const QString& strIdOrdenante) {
    const QVariant ord = Txt(strIdOrdenante);
    const QVariant id = qlonglong(lngIdUsuario);
    // The NOT EXISTS guard makes repeat calls leave a single link row. The id and user are bound
    // twice, once for each pair of placeholders.
    gobjConexion().Execute(QStringLiteral("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) SELECT ?, ? WHERE NOT EXISTS"
                                          " (SELECT 1 FROM ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?)"),
                           false, {ord, id, ord, id});
}

void CEnlacesUsuarioEmpresa::Desasociar(long lngIdUsuario, const QString& strIdOrdenante) {
    // Removing a link that does not exist changes nothing.
    gobjConexion().Execute(QStringLiteral("DELETE FROM ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?"), false,
                           {Txt(strIdOrdenante), qlonglong(lngIdUsuario)});
}

QString CEnlacesUsuarioEmpresa::NombreUsuario(long lngIdUsuario) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT Nombre as strNombre FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(lngIdUsuario)});
    // An unknown user and a user with an empty name both give an empty string.
    return rs->IsEOF() ? QString() : rs->Text(QStringLiteral("strNombre"));
}

QString CEnlacesUsuarioEmpresa::PermisosUsuario(long lngIdUsuario) {
    RecordsetPtr rs =
        Consulta(QStringLiteral("SELECT Permisos as strPermisos FROM Usuarios WHERE IdUsuario = ?"), {qlonglong(lngIdUsuario)});
    // As with NombreUsuario, an unknown user gives an empty string, the same as empty permissions.
    return rs->IsEOF() ? QString() : rs->Text(QStringLiteral("strPermisos"));
}
