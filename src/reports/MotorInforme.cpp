/*
 * Lays out and renders a banded report (page header, one group header, detail, group footer) from
 * a recordset onto a paged device measured in twips. Ejecutar runs the same layout twice: the
 * first pass, with no device or painter, only counts pages so total-page controls can be filled,
 * and the second paints. Each record is read into a RegistroInforme, group sums and counts are
 * taken from its raw values, and each section is measured (long texts wrap and push lower controls
 * down) before it is placed, breaking pages when it does not fit. ExportarPdf paints into a
 * temporary file beside the target and then moves it into place.
 */
#include "reports/MotorInforme.h"

#include "app/Formato.h"
#include "base/AppError.h"
#include "base/SincronizacionFichero.h"
#include "data/ModoFicheros.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextLayout>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

// Called with the target path right before the temporary PDF is moved onto it; empty unless set
// through FijarGanchoPruebaColocar.
std::function<void(const QString&)> g_ganchoPruebaColocar;

const QString kFamilia = QStringLiteral("DejaVu Sans");

AppError ControlInexistente(const QString& nombre) {
    return AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El informe no tiene el control %1.").arg(nombre));
}

}  // namespace

// --- Sections and record ----------------------------------------------------------------------

ControlInforme& SeccionInforme::Control(const QString& nombre) {
    // The first control whose name matches exactly, case included; otherwise ControlInexistente is
    // thrown.
    for (ControlInforme& c : controles)
        if (c.nombre == nombre) return c;
    throw ControlInexistente(nombre);
}

void RegistroInforme::Columnas(const cRecordset& rs, const QStringList& calculados) {
    m_indice.clear();
    m_leidos = rs.FieldCount();
    // Keys are lower-cased, so Indice lookups ignore case.
    for (int i = 0; i < m_leidos; ++i) m_indice.insert(rs.FieldName(i).toLower(), i);
    for (const QString& c : calculados)
        if (!m_indice.contains(c.toLower())) m_indice.insert(c.toLower(), int(m_indice.size()));
    m_valores = QVector<QVariant>(m_indice.size());
}

void RegistroInforme::Leer(const cRecordset& rs) {
    for (int i = 0; i < m_leidos; ++i) m_valores[i] = rs.Field(i);
    // Calculated slots are cleared for each record, so a value set for one record never carries
    // into the next.
    for (qsizetype i = m_leidos; i < m_valores.size(); ++i) m_valores[i] = QVariant();
}

void RegistroInforme::Vaciar() {
    for (QVariant& v : m_valores) v = QVariant();
}

// -1 for a field that is neither read nor calculated.
int RegistroInforme::Indice(const QString& campo) const { return m_indice.value(campo.toLower(), -1); }

QVariant RegistroInforme::Valor(const QString& campo) const { return Valor(Indice(campo)); }

void RegistroInforme::Fijar(const QString& campo, const QVariant& valor) { Fijar(Indice(campo), valor); }

// --- Layout -------------------------------------------------------------------------------------

InformeBandas::InformeBandas() {
    PageHeader.nombre = QStringLiteral("PageHeader");
    GroupHeader1.nombre = QStringLiteral("GroupHeader1");
    Detail.nombre = QStringLiteral("Detail");
    GroupFooter1.nombre = QStringLiteral("GroupFooter1");
}

InformeBandas::~InformeBandas() = default;

SeccionInforme& InformeBandas::Seccion(const QString& nombre) {
    // Only these four sections exist; names must match exactly.
    for (SeccionInforme* s : {&PageHeader, &GroupHeader1, &Detail, &GroupFooter1})
        if (s->nombre == nombre) return *s;
    throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El informe no tiene la sección %1.").arg(nombre));
}

ControlInforme& InformeBandas::Control(const QString& nombre) {
    for (SeccionInforme* s : {&PageHeader, &GroupHeader1, &Detail, &GroupFooter1})
        for (ControlInforme& c : s->controles)
            if (c.nombre == nombre) return c;
    throw ControlInexistente(nombre);
}

QSize InformeBandas::TamanoPagina() const {
    // A4 in twips, 1440 to the inch; landscape swaps width and height.
    const QSize a4(11906, 16838);
    return orientacion == QPageLayout::Landscape ? a4.transposed() : a4;
}

// --- Engine -------------------------------------------------------------------------------------

namespace {

// How a section lies for the current record: per control, its text, the lines it takes when
// it is wider than its box (start and length in the text; none when it fits), how much it
// grows and how far it moves down for the growth of the controls above it; and the
// section's height.
struct Disposicion {
    QVector<QString> textos;
    QVector<qreal> anchos;
    QVector<QVector<QPair<int, int>>> lineas;
    QVector<int> crece, baja;
    int alto = 0;
};

bool EsNumeroPagina(const ControlInforme& c) {
    return c.resumen == Resumen::PaginaActual || c.resumen == Resumen::TotalPaginas;
}

}  // namespace

// One run of the layout: numero 1 has no device or painter, so it only advances y and counts
// pages; numero 2 draws.
struct MotorInforme::Pasada {
    int numero = 1;
    QPagedPaintDevice* dispositivo = nullptr;
    QPainter* painter = nullptr;
    const AvanceInforme* avance = nullptr;

    int pagina = 0;
    int y = 0;
    int limite = 0;
    int inicioCuerpo = 0;
    // Set by a group footer that asks for a break after it; the next section that is not a page
    // header starts a new page.
    bool saltoPendiente = false;
    bool enGrupo = false;
    RegistroInforme campos;
    // The record that opened the current group: its heading, also when repeated on a later
    // page, and its closing show the group's own values, never the next record's.
    RegistroInforme grupo;
    // The record of what is being laid out: the group's while its closing is.
    const RegistroInforme* actual = &campos;

    // Group summaries: per summarised field, the sum in cents and the count of values.
    struct Acumulado { int indice = -1; qint64 centimos = 0; long cuenta = 0; };
    // Keyed by the lower-cased field name; indice is the field's slot in campos, or -1 when the
    // field is unknown.
    QHash<QString, Acumulado> acumulados;

    // Fonts by size and weight, with their metrics.
    struct Fuente { QFont font; QFontMetricsF metricas; };
    // Held by shared_ptr so the references FuenteDe returns, and fuenteActual, stay valid when the
    // hash grows.
    QHash<int, std::shared_ptr<Fuente>> fuentes;
    const Fuente* fuenteActual = nullptr;
    // One layout per section, kept from record to record.
    QHash<const SeccionInforme*, std::shared_ptr<Disposicion>> disposiciones;

    const Fuente& FuenteDe(const ControlInforme& c) {
        // Size and weight in one key: 10 pt bold gives 21, 10 pt regular 20.
        const int clave = c.puntos * 2 + (c.negrita ? 1 : 0);
        auto it = fuentes.constFind(clave);
        if (it == fuentes.constEnd()) {
            const QFont f = FuenteInforme(c);
            it = fuentes.insert(clave, std::make_shared<Fuente>(Fuente{f, QFontMetricsF(f)}));
        }
        return **it;
    }
    Disposicion& DisposicionDe(const SeccionInforme& s) {
        // Created on first use and reused for every record of that section; the shared_ptr keeps a
        // returned reference valid when another section's entry is added.
        auto& d = disposiciones[&s];
        if (!d) d = std::make_shared<Disposicion>();
        return *d;
    }
};

QFont MotorInforme::FuenteInforme(const ControlInforme& c) {
    QFont f(kFamilia);
    // 20 twips to the point: 10 pt gives a pixel size of 200 in the painter's twip units.
    f.setPixelSize(c.puntos * 20);  // twips
    f.setBold(c.negrita);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No shaping: "fi" stays two glyphs, so the text reads back (and searches) as typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QVector<QPair<int, int>> MotorInforme::Lineas(const ControlInforme& c, const QString& texto) {
    const QFont f = FuenteInforme(c);
    QVector<QPair<int, int>> lineas;
    // A text that fits is a single line covering all of it; only wider text is wrapped.
    if (QFontMetricsF(f).horizontalAdvance(texto) <= c.rect.width()) return {{0, int(texto.size())}};
    PartirLineas(texto, f, c.rect.width(), lineas);
    return lineas;
}

void MotorInforme::PartirLineas(const QString& texto, const QFont& fuente, int ancho, QVector<QPair<int, int>>& lineas) {
    lineas.clear();
    QTextLayout capa(texto, fuente);
    QTextOption opcion;
    // Breaks at word boundaries, and inside a word only when the word alone is wider than the box.
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
        l.setLineWidth(ancho);
        // Each line is kept as its start and length in the text; the text itself is not copied.
        lineas << qMakePair(l.textStart(), l.textLength());
    }
    capa.endLayout();
}

namespace {

// Draws the logo from shapes sized by the shorter side of the box, with the name to the right only
// when the box is more than twice as wide as tall; save and restore keep the caller's pen, brush
// and font.
void DibujarLogo(QPainter* p, const QRect& r) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0x1F, 0x4E, 0x79));
    const int lado = qMin(r.width(), r.height());
    const QRect cuadro(r.left(), r.top(), lado, lado);
    p->drawRoundedRect(cuadro, lado / 6.0, lado / 6.0);
    p->setBrush(QColor(0xF2, 0xA9, 0x00));
    p->drawEllipse(QRectF(cuadro.left() + lado * 0.62, cuadro.top() + lado * 0.14, lado * 0.22, lado * 0.22));
    QPainterPath v;
    v.moveTo(cuadro.left() + lado * 0.18, cuadro.top() + lado * 0.24);
    v.lineTo(cuadro.left() + lado * 0.36, cuadro.top() + lado * 0.24);
    v.lineTo(cuadro.left() + lado * 0.50, cuadro.top() + lado * 0.62);
    v.lineTo(cuadro.left() + lado * 0.64, cuadro.top() + lado * 0.40);
    v.lineTo(cuadro.left() + lado * 0.80, cuadro.top() + lado * 0.40);
    v.lineTo(cuadro.left() + lado * 0.58, cuadro.top() + lado * 0.82);
    v.lineTo(cuadro.left() + lado * 0.42, cuadro.top() + lado * 0.82);
    v.closeSubpath();
    p->setBrush(Qt::white);
    p->drawPath(v);
    if (r.width() > lado * 2) {
        QFont f(kFamilia);
        f.setPixelSize(lado * 2 / 5);
        f.setBold(true);
        p->setFont(f);
        p->setPen(QColor(0x1F, 0x4E, 0x79));
        p->drawText(QRect(r.left() + lado + lado / 5, r.top(), r.width() - lado - lado / 5, lado),
                    Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Ventalio"));
    }
    p->restore();
}

}  // namespace

void MotorInforme::PrepararPagina(QPagedPaintDevice* dispositivo, const InformeBandas& informe) {
    // Zero margins: the layout places everything itself from margenIzquierdo, margenSuperior and
    // margenInferior.
    dispositivo->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), informe.orientacion, QMarginsF(0, 0, 0, 0)));
}

int MotorInforme::ContarPaginas(const AvanceInforme& avance) {
    Pasada p;
    p.numero = 1;
    p.avance = &avance;
    Ejecutar(p);
    // Kept for total-page controls and so that Dibujar counts only once.
    m_paginas = p.pagina;
    return m_paginas;
}

void MotorInforme::Dibujar(QPagedPaintDevice* dispositivo, const AvanceInforme& avance) {
    // Drawing needs the page total first; until it is known, total-page controls print empty.
    if (m_paginas == 0) ContarPaginas(avance);
    QPainter painter;
    if (!painter.begin(dispositivo))
        throw AppError(482, QStringLiteral("No se puede imprimir en el dispositivo elegido."));
    // One unit becomes one twip: at 1200 dpi each twip is 1200 / 1440, about 0.83 device pixels.
    painter.scale(dispositivo->logicalDpiX() / 1440.0, dispositivo->logicalDpiY() / 1440.0);
    Pasada p;
    p.numero = 2;
    p.dispositivo = dispositivo;
    p.painter = &painter;
    p.avance = &avance;
    try {
        Ejecutar(p);
    } catch (...) {
        // The painter is ended before the error leaves, so the device is not left with an active
        // painter.
        painter.end();
        throw;
    }
    painter.end();
}

void MotorInforme::FijarGanchoPruebaColocar(std::function<void(const QString&)> gancho) {
    g_ganchoPruebaColocar = std::move(gancho);
}

bool MotorInforme::ExportarPdf(const QString& ruta, const AvanceInforme& avance, const std::function<bool()>& ocupado) {
    const auto noSeEscribe = [&] { return AppError(75, QStringLiteral("No se puede escribir el fichero %1.").arg(ruta)); };
    // Beside the target, under a name of its own; removed unless it takes the target's name.
    QTemporaryFile fichero(QFileInfo(ruta).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // Client names, accounts and amounts: no more readable than the database they come from.
    if (!fichero.open() || !fichero.setPermissions(PermisosFicheros())) throw noSeEscribe();
    {
        // The writer lives only in this block, so it is gone before the file is flushed and
        // checked.
        QPdfWriter pdf(&fichero);
        pdf.setResolution(1200);
        pdf.setCreator(QStringLiteral("Ventalio"));
        pdf.setTitle(m_informe.Tag);
        PrepararPagina(&pdf, m_informe);
        Dibujar(&pdf, avance);
    }
    if (!fichero.flush() || fichero.error() != QFileDevice::NoError) throw noSeEscribe();
    const QString temporal = fichero.fileName();
    fichero.close();
    Sincronizar(temporal);
    if (g_ganchoPruebaColocar) g_ganchoPruebaColocar(ruta);
    bool puesto = false;
    if (ocupado) {
        // With ocupado given, the file takes the target's name only if nothing has it yet; any
        // failure other than an existing target (EEXIST) is an error.
        puesto = RenombrarSinReemplazar(temporal, ruta);
        if (!puesto && errno != EEXIST) throw noSeEscribe();
        // When the target exists, ocupado decides: false returns false and the temporary is
        // removed on leaving; true falls through to the replacing rename.
        if (!puesto && !ocupado()) return false;
    }
    // Without ocupado, or after it agrees, rename replaces any existing target.
    if (!puesto && ::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0)
        throw noSeEscribe();
    // The temporary now bears the target's name, so it must not be removed on leaving.
    fichero.setAutoRemove(false);
    SincronizarCarpetaDe(ruta);
    return true;
}

void MotorInforme::Ejecutar(Pasada& p) {
    InformeBandas& inf = m_informe;
    if (!inf.origen) throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El informe no tiene origen de datos."));

    inf.Initialize();
    // Each pass calls origen() again and reads the recordset it returns.
    RecordsetPtr rs = inf.origen();
    p.campos.Columnas(*rs, inf.camposCalculados);
    inf.DataInitialize();
    // -1 means no grouping, so no group header or footer is ever laid out.
    const int indiceGrupo = inf.campoGrupo.isEmpty() ? -1 : p.campos.Indice(inf.campoGrupo);
    for (const ControlInforme& c : inf.GroupFooter1.controles)
        if (c.resumen == Resumen::SumaGrupo || c.resumen == Resumen::CuentaGrupo)
            p.acumulados.insert(c.campo.toLower(), {p.campos.Indice(c.campo), 0, 0});

    const QSize pagina = inf.TamanoPagina();
    // Sections run down to this y; the bottom margin stays empty unless a single section is taller
    // than the page.
    p.limite = pagina.height() - inf.margenInferior;

    // Text of a control for a record and the current page.
    auto textoDe = [&](const ControlInforme& c, const RegistroInforme& r) -> QString {
        if (c.tipo == TipoControl::Etiqueta) return c.texto;
        switch (c.resumen) {
        case Resumen::PaginaActual: return QString::number(p.pagina);
        case Resumen::TotalPaginas: return m_paginas > 0 ? QString::number(m_paginas) : QString();
        case Resumen::SumaGrupo: {
            const auto a = p.acumulados.value(c.campo.toLower());
            return c.formato.isEmpty() ? QString::number(DeCentimos(a.centimos), 'f', 2) : FormatoCentimos(a.centimos, c.formato);
        }
        case Resumen::CuentaGrupo: return QString::number(p.acumulados.value(c.campo.toLower()).cuenta);
        case Resumen::Ninguno: break;
        }
        const QVariant v = r.Valor(c.campo);
        if (!v.isValid()) return {};
        // Doubles print with 15 significant digits, so 0.1 reads "0.1" rather than a long binary
        // expansion.
        if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    };

    // Lays a section out for a record: a text wider than its box takes as many lines as it
    // needs (page numbers excepted: they stay on their line), its box grows by those lines,
    // the controls below it move down as much and the section grows with them.
    auto disponer = [&](const SeccionInforme& s, const RegistroInforme& r) -> Disposicion& {
        Disposicion& d = p.DisposicionDe(s);
        const int n = int(s.controles.size());
        d.textos.resize(n);
        d.anchos.resize(n);
        d.lineas.resize(n);
        // Growth and offsets restart at zero for each record; texts and lines are overwritten
        // below.
        d.crece.fill(0, n);
        d.baja.fill(0, n);
        d.alto = s.alto;
        bool crecio = false;
        for (int i = 0; i < n; ++i) {
            const ControlInforme& c = s.controles[i];
            d.lineas[i].clear();
            if (!c.visible || (c.tipo != TipoControl::Etiqueta && c.tipo != TipoControl::Campo)) {
                d.textos[i].clear();
                continue;
            }
            d.textos[i] = textoDe(c, r);
            if (d.textos[i].isEmpty()) continue;
            const auto& f = p.FuenteDe(c);
            d.anchos[i] = f.metricas.horizontalAdvance(d.textos[i]);
            // Page numbers never wrap, and a text that fits keeps lineas empty, which dibujar
            // takes as one line.
            if (d.anchos[i] <= c.rect.width() || EsNumeroPagina(c)) continue;
            PartirLineas(d.textos[i], f.font, c.rect.width(), d.lineas[i]);
            if (d.lineas[i].size() > 1) {
                // Growth is the height of the extra lines, rounded up: three lines at a spacing of
                // 276 grow the box by 552.
                d.crece[i] = int(std::ceil((d.lineas[i].size() - 1) * f.metricas.lineSpacing()));
                crecio = true;
            }
        }
        if (!crecio) return d;
        // Top to bottom: a control moves down by the most that any control ending above it
        // moved and grew.
        QVector<int> orden(n);
        std::iota(orden.begin(), orden.end(), 0);
        // Stable, so controls with the same top keep their design order.
        std::stable_sort(orden.begin(), orden.end(),
                         [&](int a, int b) { return s.controles[a].rect.top() < s.controles[b].rect.top(); });
        int extra = 0;
        for (int k = 0; k < n; ++k) {
            const int i = orden[k];
            const QRect& ri = s.controles[i].rect;
            for (int m = 0; m < k; ++m) {
                const int g = orden[m];
                const QRect& rg = s.controles[g].rect;
                // Example: A at top 0, height 240, grows 552; B at top 300 starts below A's end
                // and moves down 552; C at top 100 overlaps A and stays.
                if (rg.top() + rg.height() <= ri.top()) d.baja[i] = qMax(d.baja[i], d.baja[g] + d.crece[g]);
            }
            extra = qMax(extra, d.baja[i] + d.crece[i]);
        }
        // The section grows by the lowest shifted bottom; in the example, with B not growing, by
        // 552.
        d.alto = s.alto + extra;
        return d;
    };

    auto dibujar = [&](const SeccionInforme& s, const Disposicion& d) {
        QPainter* painter = p.painter;
        const int x0 = inf.margenIzquierdo;
        for (int i = 0; i < s.controles.size(); ++i) {
            const ControlInforme& c = s.controles[i];
            if (!c.visible) continue;
            // Each control sits from the left margin and the current y, shifted down by its offset
            // from disponer.
            const QRect r = c.rect.translated(x0, p.y + d.baja[i]);
            switch (c.tipo) {
            case TipoControl::Linea:
                // A line is drawn along the top edge of its box, 15 twips thick.
                painter->setPen(QPen(Qt::black, 15));
                painter->drawLine(r.left(), r.top(), r.right(), r.top());
                break;
            case TipoControl::Marco:
                painter->setPen(QPen(Qt::black, 15));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(r);
                break;
            case TipoControl::Imagen:
                DibujarLogo(painter, r);
                // The next text sets its font and pen again after the logo.
                p.fuenteActual = nullptr;
                break;
            case TipoControl::Etiqueta:
            case TipoControl::Campo: {
                const QString& texto = d.textos[i];
                if (texto.isEmpty()) break;
                const auto& f = p.FuenteDe(c);
                // Font and pen are set only when the font differs from the last text drawn.
                if (p.fuenteActual != &f) {
                    painter->setFont(f.font);
                    painter->setPen(Qt::black);
                    p.fuenteActual = &f;
                }
                // Baseline of the first line, centring the font height in the box: height 240,
                // font height 200 and ascent 160 give top + 180.
                const qreal base = r.top() + (r.height() - f.metricas.height()) / 2 + f.metricas.ascent();
                auto linea = [&](const QString& t, qreal ancho, qreal y) {
                    qreal x = r.left();
                    if (c.alineacion & Qt::AlignRight) x = r.right() - ancho;
                    else if (c.alineacion & Qt::AlignHCenter) x = r.left() + (r.width() - ancho) / 2;
                    painter->drawText(QPointF(x, y), t);
                };
                if (d.lineas[i].isEmpty()) {
                    linea(texto, d.anchos[i], base);
                    break;
                }
                for (int k = 0; k < d.lineas[i].size(); ++k) {
                    // Each wrapped line is trimmed and measured again, so alignment uses the width
                    // drawn; lines go one line spacing apart and may run past the box, whose
                    // growth disponer already added.
                    const QString t = texto.mid(d.lineas[i][k].first, d.lineas[i][k].second).trimmed();
                    linea(t, f.metricas.horizontalAdvance(t), base + k * f.metricas.lineSpacing());
                }
                break;
            }
            }
        }
    };

    std::function<void()> nuevaPagina;
    // Lays a section out for the record `r` at the current position; on a new page when it
    // (with `junto` more: what must not be parted from it) does not fit on this one.
    // `cabeceraPagina`: no room check.
    auto emitir = [&](SeccionInforme& s, const RegistroInforme& r, bool cabeceraPagina, int junto = 0) {
        // Runs for every record, before the visibility and height check, so any change it makes to
        // visible or alto counts for this record.
        inf.Format(s, r);
        if (!s.visible || s.alto <= 0) return;
        inf.BeforePrint(s, r);
        const Disposicion& d = disponer(s, r);
        // A break comes when one is pending or the section plus junto would pass limite, but only
        // when something already lies below the page header; a section taller than the page is
        // then drawn anyway instead of breaking pages endlessly.
        if (!cabeceraPagina && (p.saltoPendiente || (p.y + d.alto + junto > p.limite && p.y > p.inicioCuerpo))) nuevaPagina();
        if (p.painter) dibujar(s, d);
        // y advances the same in both passes, so the counting pass breaks pages exactly where
        // drawing will.
        p.y += d.alto;
    };
    nuevaPagina = [&] {
        // The first page needs no newPage, and the counting pass has no device.
        if (p.pagina > 0 && p.dispositivo) p.dispositivo->newPage();
        ++p.pagina;
        p.fuenteActual = nullptr;
        // Progress gets the pass number and page; a false answer cancels with kInformeCancelado.
        if (p.avance && *p.avance && !(*p.avance)(p.numero, p.pagina))
            throw AppError(kInformeCancelado, QStringLiteral("Informe cancelado por el usuario."));
        p.saltoPendiente = false;
        p.y = inf.margenSuperior;
        // Uses p.actual, so a page header started while a group footer is laid out reads the
        // group's record.
        emitir(inf.PageHeader, *p.actual, true);
        p.inicioCuerpo = p.y;
        // Inside a group, with repetirCabeceraGrupo set, each new page repeats the group header
        // from the group's opening record.
        if (inf.repetirCabeceraGrupo && p.enGrupo) emitir(inf.GroupHeader1, p.grupo, true);
    };
    auto cerrarGrupo = [&] {
        p.actual = &p.grupo;
        emitir(inf.GroupFooter1, p.grupo, false);
        // A footer with saltoPagina 2 forces the next section onto a new page.
        if (inf.GroupFooter1.saltoPagina == 2) p.saltoPendiente = true;
        p.enGrupo = false;
        p.actual = &p.campos;
    };

    nuevaPagina();
    QVariant grupo;
    while (!rs->IsEOF()) {
        p.campos.Leer(*rs);
        rs->MoveNext();
        const QVariant clave = p.campos.Valor(indiceGrupo);
        // Sums and counts come from the stored values, before the layout formats them.
        QVector<QVariant> brutos;
        brutos.reserve(p.acumulados.size());
        // The hash is not changed between this loop and the one below, so both visit it in the
        // same order and brutos[i] belongs to the i-th accumulator.
        for (const auto& a : std::as_const(p.acumulados)) brutos << p.campos.Valor(a.indice);
        inf.FetchData(p.campos, false);

        // A group opens on the first record and whenever the group value, compared as a QVariant,
        // changes.
        if (indiceGrupo >= 0 && (!p.enGrupo || clave != grupo)) {
            if (p.enGrupo) cerrarGrupo();
            grupo = clave;
            p.grupo = p.campos;
            for (auto& a : p.acumulados) a.centimos = 0, a.cuenta = 0;
            // A group header is not left alone at the foot of a page.
            emitir(inf.GroupHeader1, p.grupo, false, inf.Detail.visible ? disponer(inf.Detail, p.campos).alto : 0);
            p.enGrupo = true;
        }
        int i = 0;
        for (auto& a : p.acumulados) {
            const QVariant& v = brutos[i++];
            // Every valid value counts; only values that convert to a number add to the sum, so
            // 10.5, "x" and null give a count of 2 and a sum from 10.5 alone.
            if (!v.isValid()) continue;
            ++a.cuenta;
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok) a.centimos += ACentimos(d);
        }
        emitir(inf.Detail, p.campos, false);
    }
    // After the last record FetchData runs once more with an empty record and true, before the
    // last group closes.
    p.campos.Vaciar();
    inf.FetchData(p.campos, true);
    if (p.enGrupo) cerrarGrupo();
}

// --- Placeholders -------------------------------------------------------------------------------

QString CuentaInforme(const QVariant& cuenta, const QString& vacio) {
    if (!cuenta.isValid()) return vacio;
    const QString c = cuenta.toString();
    if (c.size() != 20) return vacio;
    return c.left(4) + QLatin1Char('.') + c.mid(4, 4) + QLatin1Char('.') + c.mid(8, 2) + QLatin1Char('.') + c.mid(10);
}

QDate FechaIso(const QVariant& valor) {
    if (!valor.isValid()) return {};
    // Reads the first ten characters as an ISO date; a missing or unparseable value gives an
    // invalid QDate.
    return QDate::fromString(valor.toString().left(10), Qt::ISODate);
}
