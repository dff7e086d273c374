/*
 * Builds the dialog in which a template designer line is entered: a description, a key value with
 * the start and size of the zone that holds it, and an optional second key in its own group. The
 * constructor lays out the boxes and fills the first zone from the designer's labels. Form_Load
 * centres and translates the window. On Accept the three text boxes are checked, then the line is
 * added to the designer's tree or changes it, depending on intModo, and the designer's current
 * data take the first key and the description before the designer is refreshed.
 */
#include "seqimport/designer/frmLineas.h"

#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/KitVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "seqimport/designer/frmCrearPlantilla.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ClavesPlantilla;

namespace {
// Creates a named line edit. Boxes for a zone's start or size also get the digits-only filter and
// a width of at most 70 pixels.
QLineEdit* Caja(QWidget* padre, const char* nombre, bool digitos) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    if (digitos) {
        AplicarSoloNumeros(c);
        c->setMaximumWidth(70);
    }
    return c;
}
}  // namespace

// The designer pointer is kept because the constructor reads its zone labels and Accept writes
// into its tree and data.
frmLineas::frmLineas(frmCrearPlantilla* disenador) : VentanaVTL(disenador), m_disenador(disenador) {
    setObjectName(QStringLiteral("frmLineas"));
    setProperty("Tag", QStringLiteral("1032"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog, as large as its contents
    raiz->addWidget(NuevaEtiqueta(this, "lblAyuda1", "1033"));
    txtDescripcion = Caja(this, "txtDescripcion", false);
    auto* f1 = new QFormLayout;
    f1->addRow(NuevaEtiqueta(this, "lblDescripcion", "1024", {}, txtDescripcion), txtDescripcion);
    raiz->addLayout(f1);
    auto* ayuda2 = NuevaEtiqueta(this, "lblAyuda2", "1034");
    ayuda2->setWordWrap(true);
    raiz->addWidget(ayuda2);
    txtValor = Caja(this, "txtValor", false);
    txtDesde = Caja(this, "txtDesde", true);
    txtTamano = Caja(this, "txtTamaño", true);
    auto* f2 = new QFormLayout;
    f2->addRow(NuevaEtiqueta(this, "lblValor", "1005", {}, txtValor), txtValor);
    f2->addRow(NuevaEtiqueta(this, "lblDesde", "1027", {}, txtDesde), txtDesde);
    f2->addRow(NuevaEtiqueta(this, "lblTamano", "1028", {}, txtTamano), txtTamano);
    raiz->addLayout(f2);
    // The second key's boxes are children of the group box and are laid out inside it. Their
    // labels reuse the same resource codes as the first key's.
    auto* fra = new QGroupBox(this);
    fra->setObjectName(QStringLiteral("fraSegundaClave"));
    fra->setProperty("Tag", QStringLiteral("1035"));
    txtValor2 = Caja(fra, "txtValor2", false);
    txtDesde2 = Caja(fra, "txtDesde2", true);
    txtTamano2 = Caja(fra, "txtTamaño2", true);
    auto* f3 = new QFormLayout(fra);
    f3->addRow(NuevaEtiqueta(fra, "lblValor2", "1005", {}, txtValor2), txtValor2);
    f3->addRow(NuevaEtiqueta(fra, "lblDesde2", "1027", {}, txtDesde2), txtDesde2);
    f3->addRow(NuevaEtiqueta(fra, "lblTamano2", "1028", {}, txtTamano2), txtTamano2);
    raiz->addWidget(fra);
    raiz->addWidget(NuevaEtiqueta(this, "lblAyuda3", "1031"));
    raiz->addLayout(NuevaFilaAceptarCancelar(this, cmdAceptar, cmdCancelar));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmLineas::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // The zone marked in the grid.
    txtDesde->setText(m_disenador->lbldesde->text());
    // Only the first key's start and size are filled in; the second key's zone starts empty.
    txtTamano->setText(m_disenador->lblTamanoLinea->text());
    PrepararVentana(true);
}

void frmLineas::Form_Load() {
    CentrarFormulario(this);
    try {
        // A translation failure is reported through the designer, and the load still goes on.
        TraducirFormulario(this);
    } catch (const AppError& e) {
        m_disenador->MostrarFallo(e);
    }
}

void frmLineas::cmdAceptar_Click() {
    // The boxes are checked in this order. The first refusal is shown by Aceptada and ends the
    // click with the dialog still open, so later boxes are not checked. Start and size are not
    // checked here.
    for (const auto& [caja, nombre] : {std::pair{txtDescripcion, QStringLiteral("Descripción")},
                                       std::pair{txtValor, QStringLiteral("Valor")},
                                       std::pair{txtValor2, QStringLiteral("Valor 2")}})
        if (!Aceptada(ComprobarTextoLinea(caja->text(), nombre, caja->objectName()), this)) return;
    // Aggregate initialisation, so the seven texts must follow the order of DatosLinea's fields.
    DatosLinea d{txtDescripcion->text(), txtValor->text(),  txtDesde->text(),  txtTamano->text(),
                 txtValor2->text(),      txtDesde2->text(), txtTamano2->text()};
    DisenadorPlantilla& dp = m_disenador->Disenador();
    // Mode 1 adds a new line; any other value changes the line that is selected.
    if (intModo == 1) {
        m_disenador->Mostrar(dp.AnadirLineaArbol(d));
    } else {
        m_disenador->Mostrar(dp.ModificarLineaArbol(d));
        // After a change, the selected node's field data are refreshed from its key and text. With
        // no selection the index is negative and this step is skipped.
        const int sel = dp.trwLineas.Seleccionado();
        if (sel >= 0) m_disenador->Mostrar(dp.RefrescaDatosCampo(dp.trwLineas.N(sel).clave, dp.trwLineas.N(sel).texto));
    }
    // Only the description and the first key go into the designer's current data; the second key
    // reaches only the tree line through d.
    dp.datos.Descripcion = txtDescripcion->text();
    dp.datos.Valor = txtValor->text();
    dp.datos.Desde = txtDesde->text();
    dp.datos.Tamano = txtTamano->text();
    m_disenador->Refrescar();
    accept();
}
