/*
 * Modal settings dialog. It shows the export, history and backup paths from the globals as
 * read-only labels and lets the user edit the inactivity limit. Keys in the limit box go through
 * eventFilter and SoloNumeros, and edits set m_cambiado. cmdAceptar_Click reads the limit with
 * LeerLimite and writes it to the registry value InactivityTimer when the stored value differs. It
 * then updates the global limit and counter, and starts or stops the mouse hook and the timer
 * passed to the constructor. Closing with m_cambiado set asks for confirmation through
 * PuedeCerrar.
 */
#include "app/FrmConfiguracion.h"

#include "app/FiltrosTeclado.h"
#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/HerramientasVentana.h"
#include "app/ui/modCapturar.h"
#include "data/ClassRegistry.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Draws a sunken horizontal rule between the sections.
QFrame* Linea(QWidget* padre) {
    auto* f = new QFrame(padre);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Builds a read-only path display: selectable, wrapping, framed, and at least forty average
// characters wide.
QLabel* Ruta(QWidget* padre, const char* nombre) {
    QLabel* l = NuevaEtiqueta(padre, nombre, nullptr);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 40);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// The limit typed in the box: a whole number that fits the 32-bit limit.
bool LeerLimite(const QString& texto, long& valor) {
    bool ok = false;
    const qlonglong v = texto.trimmed().toLongLong(&ok);
    // Empty text, anything other than an optionally signed integer, and values outside 32 bits are
    // rejected, and valor is then left untouched. For example, " 15 " reads as 15.
    if (!ok || v < INT32_MIN || v > INT32_MAX) return false;
    valor = long(v);
    return true;
}
}  // namespace

FrmConfiguracion::FrmConfiguracion(QTimer* tmrInactividad, QWidget* parent) : VentanaVTL(parent), m_tmr(tmrInactividad) {
    setObjectName(QStringLiteral("FrmConfiguracion"));
    setProperty("Tag", QStringLiteral("0136"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Texto = NuevaEtiqueta(this, "Texto", "0126");
    Texto->setWordWrap(true);
    LblConfiguracion = NuevaEtiqueta(this, "LblConfiguracion", "0539");
    {
        QFont f = LblConfiguracion->font();
        f.setBold(true);
        // The heading is bold and 1.2 times the dialog font size.
        f.setPointSizeF(f.pointSizeF() * 1.2);
        LblConfiguracion->setFont(f);
    }
    LblExport = NuevaEtiqueta(this, "LblExport", "0127");
    lblRutaExport = Ruta(this, "lblRutaExport");
    LblHist = NuevaEtiqueta(this, "LblHist", "0128");
    lblRutaHist = Ruta(this, "lblRutaHist");
    LblBackup = NuevaEtiqueta(this, "LblBackup", "1129");
    LblDirBackup = Ruta(this, "LblDirBackup");
    Label1 = NuevaEtiqueta(this, "Label1", nullptr);
    Label1->setText(QStringLiteral("Control de Inactividad"));
    txtInactividad = new QLineEdit(this);
    txtInactividad->setObjectName(QStringLiteral("txtInactividad"));
    // The box is about twelve digits wide.
    txtInactividad->setMaximumWidth(txtInactividad->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
    Label2 = NuevaEtiqueta(this, "Label2", nullptr);
    Label2->setText(QStringLiteral("Minutos"));
    Label1->setBuddy(txtInactividad);
    cmdAceptar = NuevoBoton(this, "cmdAceptar", "0001");

    auto* icono = new QLabel(this);
    icono->setObjectName(QStringLiteral("Picture1"));
    const int lado = fontMetrics().height() * 3;
    // The icon is three text lines high.
    icono->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(lado, lado));
    icono->setAlignment(Qt::AlignTop);

    auto* cabecera = new QVBoxLayout;
    cabecera->addWidget(LblConfiguracion);
    cabecera->addWidget(Texto);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(icono);
    arriba->addLayout(cabecera, 1);

    auto* rejilla = new QGridLayout;
    rejilla->setColumnStretch(1, 1);
    rejilla->addWidget(LblExport, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    rejilla->addWidget(lblRutaExport, 0, 1);
    rejilla->addWidget(LblHist, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    rejilla->addWidget(lblRutaHist, 1, 1);
    rejilla->addWidget(LblBackup, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    rejilla->addWidget(LblDirBackup, 2, 1);

    auto* inactividad = new QHBoxLayout;
    inactividad->addWidget(Label1);
    inactividad->addWidget(txtInactividad);
    inactividad->addWidget(Label2);
    inactividad->addStretch();

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(Linea(this));
    raiz->addLayout(rejilla);
    raiz->addWidget(Linea(this));
    raiz->addLayout(inactividad);
    raiz->addLayout(botones);
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtInactividad, cmdAceptar);
    connect(cmdAceptar, &BotonComando::clicked, this, &FrmConfiguracion::cmdAceptar_Click);
    // Key presses reach eventFilter before the box, so SoloNumeros can refuse them.
    txtInactividad->installEventFilter(this);
    // textEdited fires only on the user's edits and not on setText, so filling the box below does
    // not count as a change.
    connect(txtInactividad, &QLineEdit::textEdited, this, [this] { m_cambiado = true; });

    // Form_Load
    TraducirFormulario(this);
    // The heading shares its text with the menu command; a label shows no access key.
    LblConfiguracion->setText(LblConfiguracion->text().remove(QLatin1Char('&')));
    PrepararVentana(true);
    lblRutaExport->setText(gstrRutaExportacion);
    lblRutaHist->setText(gstrRutaHistorico);
    LblDirBackup->setText(gstrRutaCopiaBBDD);
    txtInactividad->setText(QString::number(glngInactividad));
    // The flag is reset after filling, so a freshly opened dialog closes without asking.
    m_cambiado = false;
    txtInactividad->setFocus();
    adjustSize();
    CentrarFormulario(this);
}

bool FrmConfiguracion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtInactividad && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        int codigo = 0;
        // Both Enter keys map to 13, Backspace maps to 8 and any printable key maps to its
        // character. SoloNumeros then lets only digits, 13 and 8 through.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) codigo = Tecla::Intro;
        else if (k->key() == Qt::Key_Backspace) codigo = Tecla::Retroceso;
        else if (!k->text().isEmpty() && k->text().at(0).isPrint()) codigo = k->text().at(0).unicode();
        else return false;  // keys that type no character (arrows, Delete) go their way
        SoloNumeros(codigo);
        // Any character key marks the box as changed, even a refused key or Enter.
        m_cambiado = true;
        if (codigo == 0) return true;
        // Enter is swallowed as well, so neither the box nor the dialog acts on it, and the limit
        // is taken only through cmdAceptar.
        if (codigo == Tecla::Intro) return true;  // Enter accepts nothing here
        // Accepted digits and Backspace go on to the box unchanged.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmConfiguracion::cmdAceptar_Click() {
    const QString texto = txtInactividad->text();
    long valor = 0;
    // When the limit cannot be read, a message is shown and the dialog stays open with the text as
    // typed.
    if (!LeerLimite(texto, valor)) {
        MsgBox(QStringLiteral("El valor del control de inactividad debe ser numerico"), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("Error"));
        return;
    }
    // Stored when the stored value is another, looked at with the write: another copy may have
    // stored another since this window opened (this copy's limit is then not the stored one).
    ClassRegistry().CreateKeyValueSi(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\ventalio"),
                                     QStringLiteral("InactivityTimer"), texto, [valor](const QVariant& guardado) {
                                         // An empty stored value counts as "0". A stored value
                                         // that fails LeerLimite or differs from the new limit
                                         // causes the write.
                                         long actual = 0;
                                         const QString t = guardado.toString();
                                         return !LeerLimite(t.trimmed().isEmpty() ? QStringLiteral("0") : t, actual) ||
                                                actual != valor;
                                     });
    // The globals are touched only when the new limit differs from the one in memory.
    if (valor != glngInactividad) {
        if (valor != 0) {
            glngInactividad = valor;
            glngContadorInactividad = 0;
            // The hook and timer start only when a timer was given, it is not running yet and the
            // limit is positive. A running timer keeps going with the new limit and a reset count.
            if (m_tmr && !m_tmr->isActive() && glngInactividad > 0) {
                InstalarHookRaton(glngInactividad);
                m_tmr->start();
            }
        } else {
            // The hook is removed using the old limit before the limit is set to 0, and then the
            // timer stops.
            QuitarHookRaton(glngInactividad);
            if (m_tmr) m_tmr->stop();
            glngInactividad = 0;
            glngContadorInactividad = 0;
        }
    }
    // The flag is cleared before accept so that PuedeCerrar finds nothing unsaved.
    m_cambiado = false;
    accept();
}

bool FrmConfiguracion::PuedeCerrar() {
    // No question is asked when nothing changed, when the countdown has run out, or while the
    // program is closing. Otherwise only a Yes answer lets the dialog close.
    if (!m_cambiado || CuentaAtrasAgotada() || CerrandoAplicacion()) return true;
    return MsgBox(Recurso(1142), MsgButtons::YesNo, MsgIcon::Question, windowTitle()) == MsgAnswer::Yes;
}

void FrmConfiguracion::closeEvent(QCloseEvent* event) {
    if (!PuedeCerrar()) {
        // Ignoring the event keeps the dialog open.
        event->ignore();
        return;
    }
    VentanaVTL::closeEvent(event);
}
