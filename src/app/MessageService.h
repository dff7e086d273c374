#pragma once
// Every message box and file dialog of the program goes through this service, so that the
// windows stay testable: the UI installs a Qt implementation, tests install a scripted one.
#include <QString>
#include <QStringList>
#include <functional>

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MsgRequest {
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString title;  // empty: the program's title
};

struct FileRequest {
    QString title;
    QString filter;  // "Descripción (*.ext)|*.ext" pairs or Qt style filters
    QString initialDir;
    QString fileName;
    // The save box asks before replacing an existing file (false: the caller asks itself).
    bool confirmOverwrite = true;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer Show(const MsgRequest& request) = 0;
    // Empty text: the user cancelled.
    virtual QString OpenFile(const FileRequest& request) = 0;
    virtual QString SaveFile(const FileRequest& request) = 0;
    // Hourglass pointer on (true) or back to normal (false).
    virtual void BusyCursor(bool busy) { (void)busy; }

    static MessageService& Instance();
    // Installs `service` (not owned); nullptr puts back the default, which answers every
    // question with its first button and cancels every file dialog.
    static void Install(MessageService* service);
};

// The answer of a box's first button (Ok, Yes, Retry, Abort).
MsgAnswer PrimerBoton(MsgButtons buttons);

// Shortcut for the common case. The title defaults to the program's title.
MsgAnswer MsgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = {});

// The question asked before an existing file is replaced: "El archivo <ruta>  ya existe.",
// a line break and "¿Desea sobreescribirlo?" (title: OverwriteTitle(), "Creacion de fichero").
QString OverwriteQuestion(const QString& path);
QString OverwriteTitle();

// The save box for a file of one kind (`extension`, as ".pdf"): a name chosen without that
// extension (in any case) gets it, and an existing file is chosen only once the overwrite
// question about that very name is answered Sí; No shows the box again with that name. Empty
// text: the user cancelled. `sustituir`, when given, tells whether that Sí was given (the name
// was taken when the box looked).
QString SaveFileAs(FileRequest request, const QString& extension, bool* sustituir = nullptr);

// Hourglass pointer for the lifetime of the object.
class BusyCursorGuard {
public:
    BusyCursorGuard() { MessageService::Instance().BusyCursor(true); }
    ~BusyCursorGuard() { if (m_on) MessageService::Instance().BusyCursor(false); }
    void Release() { if (m_on) { MessageService::Instance().BusyCursor(false); m_on = false; } }
    BusyCursorGuard(const BusyCursorGuard&) = delete;
    BusyCursorGuard& operator=(const BusyCursorGuard&) = delete;
private:
    bool m_on = true;
};
