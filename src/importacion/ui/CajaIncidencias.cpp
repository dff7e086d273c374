#include "importacion/ui/CajaIncidencias.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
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
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CajaIncidencias::AlMoverBarra);
    Poner(QString());
}

CajaIncidencias::~CajaIncidencias() = default;

void CajaIncidencias::Poner(const QString& texto) {
    m_texto.Poner(texto);
    Olvidar();
    m_ancla = m_extremo = -1;
    m_arriba = m_fin = Posicion{};
    if (isVisible()) Ajustar();
    else m_ajustePendiente = true;
    viewport()->update();
}

void CajaIncidencias::Anadir(const QString& texto) {
    if (texto.isEmpty()) return;
    const qsizetype ultimaAntes = m_texto.Lineas() - 1;
    m_texto.Anadir(texto);
    Olvidar(ultimaAntes);  // it may have grown
    // Many appends in one turn of the events: the scroll bar follows once, after them.
    Programar();
    // Only when what changed (the last line before and the new ones) may be in view.
    if (ultimaAntes <= m_arriba.linea + FilasVisibles()) viewport()->update();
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

int CajaIncidencias::FilasVisibles() const { return std::max(1, (viewport()->height() - 2 * kMargen) / AltoFila()); }

// --- Lines laid out ---------------------------------------------------------------------------
void CajaIncidencias::Olvidar() {
    m_dispuestas.clear();
    m_conDisposicion.clear();
    m_filasDeMas.clear();
}

void CajaIncidencias::Olvidar(qsizetype linea) {
    m_dispuestas.remove(linea);
    m_conDisposicion.removeOne(linea);
    if (m_filasDeMas.erase(linea) > 0) m_filasCambiadas = true;
}

CajaIncidencias::Dispuesta CajaIncidencias::Disponer(qsizetype linea, const QString* texto, bool conDisposicion) {
    const auto it = m_dispuestas.constFind(linea);
    if (it != m_dispuestas.cend() && (it->disposicion || !conDisposicion)) return *it;
    const QString leida = texto ? QString() : m_texto.Lineas(linea, 1).value(0);
    auto d = std::make_shared<QTextLayout>(texto ? *texto : leida, font());
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    d->setTextOption(opcion);
    // Its glyphs are kept while it is in view: drawing it again does not shape its text again.
    d->setCacheEnabled(true);
    const qreal ancho = std::max(1, viewport()->width() - 2 * kMargen);
    // Every row equally high: a line of n rows is n rows high.
    const int alto = AltoFila();
    int filas = 0;
    d->beginLayout();
    for (QTextLine l = d->createLine(); l.isValid(); l = d->createLine()) {
        l.setLineWidth(ancho);
        l.setPosition(QPointF(0, filas++ * alto));
    }
    d->endLayout();
    ++m_disposiciones;
    Dispuesta& e = m_dispuestas[linea];
    e.filas = std::max(1, filas);
    e.disposicion = std::move(d);
    m_conDisposicion.append(linea);
    const int deMas = e.filas - 1;
    const auto mas = m_filasDeMas.find(linea);
    const int antes = mas == m_filasDeMas.end() ? 0 : mas->second;
    if (deMas != antes) {
        if (deMas > 0) m_filasDeMas[linea] = deMas;
        else m_filasDeMas.erase(mas);
        m_filasCambiadas = true;
    }
    return e;
}

// --- Rows and the scroll bar ------------------------------------------------------------------
qsizetype CajaIncidencias::FilaDe(const Posicion& p) const {
    qsizetype fila = p.linea + p.fila;
    for (auto it = m_filasDeMas.cbegin(); it != m_filasDeMas.cend() && it->first < p.linea; ++it) fila += it->second;
    return fila;
}

CajaIncidencias::Posicion CajaIncidencias::PosicionDe(qsizetype fila) const {
    qsizetype deMas = 0;  // rows beyond the first of the lines before
    for (const auto& [linea, mas] : m_filasDeMas) {
        const qsizetype primera = linea + deMas;  // the line's first row
        if (primera > fila) break;
        if (fila <= primera + mas) return {linea, int(fila - primera)};
        deMas += mas;
    }
    return {fila - deMas, 0};
}

void CajaIncidencias::Programar() {
    if (m_programado) return;
    m_programado = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_programado = false;
            if (isVisible()) Ajustar();
            else m_ajustePendiente = true;
        },
        Qt::QueuedConnection);
}

void CajaIncidencias::Ajustar() {
    m_ajustePendiente = false;
    const qsizetype total = m_texto.Lineas();
    const int caben = FilasVisibles();
    // Up from the last line until a view's worth of rows lies below: the last row then rests
    // at the bottom. Each line is one row at least: as many lines as rows fit are enough.
    const qsizetype desde = std::max<qsizetype>(0, total - caben);
    QStringList ultimas;
    int filas = 0;
    qsizetype linea = total - 1;
    for (; linea >= desde; --linea) {
        if (!m_dispuestas.contains(linea) && ultimas.isEmpty()) ultimas = m_texto.Lineas(desde, linea - desde + 1);
        filas += ultimas.isEmpty() ? Filas(linea) : Disponer(linea, &ultimas[linea - desde]).filas;
        if (filas >= caben) break;
    }
    m_fin = filas >= caben ? Posicion{linea, filas - caben} : Posicion{};
    if (m_fin < m_arriba) m_arriba = m_fin;
    // A long run appends often: of the lines laid out only those about the view and the end
    // are kept (the rows beyond the first of every line stay counted in m_filasDeMas).
    m_dispuestas.removeIf([&](const QHash<qsizetype, Dispuesta>::iterator& e) {
        return !e->disposicion && e.key() < desde && (e.key() < m_arriba.linea || e.key() > m_arriba.linea + caben);
    });
    if (m_arriba.fila > 0) m_arriba.fila = std::min(m_arriba.fila, Filas(m_arriba.linea) - 1);
    Sincronizar();
}

void CajaIncidencias::Sincronizar() {
    QScrollBar* barra = verticalScrollBar();
    m_sincronizando = true;
    barra->setRange(0, int(FilaDe(m_fin)));
    barra->setPageStep(std::max(1, FilasVisibles() - 1));
    barra->setValue(int(FilaDe(m_arriba)));
    m_sincronizando = false;
    m_filasCambiadas = false;
}

void CajaIncidencias::AlMoverBarra(int valor) {
    if (m_sincronizando) return;
    Posicion p = PosicionDe(valor);
    if (m_fin < p) p = m_fin;
    m_arriba = p;
    // The line now at the top is laid out (it is drawn next anyway), so that the next step of
    // the scroll bar goes through its rows.
    Filas(p.linea);
    if (m_filasCambiadas) Programar();
    viewport()->update();
}

void CajaIncidencias::scrollContentsBy(int, int) {
    // AlMoverBarra has the view drawn again.
}

// --- Drawing and events -----------------------------------------------------------------------
bool CajaIncidencias::event(QEvent* event) {
    // The frame is painted here (the text in paintEvent, on the view): with the focus it is
    // drawn over as a focused text box's frame. Taking or losing the focus repaints it.
    const bool hecho = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Paint && hasFocus() && frameShape() != QFrame::NoFrame) {
        QPainter p(this);
        QStyleOptionFrame opcion;
        initStyleOption(&opcion);
        opcion.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &opcion, &p, this);
    }
    return hecho;
}

void CajaIncidencias::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const qsizetype desde = PrimeraSeleccionada(), hasta = UltimaSeleccionada();
    const qsizetype total = m_texto.Lineas();
    const int alto = AltoFila(), fondo = viewport()->height();
    const QRectF recorte(viewport()->rect());
    QList<qsizetype> enVista;
    // The texts of the lines not laid out yet, read together from the first of them.
    QStringList textos;
    qsizetype primeraLeida = -1;
    int y = kMargen - m_arriba.fila * alto;
    for (qsizetype linea = m_arriba.linea; linea < total && y < fondo; ++linea) {
        const auto it = m_dispuestas.constFind(linea);
        const bool leer = it == m_dispuestas.cend() || !it->disposicion;
        if (leer && primeraLeida < 0) {
            primeraLeida = linea;
            textos = m_texto.Lineas(linea, FilasVisibles() + 1 - (linea - m_arriba.linea));
        }
        const qsizetype k = linea - primeraLeida;
        const Dispuesta d = Disponer(linea, leer && primeraLeida >= 0 && k < textos.size() ? &textos[k] : nullptr, true);
        const bool elegida = linea >= desde && linea <= hasta;
        if (elegida) p.fillRect(QRect(0, y, viewport()->width(), d.filas * alto), palette().highlight());
        p.setPen(palette().color(elegida ? QPalette::HighlightedText : QPalette::Text));
        d.disposicion->draw(&p, QPointF(kMargen, y), {}, recorte);
        y += d.filas * alto;
        enVista.append(linea);
    }
    // Only the lines in view keep their layouts (a long one's is large); their rows stay known.
    for (qsizetype i = m_conDisposicion.size() - 1; i >= 0; --i) {
        const qsizetype linea = m_conDisposicion[i];
        if (enVista.contains(linea)) continue;
        if (auto e = m_dispuestas.find(linea); e != m_dispuestas.end()) e->disposicion.reset();
        m_conDisposicion.removeAt(i);
    }
    if (m_filasCambiadas) Programar();
}

void CajaIncidencias::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) Olvidar();
    Ajustar();
}

void CajaIncidencias::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    if (m_ajustePendiente) Ajustar();
}

void CajaIncidencias::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        Olvidar();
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

qsizetype CajaIncidencias::LineaEn(int y) {
    const qsizetype total = m_texto.Lineas();
    const int alto = AltoFila(), fondo = viewport()->height();
    int arriba = kMargen - m_arriba.fila * alto;
    for (qsizetype linea = m_arriba.linea; linea < total; ++linea) {
        const int abajo = arriba + Filas(linea) * alto;
        // Below the last line in view: that line.
        if (y < abajo || abajo >= fondo || linea == total - 1) return linea;
        arriba = abajo;
    }
    return -1;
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
    // Dragging past an edge scrolls a row at a time.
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
