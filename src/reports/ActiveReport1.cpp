/*
 * Builds the landscape import-log layout and turns each fetched record into display text before it
 * prints. The constructor places the page header (logo, framed title, print date, page numbering,
 * run date and number, and the column captions between two rules) and a one-line detail band whose
 * fields sit at the same x positions and widths as their captions. The caller fills in the
 * captions' texts after construction, and FetchData rewrites the amount, due date and account of
 * every record as it arrives.
 */
#include "reports/ActiveReport1.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "reports/PiezasInforme.h"

ActiveReport1::ActiveReport1() {
    orientacion = QPageLayout::Landscape;
    // Margins are set before AnchoUtil is read, and Initialize sets the same 500 again; keep the
    // two values equal so the widths computed here still fit the printed page.
    FijarMargenes(500);
    const int ancho = AnchoUtil();

    SeccionInforme& ph = PageHeader;
    AnadirLogo(ph);
    // The frame and the title inside it leave 3400 twips at each side, so the title stays clear of
    // the logo at the left and the print date at the right.
    ph.Anadir(Figura("Shape1", TipoControl::Marco, QRect(3400, 40, ancho - 6800, 560)));
    ph.Anadir(Etiqueta("lblCaptionInforme", QRect(3500, 120, ancho - 7000, 400), {}, 12, true, Qt::AlignHCenter));
    ph.Anadir(Etiqueta("lblFechaImpresion", QRect(ancho - 2700, 40, 2700, 240), {}, 8, false, Qt::AlignRight));
    AnadirNumeracion(ph, ancho, 300, "lblPagina", "fldPagina", "lblDe", "fldTotal");
    ph.Anadir(Etiqueta("lblCaptionFecha", QRect(0, 760, 1500, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblFecha", QRect(1600, 760, 2000, 240)));
    ph.Anadir(Etiqueta("lblCaptionOrdenImp", QRect(0, 1010, 1500, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblOrden", QRect(1600, 1010, 2000, 240)));
    ph.Anadir(Linea("Line1", 1320, ancho));
    // The warning text is the widest column, at the right: every text the import writes fits
    // on one line there; the other columns fit their values, and a longer text grows.
    const int yc = 1360, xDesc = 7550;
    // Each caption and its detail field share the same x and width; the amount column ends at 6200
    // + 1250 = 7450, which leaves a 100 gap before the warning column at xDesc.
    ph.Anadir(Etiqueta("lblCaptionRemesa", QRect(0, yc, 1350, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblCaptionClavecliente", QRect(1450, yc, 1200, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblCaptionCuentaCliente", QRect(2750, yc, 2250, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblCaptionFechaVto", QRect(5100, yc, 1000, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblCaptionImporte", QRect(6200, yc, 1250, 240), {}, 8, true, Qt::AlignRight));
    ph.Anadir(Etiqueta("lblCaptionDescripcion", QRect(xDesc, yc, ancho - xDesc, 240), {}, 8, true));
    ph.Anadir(Linea("Line2", 1630, ancho));
    ph.alto = 1720;

    Detail.Anadir(CampoDatos("fldDescRemesa", QRect(0, 10, 1350, 240), "strDescRemesa"));
    Detail.Anadir(CampoDatos("fldClaveCliente", QRect(1450, 10, 1200, 240), "strIdcliente"));
    Detail.Anadir(CampoDatos("fldCuentaCliente", QRect(2750, 10, 2250, 240), "strCuenta"));
    Detail.Anadir(CampoDatos("fldFechaVto", QRect(5100, 10, 1000, 240), "strFechaVto"));
    Detail.Anadir(CampoDatos("fldImporte", QRect(6200, 10, 1250, 240), "dblImporte", 8, false, Qt::AlignRight));
    Detail.Anadir(CampoDatos("fldDescError", QRect(xDesc, 10, ancho - xDesc, 240), "strDescLog"));
    // A height of 260 leaves 10 above and 10 below the 240-high fields.
    Detail.alto = 260;
}

void ActiveReport1::Initialize() { FijarMargenes(500); }

void ActiveReport1::FetchData(RegistroInforme& campos, bool eof) {
    // At end of data the record is left untouched.
    if (eof) return;
    const QVariant importe = campos.Valor(QStringLiteral("dblImporte"));
    // The amount becomes text with two decimals and grouped thousands, so from here on the field
    // holds a string, not a number.
    campos.Fijar(QStringLiteral("dblImporte"), Formato(importe.toDouble(), QStringLiteral("#,##0.00")));
    const QVariant vto = campos.Valor(QStringLiteral("strFechaVto"));
    // A NULL due date gives an invalid QVariant and prints as "-"; any other value is read by
    // FechaIso and rewritten in the user's date format.
    campos.Fijar(QStringLiteral("strFechaVto"), vto.isValid() ? FormatoFecha(FechaIso(vto), gstrFormatoFecha) : QStringLiteral("-"));
    campos.Fijar(QStringLiteral("strCuenta"), CuentaInforme(campos.Valor(QStringLiteral("strCuenta")), QStringLiteral("-")));
}
