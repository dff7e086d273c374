#pragma once
// Data class of the send-file history: one Historicos row per generated send file (the
// generation day, stored as an ISO date, and the path of its history copy) and one
// Remesas_Historico row per remittance written into it. An entry and its links are written
// in one transaction; the entry's key is the highest plus one, with six attempts.
#include "app/Rechazo.h"
#include "data/ClaveSiguiente.h"
#include "data/cConexion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// A history entry (the record colHistorico).
struct Historico {
    double id = 0;              // IdHistorico
    QDate fechaGeneracion;      // FechaGeneracion
    QString descripcion;        // Descripcion: full path of the history copy
};

class CHistoricosDB {
public:
    virtual ~CHistoricosDB() = default;

    // The message and title of an entry that could not be written, and the refusal the
    // caller shows with them.
    static QString MensajeSolapamiento();
    static QString TituloSolapamiento();
    static Rechazo RechazoSolapamiento();

    // Writes the entry and one link per remittance (in the order given), all or nothing.
    // True when the entry and at least one link were written; false when the list is empty
    // (the entry is written without links) or when every attempt at a key was refused (nothing
    // is written; the caller shows RechazoSolapamiento). `idHistorico`, when given,
    // receives the key written (0 when none).
    bool UpdateHistorico(const Historico& colHistorico, const QList<double>& strArrayRemesas,
                         double* idHistorico = nullptr);
    // The remittance's entries, by key: lngIdHistorico, strFechaGeneracion, strDescripcion.
    RecordsetPtr GetHistoricosRemesa(double dblidremesa);
    double GetMaxIdHistorico();

protected:
    // Called between reading a candidate key and inserting with it (a test seam).
    virtual void AntesDeInsertar(double clave) { (void)clave; }

private:
    IntentosClave bytIntentos;
};
