#include "remittances/CLogCtrl.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "base/AppError.h"
#include "data/Consultas.h"
#include "remittances/CLogDb.h"

namespace {
QString Fuente(const char* metodo) { return QStringLiteral("CLogCtrl.") + QLatin1String(metodo); }
}  // namespace

QList<DiaImportacion> CLogCtrl::LoadComboFechaImp(const QString& idOrdenante) {
    return Relanzar(Fuente("LoadComboFechaImp"), [&] {
        QList<DiaImportacion> dias;
        RecordsetPtr rs = CLogDb().GetDistintImportacionesFecha(idOrdenante);
        ParaCadaFila(*rs, [&](cRecordset& r) {
            const QDate d = r.Date(QStringLiteral("strFechaImportacion"));
            dias.append({d, FechaParaMostrar(d)});
        });
        return dias;
    });
}

QList<long> CLogCtrl::LoadComboOrdenImp(const QString& idOrdenante, const QDate& strFecha) {
    return Relanzar(Fuente("LoadComboOrdenImp"), [&] {
        QList<long> ordenes;
        RecordsetPtr rs = CLogDb().GetDistintImportacionesOrden(idOrdenante, strFecha);
        ParaCadaFila(*rs, [&](cRecordset& r) { ordenes << long(r.Integer(QStringLiteral("intOrden"))); });
        return ordenes;
    });
}

QString CLogCtrl::CuentaParaMostrar(const QString& cuenta) {
    if (cuenta.size() != 20) return cuenta;
    return cuenta.mid(0, 4) + QLatin1Char('-') + cuenta.mid(4, 4) + QLatin1Char('-') + cuenta.mid(8, 2) +
           QLatin1Char('-') + cuenta.mid(10, 10);
}

QList<FilaLog> CLogCtrl::LoadLineasImp(const QString& idOrdenante, const QDate& strFecha, long intOrden) {
    return Relanzar(Fuente("LoadLineasImp"), [&] {
        QList<FilaLog> filas;
        RecordsetPtr rs = CLogDb().GetLog(idOrdenante, strFecha, intOrden);
        ParaCadaFila(*rs, [&](cRecordset& r) {
            FilaLog f;
            f.remesa = r.Text(QStringLiteral("strDescRemesa"));
            f.cliente = r.Text(QStringLiteral("strIdCliente"));
            f.cuenta = CuentaParaMostrar(r.Text(QStringLiteral("strCuenta")));
            f.vencimiento = FechaParaMostrar(r.Date(QStringLiteral("strFechaVto")));
            f.importe = FormatoCentimos(ACentimos(r.Number(QStringLiteral("dblImporte"))), QStringLiteral("#,##0.00"));
            f.aviso = r.Text(QStringLiteral("strDescLog"));
            filas << f;
        });
        return filas;
    });
}

bool CLogCtrl::DeleteLog(const QDate& strFecha, long lngOrden) {
    return Relanzar(Fuente("DeleteLog"), [&] { return CLogDb().DeleteLog(strFecha, lngOrden); });
}

bool CLogCtrl::DeleteLog(const QString& idOrdenante, const QDate& strFecha, long lngOrden) {
    return Relanzar(Fuente("DeleteLog"), [&] { return CLogDb().DeleteLog(idOrdenante, strFecha, lngOrden); });
}
