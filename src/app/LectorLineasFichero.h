#pragma once
// Streams the lines of a windows-1252 file read from outside: a line ends at CR LF, LF or CR,
// and a last line without an end is kept. The send-file import and the sequential import read
// their inputs through it.
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <limits>

class LectorLineasFichero {
public:
    // `guardar`: how many bytes of each line are kept (the rest is only counted), so that one
    // enormous line of a damaged file costs no memory.
    explicit LectorLineasFichero(QIODevice& f, qsizetype guardar = std::numeric_limits<qsizetype>::max())
        : m_f(f), m_guardar(guardar) {}

    // The next line as text and its whole length in bytes; false at the end of the file.
    bool Siguiente(QString& texto, qint64& longitud);
    bool Siguiente(QString& texto) {
        qint64 longitud = 0;
        return Siguiente(texto, longitud);
    }
    // Bytes of the file taken so far.
    qint64 Leidos() const { return m_f.pos() - (m_buf.size() - m_pos); }

private:
    QIODevice& m_f;
    qsizetype m_guardar;
    QByteArray m_buf;
    QByteArray m_linea;
    qsizetype m_pos = 0;
    bool m_crPendiente = false;
};
