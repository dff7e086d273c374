/*
 * Maps the four remittance type codes to the type buttons' option indices and to the captions held
 * in the gstrEtiqueta globals, and back again. It also builds and splits the keys of the
 * remittance tree and turns the totals' amounts into text. Tree keys are built from captions, so a
 * key's caption turns back into a code through CodigoDeEtiqueta.
 */
#include "remittances/Remesa.h"

#include "app/Formato.h"

#include "app/Globals.h"

namespace TipoRemesa {

bool EsMayor(const QString& codigo) { return codigo == QVN || codigo == OEN; }

QList<QString> OrdenArbol() { return {OET, OEN, QVT, QVN}; }

QString CodigoDeOpcion(int indice) {
    switch (indice) {
    case 0: return QVT;
    case 1: return QVN;
    case 2: return OET;
    case 3: return OEN;
    default: return {};
    }
}

// Goes through CodigoDeOpcion, so both directions share one table; the empty code matches none of
// the four and gives -1.
int OpcionDeCodigo(const QString& codigo) {
    for (int i = 0; i < 4; ++i)
        if (codigo == CodigoDeOpcion(i)) return i;
    return -1;
}

}  // namespace TipoRemesa

QString CodigoDeEtiqueta(const QString& etiqueta) {
    if (etiqueta.isEmpty()) return {};
    const QString* const etiquetas[] = {&gstrEtiquetaQVT, &gstrEtiquetaQVN, &gstrEtiquetaOET, &gstrEtiquetaOEN};
    for (int i = 0; i < 4; ++i)
        if (!etiquetas[i]->isEmpty() && etiqueta == *etiquetas[i]) return TipoRemesa::CodigoDeOpcion(i);
    // No caption matched, so the text is taken as a code: "QVT" comes back as "QVT" even when the
    // captions differ from the codes.
    return etiqueta;
}

QString EtiquetaDeCodigo(const QString& codigo) {
    if (codigo == TipoRemesa::QVT) return gstrEtiquetaQVT;
    if (codigo == TipoRemesa::QVN) return gstrEtiquetaQVN;
    if (codigo == TipoRemesa::OET) return gstrEtiquetaOET;
    if (codigo == TipoRemesa::OEN) return gstrEtiquetaOEN;
    return {};
}

QString ClaveNodoTipo(const QString& etiqueta) {
    return QLatin1Char('\\') + etiqueta + QLatin1Char('\\');
}

QString ClaveNodoRemesa(const QString& etiqueta, double idRemesa) {
    // The id is cut to a whole number, so 42.0 gives "\caption\42".
    return ClaveNodoTipo(etiqueta) + QString::number(qint64(idRemesa));
}

double IdRemesaDeClave(const QString& clave) {
    if (!clave.startsWith(QLatin1Char('\\'))) return 0;
    const int segunda = clave.indexOf(QLatin1Char('\\'), 1);
    if (segunda < 0) return 0;
    bool ok = false;
    // Everything after the second backslash is the id: "\Cap\42" gives "42" and so 42. A type key
    // "\Cap\" leaves the empty text, which does not convert, so the result is 0.
    const double id = clave.mid(segunda + 1).trimmed().toDouble(&ok);
    return ok ? id : 0;
}

QString EtiquetaDeClave(const QString& clave) {
    if (!clave.startsWith(QLatin1Char('\\'))) return {};
    const int segunda = clave.indexOf(QLatin1Char('\\'), 1);
    return segunda < 0 ? QString() : clave.mid(1, segunda - 1);
}

// Both amounts are held in cents and given two decimals by FormatoCentimos.
QString TotalesRemesa::ImporteTotal() const { return FormatoCentimos(importeTotal, QStringLiteral("#,##0.00")); }
QString TotalesRemesa::ImporteActivos() const { return FormatoCentimos(importeActivos, QStringLiteral("#,##0.00")); }
