/*
 * Reads the document-types file named by gstrFicheroTiposDoc, decoded from windows-1252, for two
 * callers: the lines before the visible-types marker give the valid family codes, and those after
 * it give code and description pairs. Both share LeerLineas, which reports a missing setting or
 * file as false and a failed open or read as AppError 75.
 */
#include "app/TiposDocumento.h"

#include "base/AppError.h"
#include "app/CodePages.h"
#include "app/Configuracion.h"
#include "app/Globals.h"
#include "app/Ini.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kMarcaVisibles = QStringLiteral("[TIPOS VISIBLES]");

// The file's lines (windows-1252); nothing when the setting or the file is missing.
bool LeerLineas(const QString& origen, QStringList& lineas) {
    const QString ruta = QuitarBlancos(gstrFicheroTiposDoc);
    if (!ExisteFichero(ruta)) return false;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(75, QStringLiteral("Error de acceso a la ruta o al archivo"), origen);
    const QByteArray bytes = f.readAll();
    // A read that stops partway raises too, rather than passing on part of the file.
    if (f.error() != QFileDevice::NoError)
        throw AppError(75, QStringLiteral("Error de acceso a la ruta o al archivo"), origen);
    lineas = CodePages::DividirLineas(CodePages::AnsiATexto(bytes));
    return true;
}

}  // namespace

QString GetTiposDocumentoValidos(Comprobacion& aviso) {
    aviso.reset();
    QStringList lineas;
    if (!LeerLineas(QStringLiteral("Tools.GetTiposDocumentoValidos"), lineas)) {
        aviso = Rechazo{QStringLiteral("No se ha definido un ini para la comprobación de Tipos de Documento Validos"),
                        QStringLiteral("Validación de Tipos de Documento"), MsgIcon::Information, {}};
        return QString();
    }
    QString resultado;
    for (const QString& linea : lineas) {
        // The marker ends the family list even when its line also holds '='.
        if (linea.contains(kMarcaVisibles, Qt::CaseInsensitive)) break;
        const qsizetype igual = linea.indexOf(u'=');
        if (igual < 0) continue;  // section headers, remarks
        const QString valor = QuitarBlancos(linea.mid(igual + 1));
        // A family is one or two characters; anything else is not a valid value.
        if (valor.isEmpty() || valor.size() > 2) continue;
        // Each family is padded to two characters: 7 gives 07~, 42 gives 42~.
        resultado += valor.rightJustified(2, u'0') + u'~';
    }
    return resultado;
}

QList<TipoDocumentoVisible> GetTiposDocumentoVisibles() {
    QStringList lineas;
    QList<TipoDocumentoVisible> tipos;
    if (!LeerLineas(QStringLiteral("Tools.GetTiposDocumentoVisibles"), lineas)) return tipos;
    bool visibles = false;
    for (const QString& linea : lineas) {
        if (!visibles) {
            // The marker line only switches collecting on and is never read as a pair; nothing
            // before it is collected.
            visibles = linea.contains(kMarcaVisibles, Qt::CaseInsensitive);
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (igual < 0) continue;
        tipos.append({QuitarBlancos(linea.left(igual)), QuitarBlancos(linea.mid(igual + 1))});
    }
    return tipos;
}
