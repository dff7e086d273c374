/*
 * Builds each report's SQL with bound values, wraps it in a record source, fills a fresh layout's
 * captions and hands the layout to Mostrar. Mostrar writes a PDF when the service holds a path;
 * otherwise it calls the single preview function stored in a function-local static, which
 * InstalarPresentadorInformes replaces. Each operation runs inside Relanzar, so its checks and
 * queries raise errors with the operation's source text. Remittance filters share one bound
 * parameter, a comma-joined id list built by ListaIds and matched by kEnLista. Every query except
 * the clients list is limited to one company id.
 */
#include "reports/CInformes.h"

#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "companies/COrdenantesCtrl.h"
#include "data/Consultas.h"
#include "reports/ActRptCarta.h"
#include "reports/ActRptClientes.h"
#include "reports/ActRptTalones.h"
#include "reports/ActiveReport1.h"

#include <QRegularExpression>

namespace {

// A single preview shared by every CInformes instance; it stays empty until
// InstalarPresentadorInformes stores one.
PresentadorInforme& Presentador() {
    static PresentadorInforme p;
    return p;
}

// The record source of a layout: the statement with its bound values, run once per pass.
std::function<RecordsetPtr()> Origen(const QString& sql, const Params& params) {
    // The lambda captures copies of the text and the parameters, so the source stays usable after
    // the building method returns, and each call runs Consulta again.
    return [sql, params] { return Consulta(sql, params); };
}

// Ids as a bound list: the digits joined by ",", matched against the whole id of each row.
QString ListaIds(const QList<qint64>& ids) {
    // For example, {12, 7} gives "12,7" and an empty list gives an empty text.
    QStringList l;
    l.reserve(ids.size());
    for (qint64 id : ids) l << QString::number(id);
    return l.join(QLatin1Char(','));
}
// Both sides are wrapped in commas, so the list "12,7" becomes ",12,7," and row 7 looks for ",7,"
// and is found, while row 1 looks for ",1," and is not, so one id never matches part of another.
// The CAST makes the row's id print as a whole number.
const QString kEnLista = QStringLiteral(" AND instr(',' || ? || ',', ',' || CAST(Remesas.IdRemesa AS INTEGER) || ',') > 0");

AppError TipoNoCoincide(const QString& detalle) { return AppError(13, QStringLiteral("No coinciden los tipos: %1").arg(detalle)); }

}  // namespace

void InstalarPresentadorInformes(PresentadorInforme presentador) { Presentador() = std::move(presentador); }

// A PDF path takes precedence over any installed preview; without a path, a missing preview is an
// error rather than a silent no-op.
void CInformes::Mostrar(InformeBandas& informe) {
    if (!m_rutaPdf.isEmpty()) {
        MotorInforme(informe).ExportarPdf(m_rutaPdf);
        return;
    }
    if (!Presentador()) throw AppError(ErrNum::Componente, QStringLiteral("No hay vista previa de informes."));
    Presentador()(informe);
}

QString CInformes::ClausulaEstados(int iActivos, int iDesactivados, int iErroneos) {
    // Each flag counts only when exactly 1: active adds 4, deactivated 2, erroneous 1. For
    // example, 1,1,0 gives 6, which excludes state 3; 0,1,0 gives 2, which keeps state 2 only;
    // 1,1,1 gives 7 and no filter.
    const int clave = (iActivos == 1 ? 4 : 0) + (iDesactivados == 1 ? 2 : 0) + (iErroneos == 1 ? 1 : 0);
    switch (clave) {
    case 7: return {};
    case 6: return QStringLiteral(" AND Talones.Estado<>3");
    case 5: return QStringLiteral(" AND Talones.Estado<>2");
    case 3: return QStringLiteral(" AND Talones.Estado<>1");
    case 4: return QStringLiteral(" AND Talones.Estado=1");
    case 2: return QStringLiteral(" AND Talones.Estado=2");
    case 1: return QStringLiteral(" AND Talones.Estado=3");
    default: break;
    }
    // Only a key of 0 reaches here, meaning no state was chosen.
    throw AppError(ErrNum::ArgumentoInvalido, Recurso(798));
}

int CInformes::intGetInfTalonesRemesasActRpt(int iTodas, int iActivos, int iDesactivados, int iErroneos,
                                             const QStringList& SprRemesas, const QString& strOperacion) {
    return Relanzar(QStringLiteral(" CInforme.intGetInfTalonesRemesasActRpt "), [&] {
        QList<qint64> ids;
        // Any iTodas other than 0 selects every remittance, and SprRemesas is then ignored.
        if (iTodas == 0) {
            for (const QString& t : SprRemesas) {
                bool ok = false;
                // Surrounding spaces are allowed, so " 12 " gives 12, while "12a" or an empty cell
                // stops the whole report with a type-mismatch error.
                const qint64 id = t.trimmed().toLongLong(&ok);
                if (!ok) throw TipoNoCoincide(t);
                ids << id;
            }
            // A selection that yields no ids is rejected here rather than becoming an empty
            // IN-list that matches nothing.
            if (ids.isEmpty()) throw AppError(ErrNum::ArgumentoInvalido, Recurso(653));
        }
        // The process date is formatted by SQLite as day/month/year. strMultireferencia holds the
        // lowest-Posicion invoice number of the document, or NULL when there is none. The LEFT
        // JOINs keep documents that have no account or client.
        QString sql = QStringLiteral(
            "SELECT Remesas.IdRemesa AS dblIdRemesa, Remesas.Descripcion AS strDescRemesa,"
            " Remesas.IdTipo AS strTipo, Remesas.Referencia12 AS strRef12, Remesas.Referencia16 AS strRef16,"
            " strftime('%d/%m/%Y', Remesas.FEmision) AS dFProceso,"
            " Talones.IdTalon AS dblIdTalon, Clientes.Nombre AS strNombre, Talones.NumDoc AS strNumDoc, Talones.ChkDoc AS strCHKDoc,"
            " Talones.CodDoc AS strCodDoc, Talones.CCDoc AS strCCDoc, Cuentas_Cliente.Cuenta AS strCuenta, Talones.FecVto AS strFechaVto,"
            " Talones.Importe AS dblImporte, Talones.Estado AS strEstado,"
            " (SELECT Multireferencia.NumFact FROM Multireferencia WHERE Multireferencia.IdTalon = Talones.IdTalon"
            " ORDER BY Multireferencia.Posicion LIMIT 1) AS strMultireferencia"
            " FROM Remesas INNER JOIN Talones ON Remesas.IdRemesa = Talones.IdRemesa"
            " LEFT JOIN Cuentas_Cliente ON Talones.IdCuentaCliente = Cuentas_Cliente.IdCuentaCliente"
            " LEFT JOIN Clientes ON Cuentas_Cliente.IdCliente = Clientes.IdCliente"
            " WHERE Remesas.Idordenante = ? AND Remesas.IdTipo = ?");
        // An invalid flag combination throws here, before any query runs.
        sql += ClausulaEstados(iActivos, iDesactivados, iErroneos);
        // The values follow the order of the ? marks: company, operation type, then the id list
        // when present.
        Params params{Txt(gstrIdOrdenante), Txt(strOperacion)};
        if (iTodas == 0) {
            sql += kEnLista;
            params << ListaIds(ids);
        }
        // Remittances sharing a description stay apart: each keeps its own group. Names and
        // descriptions in the Spanish order (data/Colaciones.h).
        sql += QStringLiteral(" ORDER BY Remesas.Descripcion COLLATE ESPANOL, Remesas.IdRemesa, Clientes.Nombre COLLATE ESPANOL, Talones.IdTalon");

        ActRptTalones rpt;
        rpt.origen = Origen(sql, params);
        // The same text is both the report's Tag and its visible title.
        rpt.Tag = Recurso(1202) + QStringLiteral(". ") + Recurso(1308);
        rpt.Control(QStringLiteral("lblTitulo")).texto = rpt.Tag;
        const auto fijar = [&](const char* nombre, const QString& texto) { rpt.Control(QLatin1String(nombre)).texto = texto; };
        fijar("lblCaptionRemesas", Recurso(640) + QLatin1Char(':'));
        fijar("lblCaptionTipo", Recurso(1008));
        fijar("lblCaptionReferencia12", Recurso(1276) + QLatin1Char(':'));
        fijar("lblCaptionReferencia16", Recurso(1275) + QLatin1Char(':'));
        fijar("lblCaptionNombre", Recurso(74));
        fijar("lblCaptionNumeroDocumento", Recurso(1292));
        fijar("lblCaptionCodDocumento", Recurso(1291));
        fijar("lblCaptionCuenta", Recurso(15));
        fijar("lblCaptionFechaVto", Recurso(609));
        fijar("lblCaptionReferencia", Recurso(31));
        fijar("lblCaptionImporteEuros", Recurso(1309));
        fijar("lblCaptionEstado", Recurso(1310));
        fijar("lblFecha", Recurso(662));
        fijar("lblPagina", Recurso(663));
        fijar("Lblde", Recurso(819));
        fijar("lblNDoc", Recurso(1311) + QLatin1Char(':'));
        fijar("lblFProceso", QStringLiteral("Fecha de Proceso:"));
        // Returns only once the preview has been closed or the PDF has been written.
        Mostrar(rpt);
        // Every error path throws, so 0 is the only value returned.
        return 0;
    });
}

void CInformes::InfClientesActRpt(int strOrden) {
    Relanzar(QStringLiteral(" CInformes.InfClientesActRpt "), [&] {
        QString sql = QStringLiteral(
            "SELECT Clientes.IdCliente AS strClave, Clientes.Nombre AS strNombre, Cuentas_Cliente.Cuenta AS strCuenta"
            " FROM Clientes LEFT JOIN Cuentas_Cliente ON Clientes.IdCliente = Cuentas_Cliente.IdCliente");
        // Any strOrden other than 0, 1 or 2 adds no ORDER BY, and rows come in whatever order the
        // database returns them.
        switch (strOrden) {
        case 0: sql += QStringLiteral(" ORDER BY Clientes.IdCliente, Clientes.Nombre COLLATE ESPANOL, Cuentas_Cliente.Cuenta"); break;
        case 1: sql += QStringLiteral(" ORDER BY Clientes.Nombre COLLATE ESPANOL, Clientes.IdCliente, Cuentas_Cliente.Cuenta"); break;
        case 2: sql += QStringLiteral(" ORDER BY Cuentas_Cliente.Cuenta, Clientes.IdCliente, Clientes.Nombre COLLATE ESPANOL"); break;
        default: break;
        }
        ActRptClientes rpt;
        rpt.origen = Origen(sql, {});
        rpt.Tag = Recurso(675) + QStringLiteral(". ") + Recurso(1313);
        rpt.Control(QStringLiteral("lblTitulo")).texto = rpt.Tag;
        rpt.Control(QStringLiteral("lblClave")).texto = Recurso(73);
        rpt.Control(QStringLiteral("lblNombre")).texto = Recurso(74);
        rpt.Control(QStringLiteral("lblCuenta")).texto = Recurso(15);
        rpt.Control(QStringLiteral("lblFecha")).texto = Recurso(662);
        rpt.Control(QStringLiteral("lblPagina")).texto = Recurso(663);
        rpt.Control(QStringLiteral("lblde")).texto = Recurso(819);
        Mostrar(rpt);
    });
}

void CInformes::InfLogImportaciones(const QString& strFecha, int intOrden) {
    Relanzar(QStringLiteral(" CInformes.InfLogImportaciones "), [&] {
        // The text is parsed back into a date; anything that does not parse stops the report with
        // a type-mismatch error naming the given text.
        const QDate fecha = ConvertirFecha(strFecha.trimmed()).date();
        if (!fecha.isValid()) throw TipoNoCoincide(strFecha);
        // Only the runs' rows of the session company's remittances, as the log viewer shows them.
        const QString sql = QStringLiteral(
            "SELECT Remesas.Descripcion AS strDescRemesa, Cuentas_Cliente.IdCliente AS strIdcliente,"
            " Cuentas_Cliente.Cuenta AS strCuenta, Talones.FecVto AS strFechaVto,"
            " Talones.Importe AS dblImporte, LogImportaciones.Descripcion AS strDescLog"
            " FROM LogImportaciones INNER JOIN Remesas ON LogImportaciones.IdRemesa = Remesas.IdRemesa"
            " INNER JOIN Talones ON LogImportaciones.IdTalon = Talones.IdTalon"
            " LEFT JOIN Cuentas_Cliente ON Talones.IdCuentaCliente = Cuentas_Cliente.IdCuentaCliente"
            " WHERE LogImportaciones.FechaImportacion = ? AND LogImportaciones.Orden = ? AND Remesas.Idordenante = ?"
            " ORDER BY Remesas.Descripcion COLLATE ESPANOL, Cuentas_Cliente.IdCliente, Talones.FecVto, LogImportaciones.Posicion");
        ActiveReport1 rpt;
        // FechaBBDD converts the date to the form stored in FechaImportacion; the bound order is
        // date, run number, company.
        rpt.origen = Origen(sql, {FechaBBDD(fecha), intOrden, Txt(gstrIdOrdenante)});
        rpt.Tag = Recurso(1240);
        rpt.Control(QStringLiteral("lblCaptionInforme")).texto = rpt.Tag;
        rpt.Control(QStringLiteral("lblCaptionFecha")).texto = Recurso(757) + QLatin1Char(':');
        rpt.Control(QStringLiteral("lblFecha")).texto = FormatoFecha(fecha, gstrFormatoFecha);
        rpt.Control(QStringLiteral("lblCaptionOrdenImp")).texto = Recurso(1316) + QLatin1Char(':');
        rpt.Control(QStringLiteral("lblOrden")).texto = QString::number(intOrden);
        // The print date is today's date, written in the user's date format.
        rpt.Control(QStringLiteral("lblFechaImpresion")).texto = Recurso(662) + QLatin1Char(' ') + FormatoFecha(FechaHoy(), gstrFormatoFecha);
        rpt.Control(QStringLiteral("lblDe")).texto = Recurso(819);
        rpt.Control(QStringLiteral("lblPagina")).texto = Recurso(663);
        rpt.Control(QStringLiteral("lblCaptionRemesa")).texto = Recurso(640);
        rpt.Control(QStringLiteral("lblCaptionClavecliente")).texto = Recurso(10);
        rpt.Control(QStringLiteral("lblCaptionCuentaCliente")).texto = Recurso(1315);
        rpt.Control(QStringLiteral("lblCaptionFechaVto")).texto = Recurso(609);
        rpt.Control(QStringLiteral("lblCaptionImporte")).texto = Recurso(590);
        rpt.Control(QStringLiteral("lblCaptionDescripcion")).texto = Recurso(806);
        Mostrar(rpt);
    });
}

QList<qint64> CInformes::IdsCarta(const QString& strRemesas) {
    // The list must end in "~": "12~7~" splits into "12", "7" and an empty last piece, which
    // removeLast drops. "12~7" or an empty text is rejected, and "~" leaves one empty piece that
    // fails the digit check, so a successful call never returns an empty list.
    const QString lista = strRemesas.trimmed();
    const AppError mal(ErrNum::ArgumentoInvalido,
                       QStringLiteral("La lista de remesas de la carta está vacía o mal formada: \"%1\".").arg(lista));
    if (!lista.endsWith(QLatin1Char('~'))) throw mal;
    QStringList piezas = lista.split(QLatin1Char('~'));
    piezas.removeLast();
    // At most 15 digits keeps every id within qint64. "12~~" fails here because of its empty
    // middle piece.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,15}$"));
    QList<qint64> ids;
    for (const QString& p : piezas) {
        if (!digitos.match(p.trimmed()).hasMatch()) throw mal;
        ids << p.trimmed().toLongLong();
    }
    return ids;
}

void CInformes::InformeCartaRpt(const QString& strRemesas, const QString& strIdOrdenante, const QString& strEnOrdenante,
                                const QString& strOfOrdenante, const QString& strDCOrdenante,
                                const QString& strCuentaOrdenante, const QString& strFechaEmision,
                                const QString& strTipoProd) {
    Relanzar(QStringLiteral(" CInformes.InformeCartaRpt "), [&] {
        const QList<qint64> ids = IdsCarta(strRemesas);
        // Only documents in state 1 are listed, grouped per remittance in the same order as the
        // documents report.
        const QString sql = QStringLiteral(
            "SELECT Remesas.IdRemesa AS dblIdRemesa, strftime('%d/%m/%Y', Remesas.FAlta) AS dFAlta,"
            " Talones.IdTalon AS dblIdTalon, Talones.Estado AS strEstado, Talones.NumDoc AS strCodDoc,"
            " strftime('%d/%m/%Y', Talones.FecVto) AS dFVto, Cuentas_Cliente.Cuenta AS strCuentaBeneficiario,"
            " Talones.IndCobroTimbre AS strAlaOrden, Talones.Importe AS dblImporte"
            " FROM Remesas INNER JOIN Talones ON Remesas.IdRemesa = Talones.IdRemesa"
            " LEFT JOIN Cuentas_Cliente ON Talones.IdCuentaCliente = Cuentas_Cliente.IdCuentaCliente"
            " WHERE Remesas.Idordenante = ? AND Talones.Estado = 1") +
                            kEnLista + QStringLiteral(" ORDER BY Remesas.Descripcion COLLATE ESPANOL, Remesas.IdRemesa, Talones.IdTalon");
        ActRptCarta rpt;
        // The company id bound here is the strIdOrdenante parameter.
        rpt.origen = Origen(sql, {Txt(strIdOrdenante), ListaIds(ids)});
        rpt.Tag = QStringLiteral("Listado de envío para Zidurad ed Izedire y Pagarés");
        const auto fijar = [&](const char* nombre, const QString& texto) { rpt.Control(QLatin1String(nombre)).texto = texto; };
        fijar("lblOficinaOrdenante", strOfOrdenante);
        fijar("lblCuentaOrdenante", strEnOrdenante + QLatin1Char('-') + strOfOrdenante + QLatin1Char('-') + strDCOrdenante +
                                        QLatin1Char('-') + strCuentaOrdenante);
        fijar("lblDatosPie", QLatin1Char('<') + strEnOrdenante + QLatin1Char('/') + strOfOrdenante + QLatin1Char('/') +
                                 strDCOrdenante + QLatin1Char('/') + strCuentaOrdenante + QLatin1Char('>'));
        // Day first always; a text that is no date prints as it was given.
        const QDate emision = ConvertirFecha(strFechaEmision.trimmed()).date();
        // The emission date is always printed as dd/MM/yyyy, regardless of gstrFormatoFecha.
        fijar("lblFechaEmision", emision.isValid() ? emision.toString(QStringLiteral("dd/MM/yyyy")) : strFechaEmision);
        fijar("lblCaptionFechaInforme", Recurso(662) + QLatin1Char(' ') + FormatoFecha(FechaHoy(), gstrFormatoFecha));
        fijar("lblFVto", QStringLiteral("Fecha Vencimiento"));
        fijar("lblAlaOrden", QStringLiteral("A la Orden (S/N)"));
        fijar("lblCaptionOficina", Recurso(13) + QLatin1Char(':'));
        fijar("lblNumDoc", QStringLiteral("Nº Documentos:"));
        fijar("LblFAlta", QStringLiteral("Fecha de Alta:"));
        fijar("lblImporteRem", QStringLiteral("Importe Total:"));
        fijar("lblFEmision", QStringLiteral("Fecha de Proceso:"));
        fijar("lblCaptionCuentaOrdenante", Recurso(15) + QLatin1Char(':'));
        fijar("lblDocum", Recurso(1319));
        fijar("lblBanco", Recurso(1320));
        fijar("lblOficina", Recurso(13));
        fijar("lblcuenta", Recurso(15));
        fijar("lblImporte", Recurso(1309));
        // The title and the four header lines depend on the product type; any type other than
        // these four leaves all five captions as the layout has them.
        if (strTipoProd == QLatin1String("QVT") || strTipoProd == QLatin1String("OET")) {
            fijar("lblTitulo", QStringLiteral("REMESAS DE CHEQUES INFERIORES A ") + gstrImporteTruncable + QStringLiteral(" EUROS"));
            fijar("lblCabLinea1", QStringLiteral("Para entregar en cualquier oficina Corvanta"));
            fijar("lblCabLinea2", gstrCartaLinea2);
            fijar("lblCabLinea3", gstrCartaLinea3);
            fijar("lblCabLinea4", gstrCartaLinea4);
        } else if (strTipoProd == QLatin1String("QVN") || strTipoProd == QLatin1String("OEN")) {
            fijar("lblTitulo", QStringLiteral("REMESAS DE CHEQUES SUPERIORES A ") + gstrImporteTruncable + QStringLiteral(" EUROS"));
            fijar("lblCabLinea1",
                  QStringLiteral("Le recordamos que los documentos de esta remesa deben ser entregados el mismo día del alta y"));
            fijar("lblCabLinea2", QStringLiteral("antes de las 17:00 en su oficina Corvanta."));
            fijar("lblCabLinea3", QStringLiteral("Para entregar en oficina <") + strOfOrdenante + QStringLiteral("> "));
            fijar("lblCabLinea4", QStringLiteral("La autorización de esta remesa puede ser realizada por cualquier oficina Corvanta"));
        }
        // The company description comes from the session's gstrIdOrdenante, not from the
        // strIdOrdenante parameter.
        fijar("lblDescEmpresa", COrdenantesCtrl().GetDescOrdenante(gstrIdOrdenante));
        fijar("lblPP", QStringLiteral("p.p."));
        fijar("lblCaptionLinea1", Recurso(1322));
        fijar("lblCaptionLinea2", Recurso(1323));
        fijar("lblCaptionLinea3", Recurso(1324));
        Mostrar(rpt);
    });
}
