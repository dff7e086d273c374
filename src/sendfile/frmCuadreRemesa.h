#pragma once
// The balancing dialog: shows a remittance's declared amount and the sum of its active
// documents and asks how to go on. Its answer is "AUTOMATICO", "REVISAR" or "NOCUADRAR";
// closed without an answer (close box, Esc) it answers "REVISAR", and every showing starts
// without an answer.
#include "app/ui/VentanaVTL.h"

class QLabel;
class QRadioButton;
class QPushButton;

class frmCuadreRemesa : public VentanaVTL {
    Q_OBJECT
public:
    explicit frmCuadreRemesa(QWidget* parent = nullptr);

    // Caption, declared amount and documents' sum, as the export window compared them.
    void Preparar(const QString& titulo, const QString& importeRemesa, const QString& importeDocumentos);
    QString Respuesta() const { return m_respuesta; }

    // Shows the dialog modally and gives its answer.
    static QString Preguntar(QWidget* parent, const QString& titulo, const QString& importeRemesa,
                             const QString& importeDocumentos);

    QLabel* LblImpRemesa;
    QLabel* LblImporteDoc;
    QRadioButton* optAutomatico;
    QRadioButton* optRevisar;
    QRadioButton* optNoCuadrar;
    QPushButton* cmdAceptar;

private:
    void cmdAceptar_Click();
    QString m_respuesta = QStringLiteral("REVISAR");
};
