/*
 * Holds a grid's cells for a Qt table view in two modes. In the plain mode every row lives in
 * m_celdas, row after row. In the mode by key (m_fuente set) each row has a key in m_claves, and
 * its cells live in kept pages that CeldaEn reaches through Hueco. The texts of all cells share
 * one char16_t store, m_textos: each cell records a start and a length, m_textosVivos counts the
 * units still in use, and Compactar rewrites the store when dead space builds up. Writers go
 * through the Poner* functions and then Avisar, which can hold back change signals until
 * SetAvisos(true). Row marks, row headers and sorting are kept alongside the cells.
 */
#include "app/ui/ModeloSpread.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"
#include "data/Colaciones.h"

#include <algorithm>
#include <limits>
#include <numeric>

// The compile stops if Celda grows, since memory use is cells times rows times columns.
static_assert(sizeof(ModeloSpread::Celda) == 16, "a grid cell stays within 16 bytes");

namespace {
QString PatronFloat(int decimales, bool miles) {
    QString patron = miles ? QStringLiteral("#,##0") : QStringLiteral("0");
    // Example: 2 decimals with thousands gives "#,##0.00"; 0 decimals without gives "0".
    if (decimales > 0) patron += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
    return patron;
}

}  // namespace

ModeloSpread::ModeloSpread(QObject* parent) : QAbstractTableModel(parent) {}

// The model is flat: only the invisible root has rows or columns.
int ModeloSpread::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Filas(); }
int ModeloSpread::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columnas; }

const ModeloSpread::Celda* ModeloSpread::CeldaEn(int fila, int col) const {
    // Reading a row by key fills a kept page: the cache changes, what the row shows does not.
    return const_cast<ModeloSpread*>(this)->CeldaEn(fila, col);
}

ModeloSpread::Celda* ModeloSpread::CeldaEn(int fila, int col) {
    if (fila < 0 || fila >= Filas() || col < 0 || col >= m_columnas) return nullptr;
    // The plain mode stores cells row by row: with 3 columns, row 2, column 1 is cell 2*3+1 = 7.
    if (!m_fuente) return &m_celdas[size_t(fila) * size_t(m_columnas) + size_t(col)];
    const int hueco = Hueco(fila);
    // A negative slot means that the row's page cannot be had, and the row answers like a cell out
    // of range.
    if (hueco < 0) return nullptr;
    // A page holds kPilasPagina rows; the row's place is its slot times that count, plus its
    // position within its page.
    const size_t enHueco = size_t(hueco) * kFilasPagina + size_t(fila % kFilasPagina);
    return &m_celdas[enHueco * size_t(m_columnas) + size_t(col)];
}

bool ModeloSpread::Vacia(const Celda& c) {
    switch (c.tipo) {
    case Tipo::Float:
    // A number or date cell is empty only when it has no value, so a stored zero is not empty.
    case Tipo::Date: return !c.conValor;
    case Tipo::Picture: return c.imagen == 0 && c.icono == 0;
    case Tipo::Edit: return c.texto.largo == 0;
    }
    return true;
}

QString ModeloSpread::Texto(const Celda& c) const {
    switch (c.tipo) {
    case Tipo::Float: return c.conValor ? Formato(c.numero, PatronFloat(c.decimales, c.miles)) : QString();
    // Dates are kept in numero as a Julian day number.
    case Tipo::Date: return c.conValor ? FechaParaMostrar(QDate::fromJulianDay(qint64(c.numero))) : QString();
    case Tipo::Picture:
    case Tipo::Edit:
        if (c.texto.largo == 0) return {};
        // Picture cells can carry text too; it is shown in the same way as an Edit cell's.
        return QString(reinterpret_cast<const QChar*>(m_textos.data() + c.texto.inicio), qsizetype(c.texto.largo));
    }
    return {};
}

QStringView ModeloSpread::VistaTexto(const Celda& c, QString& formateado) const {
    if (c.tipo == Tipo::Float || c.tipo == Tipo::Date) {
        formateado = Texto(c);
        // The returned view points into formateado, so the caller's string must outlive it.
        return formateado;
    }
    if (c.texto.largo == 0) return {};
    // The view points into m_textos and stays valid only until the store is resized or compacted.
    return QStringView(m_textos.data() + c.texto.inicio, qsizetype(c.texto.largo));
}

// --- The text store -------------------------------------------------------------------------

char16_t* ModeloSpread::Reservar(Celda& c, qsizetype n) {
    // Shrinking stays in place, and the freed tail becomes dead space. Example: a text of 10 units
    // rewritten with 4 lowers m_textosVivos by 6. For zero units no pointer is returned.
    if (n <= qsizetype(c.texto.largo)) {
        m_textosVivos -= c.texto.largo - size_t(n);
        c.texto.largo = quint32(n);
        return n == 0 ? nullptr : m_textos.data() + c.texto.inicio;
    }
    SoltarTexto(c);
    // Texts replaced again and again leave their old places behind: once they outweigh the
    // texts in use, the store is rewritten with the live ones only.
    if (m_textos.size() > 2 * (m_textosVivos + size_t(n)) + 65536) Compactar();
    c.texto.inicio = quint32(m_textos.size());
    c.texto.largo = quint32(n);
    m_textosVivos += size_t(n);
    // Growing the store may move it, so any earlier pointer or view into m_textos is no longer
    // valid.
    m_textos.resize(m_textos.size() + size_t(n));
    return m_textos.data() + c.texto.inicio;
}

void ModeloSpread::GuardarTexto(Celda& c, QStringView texto) {
    // An empty text gets no place, and nothing is copied.
    if (char16_t* destino = Reservar(c, texto.size()))
        std::copy(texto.utf16(), texto.utf16() + texto.size(), destino);
}

// The cell's text given up; a float or date cell's value too (the cell's place is zeroed).
void ModeloSpread::SoltarTexto(Celda& c) {
    // Only text cells add to the live count, so only they are taken off it.
    if (EsTexto(c)) m_textosVivos -= c.texto.largo;
    c.texto = {0, 0};
}

void ModeloSpread::SoltarTextos(size_t desde, size_t hasta) {
    // Only the live count is corrected; the caller removes the cells afterwards.
    for (size_t i = desde; i < hasta; ++i)
        if (EsTexto(m_celdas[i])) m_textosVivos -= m_celdas[i].texto.largo;
}

void ModeloSpread::CambiarTipo(Celda& c, Tipo tipo) {
    // Text is released only when the cell crosses between text and non-text types, so a change
    // between Edit and Picture keeps its text.
    if (EsTexto(c) != (tipo == Tipo::Edit || tipo == Tipo::Picture)) SoltarTexto(c);
    c.tipo = tipo;
}

void ModeloSpread::Compactar() {
    std::vector<char16_t> nuevos;
    // Half again the live size is reserved, so the texts that follow do not force a move at once.
    nuevos.reserve(m_textosVivos + m_textosVivos / 2);
    for (Celda& c : m_celdas) {
        if (!EsTexto(c) || c.texto.largo == 0) continue;
        const quint32 inicio = quint32(nuevos.size());
        nuevos.insert(nuevos.end(), m_textos.begin() + c.texto.inicio, m_textos.begin() + c.texto.inicio + c.texto.largo);
        c.texto.inicio = inicio;
    }
    m_textos = std::move(nuevos);
    // After the rewrite every unit in the store belongs to a cell.
    m_textosVivos = m_textos.size();
}

QString ModeloSpread::Texto(int fila, int col) const {
    const Celda* c = CeldaEn(fila, col);
    return c ? Texto(*c) : QString();
}

QIcon ModeloSpread::Icono(const Celda& c) const { return c.icono > 0 ? m_iconos.value(c.icono - 1) : QIcon(); }

QVariant ModeloSpread::data(const QModelIndex& index, int role) const {
    const Celda* c = CeldaEn(index.row(), index.column());
    if (!c) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Texto(*c);
    case Qt::DecorationRole: return c->icono > 0 ? QVariant(Icono(*c)) : QVariant();
    // An alignment of 0 returns nothing, so the view uses its default alignment.
    case Qt::TextAlignmentRole: return c->alineacion ? QVariant(int(c->alineacion)) : QVariant();
    default: return {};
    }
}

bool ModeloSpread::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !CeldaEn(index.row(), index.column())) return false;
    // Text from the editor goes through the cell's type: it is parsed for number and date cells
    // and stored as it is for the others.
    EscribirTexto(index.row(), index.column(), value.toString());
    return true;
}

QVariant ModeloSpread::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    const QString texto = orientation == Qt::Horizontal ? m_cabeceras.value(section) : CabeceraFila(section);
    // A section without a header shows its 1-based number. SetCabecera stores "" rather than a
    // null string, so a header set to empty shows blank instead.
    return texto.isNull() ? QVariant(section + 1) : QVariant(texto);
}

Qt::ItemFlags ModeloSpread::flags(const QModelIndex& index) const {
    const int fila = index.row(), col = index.column();
    if (fila < 0 || fila >= Filas() || col < 0 || col >= m_columnas) return Qt::NoItemFlags;
    // Rows by key: a row whose page is not kept answers as its column's cells are read, and
    // is not read. The selection model asks this of every row of a selection (and the
    // headers ask it of every row of each column as they draw): with every row selected,
    // reading them read the whole list page by page.
    const Celda* c = m_fuente ? CeldaGuardada(fila, col) : CeldaEn(fila, col);
    // With no kept cell, the column's lock and default type stand in for the row.
    const bool bloqueada = c ? c->bloqueada : m_bloqueoColumna[size_t(col)] != 0;
    const Tipo tipo = c ? c->tipo : m_defColumnas[size_t(col)].tipo;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Picture cells are never editable.
    if (!bloqueada && tipo != Tipo::Picture) f |= Qt::ItemIsEditable;
    return f;
}

// --- Size -------------------------------------------------------------------------------

ModeloSpread::Celda ModeloSpread::CeldaNueva(int col) const {
    const Columna& d = m_defColumnas[size_t(col)];
    Celda c;
    c.tipo = d.tipo;
    c.decimales = d.decimales;
    c.miles = d.miles;
    c.alineacion = d.alineacion;
    // In the mode by key the lock comes from the per-column table, which already includes
    // m_bloqueoTodas.
    c.bloqueada = m_fuente ? m_bloqueoColumna[size_t(col)] != 0 : (m_bloqueoTodas || d.bloqueada);
    return c;
}

std::vector<ModeloSpread::Celda> ModeloSpread::FilaNueva() const {
    std::vector<Celda> f;
    f.reserve(size_t(m_columnas));
    for (int c = 0; c < m_columnas; ++c) f.push_back(CeldaNueva(c));
    return f;
}

void ModeloSpread::ReservarFilas(int n) {
    // The mode by key keeps no rows in m_celdas, so there is nothing to reserve.
    if (m_fuente) return;
    n = std::max(n, 0);
    m_celdas.reserve(size_t(n) * size_t(m_columnas));
    m_marcas.reserve(size_t(n));
}

void ModeloSpread::SetFilas(int n) {
    n = std::max(n, 0);
    const int antes = Filas();
    if (m_fuente) {
        if (n == antes) return;
        // Rows added by hand have no key (they read nothing); 0 rows ends the reading by key.
        if (n > antes) beginInsertRows({}, antes, n - 1);
        else beginRemoveRows({}, n, antes - 1);
        SoltarPaginas();
        // New rows by key get NaN, the key that reads nothing.
        m_claves.resize(size_t(n), std::numeric_limits<double>::quiet_NaN());
        m_marcas.resize(size_t(n), 0);
        // The headers of the rows that are gone are dropped.
        m_cabecerasFila.erase(m_cabecerasFila.lower_bound(n), m_cabecerasFila.end());
        if (n == 0) {
            m_fuente.reset();
            // Swapping with an empty vector frees the memory, which clear alone would keep.
            std::vector<double>().swap(m_claves);
            std::vector<qint32>().swap(m_marcas);
            std::vector<Celda>().swap(m_celdas);
            std::vector<char16_t>().swap(m_textos);
            m_textosVivos = 0;
        }
        if (n > antes) endInsertRows();
        else endRemoveRows();
        return;
    }
    const size_t ancho = size_t(m_columnas);
    if (n > antes) {
        beginInsertRows({}, antes, n - 1);
        const std::vector<Celda> modelo = FilaNueva();
        // Growth reserves at least half again the current size, so rows added one by one do not
        // copy every time. Example: 100 rows of 4 columns (400 cells) growing to 101 reserves
        // max(404, 600) = 600.
        if (m_celdas.capacity() < size_t(n) * ancho) m_celdas.reserve(std::max(size_t(n) * ancho, m_celdas.size() * 3 / 2));
        for (int r = antes; r < n; ++r) m_celdas.insert(m_celdas.end(), modelo.begin(), modelo.end());
        m_marcas.resize(size_t(n), 0);
        endInsertRows();
    } else if (n < antes) {
        beginRemoveRows({}, n, antes - 1);
        // The live count is lowered before the cells go; their texts stay as dead space until the
        // store is compacted or emptied.
        SoltarTextos(size_t(n) * ancho, m_celdas.size());
        m_celdas.resize(size_t(n) * ancho);
        m_marcas.resize(size_t(n));
        m_cabecerasFila.erase(m_cabecerasFila.lower_bound(n), m_cabecerasFila.end());
        if (n == 0) {
            // An emptied grid gives its memory back (a big list shown before a small one).
            std::vector<Celda>().swap(m_celdas);
            std::vector<qint32>().swap(m_marcas);
            std::vector<char16_t>().swap(m_textos);
            m_textosVivos = 0;
        }
        endRemoveRows();
    }
}

void ModeloSpread::SetColumnas(int n) {
    n = std::max(n, 0);
    const int antes = m_columnas;
    if (n == antes) return;
    if (n > antes) beginInsertColumns({}, antes, n - 1);
    else beginRemoveColumns({}, n, antes - 1);
    // Every row takes the new width: the cells kept, new ones as their column says.
    m_defColumnas.resize(size_t(n));
    m_cabeceras.resize(n);
    if (m_fuente) {
        // The pages are read again at the new width.
        m_bloqueoColumna.resize(size_t(n), m_bloqueoTodas ? 1 : 0);
        m_columnas = n;
        SoltarPaginas();
        if (n > antes) endInsertColumns();
        else endRemoveColumns();
        return;
    }
    // The width is set before FilaNueva, which builds one cell per column.
    m_columnas = n;
    const std::vector<Celda> modelo = FilaNueva();
    std::vector<Celda> celdas;
    celdas.reserve(m_marcas.size() * size_t(n));
    // Each row keeps its first min(old, new) cells and takes the rest from the new row. Example: 2
    // rows going from 3 to 5 columns keep 3 cells each, add 2, and give 10 cells.
    for (size_t r = 0; r < m_marcas.size(); ++r) {
        const auto fila = m_celdas.begin() + std::ptrdiff_t(r * size_t(antes));
        const int comunes = std::min(antes, n);
        celdas.insert(celdas.end(), fila, fila + comunes);
        celdas.insert(celdas.end(), modelo.begin() + comunes, modelo.end());
        // The cells of removed columns are counted off the live texts.
        for (int c = comunes; c < antes; ++c)
            if (EsTexto(fila[c])) m_textosVivos -= fila[c].texto.largo;
    }
    m_celdas = std::move(celdas);
    if (n > antes) endInsertColumns();
    else endRemoveColumns();
}

void ModeloSpread::InsertarFilas(int fila, int cuantas) {
    // fila may equal the row count, which appends at the end.
    if (cuantas <= 0 || fila < 0 || fila > Filas()) return;
    beginInsertRows({}, fila, fila + cuantas - 1);
    if (m_fuente) {
        SoltarPaginas();
        m_claves.insert(m_claves.begin() + fila, size_t(cuantas), std::numeric_limits<double>::quiet_NaN());
        m_marcas.insert(m_marcas.begin() + fila, size_t(cuantas), 0);
        // The headers from fila onward move down by the number of new rows.
        MoverCabecerasFila(fila, cuantas);
        endInsertRows();
        return;
    }
    const std::vector<Celda> modelo = FilaNueva();
    std::vector<Celda> nuevas;
    nuevas.reserve(size_t(cuantas) * modelo.size());
    for (int i = 0; i < cuantas; ++i) nuevas.insert(nuevas.end(), modelo.begin(), modelo.end());
    m_celdas.insert(m_celdas.begin() + std::ptrdiff_t(size_t(fila) * size_t(m_columnas)), nuevas.begin(), nuevas.end());
    m_marcas.insert(m_marcas.begin() + fila, size_t(cuantas), 0);
    MoverCabecerasFila(fila, cuantas);
    endInsertRows();
}

void ModeloSpread::BorrarFilas(int fila, int cuantas) {
    if (cuantas <= 0 || fila < 0 || fila >= Filas()) return;
    // The count is clipped at the last row: 10 rows, fila 8 and cuantas 5 remove rows 8 and 9.
    cuantas = std::min(cuantas, Filas() - fila);
    beginRemoveRows({}, fila, fila + cuantas - 1);
    if (m_fuente) {
        SoltarPaginas();
        m_claves.erase(m_claves.begin() + fila, m_claves.begin() + fila + cuantas);
        m_marcas.erase(m_marcas.begin() + fila, m_marcas.begin() + fila + cuantas);
        // Headers of the deleted rows are erased first, so the shifted ones do not land on them.
        m_cabecerasFila.erase(m_cabecerasFila.lower_bound(fila), m_cabecerasFila.lower_bound(fila + cuantas));
        MoverCabecerasFila(fila + cuantas, -cuantas);
        endRemoveRows();
        return;
    }
    const size_t desde = size_t(fila) * size_t(m_columnas), hasta = size_t(fila + cuantas) * size_t(m_columnas);
    SoltarTextos(desde, hasta);
    m_celdas.erase(m_celdas.begin() + std::ptrdiff_t(desde), m_celdas.begin() + std::ptrdiff_t(hasta));
    m_marcas.erase(m_marcas.begin() + fila, m_marcas.begin() + fila + cuantas);
    m_cabecerasFila.erase(m_cabecerasFila.lower_bound(fila), m_cabecerasFila.lower_bound(fila + cuantas));
    MoverCabecerasFila(fila + cuantas, -cuantas);
    endRemoveRows();
}

void ModeloSpread::MoverCabecerasFila(int desde, int cuanto) {
    std::map<int, QString> movidas;
    for (auto it = m_cabecerasFila.lower_bound(desde); it != m_cabecerasFila.end();) {
        // Keys are moved through a separate map because shifting them in place could collide with
        // keys that have not moved yet.
        movidas.emplace(it->first + cuanto, std::move(it->second));
        it = m_cabecerasFila.erase(it);
    }
    // merge does not overwrite keys that are already present.
    m_cabecerasFila.merge(movidas);
}

// --- Cells --------------------------------------------------------------------------------

void ModeloSpread::SetAvisos(bool on) {
    if (m_avisos == on) return;
    m_avisos = on;
    // A single dataChanged over the whole table replaces every change that was held back.
    if (on && m_pendiente) {
        m_pendiente = false;
        if (Filas() > 0 && m_columnas > 0) emit dataChanged(index(0, 0), index(Filas() - 1, m_columnas - 1));
    }
}

void ModeloSpread::Avisar(int fila, int col) {
    // While notices are off, only the fact that something changed is kept, not which cells.
    if (!m_avisos) {
        m_pendiente = true;
        return;
    }
    const QModelIndex i = index(fila, col);
    emit dataChanged(i, i);
}

void ModeloSpread::AvisarTodo() {
    if (Filas() == 0 || m_columnas == 0) return;
    if (!m_avisos) {
        m_pendiente = true;
        return;
    }
    emit dataChanged(index(0, 0), index(Filas() - 1, m_columnas - 1));
}

void ModeloSpread::EscribirTexto(int fila, int col, const QString& texto) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    PonerTexto(*c, texto);
    Avisar(fila, col);
}

void ModeloSpread::PonerTexto(Celda& c, QStringView texto) {
    switch (c.tipo) {
    case Tipo::Float: {
        double valor = 0;
        // A blank or unreadable number leaves the cell without a value but keeps its decimals and
        // thousands setting.
        if (!texto.trimmed().isEmpty() && LeerNumeroLocal(texto.toString(), valor)) {
            PonerFloat(c, valor, c.decimales, c.miles);
            return;
        }
        c.conValor = false;
        c.numero = 0;
        return;
    }
    case Tipo::Date: {
        QDate fecha;
        if (!texto.trimmed().isEmpty()) {
            try {
                // A failed conversion makes the date invalid, which empties the cell.
                fecha = ConvertirFecha(texto.toString()).date();
            } catch (...) {
                fecha = QDate();
            }
        }
        PonerFecha(c, fecha);
        return;
    }
    case Tipo::Picture:
    case Tipo::Edit: GuardarTexto(c, texto); return;
    }
}

void ModeloSpread::EscribirTextoUtf8(int fila, int col, QByteArrayView utf8) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    if (c->tipo == Tipo::Float || c->tipo == Tipo::Date) {
        EscribirTexto(fila, col, QString::fromUtf8(utf8));
        return;
    }
    // Plain ASCII (codes, numbers, most names) is widened straight into the store; anything
    // else is decoded (never longer in UTF-16 units than in bytes, so it fits the same place).
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype n = utf8.size();
    unsigned alto = 0;
    // Each byte is widened as it is stored, and alto collects every byte's bits so that one test
    // finds any non-ASCII byte.
    if (char16_t* destino = Reservar(*c, n))
        for (qsizetype i = 0; i < n; ++i) alto |= (destino[i] = char16_t(p[i]));
    // Decoding needs no more room than the bytes took, so GuardarTexto shrinks the place in-place.
    // Example: "Peña" is 5 bytes, is reserved as 5 units, and is then stored as 4.
    if (alto & 0x80) GuardarTexto(*c, QString::fromUtf8(utf8));
    Avisar(fila, col);
}

void ModeloSpread::EscribirFloat(int fila, int col, double valor, int decimales, bool miles) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    PonerFloat(*c, valor, decimales, miles);
    Avisar(fila, col);
}

void ModeloSpread::PonerFloat(Celda& c, double valor, int decimales, bool miles) {
    // Any cell becomes a number cell, and its text, icon and image are dropped.
    SoltarTexto(c);
    c.tipo = Tipo::Float;
    // Example: a request for 20 decimals becomes 14.
    c.decimales = quint8(std::clamp(decimales, 0, 14));
    c.miles = miles;
    c.numero = valor;
    c.conValor = true;
    c.icono = 0;
    c.imagen = 0;
    // Number cells are always aligned right, whatever their column says.
    c.alineacion = quint16(Qt::AlignRight | Qt::AlignVCenter);
}

void ModeloSpread::EscribirFecha(int fila, int col, const QDate& fecha) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    PonerFecha(*c, fecha);
    Avisar(fila, col);
}

void ModeloSpread::PonerFecha(Celda& c, const QDate& fecha) {
    SoltarTexto(c);
    c.tipo = Tipo::Date;
    c.conValor = fecha.isValid();
    c.numero = fecha.isValid() ? double(fecha.toJulianDay()) : 0;
    c.icono = 0;
    c.imagen = 0;
}

int ModeloSpread::IndiceIcono(const QIcon& icono) {
    // A cell keeps the index in 16 bits: beyond that (never in a window) the icon is not kept.
    if (icono.isNull()) return 0;
    const qint64 clave = icono.cacheKey();
    // Icons are matched by cacheKey, so the same icon used in many cells is kept once.
    const auto it = m_indiceIconos.constFind(clave);
    if (it != m_indiceIconos.constEnd()) return it.value();
    if (m_iconos.size() >= 0xFFFF) return 0;
    m_iconos.append(icono);
    const int indice = int(m_iconos.size());
    m_indiceIconos.insert(clave, indice);
    return indice;
}

void ModeloSpread::EscribirImagen(int fila, int col, const QIcon& icono, int imagen) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    PonerImagen(*c, icono, imagen);
    Avisar(fila, col);
}

void ModeloSpread::PonerImagen(Celda& c, const QIcon& icono, int imagen) {
    SoltarTexto(c);
    c.tipo = Tipo::Picture;
    // Example: an image number of 40000 is stored as 32767.
    c.imagen = qint16(std::clamp(imagen, -32768, 32767));
    c.icono = quint16(IndiceIcono(icono));
    c.conValor = false;
}

void ModeloSpread::Vaciar() {
    if (m_fuente) {
        // The rows keep their count and read nothing any more.
        SoltarPaginas();
        // Keys become NaN, the key that reads nothing.
        std::fill(m_claves.begin(), m_claves.end(), std::numeric_limits<double>::quiet_NaN());
        std::fill(m_marcas.begin(), m_marcas.end(), 0);
        AvisarTodo();
        return;
    }
    const std::vector<Celda> modelo = FilaNueva();
    for (size_t i = 0; i < m_celdas.size(); ++i) {
        const bool bloqueada = m_celdas[i].bloqueada;
        // i modulo the width gives the cell's column. With no columns there are no cells, so the
        // modulo is never reached.
        m_celdas[i] = modelo[i % modelo.size()];
        // The lock is kept as each cell last had it, not as its column's default.
        m_celdas[i].bloqueada = bloqueada;
    }
    std::fill(m_marcas.begin(), m_marcas.end(), 0);
    // Every cell was reset, so no text is left in use and the store can be emptied outright.
    m_textos.clear();
    m_textosVivos = 0;
    AvisarTodo();
}

// Rows out of range read as mark 0.
qint32 ModeloSpread::MarcaFila(int fila) const { return fila >= 0 && fila < Filas() ? m_marcas[size_t(fila)] : 0; }

void ModeloSpread::SetMarcaFila(int fila, qint32 marca) {
    if (fila >= 0 && fila < Filas()) m_marcas[size_t(fila)] = marca;
}

void ModeloSpread::SetCabecera(int col, const QString& texto) {
    if (col < 0 || col >= m_columnas) return;
    m_cabeceras[col] = texto.isNull() ? QStringLiteral("") : texto;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void ModeloSpread::SetCabeceraFila(int fila, const QString& texto) {
    if (fila < 0 || fila >= Filas()) return;
    m_cabecerasFila[fila] = texto.isNull() ? QStringLiteral("") : texto;
    emit headerDataChanged(Qt::Vertical, fila, fila);
}

// Sort order of two cells of the key column: empty cells first, numbers and dates by value,
// pictures by their index, text in the Spanish order of the database's lists and printouts
// (the collation ESPANOL: accents and case do not count, "Ñ" after "N").
int ModeloSpread::Comparar(const Celda& a, const Celda& b) const {
    const bool va = Vacia(a), vb = Vacia(b);
    // Empty cells come first and are equal to each other.
    if (va || vb) return va == vb ? 0 : (va ? -1 : 1);
    if (a.tipo == b.tipo && (a.tipo == Tipo::Float || a.tipo == Tipo::Date))
        return a.numero < b.numero ? -1 : (b.numero < a.numero ? 1 : 0);
    if (a.tipo == b.tipo && a.tipo == Tipo::Picture) return a.imagen < b.imagen ? -1 : (b.imagen < a.imagen ? 1 : 0);
    QString fa, fb;
    // Mixed types, and text or picture cells next to other types, compare by their shown text.
    return CompararEspanol(VistaTexto(a, fa), VistaTexto(b, fb));
}

std::vector<int> ModeloSpread::Ordenar(int col, bool ascendente) {
    // In the mode by key the sort is handed to OrdenarPorClave.
    if (m_fuente) return OrdenarPorClave(col, ascendente);
    const size_t filas = m_marcas.size(), ancho = size_t(m_columnas);
    std::vector<int> orden(filas);
    std::iota(orden.begin(), orden.end(), 0);
    // With a bad column or fewer than two rows the order is unchanged, and no layout signals are
    // sent.
    if (col < 0 || col >= m_columnas || filas < 2) return orden;
    // The stable sort keeps rows with equal keys in their present order. Descending order uses cmp
    // > 0, so empty cells go last.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int cmp = Comparar(m_celdas[size_t(a) * ancho + size_t(col)], m_celdas[size_t(b) * ancho + size_t(col)]);
        return ascendente ? cmp < 0 : cmp > 0;
    });
    // The rows move; the view keeps its cursor, hidden rows and heights by position.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Celda> celdas;
    std::vector<qint32> marcas;
    celdas.reserve(m_celdas.size());
    marcas.reserve(filas);
    for (int o : orden) {
        const auto fila = m_celdas.begin() + std::ptrdiff_t(size_t(o) * ancho);
        celdas.insert(celdas.end(), fila, fila + std::ptrdiff_t(ancho));
        marcas.push_back(m_marcas[size_t(o)]);
    }
    m_celdas = std::move(celdas);
    m_marcas = std::move(marcas);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // orden[i] is the old index of the row that is now at position i.
    return orden;
}
