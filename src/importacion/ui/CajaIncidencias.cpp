#include "importacion/ui/CajaIncidencias.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace {
constexpr int kMargen = CajaIncidencias::Margen();  // around the text, as a plain-text box leaves
}

CajaIncidencias::CajaIncidencias(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // lines wrap at the box's width
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);     // so the width never changes with the text
    verticalScrollBar()->setSingleStep(1);
    Poner(QString());
}

CajaIncidencias::~CajaIncidencias() = default;

void CajaIncidencias::Poner(const QString& texto) {
    m_texto.Poner(texto);
    OlvidarFilas();
    m_ancla = m_extremo = -1;
    verticalScrollBar()->setValue(0);
    if (isVisible()) Ajustar();
    else m_ajustePendiente = true;
    viewport()->update();
}

void CajaIncidencias::Anadir(const QString& texto) {
    if (texto.isEmpty()) return;
    const qsizetype ultimaAntes = m_texto.Lineas() - 1;
    m_texto.Anadir(texto);
    m_filas.remove(ultimaAntes);  // it may have grown
    if (!isVisible()) {
        m_ajustePendiente = true;
        return;
    }
    Ajustar();
    // Only when what changed (the last line before and the new ones) may be in view.
    if (ultimaAntes <= verticalScrollBar()->value() + LineasQueCaben()) viewport()->update();
}

QString CajaIncidencias::toPlainText() const { return m_texto.Lineas(0, m_texto.Lineas()).join(QLatin1Char('\n')); }

qsizetype CajaIncidencias::PrimeraSeleccionada() const { return m_ancla < 0 ? -1 : std::min(m_ancla, m_extremo); }
qsizetype CajaIncidencias::UltimaSeleccionada() const { return m_ancla < 0 ? -1 : std::max(m_ancla, m_extremo); }

void CajaIncidencias::SeleccionarTodo() {
    m_ancla = 0;
    m_extremo = m_texto.Lineas() - 1;
    viewport()->update();
}

void CajaIncidencias::Copiar() const {
    if (m_ancla < 0) return;
    const qsizetype primera = PrimeraSeleccionada();
    QGuiApplication::clipboard()->setText(
        m_texto.Lineas(primera, UltimaSeleccionada() - primera + 1).join(QLatin1Char('\n')));
}

int CajaIncidencias::AltoFila() const {
    // Some fonts' line spacing is less than their letters' height (a negative leading).
    return std::max({1, fontMetrics().lineSpacing(), fontMetrics().height()});
}

int CajaIncidencias::LineasQueCaben() const { return std::max(1, (viewport()->height() - kMargen) / AltoFila()); }

std::unique_ptr<QTextLayout> CajaIncidencias::Disponer(const QString& linea, int* alto) const {
    auto d = std::make_unique<QTextLayout>(linea, font());
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    d->setTextOption(opcion);
    const qreal ancho = std::max(1, viewport()->width() - 2 * kMargen);
    // Every row equally high: a line of n rows is n rows high.
    const int fila = AltoFila();
    int filas = 0;
    d->beginLayout();
    for (QTextLine l = d->createLine(); l.isValid(); l = d->createLine()) {
        l.setLineWidth(ancho);
        l.setPosition(QPointF(0, filas++ * fila));
    }
    d->endLayout();
    *alto = std::max(1, filas) * fila;
    return d;
}

std::vector<CajaIncidencias::Vista> CajaIncidencias::Disponer() const {
    std::vector<Vista> vistas;
    const qsizetype primera = verticalScrollBar()->value();
    int y = kMargen;
    const int fondo = viewport()->height();
    const QStringList lineas = m_texto.Lineas(primera, LineasQueCaben() + 1);
    for (qsizetype k = 0; k < lineas.size() && y < fondo; ++k) {
        Vista v;
        v.linea = primera + k;
        v.arriba = y;
        v.disposicion = Disponer(lineas[k], &v.alto);
        y += v.alto;
        vistas.push_back(std::move(v));
    }
    return vistas;
}

void CajaIncidencias::Ajustar() {
    m_ajustePendiente = false;
    const qsizetype total = m_texto.Lineas();
    const int alto = std::max(1, viewport()->height() - 2 * kMargen);
    const int caben = LineasQueCaben();
    // As many whole lines from the end as the view holds: the last one rests at the bottom.
    const qsizetype desde = std::max<qsizetype>(0, total - caben);
    const QStringList ultimas = m_texto.Lineas(desde, caben);
    int usado = 0;
    qsizetype enteras = 0;
    for (qsizetype k = ultimas.size() - 1; k >= 0; --k) {
        auto filas = m_filas.find(desde + k);
        if (filas == m_filas.end()) {
            int h = 0;
            Disponer(ultimas[k], &h);
            filas = m_filas.insert(desde + k, h / AltoFila());
        }
        const int h = *filas * AltoFila();
        if (enteras > 0 && usado + h > alto) break;
        usado += h;
        ++enteras;
    }
    m_filas.removeIf([desde](const auto& e) { return e.key() < desde; });
    QScrollBar* barra = verticalScrollBar();
    barra->setRange(0, int(std::max<qsizetype>(0, total - std::max<qsizetype>(1, enteras))));
    barra->setPageStep(std::max(1, caben - 1));
}

void CajaIncidencias::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const qsizetype desde = PrimeraSeleccionada(), hasta = UltimaSeleccionada();
    for (const Vista& v : Disponer()) {
        const bool elegida = v.linea >= desde && v.linea <= hasta;
        if (elegida) p.fillRect(QRect(0, v.arriba, viewport()->width(), v.alto), palette().highlight());
        p.setPen(palette().color(elegida ? QPalette::HighlightedText : QPalette::Text));
        v.disposicion->draw(&p, QPointF(kMargen, v.arriba));
    }
}

void CajaIncidencias::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) OlvidarFilas();
    Ajustar();
}

void CajaIncidencias::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (m_ajustePendiente) Ajustar();
}

void CajaIncidencias::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        OlvidarFilas();
        Ajustar();
    }
}

void CajaIncidencias::keyPressEvent(QKeyEvent* event) {
    QScrollBar* barra = verticalScrollBar();
    if (event->matches(QKeySequence::Copy)) Copiar();
    else if (event->matches(QKeySequence::SelectAll)) SeleccionarTodo();
    else if (event->matches(QKeySequence::MoveToStartOfDocument)) barra->triggerAction(QAbstractSlider::SliderToMinimum);
    else if (event->matches(QKeySequence::MoveToEndOfDocument)) barra->triggerAction(QAbstractSlider::SliderToMaximum);
    else return QAbstractScrollArea::keyPressEvent(event);
    event->accept();
}

qsizetype CajaIncidencias::LineaEn(int y) const {
    const std::vector<Vista> vistas = Disponer();
    if (vistas.empty()) return -1;
    for (const Vista& v : vistas)
        if (y < v.arriba + v.alto) return v.linea;
    return vistas.back().linea;
}

void CajaIncidencias::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype linea = LineaEn(int(event->position().y()));
    if (linea < 0) return;
    if (!(event->modifiers() & Qt::ShiftModifier) || m_ancla < 0) m_ancla = linea;
    m_extremo = linea;
    viewport()->update();
}

void CajaIncidencias::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || m_ancla < 0) return QAbstractScrollArea::mouseMoveEvent(event);
    // Dragging past an edge scrolls a line at a time.
    const int y = int(event->position().y());
    if (y < 0) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y >= viewport()->height()) verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const qsizetype linea = LineaEn(y);
    if (linea >= 0) m_extremo = linea;
    viewport()->update();
}

void CajaIncidencias::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
}

void CajaIncidencias::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copiar = menu.addAction(QStringLiteral("&Copiar"), this, &CajaIncidencias::Copiar);
    copiar->setEnabled(m_ancla >= 0);
    menu.addAction(QStringLiteral("Seleccionar &todo"), this, &CajaIncidencias::SeleccionarTodo);
    menu.exec(event->globalPos());
}
