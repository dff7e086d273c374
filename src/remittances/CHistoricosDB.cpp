/*
 * Writes and reads the send-file history entries and their links to remittances. UpdateHistorico
 * obtains a key through the IntentosClave member, which inserts the entry with each candidate key;
 * it then links every remittance inside the same transaction. GetHistoricosRemesa and
 * GetMaxIdHistorico only read. Every method wraps its work in Relanzar under a "CHistoricosDB."
 * source name.
 */
#include "remittances/CHistoricosDB.h"

#include "app/MessageService.h"
#include "base/AppError.h"
#include "data/ClaveSiguiente.h"
#include "data/Consultas.h"

namespace {
QString Fuente(const char* metodo) { return QStringLiteral("CHistoricosDB.") + QLatin1String(metodo); }
}  // namespace

QString CHistoricosDB::MensajeSolapamiento() {
    return QStringLiteral(
        "El Registro de historicos no se pudo grabar por solapamiento con otro usuario que está realizando la misma acción ");
}
QString CHistoricosDB::TituloSolapamiento() { return QStringLiteral("Grabar Historicos"); }
Rechazo CHistoricosDB::RechazoSolapamiento() { return Rechazo{MensajeSolapamiento(), TituloSolapamiento(), MsgIcon::Information, {}}; }

bool CHistoricosDB::UpdateHistorico(const Historico& colHistorico, const QList<double>& strArrayRemesas,
                                    double* idHistorico) {
    // Reset first, so a caller sees 0 whenever no key ends up written.
    if (idHistorico) *idHistorico = 0;
    return Relanzar(Fuente("UpdateHistorico"), [&] {
        cConexion& c = gobjConexion();
        // Commit is reached only after the entry and all links are inserted; an early return or a
        // thrown error leaves it uncalled.
        cTransaccion t(c);
        const double clave = bytIntentos.Insertar(QStringLiteral("Historicos"), QStringLiteral("IdHistorico"), [&](double candidata) {
            // The hook runs between picking a candidate and inserting it, so another writer can be
            // made to take the same key first.
            AntesDeInsertar(candidata);
            return c.Execute(QStringLiteral("INSERT INTO Historicos (IdHistorico, FechaGeneracion, Descripcion) VALUES (?, ?, ?)"),
                             true, {candidata, FechaBBDD(colHistorico.fechaGeneracion), Txt(colHistorico.descripcion)});
        });
        // A key of 0 means no candidate was accepted; the function returns without committing.
        if (clave == 0) return false;
        bool resultado = false;
        // With an empty list the loop is skipped, so resultado stays false even though the entry
        // is still committed.
        for (const double idRemesa : strArrayRemesas) {
            c.Execute(QStringLiteral("INSERT INTO Remesas_Historico (IdRemesa, IdHistorico) VALUES (?, ?)"), false,
                      {idRemesa, clave});
            resultado = true;
        }
        t.Commit();
        if (idHistorico) *idHistorico = clave;
        return resultado;
    });
}

RecordsetPtr CHistoricosDB::GetHistoricosRemesa(double dblidremesa) {
    return Relanzar(Fuente("GetHistoricosRemesa"), [&] {
        // Ordered by IdHistorico, so entries come lowest key first. The aliases are the field
        // names that CHistoricosCtrl reads.
        return Consulta(QStringLiteral("SELECT H.IdHistorico AS lngIdHistorico, H.FechaGeneracion AS strFechaGeneracion,"
                                       " H.Descripcion AS strDescripcion"
                                       " FROM Historicos H INNER JOIN Remesas_Historico RH ON H.IdHistorico = RH.IdHistorico"
                                       " WHERE RH.IdRemesa = ? ORDER BY H.IdHistorico"),
                        {dblidremesa});
    });
}

double CHistoricosDB::GetMaxIdHistorico() {
    return Relanzar(Fuente("GetMaxIdHistorico"),
                    [&] { return MaximoId(QStringLiteral("Historicos"), QStringLiteral("IdHistorico")); });
}
