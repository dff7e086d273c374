#pragma once
// The moment at which another copy overtakes a command's checks: `accion` runs once, when the
// program's connection begins to write, just before a BEGIN or SAVEPOINT, or before an INSERT,
// UPDATE or DELETE it runs outside a transaction (the `vez`-th such beginning since the watch
// was set); the program holds no lock of the database then. What the command checked before, in statements of their own, has been
// answered already; what it checks inside the transaction that writes sees what `accion` did.
// `accion` acts through a connection of its own (OtraCopia), never through the program's.
#include <QString>

#include <functional>

class AntesDeEscribir {
public:
    explicit AntesDeEscribir(std::function<void()> accion, int vez = 1);
    ~AntesDeEscribir();
    AntesDeEscribir(const AntesDeEscribir&) = delete;
    AntesDeEscribir& operator=(const AntesDeEscribir&) = delete;

    // Whether `accion` ran to its end; Error() says what stopped it.
    bool Hecho() const { return m_hecho; }
    QString Error() const { return m_error; }

private:
    static int Traza(unsigned tipo, void* yo, void* sentencia, void* texto);

    std::function<void()> m_accion;
    int m_vez;
    bool m_llamada = false;
    bool m_hecho = false;
    QString m_error;
};
