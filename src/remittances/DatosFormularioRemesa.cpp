#include "remittances/DatosFormularioRemesa.h"

#include "app/Formato.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"
#include "data/cConexion.h"

namespace DatosFormularioRemesa {

std::optional<RemesaFormulario> Leer(double idRemesa) {
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT IdRemesa, Descripcion, FEmision, IdTipo, Importe, Referencia12,"
                                              " Referencia16 FROM Remesas WHERE IdRemesa = ?"),
                               {idRemesa});
    if (rs->IsEOF()) return std::nullopt;
    RemesaFormulario r;
    r.id = rs->Number(QStringLiteral("IdRemesa"));
    r.descripcion = rs->Text(QStringLiteral("Descripcion"));
    r.fEmision = rs->Date(QStringLiteral("FEmision"));
    r.idTipo = rs->IsNull(QStringLiteral("IdTipo")) ? QStringLiteral("QVT") : rs->Text(QStringLiteral("IdTipo")).trimmed().toUpper();
    if (!rs->IsNull(QStringLiteral("Importe"))) r.importeCentimos = ACentimos(rs->Number(QStringLiteral("Importe")));
    r.referencia12 = rs->Text(QStringLiteral("Referencia12"));
    r.referencia16 = rs->Text(QStringLiteral("Referencia16"));
    return r;
}

Comprobacion Validar(const QString& descripcion, const QDate& fEmision, const QDate& hoy) {
    const QString titulo = CargarRecurso(11202);
    if (descripcion.trimmed().isEmpty()) return Rechazo{Recurso(52), titulo, MsgIcon::Information, QStringLiteral("TxtDescRemesa")};
    if (descripcion.size() > 50) return Rechazo{Recurso(91), titulo, MsgIcon::Information, QStringLiteral("TxtDescRemesa")};
    if (fEmision < hoy) return Rechazo{Recurso(1226), titulo, MsgIcon::Information, {}};
    return std::nullopt;
}

double Guardar(const RemesaFormulario& r, const QString& idOrdenante, const QDate& hoy) {
    if (r.idTipo.isEmpty()) throw AppError(5, Recurso(7925), QStringLiteral("CRemesasCtrl.UpdateRemesa"));
    const QVariant importe = r.importeCentimos ? ImporteBBDD(*r.importeCentimos) : QVariant(0.0);
    cConexion& c = gobjConexion();
    cTransaccion tr(c);
    double id = r.id;
    if (id > 0) {
        c.Execute(QStringLiteral("UPDATE Remesas SET Descripcion = ?, FEmision = ?, IdTipo = ?, Referencia12 = ?,"
                                 " Referencia16 = ?, Importe = ? WHERE IdRemesa = ?"),
                  false,
                  {Txt(r.descripcion.trimmed()), FechaBBDD(r.fEmision), r.idTipo, Txt(r.referencia12),
                   Txt(r.referencia16), importe, id});
    } else {
        id = InsertarConClaveSiguiente(QStringLiteral("Remesas"), QStringLiteral("IdRemesa"), [&](double clave) {
            return c.Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision,"
                                            " IdTipo, Referencia12, Referencia16, Importe) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             true,
                             {clave, Txt(idOrdenante), Txt(r.descripcion.trimmed()), FechaBBDD(hoy),
                              FechaBBDD(r.fEmision), r.idTipo, Txt(r.referencia12), Txt(r.referencia16), importe});
        });
    }
    tr.Commit();
    return id;
}

}  // namespace DatosFormularioRemesa
