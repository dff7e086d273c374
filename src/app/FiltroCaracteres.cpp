/*
 * Implements the character filter. CargarFiltroCaracteres reads the filter file, decodes it as
 * windows-1252 and passes each entry to AnadirConversion or AnadirInvalido. Aplicar then maps each
 * character of a text by its code page 850 code. AnadirConversion appends to m_items and
 * m_conversion together, and AnadirInvalido appends to m_invalidos; each change emits
 * listasCambiadas. FiltrarCaracteres checks that the file exists on every call before it filters.
 */
#include "app/FiltroCaracteres.h"

#include "base/AppError.h"
#include "app/CodePages.h"
#include "app/Configuracion.h"
#include "app/Globals.h"
#include "app/Ini.h"
#include "app/Recursos.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace {

constexpr long kErrAccesoFichero = 75;

// The whole number at the start of `s` as the platform's Val reads it: leading blanks are
// skipped, a sign is taken, blanks between digits are ignored, the first other character
// ends it; no digits give 0.
int ValEntero(const QString& s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s.at(i) == u' ' || s.at(i) == u'\t')) ++i;
    bool negativo = false;
    if (i < n && (s.at(i) == u'-' || s.at(i) == u'+')) {
        negativo = s.at(i) == u'-';
        ++i;
    }
    // Capped at INT_MAX, so a long run of digits cannot overflow. " 1 2=" reads as 12; a key with
    // no digits reads as 0.
    qint64 v = 0;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        if (c == u' ' || c == u'\t') continue;
        if (c < u'0' || c > u'9') break;
        v = v * 10 + (c.unicode() - u'0');
        if (v > INT_MAX) v = INT_MAX;
    }
    return static_cast<int>(negativo ? -v : v);
}

// Every code is followed by "/": codes 13 and 10 give "Invalidos13/10/".
QString ListaCodigos(const QString& caption, const QList<int>& codigos) {
    QString s = caption;
    for (int c : codigos) s += QString::number(c) + u'/';
    return s;
}

}  // namespace

FiltroCaracteres::FiltroCaracteres(QString captionConversion, QString captionInvalidos, QObject* parent)
    : QObject(parent),
      m_captionConversion(std::move(captionConversion)),
      m_captionInvalidos(std::move(captionInvalidos)) {}

QString FiltroCaracteres::lblConversion() const { return ListaCodigos(m_captionConversion, m_conversion); }

QString FiltroCaracteres::lblInvalidos() const { return ListaCodigos(m_captionInvalidos, m_invalidos); }

void FiltroCaracteres::AnadirConversion(int codigo, int codigoAnsiReemplazo) {
    // The item text is the code in single quotes, for example "'13'". Aplicar builds the same text
    // to find the item.
    m_items.append({u'\'' + QString::number(codigo) + u'\'', codigoAnsiReemplazo});
    m_conversion.append(codigo);
    emit listasCambiadas();
}

void FiltroCaracteres::AnadirInvalido(int codigo) {
    m_invalidos.append(codigo);
    emit listasCambiadas();
}

QString FiltroCaracteres::Aplicar(const QString& texto) {
    // With both lists empty the text comes back as it is.
    if (m_conversion.isEmpty() && m_invalidos.isEmpty()) return texto;
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto.at(i).unicode();
        qsizetype ancho = 1;
        // A surrogate pair is looked up as one code point and copied or replaced as a whole;
        // `ancho` records that two units were taken.
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1));
            ancho = 2;
        }
        // Codes are compared whole: 13 is not 130.
        const int codigo = CodePages::AnsiAOem(CodePages::CaracterAAnsi(c));
        bool hecho = false;
        // Conversion is checked first, so a code that is in both lists is converted, not blanked.
        if (m_conversion.contains(codigo)) {
            const QString textoItem = u'\'' + QString::number(codigo) + u'\'';
            // The first item with this text wins, so a code that appears twice, or was loaded
            // twice, uses its first replacement.
            for (int k = 0; k < m_items.size(); ++k) {
                if (m_items.at(k).texto != textoItem) continue;
                // The signal is sent only when the item used differs from the one selected before.
                if (m_listIndex != k) {
                    m_listIndex = k;
                    emit seleccionCambiada(k);
                }
                const int ansi = m_items.at(k).datos;
                // A replacement code outside 0..255 leaves `hecho` false, so the original
                // character is kept.
                if (ansi >= 0 && ansi <= 255) {
                    r.append(QChar(CodePages::AnsiACaracter(static_cast<unsigned char>(ansi))));
                    hecho = true;
                }
                break;
            }
        } else if (m_invalidos.contains(codigo)) {
            r.append(u' ');
            hecho = true;
        }
        if (!hecho) r.append(texto.mid(i, ancho));
        // Together with the loop's ++i, this skips the low surrogate of a pair.
        i += ancho - 1;
    }
    return r;
}

bool CargarFiltroCaracteres(FiltroCaracteres& filtro, Comprobacion& aviso) {
    // Cleared first, so a notice left from an earlier call does not remain after a successful
    // load.
    aviso.reset();
    const QString origen = QStringLiteral("Tools.CargarFiltroCaracteres");
    if (!ExisteFichero(gstrFicheroFiltro)) {
        aviso = Rechazo{Recurso(1087), Recurso(1067), MsgIcon::Information, {}};
        return false;
    }
    QFile f(gstrFicheroFiltro);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(kErrAccesoFichero, QStringLiteral("Error de acceso a la ruta o al archivo"), origen);
    const QByteArray bytes = f.readAll();
    // Checked again after readAll, because reading can fail after the open succeeded.
    if (f.error() != QFileDevice::NoError)
        throw AppError(kErrAccesoFichero, QStringLiteral("Error de acceso a la ruta o al archivo"), origen);
    f.close();

    const QStringList lineas = CodePages::DividirLineas(CodePages::AnsiATexto(bytes));
    // A file without the header returns true and loads nothing.
    if (lineas.isEmpty() || !lineas.first().contains(QStringLiteral("FILTRO CARACTERES"), Qt::CaseInsensitive))
        return true;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QString& linea = lineas.at(i);
        // A line that begins with "[" ends the entries; the lines after it are ignored.
        if (linea.startsWith(u'[')) break;
        const qsizetype igual = linea.indexOf(u'=');
        // A line without "=" (a blank line, a remark) is no entry.
        if (igual < 0) continue;
        // The code is read the way Val reads a number: "13 =" gives 13, and a key that is not
        // numeric gives code 0.
        const int codigo = ValEntero(linea.left(igual));
        // When nothing is left after the "=", the code goes into the blanked list.
        const QString reemplazo = QuitarBlancos(linea.mid(igual + 1));
        if (reemplazo.isEmpty()) {
            filtro.AnadirInvalido(codigo);
        } else {
            // Only the first character of the replacement, or its first surrogate pair, is used;
            // the rest is ignored.
            char32_t c = reemplazo.at(0).unicode();
            if (reemplazo.size() > 1 && reemplazo.at(0).isHighSurrogate() && reemplazo.at(1).isLowSurrogate())
                c = QChar::surrogateToUcs4(reemplazo.at(0), reemplazo.at(1));
            filtro.AnadirConversion(codigo, CodePages::CaracterAAnsi(c));
        }
    }
    return true;
}

QString FiltrarCaracteres(QString& texto, FiltroCaracteres& filtro) {
    // When the file is missing the caller's variable is not assigned.
    if (!ExisteFichero(gstrFicheroFiltro)) return texto;
    texto = filtro.Aplicar(texto);
    return texto;
}
