/*
 * Lays out and fills the covering letter, one group per remittance keyed by dblIdRemesa, with its
 * header repeated on each page. The constructor places the controls of the group header: logo,
 * date, title, four heading lines, the remittance's particulars and the column captions. It also
 * places the detail line and the footer. FetchData reshapes each record before it prints,
 * splitting the drawer's account and formatting the amount. BeforePrint then fills the header's
 * document count and amount from the active documents of that remittance in Talones.
 */
#include "reports/ActRptCarta.h"

#include "app/Formato.h"
#include "data/Consultas.h"
#include "reports/PiezasInforme.h"

ActRptCarta::ActRptCarta() {
    orientacion = QPageLayout::Portrait;
    margenIzquierdo = margenDerecho = 1000;
    margenSuperior = margenInferior = 900;
    // Every right-hand position and width below is measured from ancho.
    const int ancho = AnchoUtil();
    campoGrupo = QStringLiteral("dblIdRemesa");
    repetirCabeceraGrupo = true;

    SeccionInforme& g = GroupHeader1;
    AnadirLogo(g);
    g.Anadir(Etiqueta("lblCaptionFechaInforme", QRect(ancho - 3500, 100, 3500, 240), {}, 9, false, Qt::AlignRight));
    g.Anadir(Etiqueta("lblTitulo", QRect(0, 850, ancho, 360), {}, 12, true, Qt::AlignHCenter));
    for (int i = 0; i < 4; ++i) {
        const QByteArray nombre = "lblCabLinea" + QByteArray::number(i + 1);
        g.Anadir(Etiqueta(nombre.constData(), QRect(0, 1400 + i * 260, ancho, 250), {}, 9));
    }
    // Four columns: a caption at 0, a value at xv, a second caption at xc2 and a second value at
    // xv2. Each box but the last ends 100 short of the next column, so the first value is 4600 -
    // 1900 - 100 = 2600 wide.
    const int xv = 1900, xc2 = 4600, xv2 = 6800;
    auto fila = [&](int y, const char* c1, const char* v1, const char* c2, const char* v2) {
        g.Anadir(Etiqueta(c1, QRect(0, y, xv - 100, 250), {}, 9, true));
        g.Anadir(Etiqueta(v1, QRect(xv, y, xc2 - xv - 100, 250), {}, 9));
        // A row with no second caption, such as the amount's row, fills only the first two
        // columns.
        if (c2) {
            g.Anadir(Etiqueta(c2, QRect(xc2, y, xv2 - xc2 - 100, 250), {}, 9, true));
            g.Anadir(Etiqueta(v2, QRect(xv2, y, ancho - xv2, 250), {}, 9));
        }
    };
    fila(2600, "lblCaptionOficina", "lblOficinaOrdenante", "lblFEmision", "lblFechaEmision");
    fila(2880, "lblNumDoc", "FldNumDoc", "lblCaptionCuentaOrdenante", "lblCuentaOrdenante");
    fila(3160, "lblImporteRem", "dblImporteRem", nullptr, nullptr);
    g.Anadir(Etiqueta("LblFAlta", QRect(0, 3440, xv - 100, 250), {}, 9, true));
    g.Anadir(CampoDatos("FldFAlta", QRect(xv, 3440, 2000, 250), "dFAlta", 9));
    // Hidden; it is bound to dblIdRemesa, the field the letter is grouped on.
    g.Anadir(CampoDatos("fldIdRemesa", QRect(4000, 3440, 800, 250), "dblIdRemesa")).visible = false;
    const int yc = 3900;
    g.Anadir(Etiqueta("lblDocum", QRect(0, yc, 1000, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblBanco", QRect(1100, yc, 700, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblOficina", QRect(1900, yc, 800, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblcuenta", QRect(2800, yc, 1300, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblFVto", QRect(4150, yc, 1850, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblAlaOrden", QRect(6050, yc, 1600, 240), {}, 8, true));
    g.Anadir(Etiqueta("lblImporte", QRect(7700, yc, ancho - 7700, 240), {}, 8, true, Qt::AlignRight));
    g.Anadir(Linea("Line1", 4180, ancho));
    g.alto = 4260;

    SeccionInforme& d = Detail;
    d.Anadir(CampoDatos("fldDocum", QRect(0, 10, 1000, 240), "strCodDoc"));
    // The drawer's entity, office and account number, each under its caption.
    camposCalculados = {QStringLiteral("strBancoBeneficiario"), QStringLiteral("strOficinaBeneficiario")};
    d.Anadir(CampoDatos("fldBancoBeneficiario", QRect(1100, 10, 700, 240), "strBancoBeneficiario"));
    d.Anadir(CampoDatos("fldOficinaBeneficiario", QRect(1900, 10, 800, 240), "strOficinaBeneficiario"));
    // FetchData overwrites strCuentaBeneficiario with the number part alone, so this box shows no
    // entity or office.
    d.Anadir(CampoDatos("fldCuentaBeneficiario", QRect(2800, 10, 1300, 240), "strCuentaBeneficiario"));
    d.Anadir(CampoDatos("fldFVto", QRect(4150, 10, 1850, 240), "dFVto"));
    d.Anadir(CampoDatos("fldAlaOrden", QRect(6050, 10, 1600, 240), "strAlaOrden", 8, false, Qt::AlignHCenter));
    d.Anadir(CampoDatos("fldImporte", QRect(7700, 10, ancho - 7700, 240), "dblImporte", 8, false, Qt::AlignRight));
    // Hidden fields that keep the document's id and state in the record.
    d.Anadir(CampoDatos("fldIdTalon", QRect(0, 10, 800, 240), "dblIdTalon")).visible = false;
    d.Anadir(CampoDatos("fldEstado", QRect(0, 10, 800, 240), "strEstado")).visible = false;
    d.alto = 260;

    SeccionInforme& f = GroupFooter1;
    f.Anadir(Linea("Line2", 60, ancho));
    f.Anadir(Etiqueta("lblCaptionLinea1", QRect(0, 500, ancho, 250), {}, 9));
    f.Anadir(Etiqueta("lblCaptionLinea2", QRect(0, 900, ancho, 250), {}, 9));
    f.Anadir(Etiqueta("lblCaptionLinea3", QRect(0, 1160, ancho, 250), {}, 9));
    f.Anadir(Etiqueta("lblDatosPie", QRect(0, 1560, ancho, 250), {}, 9));
    f.Anadir(Etiqueta("lblDescEmpresa", QRect(0, 2200, ancho, 250), {}, 9, true));
    f.Anadir(Etiqueta("lblPP", QRect(0, 2500, ancho, 250), {}, 9));
    f.alto = 2800;
    f.saltoPagina = 2;
}

void ActRptCarta::FetchData(RegistroInforme& campos, bool eof) {
    if (eof) return;
    // A record without strCuentaBeneficiario leaves all three account fields as read.
    const QVariant cuenta = campos.Valor(QStringLiteral("strCuentaBeneficiario"));
    if (cuenta.isValid()) {
        // Entity, office and number under "Banco", "Oficina" and "Cuenta"; no check digits.
        // An account of any other length prints empty.
        const QString c = cuenta.toString();
        // Example: "12345678901234567890" gives entity "1234", office "5678" and number
        // "1234567890"; positions 8 and 9 are skipped.
        const bool completa = c.size() == 20;
        campos.Fijar(QStringLiteral("strBancoBeneficiario"), completa ? c.left(4) : QString());
        campos.Fijar(QStringLiteral("strOficinaBeneficiario"), completa ? c.mid(4, 4) : QString());
        campos.Fijar(QStringLiteral("strCuentaBeneficiario"), completa ? c.mid(10) : QString());
    }
    const QVariant importe = campos.Valor(QStringLiteral("dblImporte"));
    // The amount becomes text in the #,##0.00 pattern; a record with no amount keeps it as read.
    if (importe.isValid()) campos.Fijar(QStringLiteral("dblImporte"), Formato(importe.toDouble(), QStringLiteral("#,##0.00")));
}

void ActRptCarta::BeforePrint(SeccionInforme& seccion, const RegistroInforme& campos) {
    // Only the group header takes the count and sum; the detail and footer print as laid out.
    if (&seccion != &GroupHeader1) return;
    const QVariant id = campos.Valor(QStringLiteral("dblIdRemesa"));
    // Counts and sums only the documents with Estado 1 of the current remittance, taken from the
    // record's dblIdRemesa.
    RecordsetPtr rs = Consulta(QStringLiteral("SELECT count(*) AS cuenta, sum(Importe) AS SumImp FROM Talones"
                                              " WHERE IdRemesa = ? AND Estado = 1"),
                               {id});
    if (rs->IsEOF()) return;
    seccion.Control(QStringLiteral("FldNumDoc")).texto = QString::number(rs->Integer(QStringLiteral("cuenta")));
    seccion.Control(QStringLiteral("dblImporteRem")).texto =
        FormatoCentimos(ACentimos(rs->Number(QStringLiteral("SumImp"))), QStringLiteral("#,##0.00"));
}
