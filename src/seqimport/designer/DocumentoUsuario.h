#pragma once
// The sample file shown in the designer's grid: the file's bytes and where each line begins,
// nothing per cell. A cell (row, column; both from 1) is decoded from windows-1252 when it is
// asked for. Lines end at CR LF, LF or CR.
#include <QByteArray>
#include <QString>
#include <vector>

class DocumentoUsuario {
public:
    // Reads the whole file. False (and the document unchanged) when it cannot be read;
    // `error` then holds the reason.
    bool Cargar(const QString& ruta, QString& error);
    void CargarBytes(QByteArray bytes);
    void Vaciar();

    int Lineas() const { return int(m_inicio.size()); }
    // The longest line, in characters.
    int AnchoMaximo() const { return m_anchoMaximo; }
    // The character at column `col` of line `fila` (both from 1); empty past the line's end.
    QString Celda(int fila, int col) const;
    // A whole line (from 1), decoded.
    QString Linea(int fila) const;
    int Longitud(int fila) const;

private:
    QByteArray m_bytes;
    std::vector<qsizetype> m_inicio;
    std::vector<qsizetype> m_longitud;
    int m_anchoMaximo = 0;
};
