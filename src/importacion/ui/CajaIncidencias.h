#pragma once
// The read-only box of an import run's incidences. A long run gives hundreds of thousands of
// lines, so the box keeps its text once and compact (TextoIncidencias: UTF-8 blocks, each
// compressed once full) and lays out and draws only the lines in view, each wrapped at the
// box's width. What it lays out it keeps: the rows of each line at that width, and the layouts
// of the lines in view, so a click, a drag or a paint lays out nothing again (a line of
// 600,000 characters takes most of a second). Appending keeps the lines in view where they
// are; the scroll bar follows once per turn of the events, laying out the last line alone.
//
// The vertical scroll bar counts rows, as a plain-text box's does: a line not laid out yet
// counts as one row until it is, and a line taller than the box is scrolled through row by
// row, down to the last row at the bottom. Whole lines are selected with the mouse (Shift
// extends the selection) or with Ctrl+A, and copied with Ctrl+C or the context menu.
// Ctrl+Home and Ctrl+End go to the first and the last rows. With the focus, its frame is drawn
// as a focused text box's, so Tab shows where it went.
#include "importacion/TextoIncidencias.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

#include <map>
#include <memory>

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
    // The line at the top of the view, and how many of its rows are above the view.
    qsizetype LineaArriba() const { return m_arriba.linea; }
    int FilaArriba() const { return m_arriba.fila; }
    // How many lines the box has laid out since it was made.
    qsizetype Disposiciones() const { return m_disposiciones; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A place in the text: a line and a row of it.
    struct Posicion {
        qsizetype linea = 0;
        int fila = 0;
        bool operator<(const Posicion& o) const { return linea < o.linea || (linea == o.linea && fila < o.fila); }
    };
    // A line laid out at the box's width: its rows, and its layout while it is in view.
    struct Dispuesta {
        int filas = 1;
        std::shared_ptr<QTextLayout> disposicion;
    };

    // The line laid out at the box's width, from `texto` when given (else read from the text);
    // with `conDisposicion` its layout too, which a line out of view no longer keeps.
    Dispuesta Disponer(qsizetype linea, const QString* texto = nullptr, bool conDisposicion = false);
    int Filas(qsizetype linea) { return Disponer(linea).filas; }
    int FilasVisibles() const;  // rows the view holds, at least 1
    // The scroll bar's row for a place, and the place of a row (lines not laid out yet count
    // as one row).
    qsizetype FilaDe(const Posicion& p) const;
    Posicion PosicionDe(qsizetype fila) const;
    qsizetype LineaEn(int y);
    void Ajustar();      // where the text ends, and the scroll bar's range, steps and value
    void Sincronizar();  // the scroll bar as the view stands
    void Programar();    // Ajustar at the next turn of the events, once
    void Olvidar();      // every line is to be laid out again (another width or font)
    void Olvidar(qsizetype linea);
    void AlMoverBarra(int valor);

    TextoIncidencias m_texto;
    Posicion m_arriba;  // the first row in view
    Posicion m_fin;     // the first row in view when the last row is at the bottom
    qsizetype m_ancla = -1;    // where the selection began
    qsizetype m_extremo = -1;  // where it ends
    bool m_ajustePendiente = false;
    bool m_programado = false;
    bool m_sincronizando = false;
    bool m_filasCambiadas = false;  // a line's rows became known: the scroll bar is to follow
    qsizetype m_disposiciones = 0;
    QHash<qsizetype, Dispuesta> m_dispuestas;  // by line, at the box's width
    QList<qsizetype> m_conDisposicion;         // the lines of m_dispuestas that keep their layout
    std::map<qsizetype, int> m_filasDeMas;     // lines of more than one row: their rows beyond the first
};
