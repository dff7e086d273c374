#pragma once
// Document entry window: one cheque, promissory note or certified payment of a remittance,
// typed in, delivered by the cheque reader, or changed. Three panels in one place: the
// document ("TALON"), the client choice ("CLIENTE") and the invoice references
// ("MULTIREFER"). Aceptar checks the document (ValidacionTalon.h), settles its client and
// account, refuses a duplicate and saves it through the document logic; a new document
// leaves the window cleared for the next cheque, a changed one closes it.
//
// Opening (modal): FrmMantenimientoTalones frm(idRemesa, idTalon, tipoRemesa, padre);
// frm.exec();  idTalon 0 = new document. The caller reloads its lists afterwards.
#include "app/ui/VentanaVTL.h"
#include "documents/Talon.h"
#include "entry/ValidacionTalon.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

class Comunica;
class QComboBox;
class CajaFecha;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QFocusEvent;
class QGridLayout;
class QKeyEvent;
class QTabWidget;
class PanelClientesTalon;
class PanelReferenciasTalon;
class Spread;

class FrmMantenimientoTalones : public VentanaVTL {
    Q_OBJECT
public:
    FrmMantenimientoTalones(double idRemesa, double idTalon, const QString& tipoRemesa = {},
                            QWidget* parent = nullptr);
    ~FrmMantenimientoTalones() override;

    // Registers the opener the main window uses ("FrmMantenimientoTalones", arguments
    // "IdRemesa" and "IdTalon", 0 for a new document).
    static void Registrar();

    double IdRemesa = 0;
    double IdTalon = 0;
    QString mstrTipoRemesa;

    // The window's data changed since load or the last save (mblnCambios).
    bool HayCambios() const { return mblnCambios; }
    EstadoTapaFecha EstadoTapa() const { return m_tapa; }
    qint64 TotalReferenciasCentimos() const { return mdblTotalReferencias; }
    // The reader object of this window (null when no reader model could be loaded).
    Comunica* Lectora() const { return objLectora; }

    // Shows the document held in colDatos.
    void MuestraDatos();
    void CargaClientes();
    void RellenaCliente(bool blnSoloCliente);

public slots:
    // The reader's three events.
    void objLectora_LectoraDatos(const QVariantMap& Dato);
    void objLectora_LectoraError(int Error, const QString& Descripcion);
    void objLectora_LectoraActiva(bool OnOff);

protected:
    void Form_Load() override;
    bool DatosCambiados() const override { return mblnCambios; }
    QString TituloCambios() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Building and wiring (FrmMantenimientoTalonesControles.cpp).
    void ConstruirControles();
    void ConstruirCuenta(QWidget* pag, QGridLayout* g);
    void ConstruirDocumento(QWidget* pag, QGridLayout* g);
    void ConstruirReferenciaYCliente(QWidget* pag, QGridLayout* g);
    void ConstruirBandaYLectora(QWidget* pag, QGridLayout* g);
    void OrdenDeTabulacion();
    void ConectarEventos();
    void FiltrosDeTeclas();
    void InstalarFiltros();
    void ConectarSenales();
    bool TeclaPulsada(QObject* o, QKeyEvent* k);
    // The first invoice amount holds all it can: the separator at its tenth place, two
    // decimals, or ten digits without separator.
    static bool ImporteFacturaLleno(const QString& texto);
    void TeclaSoltada(QObject* o, QKeyEvent* k);
    void FocoEntra(QObject* o);
    void FocoSale(QObject* o, QFocusEvent* e);
    void CargaTalon();
    void NuevoTalon();
    void LeerRemesa();
    void CargaTiposDocumento();
    void ActivaTabStop(bool blnActivo);
    void PonCaptionBotones(const QString& strPanel);
    void MostrarPanel(QWidget* panel);
    void IndicadorLectora(bool activo);
    void CrearLectora();

    // Change marking and moving on.
    void MarcarCambio();
    void Avanzar(int veces = 1);

    // Account boxes.
    void CuentaCambiada(QLineEdit* caja);
    bool ReglaEntidad();
    bool blnCalculaDC() const;
    void BuscaClienteCuenta();
    void MuestraIBAN();
    QString CuentaTecleada() const;
    bool CuentaVaciaParaRemesa() const;
    void VaciarCuenta();

    // Amount, number and code.
    void ImporteCambiado();
    void NumDocCambiado();
    void CodDocCambiado();
    void AplicarFamilia();
    void cboCodDoc_Click();
    void ChkDocumentoCambiado();
    void ChkCodDocCambiado();
    void PonerTapa(EstadoTapaFecha estado);
    void dtpFecha_DropDown();
    void LimpiarOpciones();

    // Client key.
    void txtClaveCli_LostFocus();
    void CompruebaClienteGenerico();
    bool blnClienteVacio() const;
    void EscribirCliente(const QString& clave);
    bool CuentaDeOtroCliente(const QString& clave);
    bool TipoEncaja(const QString& clave);
    void MostrarCuentaDelCliente(const QString& clave);
    void ResetearCuenta();
    bool PreguntaQ();

    // Client panel.
    void cmdSelCliente_Click();
    void sprClientes_Click(int col, int row);
    void sprCtasCli_Click(int col, int row);
    void cmdxAceptarCliente_Click();
    void cmdxCancelarCliente_Click();
    bool DocumentoTieneCuenta() const;

    // References.
    void ReferenciaCambiada(int col);
    void CalculaTotalReferencias();
    void cmdMultiRefer_Click();
    void CargaMultiReferencias();
    void cmdAltaRef_Click();
    void cmdBajaRef_Click();
    void sprMultiReferencias_Change();
    void cmdAceptarMultiRefer_Click();
    void cmdCancelarMultiRefer_Click();
    bool blnValidaReferencias();
    void GuardaReferencias();
    void RestauraReferencias();
    QList<FilaReferencia> FilasReferencias() const;

    // Aceptar.
    void CmdxAceptar_Click();
    DocumentoEntrada Documento() const;
    void FallaChequeo(const Rechazo& r);
    void DespuesDeGrabar(bool blnNuevo);
    void MostrarFallo(const QString& descripcion);

    // Controls (objectName = member name).
    QTabWidget* fraTalon = nullptr;
    PanelClientesTalon* fraListaCliente = nullptr;
    PanelReferenciasTalon* fraMultiReferencia = nullptr;
    QLineEdit *txtEntidad = nullptr, *txtOficina = nullptr, *txtDC = nullptr, *txtNumCuenta = nullptr;
    QLineEdit *txtNumImporte = nullptr, *txtNumDoc = nullptr, *txtChkDocumento = nullptr, *txtChkCodDoc = nullptr;
    QLineEdit *txtNumFactura = nullptr, *txtConceptoFactura = nullptr, *txtImporteFactura = nullptr;
    QLineEdit *txtClaveCli = nullptr, *txtNombreCli = nullptr, *txtReferenciaCli = nullptr, *txtTelefonoCli = nullptr,
              *txtMovilCli = nullptr, *txtEmailCli = nullptr;
    QLineEdit *txtNumDocBis = nullptr, *txtEntidadBis = nullptr, *txtOficinaBis = nullptr, *txtNumCuentaBis = nullptr,
              *txtCodDocBis = nullptr, *txtImporteBis = nullptr;
    QComboBox* cboCodDoc = nullptr;
    CajaFecha* dtpFecha = nullptr;
    QLabel* picTapaFecha = nullptr;
    QFrame* picCodDocValidos = nullptr;
    QLabel* lblTiposValidos = nullptr;
    QGroupBox* fraTipoPagare = nullptr;
    QRadioButton *optAlPortador = nullptr, *optOtros = nullptr;
    QPushButton *cmdMultiRefer = nullptr, *cmdSelCliente = nullptr, *CmdxAceptar = nullptr, *cmdxCancelar = nullptr;
    QLabel* lblIBAN = nullptr;
    QLabel* lblDatosIBAN[5] = {};
    QLabel *lblDescBanco = nullptr, *lblPagueseA = nullptr, *lblLetImporte = nullptr;
    QLabel *lblRemesa = nullptr, *lblCodTalon = nullptr;
    QLabel *lblLector = nullptr, *picLectorON = nullptr, *picLectorOFF = nullptr, *picLed = nullptr;
    QGroupBox* FraCliente = nullptr;
    // The side panels' controls, as the panels made them.
    Spread *sprClientes = nullptr, *sprCtasCli = nullptr, *sprMultiReferencias = nullptr;
    QLabel *lblCodCli = nullptr, *lblCtaCli = nullptr;
    QPushButton *cmdxAceptarCliente = nullptr, *cmdxCancelarCliente = nullptr;
    QPushButton *cmdAltaRef = nullptr, *cmdBajaRef = nullptr, *cmdAceptarMultiRefer = nullptr,
                *cmdCancelarMultiRefer = nullptr;

    Comunica* objLectora = nullptr;
    QVariantMap colDatos;

    // Window state.
    // The document shown (0: a new one); lblCodTalon shows it.
    double m_idTalon = 0;
    void PonerIdTalon(double id);
    bool mblnCambios = false;
    bool mblnCargando = false;
    bool mblnCargado = false;
    bool mblnReferenciasPorCargar = true;
    bool mblnCuentaTecleada = false;
    bool mblnCambiosReferencias = false;
    bool mblnSaltarReflejo = false;
    bool mblnIgnorarClaveCli = false;
    bool mblnClienteDeCuenta = false;
    bool mblnClaveResuelta = false;
    int mintTeclaPendiente = 0;
    QDate mdatFechaProceso;
    QString mstrTiposValidos;
    qint64 mdblTotalReferencias = 0;  // in cents
    QList<FilaReferencia> mtReferencias;
    EstadoTapaFecha m_tapa = EstadoTapaFecha::SinFecha;
    bool m_enAceptarRef = false;
    bool m_enAceptar = false;
    bool m_enVaciado = false;
    bool m_resolverClave = false;
    bool m_eleccionLista = false;
};
