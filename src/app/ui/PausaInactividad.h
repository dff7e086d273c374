#pragma once
// The main window's inactivity watch paused for a long run (export, import): the timer is
// off while the run lasts and on again, with the count at 0, on every way out.
#include "app/Globals.h"

#include <QTimer>

class PausaInactividad {
public:
    explicit PausaInactividad(QTimer* tmr) : m_tmr(tmr) {
        if (m_tmr) m_tmr->stop();
        glngContadorInactividad = 0;
    }
    ~PausaInactividad() {
        if (glngInactividad > 0) {
            if (m_tmr) m_tmr->start();
            glngContadorInactividad = 0;
        }
    }
    PausaInactividad(const PausaInactividad&) = delete;
    PausaInactividad& operator=(const PausaInactividad&) = delete;

private:
    QTimer* m_tmr;
};
