/*
 * Splits a loaded file's bytes into lines by recording where each line starts and how long it is,
 * without copying or decoding them. Cells and whole lines are decoded from windows-1252 only when
 * they are asked for. Row and column numbers start at 1, and any position out of range gives 0 or
 * an empty text.
 */
#include "seqimport/designer/DocumentoUsuario.h"

#include "app/CodePages.h"

using namespace CodePages;

#include <QFile>

#include <climits>
#include <cstring>

// When the file cannot be opened or read, this returns false with the reason and leaves the
// document as it was, because CargarBytes runs only after a complete read.
bool DocumentoUsuario::Cargar(const QString& ruta, QString& error) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = f.errorString();
        return false;
    }
    CargarBytes(std::move(bytes));
    return true;
}

void DocumentoUsuario::CargarBytes(QByteArray bytes) {
    m_bytes = std::move(bytes);
    m_inicio.clear();
    m_longitud.clear();
    m_anchoMaximo = 0;
    const char* const d = m_bytes.constData();
    const char* const fin = d + m_bytes.size();
    // Records one line's offset and length and keeps the widest length seen, capped at INT_MAX so
    // it fits the int width.
    auto anadir = [&](const char* desde, const char* hasta) {
        m_inicio.push_back(desde - d);
        m_longitud.push_back(hasta - desde);
        m_anchoMaximo = std::max<int>(m_anchoMaximo, int(std::min<qsizetype>(hasta - desde, INT_MAX)));
    };
    // Each line ends at its first CR or LF, found with memchr; the next LF is looked for only
    // once the last one found is passed, so a file of CR line ends is read once too.
    const char* lf = nullptr;
    bool sinLf = false;
    const char* p = d;
    while (p < fin) {
        // The LF search runs again only once p has passed the last LF found; once sinLf is set, no
        // more searches are made.
        if (!sinLf && (!lf || lf < p)) {
            lf = static_cast<const char*>(std::memchr(p, '\n', size_t(fin - p)));
            sinLf = !lf;
        }
        const char* limite = sinLf ? fin : lf;
        // The CR is looked for only up to the next LF, so whichever end mark comes first ends the
        // line.
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(limite - p)));
        const char* e = cr ? cr : (sinLf ? nullptr : lf);
        // e is null only when no CR or LF remains; the tail is then added after the loop.
        if (!e) break;
        anadir(p, e);
        // A CR LF pair is skipped as one end. Example: "ab\r\ncd" gives "ab" (offset 0, length 2),
        // p moves from 2 to 4, then "cd".
        p = e + ((*e == '\r' && e + 1 < fin && e[1] == '\n') ? 2 : 1);
    }
    // A file that ends with an end mark gets no extra empty line.
    if (p < fin) anadir(p, fin);
}

void DocumentoUsuario::Vaciar() { CargarBytes({}); }

int DocumentoUsuario::Longitud(int fila) const {
    if (fila < 1 || fila > Lineas()) return 0;
    return int(m_longitud[size_t(fila - 1)]);
}

QString DocumentoUsuario::Celda(int fila, int col) const {
    if (fila < 1 || fila > Lineas() || col < 1 || col > m_longitud[size_t(fila - 1)]) return {};
    return QString(QChar(AnsiACaracter(static_cast<unsigned char>(m_bytes[m_inicio[size_t(fila - 1)] + col - 1]))));
}

QString DocumentoUsuario::Linea(int fila) const {
    if (fila < 1 || fila > Lineas()) return {};
    return AnsiATexto(m_bytes.mid(m_inicio[size_t(fila - 1)], m_longitud[size_t(fila - 1)]));
}
