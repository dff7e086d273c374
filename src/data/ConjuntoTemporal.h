#pragma once
// A set of byte strings kept in a private temporary file of the engine's, encrypted with a key
// made for it alone and deleted with it: its memory stays the same however many it holds.
// For the sets that can grow with an outside file (the keys an import has seen).
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

class ConjuntoTemporal {
public:
    // Raises AppError when the file cannot be made.
    ConjuntoTemporal();
    ~ConjuntoTemporal();
    ConjuntoTemporal(const ConjuntoTemporal&) = delete;
    ConjuntoTemporal& operator=(const ConjuntoTemporal&) = delete;

    // Adds `bytes`; false when they were already in. Raises AppError when the file fails.
    bool Anadir(QByteArrayView bytes);
    bool Contiene(QByteArrayView bytes) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_anadir = nullptr;
    sqlite3_stmt* m_buscar = nullptr;
    QString m_ruta;
};
