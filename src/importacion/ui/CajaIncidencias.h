#pragma once
// The read-only box of an import run's incidences. A long run gives hundreds of thousands of
// lines, so the box keeps its text once and compact (TextoIncidencias: UTF-8 blocks, each
// compressed once full) and lays out and draws only the lines in view, each wrapped at the
// box's width; appending lays out nothing unless the new lines are in view. The vertical
// scroll bar counts lines, as a plain-text box's does, down to the last line at the bottom.
// Whole lines are selected with the mouse (Shift extends the selection) or with Ctrl+A, and
// copied with Ctrl+C or the context menu. Ctrl+Home and Ctrl+End go to the first and the
// last lines.
#include "importacion/TextoIncidencias.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <memory>
#include <vector>

class QTextLayout;

class CajaIncidencias : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CajaIncidencias(QWidget* parent = nullptr);
    ~CajaIncidencias() override;

    // The whole text, line ends as CR LF (a lone LF ends a line too).
    void Poner(const QString& texto);
    // Appends to the text; the lines in view stay where they are.
    void Anadir(const QString& texto);
    // The text as it was given.
    QString Texto() const { return m_texto.Todo(); }
    // The lines shown, joined by LF (as a plain-text box gives its text).
    QString toPlainText() const;
    qsizetype Lineas() const { return m_texto.Lineas(); }
    // The first and last lines selected (from 0); -1 for both when none is.
    qsizetype PrimeraSeleccionada() const;
    qsizetype UltimaSeleccionada() const;
    void SeleccionarTodo();
    // The selected lines into the clipboard, joined by LF.
    void Copiar() const;
    // The height of a row of text; the first row begins at Margen() from the top.
    int AltoFila() const;
    static constexpr int Margen() { return 4; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Vista {
        qsizetype linea = 0;
        int arriba = 0;
        int alto = 0;
        std::unique_ptr<QTextLayout> disposicion;
    };
    // The lines in view from the scroll bar's line down, laid out at the box's width.
    std::vector<Vista> Disponer() const;
    std::unique_ptr<QTextLayout> Disponer(const QString& linea, int* alto) const;
    int LineasQueCaben() const;  // lines of one text line each that the view holds, at least 1
    qsizetype LineaEn(int y) const;
    void Ajustar();  // the scroll bar's range and steps
    void OlvidarFilas() { m_filas.clear(); }

    TextoIncidencias m_texto;
    qsizetype m_ancla = -1;    // where the selection began
    qsizetype m_extremo = -1;  // where it ends
    bool m_ajustePendiente = false;
    // The rows of the last lines at the box's width, by line: a long run appends often, and
    // only its new lines need laying out to find the scroll bar's range.
    QHash<qsizetype, int> m_filas;
};
