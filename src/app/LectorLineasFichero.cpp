#include "app/LectorLineasFichero.h"

#include "app/CodePages.h"

#include <algorithm>

bool LectorLineasFichero::Siguiente(QString& texto, qint64& longitud) {
    m_linea.clear();
    longitud = 0;
    bool alguno = false;
    for (;;) {
        if (m_pos >= m_buf.size()) {
            m_buf = m_f.read(1 << 16);
            m_pos = 0;
            if (m_buf.isEmpty()) {
                if (!alguno) return false;
                break;
            }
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
        qsizetype fin = desde;
        while (fin < m_buf.size() && datos[fin] != '\r' && datos[fin] != '\n') ++fin;
        const qsizetype tramo = fin - desde;
        if (m_linea.size() < m_guardar) m_linea.append(datos + desde, std::min(tramo, m_guardar - m_linea.size()));
        longitud += tramo;
        m_pos = fin;
        if (fin < m_buf.size()) {
            m_crPendiente = datos[fin] == '\r';
            ++m_pos;
            break;
        }
    }
    texto = CodePages::AnsiATexto(m_linea);
    return true;
}
