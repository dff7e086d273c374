/*
 * Search dialog over one grid, built from a list of resource code and grid column pairs. Each
 * code's caption becomes a combo item and is kept with its column in m_campos. A change of combo
 * text picks the column into intColumna. Buscar checks the text, reformats it when the amount
 * column is chosen, and looks it up with BuscarEnGrid. Only a hit fills lngFila, intColumnaElegida
 * and strTexto and accepts the dialog.
 */
#include "mainwindow/FrmBusqueda.h"

#include "app/Formato.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "app/ui/AdaptadorTeclado.h"
#include "app/ui/HerramientasVentana.h"
#include "mainwindow/ui/UtilVentanaPrincipal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

FrmBusqueda::FrmBusqueda(QWidget* padre, Spread* grid, const QString& nombre, int codigoTitulo,
                         const QList<QPair<int, int>>& campos, int intLongitud, int intColumnaImporte)
    : VentanaVTL(padre), m_grid(grid), m_colImporte(intColumnaImporte) {
    setObjectName(nombre);
    setWindowTitle(Recurso(codigoTitulo));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    CboCampos = new QComboBox(this);
    CboCampos->setObjectName(QStringLiteral("CboCampos"));
    // Typed text is never added as an item; CboCampos_Change must match it exactly against an
    // existing caption.
    CboCampos->setEditable(true);
    CboCampos->setInsertPolicy(QComboBox::NoInsert);
    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setMaxLength(intLongitud);
    lblCampo = NuevaEtiqueta(this, "lblCampo", "0122", Recurso(122), CboCampos);
    lblTexto = NuevaEtiqueta(this, "lblTexto", "0123", Recurso(123), txtBuscar);
    CmdBuscar = NuevoBoton(this, "CmdBuscar", "0124", Recurso(124));
    CmdCancelar = NuevoBoton(this, "CmdCancelar", "0002", Recurso(2));

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(lblCampo, 0, 0);
    rejilla->addWidget(CboCampos, 0, 1);
    rejilla->addWidget(lblTexto, 1, 0);
    rejilla->addWidget(txtBuscar, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdBuscar);
    botones->addWidget(CmdCancelar);
    rejilla->addLayout(botones, 2, 0, 1, 2);
    txtBuscar->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
    setTabOrder(CboCampos, txtBuscar);
    setTabOrder(txtBuscar, CmdBuscar);
    setTabOrder(CmdBuscar, CmdCancelar);

    for (const auto& [codigo, columna] : campos) {
        const QString texto = Recurso(codigo);
        m_campos.append({texto, columna});
        CboCampos->addItem(texto);
    }
    // No field is chosen at first, so intColumna stays 0 and Buscar does nothing until a caption
    // is picked or typed.
    CboCampos->setCurrentIndex(-1);
    CboCampos->setEditText(QString());
    AplicarAutoCompletarCombo(CboCampos);

    // Both signals are needed: typing changes only the edit text, and choosing from the list
    // changes the index.
    connect(CboCampos, &QComboBox::editTextChanged, this, [this] { CboCampos_Change(); });
    connect(CboCampos, &QComboBox::currentIndexChanged, this, [this] { CboCampos_Change(); });
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    MarcarCargada();
    PrepararVentana();
    // Enter searches from the text box.
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] { CmdBuscar_Click(); });
    adjustSize();
    // Centres the dialog on the top-level window of the parent, not on the parent widget itself.
    if (padre) move(padre->window()->geometry().center() - rect().center());
}

void FrmBusqueda::CboCampos_Change() {
    // Reset first, so text that matches no caption leaves the search with no column. If two
    // captions were equal, the last one's column would win.
    intColumna = 0;
    for (const auto& [texto, columna] : m_campos)
        if (texto == CboCampos->currentText()) intColumna = columna;
}

void FrmBusqueda::CmdBuscar_Click() {
    QString texto = txtBuscar->text();
    // With no field chosen, Buscar returns silently; a blank text gets a message and focus back.
    if (intColumna == 0) return;
    if (texto.trimmed().isEmpty()) {
        MsgBox(Recurso(7914), MsgButtons::Ok, MsgIcon::Information, windowTitle());
        txtBuscar->setFocus();
        return;
    }
    // Amount column: the group separators are removed, the number is read in local format and
    // written again with #,##0.00. For example, where "." groups, "1.234,5" becomes "1234,5",
    // reads as 1234.5 and is searched as "1.234,50". Unreadable text is searched as "0".
    if (intColumna == m_colImporte) {
        double valor = 0;
        QString limpio = texto.trimmed();
        limpio.remove(SeparadorGrupos());
        texto = LeerNumeroLocal(limpio, valor) ? Formato(valor, QStringLiteral("#,##0.00")) : QStringLiteral("0");
    }
    // The search starts at row 1 and is told which column holds amounts. A result of 0 means no
    // row was found, and the dialog stays open.
    const long fila = BuscarEnGrid(m_grid, texto, intColumna, 1, m_colImporte);
    if (fila == 0) return;
    // The results are set only here, before accept, so a cancelled or failed dialog leaves lngFila
    // at 0.
    lngFila = fila;
    intColumnaElegida = intColumna;
    strTexto = texto;
    accept();
}
