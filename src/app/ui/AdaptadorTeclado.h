#pragma once
// Attaches a key filter (app/FiltrosTeclado.h) to a QLineEdit or an editable QComboBox.
//
// Typed keys go through the filter as they are pressed; what the filter refuses is not
// inserted, what it changes (a "." becoming the decimal separator) is inserted changed, and
// a change of the box's text made by the filter itself is written back into the box.
// Text that arrives otherwise (Ctrl+V / Shift+Insert, the context menu's paste, the middle
// button, drag and drop, an input method) goes through the same filter character by
// character, all or nothing. Text set by the program (setText) is not filtered.
// The adapter is a child of the box and lives as long as it.
#include "app/FiltrosTeclado.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;

class AdaptadorTeclado : public QObject {
    Q_OBJECT
public:
    // Changes the box's state and the key code in place. blnSuprimir is true for the
    // forward Delete key (called with KeyAscii 8); the result true then swallows it.
    using Filtro = std::function<bool(EstadoCaja& caja, int& KeyAscii, bool blnSuprimir)>;

    // blnFiltraSuprimir: the forward Delete key is also passed to the filter.
    AdaptadorTeclado(QLineEdit* caja, Filtro filtro, bool blnFiltraSuprimir = false);
    AdaptadorTeclado(QComboBox* combo, Filtro filtro, bool blnFiltraSuprimir = false);

    // The edit part the adapter works on (the combo's line edit for a combo).
    QLineEdit* Caja() const { return m_caja; }
    // Pastes text through the filter at the caret (what Ctrl+V does). False: refused.
    bool Pegar(const QString& strTexto);

signals:
    // A typed key went through the filter and was not refused (the code as inserted).
    void TeclaAceptada(int KeyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Instalar(QObject* receptorTeclas);
    bool TeclaPulsada(QKeyEvent* e);
    EstadoCaja Estado() const;
    void Escribir(const EstadoCaja& caja);
    void MenuContextual(const QPoint& posGlobal);

    QPointer<QLineEdit> m_caja;
    QPointer<QComboBox> m_combo;
    Filtro m_filtro;
    bool m_filtraSuprimir = false;
};

// Digits only (SoloNumeros).
AdaptadorTeclado* AplicarSoloNumeros(QLineEdit* caja);
AdaptadorTeclado* AplicarSoloNumeros(QComboBox* combo);
// Decimal number (ValidarTeclaDecimal).
AdaptadorTeclado* AplicarTeclaDecimal(QLineEdit* caja);
AdaptadorTeclado* AplicarTeclaDecimal(QComboBox* combo);
// Amount or digit field (ValidarTeclaImporte), forward Delete included. Amount boxes:
// 10 and 2; digit-only fields: their length and 0.
AdaptadorTeclado* AplicarTeclaImporte(QLineEdit* caja, int intEnteros = 10, int intDecimales = 2);
AdaptadorTeclado* AplicarTeclaImporte(QComboBox* combo, int intEnteros = 10, int intDecimales = 2);
// Type-ahead over the combo's items (AutoCompletarCombo) on every typed key.
AdaptadorTeclado* AplicarAutoCompletarCombo(QComboBox* combo);
