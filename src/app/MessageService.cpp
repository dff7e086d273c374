#include "app/MessageService.h"

#include "app/Recursos.h"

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
