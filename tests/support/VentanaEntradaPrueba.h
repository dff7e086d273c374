#pragma once
// The document entry window in a window test: the prepared session (EntradaPrueba.h), the
// window opened on a remittance (and a document) as the main window opens it, its controls by
// name, and a cheque typed in as the clerk types it. Header only: the support library itself
// links no widgets.
#include "app/DigitosControl.h"
#include "entry/FrmMantenimientoTalones.h"
#include "support/EntradaPrueba.h"
#include "support/VentanasPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class VentanaEntradaPrueba : public QObject {
protected:
    // The test's init and cleanup.
    void Empezar() {
        m_sesion = std::make_unique<EntradaPrueba::Sesion>();
        m_msg = &m_sesion->sesion.mensajes;
        QVERIFY(m_sesion->preparada);
    }
    void Terminar() {
        m_w.reset();
        m_msg = nullptr;
        m_sesion.reset();
    }
    // Opens the window, shown and active.
    void Abrir(double remesa, double talon = 0) {
        m_w = std::make_unique<FrmMantenimientoTalones>(remesa, talon);
        m_w->show();
        m_w->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(m_w.get()), "window not active");
        Vaciar();
    }
    template <typename T> T* H(const char* nombre) { return Hijo<T>(m_w.get(), nombre); }
    QLineEdit* C(const char* nombre) { return H<QLineEdit>(nombre); }
    QString T(const char* nombre) { return H<QLineEdit>(nombre)->text(); }
    // The control that has the focus, by name.
    static QString Foco() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    void Aceptar() {
        H<QPushButton>("CmdxAceptar")->click();
        Vaciar();
    }
    // Types into a box as the user does: its text replaced key by key.
    static void Escribir(QWidget* caja, const QString& texto) {
        caja->setFocus();
        Vaciar();
        if (auto* l = qobject_cast<QLineEdit*>(caja)) l->selectAll();
        if (auto* c = qobject_cast<QComboBox*>(caja)) c->lineEdit()->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        Teclear(caja, texto);
        Vaciar();
    }
    // A complete QVT cheque of family 42 (or of the code given) typed into a new document's boxes, for the client
    // `clave` (none when empty).
    void TeclearCheque(const QString& numDoc = QStringLiteral("0001234"), const QString& clave = QStringLiteral("C1"),
                       const QString& codigo = QStringLiteral("4201")) {
        Escribir(C("txtOficina"), QStringLiteral("0001"));
        Escribir(C("txtDC"), CalcularDC(QStringLiteral("09990001"), QStringLiteral("1234567890")));
        Escribir(C("txtNumCuenta"), QStringLiteral("1234567890"));
        Escribir(C("txtNumImporte"), QStringLiteral("150,25"));
        Escribir(C("txtNumDoc"), numDoc);
        Escribir(C("txtChkDocumento"), Mod7Largo(codigo + numDoc));
        Escribir(H<QComboBox>("cboCodDoc"), codigo);
        Escribir(C("txtChkCodDoc"), Mod7(codigo));
        if (!clave.isEmpty()) {
            Escribir(C("txtClaveCli"), clave);
            C("txtNombreCli")->setFocus();
            Vaciar();
            Escribir(C("txtNombreCli"), QString::fromUtf8("Ana Núñez"));
        }
    }

    // Opens and closes the calendar of the due date, as the user does to take a date.
    void DesplegarFecha() {
        auto* fecha = H<QDateEdit>("dtpFecha");
        fecha->setFocus();
        QTest::keyClick(fecha, Qt::Key_F4);
        Vaciar();
        if (auto* popup = QApplication::activePopupWidget()) popup->close();
        Vaciar();
    }
    // A document of `codigo` on an account at entity 0049, amount 100, typed into a new
    // document's boxes of an OE remittance up to the code's check digit.
    void TeclearOE(const QString& numDoc, const QString& codigo) {
        Escribir(C("txtEntidad"), QStringLiteral("0049"));
        Escribir(C("txtOficina"), QStringLiteral("0001"));
        Escribir(C("txtDC"), CalcularDC(QStringLiteral("00490001"), QStringLiteral("1234567890")));
        Escribir(C("txtNumCuenta"), QStringLiteral("1234567890"));
        Escribir(C("txtNumImporte"), QStringLiteral("100"));
        Escribir(C("txtNumDoc"), numDoc);
        Escribir(H<QComboBox>("cboCodDoc"), codigo);
        Escribir(C("txtChkDocumento"), Mod7Largo(codigo + numDoc));
        Escribir(C("txtChkCodDoc"), Mod7(codigo));
    }

    std::unique_ptr<EntradaPrueba::Sesion> m_sesion;
    std::unique_ptr<FrmMantenimientoTalones> m_w;
    ScriptedMessages* m_msg = nullptr;
};
