/*
 * Lays out the clients report and blanks repeated client keys. The constructor builds a page
 * header with logo, date, page numbering, title and column captions. It adds an empty group header
 * on strClave and a three-field detail line. Initialize resets the remembered key so that each run
 * starts from its first line, and FetchData compares each record's key with it.
 */
#include "reports/ActRptClientes.h"

#include "app/Fechas.h"
#include "app/Globals.h"
#include "reports/PiezasInforme.h"

ActRptClientes::ActRptClientes() {
    orientacion = QPageLayout::Portrait;
    FijarMargenes(500);
    const int ancho = AnchoUtil();
    campoGrupo = QStringLiteral("strClave");

    SeccionInforme& ph = PageHeader;
    AnadirLogo(ph);
    AnadirFecha(ph, ancho, 40, "lblFecha", "lblDate");
    AnadirNumeracion(ph, ancho, 300, "lblPagina", "fldPagX", "lblde", "fldPagY");
    ph.Anadir(Etiqueta("lblTitulo", QRect(0, 720, ancho, 360), {}, 12, true, Qt::AlignHCenter));
    ph.Anadir(Linea("Line1", 1160, ancho));
    ph.Anadir(Etiqueta("lblClave", QRect(0, 1200, 1900, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblNombre", QRect(2000, 1200, 5200, 240), {}, 8, true));
    ph.Anadir(Etiqueta("lblCuenta", QRect(7400, 1200, ancho - 7400, 240), {}, 8, true));
    ph.Anadir(Linea("Line2", 1470, ancho));
    ph.alto = 1560;

    GroupHeader1.alto = 0;

    Detail.Anadir(CampoDatos("fldClave", QRect(0, 10, 1900, 240), "strClave"));
    Detail.Anadir(CampoDatos("fldNombre", QRect(2000, 10, 5200, 240), "strNombre"));
    Detail.Anadir(CampoDatos("fldCuenta", QRect(7400, 10, ancho - 7400, 240), "strCuenta"));
    Detail.alto = 260;
}

void ActRptClientes::Initialize() {
    FijarMargenes(500);
    // Without this reset, a rerun's first line could be blanked against the last key of the
    // previous run.
    m_primero = true;
    m_clave.clear();
}

// The date label shows today's date in the session's date format.
void ActRptClientes::DataInitialize() { Control(QStringLiteral("lblDate")).texto = FormatoFecha(FechaHoy(), gstrFormatoFecha); }

void ActRptClientes::FetchData(RegistroInforme& campos, bool eof) {
    if (eof) return;
    // The account is reformatted by CuentaInforme with "-" as separator before the line prints.
    campos.Fijar(QStringLiteral("strCuenta"), CuentaInforme(campos.Valor(QStringLiteral("strCuenta")), QStringLiteral("-")));
    // m_clave keeps the key as read, before any blanking. Rows A acc1, A acc2, B acc3 print as A
    // acc1, then acc2 alone, then B acc3.
    const QString clave = campos.Texto(QStringLiteral("strClave"));
    // The first record of a run always shows its key, whatever m_clave held.
    if (m_primero) {
        m_clave = clave;
        m_primero = false;
    } else if (clave != m_clave) {
        m_clave = clave;
    } else {
        // The same client as the line above: only its account shows.
        campos.Fijar(QStringLiteral("strClave"), QString());
        campos.Fijar(QStringLiteral("strNombre"), QString());
    }
}
