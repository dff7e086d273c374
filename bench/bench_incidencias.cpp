// The incidences box (CajaIncidencias) with a long line, against the fair baseline: the same
// line laid out once with QTextLayout at the box's width, and once more after it has grown.
// Each road runs in a process of its own (bench/Banco.h) on the offscreen platform and gives
// back the rows the grown line takes; the two must agree.
//
// Ours: a box of 400 by 300 pixels, shown, is given a line of N characters (words of eight to
// fourteen letters) and drawn; twenty clicks and drags over it select lines; N/10 characters
// are then appended to that last line ten at a time, in one turn of the events, and the box
// is drawn again and scrolled to its end. Laying the line out is the work both roads must do:
// ours lays it out once when it is shown and once after the appends, whatever the clicks and
// the appends in between.
//
//   bench_incidencias [--repeticiones R] [N ...]     (default N: 200000 600000)
#include "importacion/ui/CajaIncidencias.h"

#include "Banco.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextLayout>

#include <cstdio>

namespace {

// A line of about n characters: words of different lengths.
QString Linea(long n) {
    QString l;
    l.reserve(n + 16);
    for (long i = 0; l.size() < n; ++i) l += QStringLiteral("palabra%1 ").arg(i % 7 == 0 ? i * 1000 : i);
    l.truncate(n);
    return l;
}
const QString kAnadido = QStringLiteral("y y y y y ");  // appended ten characters at a time
long Anadidos(long n) { return n / 10 / kAnadido.size(); }

QByteArray Huella(long filas) { return Banco::Huella(QByteArray::number(qlonglong(filas))); }

void Raton(QWidget* w, QEvent::Type tipo, const QPointF& donde, Qt::MouseButton boton, Qt::MouseButtons botones) {
    QMouseEvent e(tipo, donde, w->mapToGlobal(donde), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A box of 400 by 300 pixels, shown, so that its text has the width it is drawn at.
void Mostrar(CajaIncidencias& caja) {
    caja.resize(400, 300);
    caja.show();
    QApplication::processEvents();
}

Banco::Resultado Nuestro(long n, const QString&) {
    const QString linea = Linea(n);
    CajaIncidencias caja;
    Mostrar(caja);
    QElapsedTimer reloj;
    reloj.start();
    caja.Poner(linea);
    QApplication::processEvents();
    QWidget* vista = caja.viewport();
    const QPointF abajo(20, vista->height() - 3);
    for (int i = 0; i < 20; ++i) {
        const QPointF fila(20, CajaIncidencias::Margen() + (i % 10) * caja.AltoFila() + 1);
        Raton(vista, QEvent::MouseButtonPress, fila, Qt::LeftButton, Qt::LeftButton);
        Raton(vista, QEvent::MouseMove, abajo, Qt::NoButton, Qt::LeftButton);
        Raton(vista, QEvent::MouseButtonRelease, abajo, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    for (long i = 0, k = Anadidos(n); i < k; ++i) caja.Anadir(kAnadido);
    QApplication::processEvents();
    QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&caja, &fin);
    QApplication::processEvents();
    const double s = reloj.nsecsElapsed() / 1e9;
    // The rows of the line: those above the view and those the view holds.
    const int visibles = (vista->height() - 2 * CajaIncidencias::Margen()) / caja.AltoFila();
    return {s, Huella(caja.FilaArriba() + visibles)};
}

// The line laid out at the width the box gives its text; its rows.
long Disponer(const QString& texto, const QFont& fuente, qreal ancho) {
    QTextLayout d(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    d.setTextOption(opcion);
    long filas = 0;
    d.beginLayout();
    for (QTextLine l = d.createLine(); l.isValid(); l = d.createLine()) {
        l.setLineWidth(ancho);
        ++filas;
    }
    d.endLayout();
    return filas;
}

Banco::Resultado Justo(long n, const QString&) {
    const QString linea = Linea(n);
    // The width and font the box lays its text out at (measured on an empty box).
    CajaIncidencias caja;
    Mostrar(caja);
    const qreal ancho = caja.viewport()->width() - 2 * CajaIncidencias::Margen();
    const QFont fuente = caja.font();
    QElapsedTimer reloj;
    reloj.start();
    Disponer(linea, fuente, ancho);
    QString crecida = linea;
    for (long i = 0, k = Anadidos(n); i < k; ++i) crecida += kAnadido;
    const long filas = Disponer(crecida, fuente, ancho);
    return {reloj.nsecsElapsed() / 1e9, Huella(filas)};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Banco::Bench b;
    b.titulo = "bench_incidencias: una línea larga en la caja de incidencias frente a disponerla con QTextLayout";
    b.unidad = "caracteres";
    b.tamanos = {200000, 600000};
    b.repeticiones = 5;
    b.caminos = {{"nuestro", Nuestro}, {"justo", Justo}};
    return Banco::Principal(argc, argv, b);
}
