/*
 * Keeps an import's incidences text as a list of UTF-8 blocks and writes it, or a plain string, to
 * the err file beside the input. Anadir fills the last block and compresses the one before when a
 * new block begins. Recortar drops blocks from the end and cuts the last kept one. Desde and
 * Lineas uncompress one block at a time, using each block's LF count to skip ahead. The byte and
 * LF totals are kept beside the per-block counts and must agree after every change.
 */
#include "importacion/TextoIncidencias.h"

#include "app/CodePages.h"
#include "data/ModoFicheros.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

QString RutaFicheroErr(const QString& rutaEntrada) {
    const QFileInfo info(rutaEntrada);
    const QString nombre = info.fileName();
    const int punto = nombre.indexOf(QLatin1Char('.'));
    // The name is cut at the first dot, so "remesa.v2.csb" gives "remesa.err".
    QString err = punto >= 0 ? nombre.left(punto + 1) + QStringLiteral("err") : nombre + QStringLiteral(".err");
    // An input already named "x.err" would give itself, so it becomes "x.err.err".
    if (err == nombre) err = nombre + QStringLiteral(".err");
    return info.dir().filePath(err);
}

namespace {
// The err file beside the input, whose text `escribir` writes; the line end after it.
template <typename F>
bool ConFicheroErr(const QString& rutaEntrada, F&& escribir) {
    // QSaveFile writes aside and replaces the target only on commit, so a failed write leaves any
    // earlier err file as it was.
    QSaveFile f(RutaFicheroErr(rutaEntrada));
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The client names, accounts and amounts it holds are no more readable than the database.
    f.setPermissions(PermisosFicheros());
    escribir(f);
    f.write("\r\n");
    return f.commit();
}
}  // namespace

bool EscribirFicheroErr(const QString& rutaEntrada, const QString& texto) {
    return ConFicheroErr(rutaEntrada, [&](QSaveFile& f) { f.write(CodePages::TextoAAnsi(texto)); });
}

void TextoIncidencias::Poner(const QString& texto) {
    // Every count is reset so that the totals then match the single block Anadir makes.
    m_bloques.clear();
    m_tamano = 0;
    m_saltos = 0;
    m_conTexto = false;
    Anadir(texto);
}

void TextoIncidencias::Comprimir(Bloque& b) {
    if (b.comprimido) return;
    // Level 1 compression; the result is kept only when smaller, otherwise the block stays plain
    // with its spare capacity released.
    QByteArray comprimido = qCompress(b.datos, 1);
    if (comprimido.size() < b.datos.size()) {
        comprimido.squeeze();  // qCompress leaves room for the worst case
        b.datos = std::move(comprimido);
        b.comprimido = true;
    } else {
        b.datos.squeeze();
    }
}

void TextoIncidencias::Anadir(const QString& texto) {
    if (texto.isEmpty()) return;
    constexpr qsizetype kBloque = 65536;
    const QByteArray utf8 = texto.toUtf8();
    // With a 60000-byte last block, adding 6000 bytes gives 66000 > 65536: that block is
    // compressed and a new one starts. A text larger than a block gets a block of its own,
    // reserved to its size.
    if (m_bloques.isEmpty() || m_bloques.last().comprimido || m_bloques.last().tamano + utf8.size() > kBloque) {
        if (!m_bloques.isEmpty()) Comprimir(m_bloques.last());
        m_bloques.append(Bloque());
        m_bloques.last().datos.reserve(std::max(kBloque, utf8.size()));
    }
    Bloque& b = m_bloques.last();
    b.datos += utf8;
    b.tamano += utf8.size();
    const qsizetype saltos = std::count(utf8.cbegin(), utf8.cend(), '\n');
    b.saltos += saltos;
    m_saltos += saltos;
    m_tamano += utf8.size();
    if (!m_conTexto) m_conTexto = !texto.trimmed().isEmpty();
}

void TextoIncidencias::Recortar(qsizetype tamano, bool conTexto) {
    // With blocks of 65000 and 3000 bytes, a target of 66000 keeps both (65000 < 66000). The last
    // block is then cut to 3000 - 2000 = 1000 bytes.
    while (!m_bloques.isEmpty() && m_tamano - m_bloques.last().tamano >= tamano) {
        m_tamano -= m_bloques.last().tamano;
        m_saltos -= m_bloques.last().saltos;
        m_bloques.removeLast();
    }
    if (m_tamano > tamano) {
        Bloque& b = m_bloques.last();
        b.datos = Bytes(b);
        b.comprimido = false;
        b.datos.truncate(b.tamano - (m_tamano - tamano));
        m_saltos -= b.saltos;
        b.saltos = b.datos.count('\n');
        m_saltos += b.saltos;
        b.tamano = b.datos.size();
        m_tamano = tamano;
    }
    m_conTexto = conTexto;
}

QString TextoIncidencias::Desde(qsizetype desde) const {
    QByteArray utf8;
    qsizetype inicio = 0;
    for (const Bloque& b : m_bloques) {
        // A block ending before `desde` is skipped, and the one holding it is sliced from its
        // offset.
        if (inicio + b.tamano > desde) utf8 += QByteArrayView(Bytes(b)).sliced(std::max<qsizetype>(0, desde - inicio));
        inicio += b.tamano;
    }
    return QString::fromUtf8(utf8);
}

QStringList TextoIncidencias::Lineas(qsizetype desde, qsizetype cuantas) const {
    QStringList lineas;
    desde = std::max<qsizetype>(0, desde);
    cuantas = std::min(cuantas, Lineas() - desde);
    if (cuantas <= 0) return lineas;
    lineas.reserve(cuantas);
    // Line `desde` begins after the desde-th LF: the block that holds it, or the first block.
    qsizetype saltosAntes = 0;
    qsizetype i = 0;
    while (i + 1 < m_bloques.size() && saltosAntes + m_bloques[i].saltos < desde) saltosAntes += m_bloques[i++].saltos;
    QByteArray linea;
    qsizetype porSaltar = desde - saltosAntes;  // LFs of this block before the first line wanted
    for (; i < m_bloques.size(); ++i) {
        const QByteArray bytes = Bytes(m_bloques[i]);
        qsizetype p = 0;
        for (; porSaltar > 0; --porSaltar) p = bytes.indexOf('\n', p) + 1;
        // `<=` lets a line starting exactly at the block's end carry an empty piece into the next
        // block.
        while (p <= bytes.size()) {
            const qsizetype lf = bytes.indexOf('\n', p);
            if (lf < 0) {
                linea += QByteArrayView(bytes).sliced(p);  // goes on in the next block
                break;
            }
            linea += QByteArrayView(bytes).sliced(p, lf - p);
            if (linea.endsWith('\r')) linea.chop(1);
            lineas << QString::fromUtf8(linea);
            if (lineas.size() == cuantas) return lineas;
            linea.clear();
            p = lf + 1;
        }
    }
    // Reached only when the text ends before `cuantas` lines.
    if (linea.endsWith('\r')) linea.chop(1);  // the last line: no LF after it
    lineas << QString::fromUtf8(linea);
    return lineas;
}

bool TextoIncidencias::EscribirErr(const QString& rutaEntrada) const {
    return ConFicheroErr(rutaEntrada, [&](QSaveFile& f) {
        // Each block is converted on its own, which works because a block holds only whole
        // characters.
        for (const Bloque& b : m_bloques) f.write(CodePages::Utf8AAnsi(Bytes(b)));
    });
}
