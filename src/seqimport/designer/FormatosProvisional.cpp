/*
 * Takes the value or the name from an option line split at "=", and reads or writes a whole text
 * file as a list of lines in windows-1252.
 */
#include "seqimport/designer/FormatosProvisional.h"

#include "app/CodePages.h"

using namespace CodePages;

#include <QFile>

QString getValor(const QString& s) {
    const qsizetype p = s.indexOf(QLatin1Char('='));  // -1 when none (position 0 in 1-based terms)
    if (s.size() - (p + 1) < 2) return {};
    const qsizetype q = s.indexOf(QLatin1Char('='), p + 1);
    // When a second "=" exists, the value follows it. The character right after "=" is skipped,
    // and fewer than two characters after it give an empty value.
    if (q >= 0) return s.size() - (q + 1) < 2 ? QString() : s.mid(q + 2);
    return s.mid(p + 2);
}

QString getCampo(const QString& s) {
    const qsizetype p = s.indexOf(QLatin1Char('='));
    if (s.trimmed().isEmpty() || p < 0) return {};
    const qsizetype q = s.indexOf(QLatin1Char('='), p + 1);
    // Drops the character just before "=". Example: "A = 5" gives "A".
    if (q >= 0) return s.left(std::max<qsizetype>(q - 1, 0));
    return s.left(std::max<qsizetype>(p - 1, 0));
}

bool LeerLineasFichero(const QString& ruta, QStringList& lineas, QString& error) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    lineas = DividirLineas(AnsiATexto(f.readAll()));
    return true;
}

bool EscribirLineasFichero(const QString& ruta, const QStringList& lineas, QString& error) {
    QByteArray b;
    // Each line is ended by CR LF, including the last one.
    for (const QString& l : lineas) b += TextoAAnsi(l) + "\r\n";
    QFile f(ruta);
    // A failed open, a short write or a failed flush all report errorString.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size() || !f.flush()) {
        error = f.errorString();
        return false;
    }
    return true;
}
