#pragma once
// Document entry window: one cheque, promissory note or certified payment of a remittance,
// typed in, delivered by the cheque reader, or changed. Three panels in one place: the
// document ("TALON"), the client choice ("CLIENTE") and the invoice references
// ("MULTIREFER"). The rules live in the model EntradaTalon (EntradaTalon.h); the two side
// panels speak to it themselves (FrmPanelClientesTalon.h, FrmPanelReferenciasTalon.h). The
// window builds the document panel, passes its boxes' keys, changes and focus to the model,
// shows the model's state, answers its questions and holds the cheque reader.
//
// Opening (modal): FrmMantenimientoTalones frm(idRemesa, idTalon, tipoRemesa, padre);
// frm.exec();  idTalon 0 = new document. The caller reloads its lists afterwards.
#include "app/ui/VentanaVTL.h"
#include "entry/EntradaTalon.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class Comunica;
class QComboBox;
class QKeyEvent;
class CajaFecha;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGridLayout;
class QStackedWidget;
class QTabWidget;
class PanelClientesTalon;
class PanelReferenciasTalon;

class FrmMantenimientoTalones : public VentanaVTL, private SalidaEntradaTalon {
    Q_OBJECT
public:
    FrmMantenimientoTalones(double idRemesa, double idTalon, const QString& tipoRemesa = {},
                            QWidget* parent = nullptr);
    ~FrmMantenimientoTalones() override;

    // Registers the opener the main window uses ("FrmMantenimientoTalones", arguments
    // "IdRemesa" and "IdTalon", 0 for a new document).
    static void Registrar();

    const EntradaTalon& Modelo() const { return m_modelo; }
    // The window's data changed since load or the last save (mblnCambios).
    bool HayCambios() const { return m_modelo.mblnCambios; }
    EstadoTapaFecha EstadoTapa() const { return m_modelo.tapa; }
    qint64 TotalReferenciasCentimos() const { return m_modelo.totalReferencias; }
    // The reader object of this window (null when no reader model could be loaded).
    Comunica* Lectora() const { return objLectora; }

public slots:
    // The reader's three events.
    void objLectora_LectoraDatos(const QVariantMap& Dato);
    void objLectora_LectoraError(int Error, const QString& Descripcion);
    void objLectora_LectoraActiva(bool OnOff);

    // Closing ends the typing into a reference cell first: what was typed is a change the
    // closing question asks about.
    void done(int r) override;

protected:
    void Form_Load() override;
    // A change of the document, or of the references grid while its panel is open.
    bool DatosCambiados() const override { return m_modelo.mblnCambios || m_modelo.mblnCambiosReferencias; }
    QString TituloCambios() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // How the model speaks (SalidaEntradaTalon).
    MsgAnswer Mensaje(const MsgRequest& peticion) override;
    void Enfocar(CampoTalon campo, bool diferido) override;
    void EnfocarRechazado(CampoTalon campo) override;
    bool TieneFoco(CampoTalon campo) const override;
    void Avanzar(int veces) override;
    void Celda(RejillaTalon rejilla, int col, int fila) override;
    void Cerrar() override;

    // Shows the model's state in every control (again while the showing itself changed it).
    void Refrescar();
    void Pintar();
    void PonerTapa();
    // Runs a model step for an event of the window, then shows the state it leaves.
    void Actuar(const std::function<void()>& paso);
    // The Tab keystrokes the model asked for (Avanzar), made once the current event is over,
    // or before a key that comes for the box they move from (MoverAntesDeLaTecla).
    void MoverAdelante();
    // A key pressed in a box that is to move on (its move still waiting among the events, or
    // the box filled to its length by a key still down and the new key a character): the box
    // moves on first. True when the key then belongs to another control, the one that has the
    // focus now: a key typed ahead, or pressed before the one that filled the box was released,
    // goes into the next box. A character typed into a box that was full already (a correction)
    // stays there, where it is dropped, and so does one typed ahead of the move its release
    // starts: the next box keeps its text.
    bool MoverAntesDeLaTecla(QObject* o, const QKeyEvent* k, CampoTalon c);
    // The keys of the boxes going down and up (m_teclaAbajo). TeclaSoltadaEnCaja: whether the
    // key released had typed into its box.
    void TeclaPulsadaEnCaja(QObject* o, const QKeyEvent* k);
    bool TeclaSoltadaEnCaja(QObject* o, const QKeyEvent* k);
    // The box's text changed by the character key still down in it.
    bool LlenadaPorTeclaAbajo(const QLineEdit* caja) const;
    // The caret behind a key carried into a box that has just taken the focus.
    void ColocarTrasLlevada();
    QWidget* Control(CampoTalon c) const;
    CampoTalon CampoDe(QObject* o) const;
    void CmdxAceptar_Click();
    void IndicadorLectora(bool activo);
    void CrearLectora();

    // Building and wiring (FrmMantenimientoTalonesControles.cpp).
    void ConstruirControles();
    void ConstruirCuenta(QWidget* pag, QGridLayout* g);
    void ConstruirDocumento(QWidget* pag, QGridLayout* g);
    void ConstruirReferenciaYCliente(QWidget* pag, QGridLayout* g);
    void ConstruirBandaYLectora(QWidget* pag, QGridLayout* g);
    void OrdenDeTabulacion();
    void ConectarEventos();
    void FocoEntra(QObject* o);
    void FocoSale(QObject* o, Qt::FocusReason razon);

    EntradaTalon m_modelo;

    // Controls (objectName = member name). The three panels lie in fraPaneles.
    QStackedWidget* fraPaneles = nullptr;
    QTabWidget* fraTalon = nullptr;
    PanelClientesTalon* fraListaCliente = nullptr;
    PanelReferenciasTalon* fraMultiReferencia = nullptr;
    QLineEdit *txtEntidad = nullptr, *txtOficina = nullptr, *txtDC = nullptr, *txtNumCuenta = nullptr;
    QLineEdit *txtNumImporte = nullptr, *txtNumDoc = nullptr, *txtChkDocumento = nullptr, *txtChkCodDoc = nullptr;
    QLineEdit *txtNumFactura = nullptr, *txtConceptoFactura = nullptr, *txtImporteFactura = nullptr;
    QLineEdit *txtClaveCli = nullptr, *txtNombreCli = nullptr, *txtReferenciaCli = nullptr, *txtTelefonoCli = nullptr,
              *txtMovilCli = nullptr, *txtEmailCli = nullptr;
    QLineEdit* m_cajas[kCajasTalon] = {};  // the text boxes by CampoTalon (the code's: cboCodDoc's edit part)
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

    Comunica* objLectora = nullptr;

    bool m_refrescando = false;
    int m_avancesPendientes = 0;         // Tab keystrokes asked for and not made yet
    QPointer<QWidget> m_origenAvance;    // the control they move from
    bool m_avanceLleva = true;           // they take the characters typed ahead of them along
    bool m_soltandoSinTeclear = false;   // a key released that typed nothing into its box
    // The last character key pressed in a box, while it is down: the box, the key (its text when
    // it has no code), the box's text before it.
    struct TeclaAbajo {
        QPointer<QLineEdit> caja;
        int tecla = 0;
        QString texto;
        QString antes;
    } m_teclaAbajo;
    bool m_moviendo = false;             // MoverAdelante under way
    QPointer<QLineEdit> m_trasLlevada;   // a box a key was carried into, its caret to place
    bool m_otraVez = false;
    bool m_enAceptar = false;
    bool m_eleccionLista = false;
};
