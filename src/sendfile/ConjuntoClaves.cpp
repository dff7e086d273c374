/*
 * Keeps a set of distinct texts in an open-addressing hash table with linear probing. Each key is
 * turned into a byte record by Registro, and the records are appended one after another to
 * m_datos. Each slot holds the record's place plus one and an eight-bit tag, so a probe reads a
 * stored record only when the tags match. Anadir grows the table before it passes three quarters
 * full, and only while memory still takes keys. Once m_enMemoria keys are held, new keys go to a
 * ConjuntoTemporal file, and Contiene looks in memory first and then in that file.
 */
#include "sendfile/ConjuntoClaves.h"

#include <cstring>

namespace {
// The xor with the hash shifted by 29 folds high bits into the low bits. Only the low bits choose
// the slot, through the mask in Hueco.
std::uint64_t Hash(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
    return h ^ (h >> 29);
}
constexpr unsigned char kLargo = 0xFF;  // a header of five bytes follows: 0xFF, then 32 bits
// The slot's tag: bits of the hash that do not choose the slot.
std::uint8_t Etiqueta(std::uint64_t hash) { return std::uint8_t(hash >> 56); }
}  // namespace

// Header: one byte (bytes << 1 | UTF-16) below 128, or kLargo and the same in 32 bits.
void ConjuntoClaves::Registro(QStringView clave, std::vector<unsigned char>& registro) {
    const qsizetype n = clave.size();
    bool latin1 = true;
    for (qsizetype i = 0; i < n && latin1; ++i) latin1 = clave[i].unicode() <= 0xFF;
    const std::uint32_t bytes = std::uint32_t(latin1 ? n : n * 2);
    // Examples: "abc" is Latin-1, so bytes is 3 and the header is 6. A single "€" (U+20AC) needs
    // UTF-16, so bytes is 2 and the header is 5. The one-byte form holds keys of up to 63 bytes,
    // so a short header never equals kLargo.
    const std::uint32_t cabecera = (bytes << 1) | (latin1 ? 0 : 1);
    registro.clear();
    if (cabecera < 128) {
        registro.push_back(static_cast<unsigned char>(cabecera));
    } else {
        // For a 64-character Latin-1 key the header is 128, so it is written as kLargo followed by
        // the four header bytes in the machine's own order. Largo reads them back the same way.
        registro.push_back(kLargo);
        const auto* c = reinterpret_cast<const unsigned char*>(&cabecera);
        registro.insert(registro.end(), c, c + sizeof cabecera);
    }
    const std::size_t inicio = registro.size();
    registro.resize(inicio + bytes);
    if (latin1) {
        for (qsizetype i = 0; i < n; ++i) registro[inicio + std::size_t(i)] = static_cast<unsigned char>(clave[i].unicode());
    } else {
        std::memcpy(registro.data() + inicio, clave.utf16(), bytes);
    }
}

std::size_t ConjuntoClaves::Largo(const unsigned char* registro) {
    // A short header gives 1 plus the byte count, and the long form gives 5 plus it. The length is
    // therefore read from the record itself, which is why records can be compared with memcmp.
    if (registro[0] != kLargo) return 1 + (registro[0] >> 1);
    std::uint32_t cabecera;
    std::memcpy(&cabecera, registro + 1, sizeof cabecera);
    return 1 + sizeof cabecera + (cabecera >> 1);
}

std::size_t ConjuntoClaves::Hueco(const unsigned char* registro, std::size_t largo, std::uint64_t hash) const {
    const std::size_t mascara = m_tabla.size() - 1;
    const std::uint8_t etiqueta = Etiqueta(hash);
    // The loop has no exit other than a hit or an empty slot. It ends because Anadir never lets
    // the table fill up.
    for (std::size_t i = std::size_t(hash) & mascara;; i = (i + 1) & mascara) {
        const std::uint32_t lugar = m_tabla[i];
        if (lugar == 0) return i;
        if (m_etiquetas[i] != etiqueta) continue;
        const unsigned char* otro = m_datos.data() + (lugar - 1);
        if (Largo(otro) == largo && std::memcmp(otro, registro, largo) == 0) return i;
    }
}

bool ConjuntoClaves::Contiene(QStringView clave) const {
    // An empty table has no mask, since size() - 1 would wrap. Nothing was ever added in that
    // case, so the answer is false.
    if (m_tabla.empty()) return false;
    Registro(clave, m_registro);
    if (m_tabla[Hueco(m_registro.data(), m_registro.size(), Hash(m_registro.data(), m_registro.size()))] != 0) return true;
    const QByteArrayView bytes(m_registro.data(), qsizetype(m_registro.size()));
    return m_fichero && m_fichero->Contiene(bytes);
}

bool ConjuntoClaves::Anadir(QStringView clave) {
    if (m_tabla.empty()) Crecer();
    // Example: with 1024 slots, the 769th key gives (768 + 1) * 4 = 3076, which is more than 3072,
    // so the table doubles to 2048. Once memory is full the table stops growing, because it takes
    // no more records.
    if (m_cuantas < m_enMemoria && std::size_t(m_cuantas + 1) * 4 > m_tabla.size() * 3) Crecer();
    Registro(clave, m_registro);
    const std::uint64_t hash = Hash(m_registro.data(), m_registro.size());
    const std::size_t i = Hueco(m_registro.data(), m_registro.size(), hash);
    // The table is searched even when memory is full, so a key already held in memory is never
    // written again into the file.
    if (m_tabla[i] != 0) return false;
    if (m_cuantas >= m_enMemoria) {
        // Memory is full: the file holds the rest (made at the first key that needs it).
        if (!m_fichero) m_fichero = std::make_unique<ConjuntoTemporal>();
        return m_fichero->Anadir(QByteArrayView(m_registro.data(), qsizetype(m_registro.size())));
    }
    // The place is stored plus one so that 0 can keep meaning an empty slot.
    m_tabla[i] = std::uint32_t(m_datos.size() + 1);
    m_etiquetas[i] = Etiqueta(hash);
    m_datos.insert(m_datos.end(), m_registro.begin(), m_registro.end());
    ++m_cuantas;
    return true;
}

void ConjuntoClaves::Crecer() {
    // The first table has 1024 slots, and each later one doubles it. Both sizes are powers of two,
    // which Hueco's mask needs.
    std::vector<std::uint32_t> tabla(m_tabla.empty() ? 1024 : m_tabla.size() * 2, 0);
    m_tabla.swap(tabla);
    m_etiquetas.assign(m_tabla.size(), 0);
    // Each record is hashed again from its bytes, because only places and tags are kept. All
    // records differ, so Hueco always finds an empty slot for each one in the new table.
    for (std::uint32_t lugar : tabla) {
        if (lugar == 0) continue;
        const unsigned char* p = m_datos.data() + (lugar - 1);
        const std::size_t largo = Largo(p);
        const std::uint64_t hash = Hash(p, largo);
        const std::size_t i = Hueco(p, largo, hash);
        m_tabla[i] = lugar;
        m_etiquetas[i] = Etiqueta(hash);
    }
}
