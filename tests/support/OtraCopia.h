#pragma once
// Another running copy of the program on the same database file: a connection of its own,
// opened as the program opens one. What it writes is committed at once, as a user action of
// that copy would be.
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

struct sqlite3;

class OtraCopia {
public:
    explicit OtraCopia(const QString& ruta);
    ~OtraCopia();
    OtraCopia(const OtraCopia&) = delete;
    OtraCopia& operator=(const OtraCopia&) = delete;

    // Runs one statement with `valores` bound in order (texts, whole and real numbers, Null);
    // the rows it changed. A refused statement fails the test.
    int Ejecutar(const QString& sql, const QVariantList& valores = {});
    // The first column of the first row; Null when there is none.
    QVariant Valor(const QString& sql, const QVariantList& valores = {});

    // A new remittance by the key rule of this release (the highest key of the table plus
    // one); its key.
    double CrearRemesa(const QString& idOrdenante, const QString& tipo, const QString& descripcion);

private:
    sqlite3* m_db;
};

// Another copy acting at the moment this copy (gobjConexion) begins to write: `otra` runs once,
// just before the first statement that begins a transaction or writes (BEGIN, INSERT, UPDATE,
// DELETE) starts on this copy's connection, before it holds the database's write lock. A check
// this copy made before that moment, outside its write's transaction, is overtaken by what
// `otra` does; a check inside the transaction sees it. This copy may hold its turn among the
// writers then (cConexion::BeginTransaction), so `otra` writes as OtraCopia does, on a
// connection of its own that does not wait for that turn.
class AntesDeEscribir {
public:
    explicit AntesDeEscribir(std::function<void()> otra);
    ~AntesDeEscribir();
    AntesDeEscribir(const AntesDeEscribir&) = delete;
    AntesDeEscribir& operator=(const AntesDeEscribir&) = delete;
    // Whether `otra` has run to its end.
    bool Hecho() const { return m_hecho; }

private:
    static int AlEmpezar(unsigned tipo, void* yo, void* sentencia, void* texto);
    std::function<void()> m_otra;
    bool m_empezado = false;
    bool m_hecho = false;
};
