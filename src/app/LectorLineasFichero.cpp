#include "app/LectorLineasFichero.h"

#include "app/CodePages.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype kBloque = qsizetype(1) << 16;

// Offset of the first `c` at or after `desde`, or `hasta` when there is none; `cache` keeps the
// last answer while it still lies ahead.
qsizetype Proximo(const char* datos, qsizetype desde, qsizetype hasta, char c, qsizetype& cache) {
    if (cache < desde) {
        const void* p = std::memchr(datos + desde, c, size_t(hasta - desde));
        cache = p ? static_cast<const char*>(p) - datos : hasta;
    }
    return cache;
}
}  // namespace

bool LectorLineasFichero::Rellenar() {
    if (m_buf.size() != kBloque) m_buf.resize(kBloque);
    const qint64 leidos = m_f.read(m_buf.data(), kBloque);
    m_lleno = leidos > 0 ? qsizetype(leidos) : 0;
    m_pos = 0;
    m_lf = m_cr = -1;
    return m_lleno > 0;
}

qsizetype LectorLineasFichero::FinDeLinea() {
    const char* datos = m_buf.constData();
    return std::min(Proximo(datos, m_pos, m_lleno, '\n', m_lf), Proximo(datos, m_pos, m_lleno, '\r', m_cr));
}

bool LectorLineasFichero::SiguienteBytes(QByteArrayView& bytes, qint64& longitud) {
    longitud = 0;
    bool alguno = false;
    bool juntando = false;  // the line began in an earlier block: it is put together in m_linea
    for (;;) {
        if (m_pos >= m_lleno && !Rellenar()) {
            if (!alguno) return false;
            m_conFin = false;  // the file ends inside the line
            break;
        }
        const char* datos = m_buf.constData();
        if (m_crPendiente) {
            m_crPendiente = false;
            if (datos[m_pos] == '\n') {  // the LF of a CR LF
                ++m_pos;
                continue;
            }
        }
        alguno = true;
        // The rest of the line in this block: up to its CR or LF, or the block's end.
        const qsizetype desde = m_pos;
        const qsizetype fin = FinDeLinea();
        const qsizetype tramo = fin - desde;
        longitud += tramo;
        if (fin < m_lleno && !juntando) {  // the whole line is in this block
            bytes = QByteArrayView(datos + desde, std::min(tramo, m_guardar));
            m_crPendiente = datos[fin] == '\r';
            m_pos = fin + 1;
            m_conFin = true;
            return true;
        }
        if (!juntando) {
            m_linea.clear();
            juntando = true;
        }
        if (m_linea.size() < m_guardar) m_linea.append(datos + desde, std::min(tramo, m_guardar - m_linea.size()));
        m_pos = fin;
        if (fin < m_lleno) {
            m_crPendiente = datos[fin] == '\r';
            ++m_pos;
            m_conFin = true;
            break;
        }
    }
    bytes = QByteArrayView(m_linea);
    return true;
}

bool LectorLineasFichero::Siguiente(QString& texto, qint64& longitud) {
    QByteArrayView bytes;
    if (!SiguienteBytes(bytes, longitud)) return false;
    CodePages::AnsiATexto(bytes, texto);  // into the caller's text: the room of its last line serves again
    return true;
}
