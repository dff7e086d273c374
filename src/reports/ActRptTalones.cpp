/*
 * Lays out and fills the landscape documents report, grouped by remittance id, with the group
 * header repeated on each page. The header shows the remittance's description, type caption,
 * process date and references, then the column captions. Each detail line is one document, and the
 * footer counts the group's documents and sums their amounts. FetchData turns each record's
 * account, amount, due date and state into text, and Format fills the type caption and sets the
 * footer's page break. m_finDatos links them: DataInitialize clears it, FetchData sets it at the
 * end of the data, and Format reads it.
 */
#include "reports/ActRptTalones.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Globals.h"
#include "reports/PiezasInforme.h"

ActRptTalones::ActRptTalones() {
    orientacion = QPageLayout::Landscape;
    FijarMargenes(500);
    const int ancho = AnchoUtil();
    campoGrupo = QStringLiteral("dblIdRemesa");
    repetirCabeceraGrupo = true;

    AnadirLogo(PageHeader);
    // The title starts 2600 in from the left and ends 3000 short of the right edge, between the
    // logo and the date and page numbers.
    PageHeader.Anadir(Etiqueta("lblTitulo", QRect(2600, 120, ancho - 5600, 360), {}, 12, true, Qt::AlignHCenter));
    AnadirFecha(PageHeader, ancho, 40, "lblFecha", "lblDate");
    AnadirNumeracion(PageHeader, ancho, 300, "lblPagina", "fldPagX", "Lblde", "fldPagY");
    PageHeader.alto = 760;

    SeccionInforme& g = GroupHeader1;
    g.Anadir(Etiqueta("lblCaptionRemesas", QRect(0, 60, 1800, 260), {}, 9, true));
    g.Anadir(CampoDatos("fldRemesa", QRect(1900, 60, 9000, 260), "strDescRemesa", 9, true));
    g.Anadir(Etiqueta("lblCaptionTipo", QRect(0, 330, 1800, 240)));
    g.Anadir(Etiqueta("lblDescripcionTipo", QRect(1900, 330, 6000, 240)));
    // Hidden; it brings strTipo into the header, where Format turns it into a caption.
    g.Anadir(CampoDatos("fldTipo", QRect(8000, 330, 800, 240), "strTipo")).visible = false;
    g.Anadir(Etiqueta("lblFProceso", QRect(0, 580, 1800, 240)));
    g.Anadir(CampoDatos("fldFProceso", QRect(1900, 580, 2000, 240), "dFProceso"));
    g.Anadir(Etiqueta("lblCaptionReferencia12", QRect(0, 830, 1800, 240)));
    g.Anadir(CampoDatos("fldRef12", QRect(1900, 830, 2200, 240), "strRef12"));
    g.Anadir(Etiqueta("lblCaptionReferencia16", QRect(4300, 830, 1600, 240)));
    g.Anadir(CampoDatos("fldRef16", QRect(6000, 830, 2600, 240), "strRef16"));
    g.Anadir(Linea("Line1", 1140, ancho));
    const int yc = 1180;
    g.Anadir(Etiqueta("lblCaptionNombre", QRect(0, yc, 3900, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblCaptionNumeroDocumento", QRect(4000, yc, 1500, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblCaptionCodDocumento", QRect(5600, yc, 1550, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblCaptionCuenta", QRect(7250, yc, 2600, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblCaptionFechaVto", QRect(9900, yc, 1200, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblCaptionReferencia", QRect(11200, yc, 1500, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblCaptionImporteEuros", QRect(12700, yc, 1600, 240), {}, 8, true, Qt::AlignRight));
    g.Anadir(Etiqueta("lblCaptionEstado", QRect(14500, yc, ancho - 14500, 240), {}, 8, true));
    g.Anadir(Linea("Line2", 1450, ancho));
    g.alto = 1500;

    SeccionInforme& d = Detail;
    d.Anadir(CampoDatos("fldNombre", QRect(0, 10, 3900, 240), "strNombre"));
    // Hidden under the name; it carries the document id that the footer counts.
    d.Anadir(CampoDatos("fldIdTalon", QRect(3000, 10, 800, 240), "dblIdTalon")).visible = false;
    d.Anadir(CampoDatos("fldNumDoc", QRect(4000, 10, 900, 240), "strNumDoc"));
    d.Anadir(CampoDatos("fldCHKDoc", QRect(4950, 10, 300, 240), "strCHKDoc"));
    d.Anadir(CampoDatos("fldCodDoc", QRect(5600, 10, 600, 240), "strCodDoc"));
    d.Anadir(CampoDatos("fldCCDoc", QRect(6250, 10, 300, 240), "strCCDoc"));
    d.Anadir(CampoDatos("fldCuenta", QRect(7250, 10, 2600, 240), "strCuenta"));
    d.Anadir(CampoDatos("fldFechaVto", QRect(9900, 10, 1200, 240), "strFechaVto"));
    d.Anadir(CampoDatos("fldMultiReferencia", QRect(11200, 10, 1500, 240), "strMultireferencia"));
    d.Anadir(CampoDatos("fldImporte", QRect(12700, 10, 1600, 240), "dblImporte", 8, false, Qt::AlignRight));
    d.Anadir(CampoDatos("fldEstado", QRect(14500, 10, ancho - 14500, 240), "strEstado"));
    d.alto = 260;

    SeccionInforme& f = GroupFooter1;
    f.Anadir(Linea("Line3", 60, ancho));
    f.Anadir(Etiqueta("lblNDoc", QRect(0, 120, 900, 240), {}, 8, true));
    // A count of dblIdTalon per remittance gives its number of documents.
    f.Anadir(Resumido(CampoDatos("fldTotalDocs", QRect(950, 120, 900, 240), "dblIdTalon", 8, true), Resumen::CuentaGrupo));
    f.Anadir(Resumido(CampoDatos("fldImporteRemesa", QRect(11200, 120, 3100, 240), "dblImporte", 8, true, Qt::AlignRight),
                      Resumen::SumaGrupo, QStringLiteral("#,##0.00")));
    f.alto = 600;
    f.saltoPagina = 2;
}

void ActRptTalones::Initialize() { FijarMargenes(500); }

void ActRptTalones::DataInitialize() {
    Control(QStringLiteral("lblDate")).texto = FormatoFecha(FechaHoy(), gstrFormatoFecha);
    // Cleared at each run, so a rerun does not start with the footer's page break already off.
    m_finDatos = false;
}

void ActRptTalones::FetchData(RegistroInforme& campos, bool eof) {
    // From here on, Format turns the footer's page break off.
    if (eof) {
        m_finDatos = true;
        return;
    }
    // A record with no document id is left as read: no account, amount, due date or state text is
    // set.
    if (campos.EsNulo(QStringLiteral("dblIdTalon"))) return;
    // The account is formatted by CuentaInforme with no separator.
    campos.Fijar(QStringLiteral("strCuenta"), CuentaInforme(campos.Valor(QStringLiteral("strCuenta")), QString()));
    const QVariant importe = campos.Valor(QStringLiteral("dblImporte"));
    // A missing amount prints as the empty text.
    campos.Fijar(QStringLiteral("dblImporte"), importe.isValid() ? Formato(importe.toDouble(), QStringLiteral("#,##0.00")) : QString());
    // Only these families carry a due date.
    static const QStringList conVencimiento = {QStringLiteral("82"), QStringLiteral("90"), QStringLiteral("91"),
                                               QStringLiteral("83"), QStringLiteral("77")};
    // The family is the first two characters of the trimmed code: " 905123" gives "90", which
    // shows a due date, while "7012" gives "70", which does not.
    const QString familia = campos.Texto(QStringLiteral("strCodDoc")).trimmed().left(2);
    ControlInforme& vto = Detail.Control(QStringLiteral("fldFechaVto"));
    // The control belongs to the detail band that every line shares, so its visibility is set
    // again for each document.
    vto.visible = conVencimiento.contains(familia);
    if (vto.visible)
        campos.Fijar(QStringLiteral("strFechaVto"), FormatoFecha(FechaIso(campos.Valor(QStringLiteral("strFechaVto"))), gstrFormatoFecha));
    // Any state other than 1, 2 or 3, the empty one included, prints empty.
    const QString estado = campos.Texto(QStringLiteral("strEstado")).trimmed();
    campos.Fijar(QStringLiteral("strEstado"), estado == QLatin1String("1")   ? QStringLiteral("Activado")
                                              : estado == QLatin1String("2") ? QStringLiteral("Desactivado")
                                              : estado == QLatin1String("3") ? QStringLiteral("Erróneo")
                                                                             : QString());
}

void ActRptTalones::Format(SeccionInforme& seccion, const RegistroInforme& campos) {
    if (&seccion == &GroupHeader1) {
        // The codes compare exactly; any other text, or none, leaves the type caption empty.
        const QString tipo = campos.Texto(QStringLiteral("strTipo"));
        seccion.Control(QStringLiteral("lblDescripcionTipo")).texto = tipo == QLatin1String("QVT")   ? gstrEtiquetaQVT
                                                                      : tipo == QLatin1String("QVN") ? gstrEtiquetaQVN
                                                                      : tipo == QLatin1String("OET") ? gstrEtiquetaOET
                                                                      : tipo == QLatin1String("OEN") ? gstrEtiquetaOEN
                                                                                                     : QString();
    } else if (&seccion == &GroupFooter1) {
        // The last remittance leaves no empty page behind.
        seccion.saltoPagina = m_finDatos ? 0 : 2;
    }
}
