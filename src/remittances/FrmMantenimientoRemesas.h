#pragma once
// The remittance form: a new remittance (the form clears itself after each save, keeping the
// type, ready for the next one) or an existing one (its type fixed; one save closes it).
// Description, process date, type, declared amount and the two references; a changed flag
// drives Aceptar and the question on closing an edited remittance.
#include "app/ui/VentanaVTL.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class BotonComando;
class CajaFecha;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

class FrmMantenimientoRemesas : public VentanaVTL {
    Q_OBJECT
public:
    explicit FrmMantenimientoRemesas(QWidget* parent = nullptr);
    ~FrmMantenimientoRemesas() override;

    double PIdRemesa = 0;
    // For a stored remittance: the type of the list it was chosen in (QVT, QVN, OET, OEN). The
    // form opens and saves it only while PIdRemesa names a remittance of the session's company
    // and of that type.
    QString PTipoRemesa;
    // While true, choosing a type does not count as a change (the opener's preset).
    bool mblnPVez = false;
    // Run after every save with the saved remittance's type, QVT, QVN, OET or OEN (the opener
    // rebuilds its tree of remittances and shows that type).
    std::function<void(const QString& tipo)> AlGrabar;

    // Loads the remittance PIdRemesa (0: a new one). False when it does not exist, or is now
    // another company's or type's, or cannot be read (the message has been shown); the form
    // is then not to be shown.
    bool Cargar();
    // The opener's preset of the type (QVT, QVN, OET, OEN): only that option on.
    void FijarTipo(const QString& codigo);
    bool HayCambios() const { return mblnCambios; }
    // The stored remittance was found gone (at loading or at a save): the opener's lists of
    // remittances are out of date.
    bool NoExiste() const { return m_noExiste; }

    QLabel* LblDescRemesa;
    QLineEdit* TxtDescRemesa;
    QLabel* lblFEmision;
    CajaFecha* dtpFEmision;
    QGroupBox* FraTipoRemesa;
    QRadioButton* OptTipoRemesa[4];  // 0 QVT, 1 QVN, 2 OET, 3 OEN
    QFrame* fraUnApunte;
    QLabel* lblImporte;
    QLineEdit* txtImporte;
    QLabel* lblReferencia16;
    QLineEdit* txtReferencia16;
    QLabel* lblReferencia12;
    QLineEdit* txtReferencia12;
    QLabel* lblIdRemesa;
    BotonComando* cmdXAceptar;
    BotonComando* cmdXCancelar;

protected:
    // The question on closing is asked only for an edited existing remittance.
    bool DatosCambiados() const override;
    QString TituloCambios() const override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void MarcarCambio();
    // Cargar without placing the window: the boxes filled, nothing changed.
    bool CargarDatos();
    void cmdXAceptar_Click();
    void Limpiar();
    QString TipoElegido() const;

    bool mblnCambios = false;
    bool m_cargando = false;
    struct Leida;                    // the stored remittance as loaded, for its save
    std::unique_ptr<Leida> m_leida;
    bool m_noExiste = false;
};
