#pragma once
// New keys of the tables whose key is a whole number held as a double: the highest key the
// table ever had plus one, so that a key once given is never given again (a list another
// copy of the program shows by key never reaches a row created since under an old key). The
// keys given and deleted since are kept by the schema (table ClavesDadas, written by triggers
// as rows are deleted; see db/schema.sql). Several running copies share the database, so two
// of them can compute the same key; the key is unique in the table, the second insert is
// refused (cConexion reports it as no row affected) and the insert is tried again with a
// fresh maximum.
#include <QString>
#include <QVariant>
#include <functional>

struct sqlite3;

// The highest key given in `tabla`: the higher of the highest value of `columna` stored and
// the highest one deleted since (ClavesDadas), 0 when the table never had a row. With
// `columnaFiltro` only the stored rows whose `columnaFiltro` equals `valorFiltro` count (for
// example the highest position of one document's references: positions are not kept once
// deleted). The column is the first of an index (the key, or after the filter column), so the
// answer comes from the index without a table scan. Table and column names are identifiers
// of the program, never data: anything but letters, digits and "_" raises an error.
double MaximoId(const QString& tabla, const QString& columna, const QString& columnaFiltro = {},
                const QVariant& valorFiltro = {});

// The statement MaximoId runs without a filter: one value, the highest key given in `tabla`
// (for code that reads it through a connection of its own). The names are checked as
// MaximoId checks them.
QString ConsultaMaximoId(const QString& tabla, const QString& columna);

// Brings the key rule's schema into a database of a version before 4 (the schema version
// that made it): the table ClavesDadas, seeded with the maxima the tables hold now, and the
// triggers that keep it, then the version 4 for a database of version 3 (an older one is
// raised by the steps that bring it to 3). The open calls it with the database alone
// (data/VersionBBDD.h); it looks again under the write lock all the same, and makes nothing
// made already. Raises AppError on failure, with nothing changed.
void PrepararClavesDadas(sqlite3* db);

// MaximoId + 1: the key a new row takes (1 in an empty table).
double SiguienteId(const QString& tabla, const QString& columna, const QString& columnaFiltro = {},
                   const QVariant& valorFiltro = {});

// The attempts a save makes before it gives up on a key taken by other copies.
constexpr int kIntentosClave = 6;

// Inserts a row with a new key: up to `intentos` attempts, each reading SiguienteId afresh
// and calling `insertar` with that key. `insertar` runs the insert through
// gobjConexion().Execute(sql, true, params) and returns its answer: true when the row was
// written, false when the key was taken meanwhile. Returns the key written, or 0 when every
// attempt was refused (the caller tells the user). Errors raised by `insertar` pass on.
// `intentosHechos`, when given, receives the number of attempts made.
double InsertarConClaveSiguiente(const QString& tabla, const QString& columna,
                                 const std::function<bool(double)>& insertar, int intentos = kIntentosClave,
                                 int* intentosHechos = nullptr);

// The same with a filtered maximum (next position within one document, and the like).
double InsertarConClaveSiguiente(const QString& tabla, const QString& columna, const QString& columnaFiltro,
                                 const QVariant& valorFiltro, const std::function<bool(double)>& insertar,
                                 int intentos = kIntentosClave, int* intentosHechos = nullptr);

// The next key of one table as an import run keeps it. A run holds the database's write lock
// from its BEGIN IMMEDIATE to its end, so no other copy writes meanwhile: once the run has read
// the maximum, the next key is the last one it wrote plus one, and it need not ask again. Off
// until Recordar (then every candidate is read from the table, as SiguienteId does); the run
// forgets it (Olvidar) whenever rows may have gone (a rollback to a savepoint, a deletion) and
// when its transaction ends. A kept key that is refused all the same is read afresh.
// With a filter column (positions within one document) the key is kept for one filter value.
class ClaveDeRun {
public:
    void Recordar(bool si);
    void Olvidar();
    bool Recordando() const { return m_recordar; }
    // The key to try next: the kept one for this filter value, else SiguienteId read now.
    double Candidata(const QString& tabla, const QString& columna, const QString& columnaFiltro = {},
                     const QVariant& valorFiltro = {});
    // What the attempt with `clave` gave: a written key keeps the next one; a refused one
    // forgets it, so the next attempt reads the maximum.
    void Intento(double clave, bool escrita, const QVariant& valorFiltro = {});
    // `siguiente` is known to be the next key for this filter value without asking (a
    // document the run has just inserted has no references yet).
    void Conocida(double siguiente, const QVariant& valorFiltro = {});
    // The kept next key for this filter value; 0 when none is kept.
    double Guardada(const QVariant& valorFiltro = {}) const;

private:
    bool m_recordar = false;
    double m_siguiente = 0;  // 0: none kept
    QVariant m_filtro;
};

// InsertarConClaveSiguiente with `clave`'s candidates: the kept key first, a fresh maximum
// after a refusal.
double InsertarConClaveSiguiente(ClaveDeRun& clave, const QString& tabla, const QString& columna,
                                 const QString& columnaFiltro, const QVariant& valorFiltro,
                                 const std::function<bool(double)>& insertar, int intentos = kIntentosClave,
                                 int* intentosHechos = nullptr);

// The attempts of one kind of save, counted on the store that makes them. A save gets the
// attempts left of kIntentosClave (at least one); one that raises an error keeps the
// attempts it made counted, so the next save gets only the rest; one that ends, written or
// refused every time, starts the count again. 0 answers a save refused every time: the
// caller hands the store's refusal to the window.
class IntentosClave {
public:
    // InsertarConClaveSiguiente with the attempts left.
    double Insertar(const QString& tabla, const QString& columna, const std::function<bool(double)>& insertar);
    // The same for a save that computes its own key: `escribir` answers the key written, or 0
    // when this attempt was refused.
    double Guardar(const std::function<double()>& escribir);

private:
    int m_contados = 0;
};
