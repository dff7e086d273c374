#include "seqimport/designer/DocumentoUsuario.h"

#include "app/CodePages.h"

using namespace CodePages;

#include <QFile>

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
    const char* d = m_bytes.constData();
    const qsizetype n = m_bytes.size();
    qsizetype inicio = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = d[i];
        if (c == '\r' || c == '\n') {
            m_inicio.push_back(inicio);
            m_longitud.push_back(i - inicio);
            m_anchoMaximo = std::max<int>(m_anchoMaximo, int(std::min<qsizetype>(i - inicio, INT_MAX)));
            i += (c == '\r' && i + 1 < n && d[i + 1] == '\n') ? 2 : 1;
            inicio = i;
        } else {
            ++i;
        }
    }
    if (inicio < n) {
        m_inicio.push_back(inicio);
        m_longitud.push_back(n - inicio);
        m_anchoMaximo = std::max<int>(m_anchoMaximo, int(std::min<qsizetype>(n - inicio, INT_MAX)));
    }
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
