/*
 * The dialog builds its controls in the constructor and fills the line, start and size boxes from
 * the designer's data labels, which hold the zone picked in the sample grid. On Accept it checks
 * the entries and gives a DatosCampo to the designer's DisenadorPlantilla. With intModo 1 the
 * field is added under the line named by the hidden labels; with any other value the current field
 * is changed. It then copies the entries into the designer's data labels. When lblAsociado holds
 * "[", Accept calls Reasociar with false and Cancel calls it with true; both set m_devuelta so the
 * caller does not do it a second time.
 */
#include "seqimport/designer/frmCampo.h"

#include "app/Recursos.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/KitVentana.h"
#include "app/ui/MostrarRechazo.h"
#include "app/ui/TraduccionVentana.h"
#include "base/AppError.h"
#include "seqimport/designer/frmCrearPlantilla.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ClavesPlantilla;

frmCampo::frmCampo(frmCrearPlantilla* disenador) : VentanaVTL(disenador), m_disenador(disenador) {
    setObjectName(QStringLiteral("frmCampo"));
    setProperty("Tag", QStringLiteral("1022"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog, as large as its contents
    raiz->addWidget(NuevaEtiqueta(this, "lblAyuda1", "1023"));
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    auto* f1 = new QFormLayout;
    f1->addRow(NuevaEtiqueta(this, "lblDescripcion", "1024", {}, txtDescripcion), txtDescripcion);
    raiz->addLayout(f1);
    auto* ayuda = NuevaEtiqueta(this, "lblAyuda2", "1025");
    ayuda->setWordWrap(true);
    raiz->addWidget(ayuda);
    // Each zone box is narrow and takes digits only. fromUtf8 is used because one of the names,
    // "txtTamaño", has a non-ASCII letter.
    auto digitos = [this](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromUtf8(nombre));
        c->setMaximumWidth(70);
        AplicarSoloNumeros(c);
        return c;
    };
    txtLinea = digitos("txtLinea");
    txtDesde = digitos("txtDesde");
    txtTamano = digitos("txtTamaño");
    auto* f2 = new QFormLayout;
    f2->addRow(NuevaEtiqueta(this, "lblCapLinea", "1026", {}, txtLinea), txtLinea);
    f2->addRow(NuevaEtiqueta(this, "lblCapDesde", "1027", {}, txtDesde), txtDesde);
    f2->addRow(NuevaEtiqueta(this, "lblCapTamano", "1028", {}, txtTamano), txtTamano);
    raiz->addLayout(f2);
    raiz->addWidget(NuevaEtiqueta(this, "lblAyuda3", "1029"));
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // The combo is editable so the type can be typed and completed, but NoInsert keeps typed text
    // out of the list. Text that is not an exact list entry is refused on Accept.
    cmbTipo->setEditable(true);
    cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    cmbTipo->addItems(TiposCampoPlantilla());
    cmbTipo->setCurrentIndex(0);
    AplicarAutoCompletarCombo(cmbTipo);
    auto* f3 = new QFormLayout;
    f3->addRow(NuevaEtiqueta(this, "lblCapTipo", "1030", {}, cmbTipo), cmbTipo);
    raiz->addLayout(f3);
    raiz->addWidget(NuevaEtiqueta(this, "lblAyuda4", "1031"));
    // These hidden labels carry the line key, the line text and the association from the caller.
    // lblAsociado starts as "Campo Asociado", which has no "[", so neither Accept nor Cancel calls
    // Reasociar unless the caller set an association.
    lblClaveLinea = NuevaEtiqueta(this, "lblClaveLinea", nullptr);
    lblLinea = NuevaEtiqueta(this, "lblLinea", nullptr);
    lblAsociado = NuevaEtiqueta(this, "lblAsociado", nullptr, QStringLiteral("Campo Asociado"));
    lblClaveLinea->hide();
    lblLinea->hide();
    lblAsociado->hide();
    raiz->addLayout(NuevaFilaAceptarCancelar(this, cmdAceptar, cmdCancelar));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmCampo::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCampo::cmdCancelar_Click);
    // The zone comes from the designer's labels as they stand now. The line number read here is
    // also what Accept compares txtLinea against.
    txtDesde->setText(m_disenador->lbldesde->text());
    txtTamano->setText(m_disenador->lblTamanoLinea->text());
    txtLinea->setText(m_disenador->lblLinea->text());
    PrepararVentana(true);
}

void frmCampo::Form_Load() {
    CentrarFormulario(this);
    try {
        TraducirFormulario(this);
    } catch (const AppError& e) {
        m_disenador->MostrarFallo(e);
    }
}

void frmCampo::cmdAceptar_Click() {
    // The line number must still equal the designer's shown line. For example, if the designer
    // shows 3 and the clerk types 4, message 1071 appears and the dialog stays open.
    if (m_disenador->lblLinea->text() != txtLinea->text()) {
        MsgBox(Recurso(1071), MsgButtons::Ok, MsgIcon::Information, Recurso(1000));
        return;
    }
    // A refusal from ComprobarDescripcionCampo is shown through Aceptada, named by its control,
    // and the dialog stays open.
    if (!Aceptada(ComprobarDescripcionCampo(txtDescripcion->text(), QStringLiteral("txtDescripcion")), this)) return;
    // The editable combo lets any text through, so only an entry found in TiposCampoPlantilla
    // passes.
    if (!TiposCampoPlantilla().contains(cmbTipo->currentText())) {
        Rechazo r{QStringLiteral("Elija un tipo de campo de la lista."), Recurso(1000), MsgIcon::Information,
                  QStringLiteral("cmbTipo")};
        MostrarRechazo(r, this);
        return;
    }
    DisenadorPlantilla& dp = m_disenador->Disenador();
    DatosCampo d{txtDescripcion->text(), txtDesde->text(), txtTamano->text(), cmbTipo->currentText(), {}};
    // An add needs the hidden line key and text. A change passes the old line text and the line
    // box's text.
    if (intModo == 1)
        m_disenador->Mostrar(dp.AnadirCampoArbol(lblClaveLinea->text(), lblLinea->text(), txtLinea->text(), d));
    else
        m_disenador->Mostrar(dp.ModificarCampoArbol(lblLinea->text(), txtLinea->text(), d, 0));
    // The designer's data labels take the entries, so the Refrescar below shows what was just
    // saved.
    dp.datos.Descripcion = txtDescripcion->text();
    dp.datos.Linea = txtLinea->text();
    dp.datos.Desde = txtDesde->text();
    dp.datos.Tamano = txtTamano->text();
    dp.datos.Tipo = cmbTipo->currentText();
    if (lblAsociado->text().contains(QLatin1Char('['))) {
        m_disenador->Mostrar(dp.Reasociar(lblAsociado->text(), false));
        // This tells cmdModificar_Click that the association was already handled, so it does not
        // call Reasociar again after exec returns.
        m_devuelta = true;
    }
    m_disenador->Refrescar();
    accept();
}

// Cancel leaves the tree as it was and only hands an association back, calling Reasociar with
// true.
void frmCampo::cmdCancelar_Click() {
    if (lblAsociado->text().contains(QLatin1Char('['))) {
        m_disenador->Mostrar(m_disenador->Disenador().Reasociar(lblAsociado->text(), true));
        m_devuelta = true;
    }
    m_disenador->Refrescar();
    reject();
}
