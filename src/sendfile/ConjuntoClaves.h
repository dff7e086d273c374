#pragma once
// A set of texts (the keys an import has seen) in a memory that does not grow with the file:
// the first keys kept compactly in memory (the texts one after another in one block, Latin-1
// texts a byte a character, and a table of their places), the keys past that number in a
// private temporary file (ConjuntoTemporal). Exact: two texts are the same key only when they
// are equal character for character, as in a QSet<QString>.
#include "data/ConjuntoTemporal.h"

#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class ConjuntoClaves {
public:
    // Keys held in memory before the file takes the next ones (about 30 bytes each).
    static constexpr qsizetype kEnMemoria = 65536;
    explicit ConjuntoClaves(qsizetype enMemoria = kEnMemoria) : m_enMemoria(enMemoria) {}

    // Adds `clave`; false when it was already in.
    bool Anadir(QStringView clave);
    bool Contiene(QStringView clave) const;


private:
    // The stored record of a key: a header with its size and form, then its Latin-1 bytes, or
    // its UTF-16 units when it has a character above U+00FF. Equal texts give equal records,
    // and a record's header tells its length, so records are compared as bytes.
    static void Registro(QStringView clave, std::vector<unsigned char>& registro);
    static std::size_t Largo(const unsigned char* registro);
    // Slot of the record in the table: where it is, or the empty slot where it would go.
    std::size_t Hueco(const unsigned char* registro, std::size_t largo, std::uint64_t hash) const;
    void Crecer();

    std::vector<unsigned char> m_datos;  // the records one after another
    std::vector<std::uint32_t> m_tabla;  // place in m_datos + 1; 0 is an empty slot
    // Eight bits of each slot's hash, beside its place: a slot of another key is passed over
    // without reading its record (most slots a lookup passes are of other keys).
    std::vector<std::uint8_t> m_etiquetas;
    qsizetype m_cuantas = 0;      // in memory
    qsizetype m_enMemoria;
    std::unique_ptr<ConjuntoTemporal> m_fichero;  // the keys past m_enMemoria
    mutable std::vector<unsigned char> m_registro;  // the key being looked up
};
