#pragma once
// The data behind a Spread: rows of cells kept as plain values, drawn by the view on demand.
// No widget item per cell: a cell is a 16-byte struct in one array of rows x columns, a
// float or date cell keeps its value and is formatted only when shown or read, a text cell
// points into the model's one store of characters (no string object per cell), and a
// picture cell keeps an index into the model's own table of icons.
//
// Rows by key (CargarPorClave): the model keeps only the ordered keys of its rows and reads
// the cells of a row from its source (FuenteFilas) when the row is first wanted, a page of
// kFilasPagina rows at a time; the last kPaginas pages read are kept, the oldest one given
// up for a new one. A cell written there (an edit, a value put back) lives as long as its
// page is kept: the writers store what they write before the row can be read again. A sort
// reads the key column of every row from the source and moves the keys.
//
// Addressing here is 0-based (Qt's); Spread translates its 1-based rows and columns.
#include "app/ui/FuenteFilas.h"

#include <QAbstractTableModel>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringView>
#include <map>
#include <memory>
#include <vector>

class ModeloSpread : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Tipo : quint8 { Edit, Float, Date, Picture };  // same order as Spread::CellType

    struct Celda {
        // A text cell (Edit, Picture) holds its text's place; a float or date cell its value.
        struct Lugar {
            quint32 inicio;     // in the model's store
            quint32 largo;      // 0: empty
        };
        union {
            double numero = 0;  // Float: the value; Date: the Julian day
            Lugar texto;        // Edit and Picture
        };
        qint16 imagen = 0;      // Picture: index of the picture in the window's image list
        quint16 icono = 0;      // Picture: 1-based index in the model's icon table; 0 none
        quint16 alineacion = 0; // 0: the view's default
        Tipo tipo = Tipo::Edit;
        quint8 decimales : 4 = 2;  // Float
        bool miles : 1 = true;     // Float: thousands grouping
        bool conValor : 1 = false; // Float and Date: a value is set
        bool bloqueada : 1 = false;  // never edited
    };
    static bool EsTexto(const Celda& c) { return c.tipo == Tipo::Edit || c.tipo == Tipo::Picture; }
    // What a new cell of a column starts as.
    struct Columna {
        Tipo tipo = Tipo::Edit;
        quint8 decimales = 2;
        bool miles = true;
        quint16 alineacion = 0;
        bool bloqueada = false;
    };

    explicit ModeloSpread(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows read by key (a page at a time, a few pages kept).
    static constexpr int kFilasPagina = 128;
    static constexpr int kPaginas = 6;

    int Filas() const { return int(m_marcas.size()); }
    int Columnas() const { return m_columnas; }
    void SetFilas(int n);
    void SetColumnas(int n);
    void InsertarFilas(int fila, int cuantas);
    void BorrarFilas(int fila, int cuantas);
    void ReservarFilas(int n);

    // nullptr out of range.
    const Celda* CeldaEn(int fila, int col) const;
    Celda* CeldaEn(int fila, int col);
    // The display text of a cell (float and date cells formatted).
    QString Texto(int fila, int col) const;
    QString Texto(const Celda& c) const;
    static bool Vacia(const Celda& c);
    // Text into a cell by its type: float cells read a number in the locale's notation
    // (emptied when it is none), date cells a date, the others keep the text.
    void EscribirTexto(int fila, int col, const QString& texto);
    // The same from UTF-8 (a text as the database gives it), without a string in between.
    void EscribirTextoUtf8(int fila, int col, QByteArrayView utf8);
    void EscribirFloat(int fila, int col, double valor, int decimales, bool miles);
    void EscribirFecha(int fila, int col, const QDate& fecha);
    void EscribirImagen(int fila, int col, const QIcon& icono, int imagen);
    QIcon Icono(const Celda& c) const;
    // The cell takes another type (a text it holds is dropped when the new type keeps none).
    void CambiarTipo(Celda& c, Tipo tipo);
    // Empties every cell (type back to its column's, lock kept).
    void Vaciar();

    Columna& DefColumna(int col) { return m_defColumnas[size_t(col)]; }
    const Columna& DefColumna(int col) const { return m_defColumnas[size_t(col)]; }
    // Every cell created from now on starts locked (true) or as its column says.
    void SetBloqueoTodas(bool on) { m_bloqueoTodas = on; }

    // A row's own value (the window's mark for it), moving with the row when sorted.
    qint32 MarcaFila(int fila) const;
    void SetMarcaFila(int fila, qint32 marca);

    // Header texts; a null text shows the section number.
    QString Cabecera(int col) const { return m_cabeceras.value(col); }
    void SetCabecera(int col, const QString& texto);
    QString CabeceraFila(int fila) const {
        const auto it = m_cabecerasFila.find(fila);
        return it == m_cabecerasFila.end() ? QString() : it->second;
    }
    void SetCabeceraFila(int fila, const QString& texto);

    // Sorts the rows (stable) by the key column; returns the new order (new row -> old row).
    std::vector<int> Ordenar(int col, bool ascendente);

    // --- Rows by key ----------------------------------------------------------------------
    // The rows become those of `claves`, in that order, read from `fuente` as they are shown.
    // SetFilas(0) ends it (the grid holds cells of its own again).
    void CargarPorClave(std::shared_ptr<FuenteFilas> fuente, std::vector<double> claves);
    bool PorClave() const { return m_fuente != nullptr; }
    // Every row's cells of columns col..col2 locked or not, those read later too.
    void BloquearColumnas(int col, int col2, bool bloqueada);
    // Calls `f` with each cell of column `col` the model holds: every row's, or only those
    // of the pages kept when the rows are read by key (the others take the column's settings
    // when they are read).
    template <typename F> void ParaCadaCelda(int col, F&& f) {
        if (col < 0 || col >= m_columnas) return;
        for (size_t i = size_t(col); i < m_celdas.size(); i += size_t(m_columnas)) f(m_celdas[i]);
    }

    // Change notices per cell (on) or none until turned on again, which then reports every
    // cell once (drawing off during a bulk fill).
    void SetAvisos(bool on);
    // A cell changed (reported now, or at the end of a bulk fill).
    void Avisar(int fila, int col);
    // Every cell may have changed.
    void AvisarTodo();

private:
    class Escritor;
    class EscritorPagina;
    class EscritorColumna;

    Celda CeldaNueva(int col) const;
    // Writes into a cell without telling the view (the Escribir* methods tell it).
    void PonerTexto(Celda& c, QStringView texto);
    void PonerFloat(Celda& c, double valor, int decimales, bool miles);
    void PonerFecha(Celda& c, const QDate& fecha);
    void PonerImagen(Celda& c, const QIcon& icono, int imagen);
    // Rows by key: the place in m_celdas of the kept page holding `fila`, the page read first
    // when it is not kept; -1 while another page is being read (a source that asks the grid).
    int Hueco(int fila);
    // Rows by key: the cell when its row's page is kept, else nullptr (nothing is read).
    const Celda* CeldaGuardada(int fila, int col) const;
    void VaciarHueco(int hueco);
    // Every kept page given up (the rows will be read again): room for kPaginas empty pages
    // of the current width.
    void SoltarPaginas();
    std::vector<int> OrdenarPorClave(int col, bool ascendente);
    std::vector<Celda> FilaNueva() const;
    int IndiceIcono(const QIcon& icono);
    int Comparar(const Celda& a, const Celda& b) const;
    // The text of an Edit or Picture cell as it lies in the store (float and date cells: their
    // display text, kept in `formateado`).
    QStringView VistaTexto(const Celda& c, QString& formateado) const;
    // Room for `n` characters of the cell's text (its own place when they fit); 0 empties it.
    char16_t* Reservar(Celda& c, qsizetype n);
    void GuardarTexto(Celda& c, QStringView texto);
    void SoltarTexto(Celda& c);
    void SoltarTextos(size_t desde, size_t hasta);  // cells [desde, hasta) of m_celdas
    void Compactar();
    // The row headers from row `desde` on move by `cuanto` rows.
    void MoverCabecerasFila(int desde, int cuanto);

    std::vector<Celda> m_celdas;  // row after row, m_columnas cells each
    std::vector<qint32> m_marcas; // one per row: the rows' count
    std::vector<char16_t> m_textos;  // the texts of every cell, one after another
    size_t m_textosVivos = 0;        // characters of m_textos that some cell still uses
    std::map<int, QString> m_cabecerasFila;  // only the rows that have one
    int m_columnas = 0;
    std::vector<Columna> m_defColumnas;
    QList<QString> m_cabeceras;
    QList<QIcon> m_iconos;
    QHash<qint64, int> m_indiceIconos;  // cacheKey -> 1-based index
    bool m_bloqueoTodas = false;
    bool m_avisos = true;
    bool m_pendiente = false;

    // Rows by key (m_fuente set): the rows' keys, and which page each place of m_celdas holds
    // (-1: none) with when it was last used.
    std::shared_ptr<FuenteFilas> m_fuente;
    std::vector<double> m_claves;
    std::vector<int> m_paginaHueco;
    std::vector<quint64> m_usoHueco;
    quint64 m_reloj = 0;
    std::vector<char> m_bloqueoColumna;  // the lock of every cell of a column read later
    bool m_leyendo = false;
};
