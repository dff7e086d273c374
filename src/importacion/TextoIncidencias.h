#pragma once
// The incidences text of an import run and the "err" file it is saved to beside the imported
// file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Name of the incidences file of an imported file: in its own folder, its name up to the
// first "." followed by "err" ("remesa.csb" -> "remesa.err"; a name without "." gets
// ".err"); never the input itself.
QString RutaFicheroErr(const QString& rutaEntrada);
// Writes the incidences text, and a line end, beside the input in windows-1252, readable by
// others only when the database is (ModoFicheros). False when it could not be written.
bool EscribirFicheroErr(const QString& rutaEntrada, const QString& texto);

// The incidences text of a run, kept once and compact: UTF-8 in blocks of about 64 KB, so that
// it is never copied whole as it grows, each block compressed once the next one begins (a long
// run repeats the same sentences with other numbers: its text shrinks some thirty times). It is
// written to the err file a block at a time, and read a few lines at a time by the box that
// shows it. Positions are in bytes. Lines end at each LF, without the CR before it; a text
// ending in a line end has an empty last line.
class TextoIncidencias {
public:
    void Poner(const QString& texto);
    void Anadir(const QString& texto);
    qsizetype Tamano() const { return m_tamano; }
    bool ConTexto() const { return m_conTexto; }  // more than blanks
    // Back to an earlier size, with whether it held more than blanks then.
    void Recortar(qsizetype tamano, bool conTexto);
    QString Desde(qsizetype desde) const;  // the text after the first `desde` bytes
    QString Todo() const { return Desde(0); }
    // EscribirFicheroErr with this text.
    bool EscribirErr(const QString& rutaEntrada) const;
    qsizetype Lineas() const { return m_saltos + 1; }
    // Up to `cuantas` lines from line `desde` (from 0).
    QStringList Lineas(qsizetype desde, qsizetype cuantas) const;

private:
    struct Bloque {
        QByteArray datos;  // whole characters; compressed (qCompress) when `comprimido`
        qsizetype tamano = 0;
        qsizetype saltos = 0;  // LFs in it
        bool comprimido = false;
    };
    static QByteArray Bytes(const Bloque& b) { return b.comprimido ? qUncompress(b.datos) : b.datos; }
    static void Comprimir(Bloque& b);
    QList<Bloque> m_bloques;  // the last one is never compressed
    qsizetype m_tamano = 0;
    qsizetype m_saltos = 0;
    bool m_conTexto = false;
};
