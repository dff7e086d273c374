#pragma once
// The message service of the running program: Qt message boxes (plain text, Spanish
// buttons with access keys: "&Sí", "&No", "&Aceptar", "&Cancelar"...) and Qt file dialogs.
// A file dialog starts in the folder its request names (initialDir, or the folder of an
// absolute fileName); else in the folder last chosen in this run for the same kind of file
// (the same filter); else in the user's documents folder. Never in the process's current
// folder.
#include "app/MessageService.h"

class QtMessageService final : public MessageService {
public:
    MsgAnswer Show(const MsgRequest& request) override;
    QString OpenFile(const FileRequest& request) override;
    QString SaveFile(const FileRequest& request) override;
    void BusyCursor(bool busy) override;
};

// Turns a filter written "Descripción (*.txt)|*.txt|Todos (*.*)|*.*" into Qt's form.
QString FiltroQt(const QString& filter);
// What a file dialog is given to start with: its folder (see above), with the request's file
// name in it when it names one.
QString InicioDialogo(const FileRequest& request);
// The width a window needs for its title bar to show `titulo` whole.
class QWidget;
int AnchoParaTitulo(const QWidget& ventana, const QString& titulo);
