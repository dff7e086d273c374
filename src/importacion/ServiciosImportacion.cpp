#include "importacion/ServiciosImportacion.h"

#include "base/AppError.h"

ServiciosImportacion::Transaccion::Transaccion(ServiciosImportacion& s) : m_s(s) { m_s.Empezar(); }

ServiciosImportacion::Transaccion::~Transaccion() {
    if (m_hecha) return;
    try {
        m_s.Deshacer();
    } catch (const AppError&) {
        // The engine has already given the transaction up; nothing of it is kept.
    }
}

void ServiciosImportacion::Transaccion::Confirmar() {
    m_s.Confirmar();  // one that fails is undone when the object ends
    m_hecha = true;
}

ServiciosImportacion::Punto::Punto(ServiciosImportacion& s, bool activo) : m_s(s), m_activo(activo) {
    if (m_activo) m_s.PonerPunto();
}

ServiciosImportacion::Punto::~Punto() {
    if (!m_activo) return;
    try {
        m_s.VolverAlPunto();
    } catch (const AppError&) {
        // The savepoint is gone with its transaction, which the run now undoes.
    }
}

void ServiciosImportacion::Punto::Liberar() {
    if (!m_activo) return;
    m_s.LiberarPunto();  // one that fails is rolled back to when the object ends
    m_activo = false;
}
