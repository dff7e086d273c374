#pragma once
// Message service for tests: answers from a script and keeps what was shown.
#include "app/MessageService.h"

#include <QList>
#include <QQueue>

#include <functional>

class ScriptedMessages final : public MessageService {
public:
    ScriptedMessages() { MessageService::Install(this); }
    ~ScriptedMessages() override { MessageService::Install(nullptr); }

    MsgAnswer Show(const MsgRequest& request) override {
        shown.append(request);
        if (alMostrar) alMostrar(request);
        if (!answers.isEmpty()) return answers.dequeue();
        switch (request.buttons) {  // unscripted: the first button
        case MsgButtons::YesNo: case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
        default: return MsgAnswer::Ok;
        }
    }
    QString OpenFile(const FileRequest& request) override {
        fileRequests.append(request);
        if (alPedirFichero) alPedirFichero(request);
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString SaveFile(const FileRequest& request) override { return OpenFile(request); }
    void BusyCursor(bool busy) override { busyDepth += busy ? 1 : -1; }

    QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QStringList Texts() const {
        QStringList t;
        for (const MsgRequest& r : shown) t << r.text;
        return t;
    }

    QQueue<MsgAnswer> answers;   // next answers, in order
    // Called with each box as it shows, before it is answered (what happens while it is open).
    std::function<void(const MsgRequest&)> alMostrar;
    QQueue<QString> files;       // next file-dialog answers ("" cancels)
    // Called with each file box as it shows, before it is answered.
    std::function<void(const FileRequest&)> alPedirFichero;
    QList<MsgRequest> shown;
    QList<FileRequest> fileRequests;
    int busyDepth = 0;
};
