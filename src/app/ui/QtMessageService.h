#pragma once
// The message service of the running program: Qt message boxes (plain text, Spanish
// buttons with access keys: "&Sí", "&No", "&Aceptar", "&Cancelar"...) and Qt file dialogs.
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
// The width a window needs for its title bar to show `titulo` whole.
class QWidget;
int AnchoParaTitulo(const QWidget& ventana, const QString& titulo);
