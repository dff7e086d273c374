#pragma once
// A small banded report engine on Qt's painting: a page header, one group (header and footer
// with sums and counts), a detail band per record, "Página: x de y" and per-record value
// replacement. Positions and sizes are in twips (1/1440 inch) from the top-left corner of the
// page's printable area; a band is drawn whole on one page. Every text field can grow: a text
// wider than its box takes more lines, pushing down what lies below it, and is never cut.
//
// A report is drawn in two passes over its record source: the first lays the bands out
// without drawing, only to count the pages; the second draws them, page by page, straight
// onto the device. No page is kept in memory, so a report of thousands of pages costs the
// memory of one.
#include "data/cConexion.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

enum class TipoControl { Etiqueta, Campo, Linea, Imagen, Marco };
// What a field shows instead of its data: a sum or count over the group, or page numbers.
enum class Resumen { Ninguno, SumaGrupo, CuentaGrupo, PaginaActual, TotalPaginas };

struct ControlInforme {
    QString nombre;
    TipoControl tipo = TipoControl::Etiqueta;
    QRect rect;                 // twips, relative to the section
    QString texto;              // caption of a label
    QString campo;              // data field of a field (or of its summary)
    bool visible = true;
    Qt::Alignment alineacion = Qt::AlignLeft;
    int puntos = 8;
    bool negrita = false;
    Resumen resumen = Resumen::Ninguno;
    QString formato;            // output format of a summary ("#,##0.00")
};

struct SeccionInforme {
    QString nombre;
    int alto = 0;               // twips; 0: the section takes no room
    int saltoPagina = 0;        // 0 none, 2 a new page after the section
    bool visible = true;
    QList<ControlInforme> controles;

    // The control named `nombre`; a missing one raises AppError.
    ControlInforme& Control(const QString& nombre);
    ControlInforme& Anadir(ControlInforme c) { controles << std::move(c); return controles.last(); }
};

// The data fields of the current record, by the record source's column names (without
// regard to case), and the fields the layout computes (empty at each record until its
// FetchData fills them). A layout's FetchData may replace a value; the replacement is printed.
class RegistroInforme {
public:
    void Columnas(const cRecordset& rs, const QStringList& calculados = {});
    void Leer(const cRecordset& rs);
    void Vaciar();
    int Indice(const QString& campo) const;   // -1 when there is no such field
    QVariant Valor(const QString& campo) const;
    QVariant Valor(int indice) const { return indice >= 0 && indice < m_valores.size() ? m_valores[indice] : QVariant(); }
    bool EsNulo(const QString& campo) const { return !Valor(campo).isValid(); }
    QString Texto(const QString& campo) const { return Valor(campo).toString(); }
    void Fijar(const QString& campo, const QVariant& valor);
    void Fijar(int indice, const QVariant& valor) { if (indice >= 0 && indice < m_valores.size()) m_valores[indice] = valor; }

private:
    QHash<QString, int> m_indice;
    QVector<QVariant> m_valores;
    int m_leidos = 0;  // the first ones come from the record source
};

// A report layout: its sections, page set-up, record source and event code. A layout object
// serves one run; each report creates a fresh one.
class InformeBandas {
public:
    InformeBandas();
    virtual ~InformeBandas();
    InformeBandas(const InformeBandas&) = delete;
    InformeBandas& operator=(const InformeBandas&) = delete;

    QString Tag;  // the report's title
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    int margenIzquierdo = 1440, margenSuperior = 1440, margenDerecho = 1440, margenInferior = 1440;
    void FijarMargenes(int twips) { margenIzquierdo = margenSuperior = margenDerecho = margenInferior = twips; }

    SeccionInforme PageHeader, GroupHeader1, Detail, GroupFooter1;
    QString campoGrupo;                  // a new group starts when this field's value changes
    // A group that runs onto a new page repeats its header there, with the group's own values
    // (those of the record that opened it).
    bool repetirCabeceraGrupo = false;
    QStringList camposCalculados;        // fields FetchData fills that the record source lacks

    // Opens the record source; called once per pass (the report reads it twice).
    std::function<RecordsetPtr()> origen;

    // The section named `nombre` (PageHeader, GroupHeader1, Detail, GroupFooter1).
    SeccionInforme& Seccion(const QString& nombre);
    // A control of any section; a missing one raises AppError.
    ControlInforme& Control(const QString& nombre);

    // Page size in twips (A4 in the layout's orientation) and its printable area.
    QSize TamanoPagina() const;
    int AnchoUtil() const { return TamanoPagina().width() - margenIzquierdo - margenDerecho; }

    // Event code of the layout. Initialize and DataInitialize run at the start of each pass,
    // so each pass starts from the same state; FetchData runs once per record and once more
    // with `eof` set after the last one.
    virtual void Initialize() {}
    virtual void DataInitialize() {}
    virtual void FetchData(RegistroInforme& campos, bool eof) { (void)campos; (void)eof; }
    virtual void Format(SeccionInforme& seccion, const RegistroInforme& campos) { (void)seccion; (void)campos; }
    virtual void BeforePrint(SeccionInforme& seccion, const RegistroInforme& campos) { (void)seccion; (void)campos; }
};

// Runs a layout. Progress: called at every new page with the pass (1 counting, 2 drawing)
// and the page number; answering false stops the run (AppError kInformeCancelado).
using AvanceInforme = std::function<bool(int pasada, int pagina)>;
// The number of the error that stops a run its progress called off: the user's own wish,
// which the caller honours without a message.
inline constexpr long kInformeCancelado = 18;

class MotorInforme {
public:
    explicit MotorInforme(InformeBandas& informe) : m_informe(informe) {}

    // First pass: the number of pages (at least 1, also without records).
    int ContarPaginas(const AvanceInforme& avance = {});
    // Second pass onto a device whose page set-up was taken from the layout (PrepararPagina);
    // counts the pages first when that was not done yet.
    void Dibujar(QPagedPaintDevice* dispositivo, const AvanceInforme& avance = {});
    // Both passes into a PDF file, written beside the target and put under its name when
    // complete; readable by its owner only when the database is (data/ModoFicheros.h). Without
    // `ocupado` it replaces any file there. With it, it goes in only while the name is free; a
    // file that took the name meanwhile is replaced only when `ocupado()` answers true, and
    // otherwise ExportarPdf answers false, leaving nothing of its own behind.
    bool ExportarPdf(const QString& ruta, const AvanceInforme& avance = {}, const std::function<bool()>& ocupado = {});
    // Test hook: ExportarPdf calls it with the target's name when the PDF is complete, just
    // before it puts it in place (none: nothing).
    static void FijarGanchoPruebaColocar(std::function<void(const QString&)> gancho);
    int Paginas() const { return m_paginas; }

    // The device's page set-up for the layout: A4, its orientation, the whole paper
    // addressable (the layout's own margins place the bands).
    static void PrepararPagina(QPagedPaintDevice* dispositivo, const InformeBandas& informe);

    // The font a control's text is drawn in.
    static QFont FuenteInforme(const ControlInforme& c);
    // The lines (start and length in `texto`) a control's text takes: one when it fits in the
    // control's width, more when it does not (broken between words, or inside a word longer
    // than the width). Nothing is ever cut: the control grows by its extra lines.
    static QVector<QPair<int, int>> Lineas(const ControlInforme& c, const QString& texto);

private:
    static void PartirLineas(const QString& texto, const QFont& fuente, int ancho, QVector<QPair<int, int>>& lineas);
    struct Pasada;
    void Ejecutar(Pasada& p);

    InformeBandas& m_informe;
    int m_paginas = 0;
};

// Controls as the layouts declare them.
inline ControlInforme Etiqueta(const char* nombre, QRect r, const QString& texto = {}, int puntos = 8,
                               bool negrita = false, Qt::Alignment a = Qt::AlignLeft) {
    ControlInforme c;
    c.nombre = QLatin1String(nombre);
    c.rect = r;
    c.texto = texto;
    c.puntos = puntos;
    c.negrita = negrita;
    c.alineacion = a;
    return c;
}
inline ControlInforme CampoDatos(const char* nombre, QRect r, const char* campo, int puntos = 8,
                                 bool negrita = false, Qt::Alignment a = Qt::AlignLeft) {
    ControlInforme c = Etiqueta(nombre, r, {}, puntos, negrita, a);
    c.tipo = TipoControl::Campo;
    c.campo = QLatin1String(campo);
    return c;
}
inline ControlInforme Resumido(ControlInforme c, Resumen resumen, const QString& formato = {}) {
    c.resumen = resumen;
    c.formato = formato;
    return c;
}
inline ControlInforme Linea(const char* nombre, int y, int ancho) {
    ControlInforme c;
    c.nombre = QLatin1String(nombre);
    c.tipo = TipoControl::Linea;
    c.rect = QRect(0, y, ancho, 0);
    return c;
}
inline ControlInforme Figura(const char* nombre, TipoControl tipo, QRect r) {
    ControlInforme c;
    c.nombre = QLatin1String(nombre);
    c.tipo = tipo;
    c.rect = r;
    return c;
}

// The report placeholders: a 20-character account as "EEEE.OOOO.DD.NNNNNNNNNN", any other
// value (Null too) as `vacio`.
QString CuentaInforme(const QVariant& cuenta, const QString& vacio);
// A stored ISO date ("yyyy-MM-dd", optionally with a time) as a date; invalid when it is not one.
QDate FechaIso(const QVariant& valor);
