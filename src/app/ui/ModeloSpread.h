#pragma once
// The data behind a Spread: rows of cells kept as plain values, drawn by the view on demand.
// No widget item per cell: a cell is a small struct, a float or date cell keeps its value
// and is formatted only when shown or read, and a picture cell keeps an index into the
// model's own table of icons.
//
// Addressing here is 0-based (Qt's); Spread translates its 1-based rows and columns.
#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QList>
#include <vector>

class ModeloSpread : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Tipo : quint8 { Edit, Float, Date, Picture };  // same order as Spread::CellType

    struct Celda {
        QString texto;          // Edit and Picture cells
        double numero = 0;      // Float: the value; Date: the Julian day
        qint32 imagen = 0;      // Picture: index of the picture in the window's image list
        qint32 icono = 0;       // Picture: 1-based index in the model's icon table; 0 none
        quint16 alineacion = 0; // 0: the view's default
        Tipo tipo = Tipo::Edit;
        quint8 decimales = 2;   // Float
        bool miles = true;      // Float: thousands grouping
        bool conValor = false;  // Float and Date: a value is set
        bool bloqueada = false; // never edited
    };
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

    int Filas() const { return int(m_filas.size()); }
    int Columnas() const { return m_columnas; }
    void SetFilas(int n);
    void SetColumnas(int n);
    void InsertarFilas(int fila, int cuantas);
    void BorrarFilas(int fila, int cuantas);
    void ReservarFilas(int n) { m_filas.reserve(size_t(std::max(n, 0))); m_cabecerasFila.reserve(std::max(n, 0)); }

    // nullptr out of range.
    const Celda* CeldaEn(int fila, int col) const;
    Celda* CeldaEn(int fila, int col);
    // The display text of a cell (float and date cells formatted).
    QString Texto(int fila, int col) const;
    static QString Texto(const Celda& c);
    static bool Vacia(const Celda& c);
    // Text into a cell by its type: float cells read a number in the locale's notation
    // (emptied when it is none), date cells a date, the others keep the text.
    void EscribirTexto(int fila, int col, const QString& texto);
    void EscribirFloat(int fila, int col, double valor, int decimales, bool miles);
    void EscribirFecha(int fila, int col, const QDate& fecha);
    void EscribirImagen(int fila, int col, const QIcon& icono, int imagen);
    QIcon Icono(const Celda& c) const;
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
    QString CabeceraFila(int fila) const { return m_cabecerasFila.value(fila); }
    void SetCabeceraFila(int fila, const QString& texto);

    // Sorts the rows (stable) by the key column; returns the new order (new row -> old row).
    std::vector<int> Ordenar(int col, bool ascendente);

    // Change notices per cell (on) or none until turned on again, which then reports every
    // cell once (drawing off during a bulk fill).
    void SetAvisos(bool on);
    // A cell changed (reported now, or at the end of a bulk fill).
    void Avisar(int fila, int col);
    // Every cell may have changed.
    void AvisarTodo();

private:
    struct Fila {
        std::vector<Celda> celdas;
        qint32 marca = 0;
    };
    Celda CeldaNueva(int col) const;
    Fila FilaNueva() const;
    int IndiceIcono(const QIcon& icono);

    std::vector<Fila> m_filas;
    QList<QString> m_cabecerasFila;
    int m_columnas = 0;
    std::vector<Columna> m_defColumnas;
    QList<QString> m_cabeceras;
    QList<QIcon> m_iconos;
    QHash<qint64, int> m_indiceIconos;  // cacheKey -> 1-based index
    bool m_bloqueoTodas = false;
    bool m_avisos = true;
    bool m_pendiente = false;
};
