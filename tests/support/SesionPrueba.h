#pragma once
// The working session of a window test: the globals back to their start, a fresh test
// database, scripted messages, and the built-in system administrator as the session's user
// (glngIdUsuario). The messages go before the database when the session ends.
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

class SesionPrueba {
    // First member: the globals are reset before the database is copied in.
    struct GlobalesIniciales {
        GlobalesIniciales();
    } m_globales;

public:
    SesionPrueba();
    SesionPrueba(const SesionPrueba&) = delete;
    SesionPrueba& operator=(const SesionPrueba&) = delete;

    TestDb db;
    ScriptedMessages mensajes;
    long admin = 0;  // IdUsuario of the system administrator

    // The session's company (stored, as the logon finds it) and the amount limits the main
    // window's tests work with (truncable from 3.000, validation from `importeValidacion`), the
    // remittance labels built with the euro.
    void EmpresaDeVentana(const QString& empresa, const QString& importeValidacion);
};
