#pragma once
// The document entry window in a window test: the prepared session (EntradaPrueba.h), the
// window opened on a remittance (and a document) as the main window opens it, and its
// controls by name. Header only: the support library itself links no widgets.
#include "entry/FrmMantenimientoTalones.h"
#include "support/EntradaPrueba.h"
#include "support/VentanasPrueba.h"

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

    std::unique_ptr<EntradaPrueba::Sesion> m_sesion;
    std::unique_ptr<FrmMantenimientoTalones> m_w;
    ScriptedMessages* m_msg = nullptr;
};
