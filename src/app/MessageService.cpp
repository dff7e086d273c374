/*
 * Holds the current message service as a plain pointer that falls back to a built-in default. That
 * default prints each message to stderr, answers with the box's first button and returns empty
 * paths from file dialogs. MsgBox fills a request and hands it to whichever service is installed.
 * SaveFileAs runs the save dialog in a loop, adding the extension and asking the overwrite
 * question itself.
 */
#include "app/MessageService.h"

#include "app/Recursos.h"

#include <QFileInfo>

#include <cstdio>

namespace {
class DefaultMessageService final : public MessageService {
public:
    MsgAnswer Show(const MsgRequest& request) override {
        std::fprintf(stderr, "%s\n", qUtf8Printable(request.text));
        return PrimerBoton(request.buttons);
    }
    QString OpenFile(const FileRequest&) override { return {}; }
    QString SaveFile(const FileRequest&) override { return {}; }
};

DefaultMessageService g_default;
MessageService* g_current = &g_default;
}  // namespace

MsgAnswer PrimerBoton(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo: case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    // Reached only for a value outside the enumerators, since every listed case returns.
    return MsgAnswer::Ok;
}

MessageService& MessageService::Instance() { return *g_current; }

void MessageService::Install(MessageService* service) { g_current = service ? service : &g_default; }

MsgAnswer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
    MsgRequest r;
    r.text = text;
    r.buttons = buttons;
    r.icon = icon;
    r.title = title.isEmpty() ? TituloPrograma() : title;
    return MessageService::Instance().Show(r);
}

QString OverwriteQuestion(const QString& path) {
    return Recurso(1082) + path + QLatin1Char(' ') + Recurso(1083) + QStringLiteral("\r\n") + Recurso(1084);
}

QString OverwriteTitle() { return Recurso(1085); }

QString SaveFileAs(FileRequest request, const QString& extension, bool* sustituir) {
    request.confirmOverwrite = false;  // asked here, about the name with its extension
    for (;;) {
        QString path = MessageService::Instance().SaveFile(request);
        if (path.isEmpty()) return {};
        // Example with ".pdf": "informe" becomes "informe.pdf", while "INFORME.PDF" is kept as
        // typed.
        if (!path.endsWith(extension, Qt::CaseInsensitive)) path += extension;
        const bool existe = QFileInfo::exists(path);
        if (!existe ||
            MsgBox(OverwriteQuestion(path), MsgButtons::YesNo, MsgIcon::Question, OverwriteTitle()) == MsgAnswer::Yes) {
            if (sustituir) *sustituir = existe;
            return path;
        }
        // After a No the dialog opens again on the name with its extension, so the user sees what
        // was asked about.
        request.fileName = path;
    }
}
