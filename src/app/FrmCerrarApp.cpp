/*
 * Modal countdown dialog driven by TmrFin. The constructor builds the label-box-label row and the
 * cancel button, sets m_segundos to Intervalos().pasosCuentaAtras, and starts TmrFin at
 * Intervalos().cuentaAtras. The first tick shows and raises the window, later ticks count the
 * display down, and the tick that reaches pasosCuentaAtras sets glngContadorInactividad to -1 and
 * closes. The cancel button closes after resetting the inactivity state. Both paths end in done(),
 * which stops the timer.
 */
#include "app/FrmCerrarApp.h"

#include "app/Globals.h"
#include "app/Inactividad.h"
#include "app/Recursos.h"
#include "app/ui/HerramientasVentana.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

FrmCerrarApp::FrmCerrarApp(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("FrmCerrarApp"));
    setWindowTitle(TituloPrograma());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("La aplicación se cerrará en "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtTiempo = new QLineEdit(this);
    TxtTiempo->setObjectName(QStringLiteral("TxtTiempo"));
    TxtTiempo->setReadOnly(true);
    TxtTiempo->setFrame(false);
    TxtTiempo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtTiempo->setFocusPolicy(Qt::NoFocus);
    // The base is painted in the button colour so that the read-only box reads as part of the
    // sentence.
    TxtTiempo->setBackgroundRole(QPalette::Button);
    {
        QPalette p = TxtTiempo->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        TxtTiempo->setPalette(p);
    }
    // The width leaves room for "00:00" plus two average characters of margin.
    TxtTiempo->setFixedWidth(TxtTiempo->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) +
                             TxtTiempo->fontMetrics().averageCharWidth() * 2);
    Label2 = new QLabel(QStringLiteral("segundos."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdCancelar = new BotonComando(QStringLiteral("   &Cancelar cierre aplicación"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    TmrFin = new QTimer(this);
    TmrFin->setObjectName(QStringLiteral("TmrFin"));

    auto* fila = new QHBoxLayout;
    fila->setSpacing(2);
    fila->addWidget(Label1);
    fila->addWidget(TxtTiempo);
    fila->addWidget(Label2);
    fila->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdCancelar);
    botones->addStretch();
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(18, 18, 18, 14);
    raiz->setSpacing(14);
    raiz->addLayout(fila);
    raiz->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCancelar, &BotonComando::clicked, this, &FrmCerrarApp::cmdCancelar_Click);
    connect(TmrFin, &QTimer::timeout, this, &FrmCerrarApp::TmrFin_Timer);

    // Form_Load
    m_segundos = Intervalos().pasosCuentaAtras;
    TmrFin->setInterval(Intervalos().cuentaAtras);
    // The seconds show as two zero-padded digits, so 5 shows "00:05".
    TxtTiempo->setText(QStringLiteral("00:%1").arg(m_segundos, 2, 10, QLatin1Char('0')));
    TmrFin->start();
    PrepararVentana();
}

void FrmCerrarApp::showEvent(QShowEvent* event) {
    VentanaVTL::showEvent(event);
    // screen() can be null before the window is placed, so the primary screen is used then.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        // The dialog is centred on the screen's available area.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void FrmCerrarApp::TmrFin_Timer() {
    ++m_ticks;
    if (m_ticks == 1) {
        // Above every window, centred on the screen.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (!isVisible()) show();
        raise();
        activateWindow();
    } else if (m_ticks < Intervalos().pasosCuentaAtras) {
        --m_segundos;
        TxtTiempo->setText(QStringLiteral("00:%1").arg(m_segundos, 2, 10, QLatin1Char('0')));
    } else {
        // The value -1 tells the caller to close the program.
        glngContadorInactividad = -1;
        Descargar();
    }
}

void FrmCerrarApp::cmdCancelar_Click() {
    // The count starts over and the activity flag is cleared, so the user stays.
    glngContadorInactividad = 0;
    gblnActividad = false;
    Descargar();
}

// The result is Rejected in both cases; the outcome travels in glngContadorInactividad.
void FrmCerrarApp::Descargar() { done(QDialog::Rejected); }

void FrmCerrarApp::done(int r) {
    // The timer is stopped first so that no tick arrives after the window has closed.
    TmrFin->stop();
    VentanaVTL::done(r);
}

