#pragma once
// Streams the lines of a windows-1252 file read from outside: a line ends at CR LF, LF or CR,
// and a last line without an end is kept (and told apart: the file may have been cut in it).
// The send-file import, the send-file preview and the sequential import read their inputs
// through it.
//
// The file is read in blocks and each line end found with memchr; a line that lies inside one
// block is handed out where it lies, without a copy.
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <limits>

class LectorLineasFichero {
public:
    // `guardar`: how many bytes of each line are kept (the rest is only counted), so that one
    // enormous line of a damaged file costs no memory.
    explicit LectorLineasFichero(QIODevice& f, qsizetype guardar = std::numeric_limits<qsizetype>::max())
        : m_f(f), m_guardar(guardar) {}

    // The next line's kept bytes, not decoded, and its whole length in bytes; false at the end
    // of the file. `bytes` is valid until the next call.
    bool SiguienteBytes(QByteArrayView& bytes, qint64& longitud);
    // The next line as text and its whole length in bytes; false at the end of the file.
    bool Siguiente(QString& texto, qint64& longitud);
    bool Siguiente(QString& texto) {
        qint64 longitud = 0;
        return Siguiente(texto, longitud);
    }
    // Whether the line just handed out had its end; false only for a last line the file ends in.
    bool ConFinDeLinea() const { return m_conFin; }
    // Bytes of the file taken so far.
    qint64 Leidos() const { return m_f.pos() - (m_lleno - m_pos); }

private:
    // Reads the next block; false at the end of the file.
    bool Rellenar();
    // Offset in the block of the first CR or LF from m_pos on; m_lleno when the block has none.
    qsizetype FinDeLinea();

    QIODevice& m_f;
    qsizetype m_guardar;
    QByteArray m_buf;        // the block being read: its first m_lleno bytes
    qsizetype m_lleno = 0;
    qsizetype m_pos = 0;
    // Where the next LF and the next CR of the block lie (m_lleno: none left), so that a file
    // whose lines end in only one of them is not searched again for the other at every line.
    qsizetype m_lf = -1;
    qsizetype m_cr = -1;
    QByteArray m_linea;      // a line that spans two blocks, put together
    bool m_crPendiente = false;
    bool m_conFin = true;
};
