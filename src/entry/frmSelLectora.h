#pragma once
// Reader model selection: lists the model folders under Lectoras/ that hold the reader plugin
// and its Config.ini, and records the chosen one in the registry value "Lectora" once its
// plugin has been checked to load. The choice takes effect at the next start; the window
// offers to end the program (in order) for that.
#include "app/ui/VentanaVTL.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class frmSelLectora : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmSelLectora(QWidget* parent = nullptr);
    // Opens the window modally.
    static void Mostrar(QWidget* padre);
    // Registers the opener the main window uses ("frmSelLectora").
    static void Registrar();

protected:
    void Form_Load() override;

private:
    void CargarLectoras();
    void List1_ItemChanged(QListWidgetItem* item);
    void List1_DblClick(QListWidgetItem* item);
    void CmdxAceptar_Click();

    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* CmdxAceptar = nullptr;
    QPushButton* cmdxCancelar = nullptr;
    bool m_marcando = false;
};
