#pragma once
// The report service: each operation builds its report's SQL (every value bound), prepares a
// fresh layout with its captions and hands it over: to the preview window the user interface
// installs (InstalarPresentadorInformes), or, when the service was made with a PDF path,
// straight into that file. It returns once the preview has been closed. Any error comes back
// as an AppError with the operation's source text. Reports read through the open connection
// and write nothing.
#include "reports/MotorInforme.h"

#include <QString>
#include <QStringList>

#include <functional>

// Shows a prepared report (modally) and returns when the user closes it.
using PresentadorInforme = std::function<void(InformeBandas& informe)>;
// Installs the preview (the user interface does it at start-up); an empty one removes it.
void InstalarPresentadorInformes(PresentadorInforme presentador);

class CInformes {
public:
    // `rutaPdf` empty: reports go to the installed preview; otherwise they are written to that PDF file.
    explicit CInformes(QString rutaPdf = {}) : m_rutaPdf(std::move(rutaPdf)) {}

    // Documents of the session company's remittances of type `strOperacion`: every remittance
    // of the type (`iTodas` 1) or those whose ids are `SprRemesas` (the id column of the
    // selected grid rows, in row order); documents of state 1, 2 and 3 as `iActivos`,
    // `iDesactivados`, `iErroneos` say. Returns 0.
    int intGetInfTalonesRemesasActRpt(int iTodas, int iActivos, int iDesactivados, int iErroneos,
                                      const QStringList& SprRemesas, const QString& strOperacion);
    // Every client with its accounts; `strOrden` 0 by key, 1 by name, 2 by account.
    void InfClientesActRpt(int strOrden);
    // The import log of one run (`strFecha` a date text as the user's locale writes it,
    // `intOrden` the run number), limited to the session company's remittances.
    void InfLogImportaciones(const QString& strFecha, int intOrden);
    // One covering letter per remittance of `strRemesas` ("id~id~"), active documents only.
    void InformeCartaRpt(const QString& strRemesas, const QString& strIdOrdenante, const QString& strEnOrdenante,
                         const QString& strOfOrdenante, const QString& strDCOrdenante, const QString& strCuentaOrdenante,
                         const QString& strFechaEmision, const QString& strTipoProd);

    // The documents report's state filter for the three flags (1 include); empty text when
    // every state is included. Raises AppError when no state is chosen.
    static QString ClausulaEstados(int iActivos, int iDesactivados, int iErroneos);
    // The remittance ids of a covering-letter list ("12~7~"): each piece before a "~",
    // a whole number. Raises AppError for an empty or malformed list.
    static QList<qint64> IdsCarta(const QString& strRemesas);

private:
    void Mostrar(InformeBandas& informe);
    QString m_rutaPdf;
};
