/*
 * Installs two translators into the application. The first is Qt's own Spanish (Spain) catalog for
 * qtbase, installed only when it loads. The second is a fixed table in code that answers for a few
 * dialog and file-dialog texts. Qt asks the most recently installed translator first, so the table
 * wins for its keys. Every other text falls through to the catalog, or stays in English when the
 * catalog was not found.
 */
#include "app/ui/TraduccionesQt.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// Answers only for the texts below; every other one goes on to Qt's translation.
class TraduccionPropia final : public QTranslator {
public:
    // The key is the context and the source text joined by "|", so context "QDialogButtonBox" with
    // "&Yes" gives "QDialogButtonBox|&Yes", which becomes "&Sí". Disambiguation and plural count
    // are ignored. A null QString means no answer, and Qt goes on to the next translator.
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/, int /*n*/) const override {
        static const QHash<QString, QString> textos = {
            // Lacking in Qt's Spanish translation.
            {QStringLiteral("QFileDialog|All Files (*.*)"), QStringLiteral("Todos los archivos (*.*)")},
            {QStringLiteral("QFileDialog|Cancel"), QStringLiteral("Cancelar")},
            {QStringLiteral("QFileDialog|&Cancel"), QStringLiteral("&Cancelar")},
            {QStringLiteral("QDialogButtonBox|&OK"), QStringLiteral("&Aceptar")},
            {QStringLiteral("QDialogButtonBox|Cancel"), QStringLiteral("Cancelar")},
            {QStringLiteral("QDialogButtonBox|&Cancel"), QStringLiteral("&Cancelar")},
            {QStringLiteral("QDialogButtonBox|&Yes"), QStringLiteral("&Sí")},
            {QStringLiteral("QDialogButtonBox|&No"), QStringLiteral("&No")},
            {QStringLiteral("QPlatformTheme|Cancel"), QStringLiteral("&Cancelar")},
            {QStringLiteral("QPlatformTheme|OK"), QStringLiteral("&Aceptar")},
            // The file dialog's "Tipo" column.
            {QStringLiteral("QAbstractFileIconProvider|Folder"), QStringLiteral("Carpeta")},
            {QStringLiteral("QAbstractFileIconProvider|File"), QStringLiteral("Archivo")},
            {QStringLiteral("QAbstractFileIconProvider|Drive"), QStringLiteral("Unidad")},
            {QStringLiteral("QAbstractFileIconProvider|Shortcut"), QStringLiteral("Acceso directo")},
            {QStringLiteral("QAbstractFileIconProvider|Unknown"), QStringLiteral("Desconocido")},
            {QStringLiteral("QAbstractFileIconProvider|%1 File"), QStringLiteral("Archivo %1")},
            // Wrong in it.
            {QStringLiteral("QFileDialog|Go to the parent directory"), QStringLiteral("Ir a la carpeta superior")},
            {QStringLiteral("QFileDialog|File Folder"), QStringLiteral("Carpeta")},
        };
        const auto it = textos.constFind(QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(sourceText));
        return it == textos.constEnd() ? QString() : *it;
    }
    // Always non-empty, since its texts come from the table rather than from a loaded file.
    bool isEmpty() const override { return false; }
};
}  // namespace

bool InstalarTraduccionesQt(QCoreApplication* app) {
    // Parented to the application, so it is deleted with it even when its load fails and it is
    // never installed.
    auto* qt = new QTranslator(app);
    // Uses the locale-based load, which looks in Qt's translations folder for names such as
    // qtbase_es_ES.qm and then qtbase_es.qm.
    const bool cargada = qt->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (cargada) QCoreApplication::installTranslator(qt);
    // Installed last, asked first.
    QCoreApplication::installTranslator(new TraduccionPropia);
    // Tells only whether Qt's catalog was found; the table is installed either way.
    return cargada;
}
