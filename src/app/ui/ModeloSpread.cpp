#include "app/ui/ModeloSpread.h"

#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/Numeros.h"

#include <algorithm>
#include <numeric>

namespace {
QString PatronFloat(int decimales, bool miles) {
    QString patron = miles ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimales > 0) patron += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
    return patron;
}

// Sort order of two cells of the key column: empty cells first, numbers and dates by value,
// pictures by their index, text without case.
int Comparar(const ModeloSpread::Celda& a, const ModeloSpread::Celda& b) {
    using T = ModeloSpread::Tipo;
    const bool va = ModeloSpread::Vacia(a), vb = ModeloSpread::Vacia(b);
    if (va || vb) return va == vb ? 0 : (va ? -1 : 1);
    if (a.tipo == b.tipo && (a.tipo == T::Float || a.tipo == T::Date))
        return a.numero < b.numero ? -1 : (b.numero < a.numero ? 1 : 0);
    if (a.tipo == b.tipo && a.tipo == T::Picture) return a.imagen < b.imagen ? -1 : (b.imagen < a.imagen ? 1 : 0);
    return QString::compare(ModeloSpread::Texto(a), ModeloSpread::Texto(b), Qt::CaseInsensitive);
}
}  // namespace

ModeloSpread::ModeloSpread(QObject* parent) : QAbstractTableModel(parent) {}

int ModeloSpread::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Filas(); }
int ModeloSpread::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columnas; }

const ModeloSpread::Celda* ModeloSpread::CeldaEn(int fila, int col) const {
    if (fila < 0 || fila >= Filas() || col < 0 || col >= m_columnas) return nullptr;
    return &m_filas[size_t(fila)].celdas[size_t(col)];
}

ModeloSpread::Celda* ModeloSpread::CeldaEn(int fila, int col) {
    if (fila < 0 || fila >= Filas() || col < 0 || col >= m_columnas) return nullptr;
    return &m_filas[size_t(fila)].celdas[size_t(col)];
}

bool ModeloSpread::Vacia(const Celda& c) {
    switch (c.tipo) {
    case Tipo::Float:
    case Tipo::Date: return !c.conValor;
    case Tipo::Picture: return c.imagen == 0 && c.icono == 0;
    case Tipo::Edit: return c.texto.isEmpty();
    }
    return true;
}

QString ModeloSpread::Texto(const Celda& c) {
    switch (c.tipo) {
    case Tipo::Float: return c.conValor ? Formato(c.numero, PatronFloat(c.decimales, c.miles)) : QString();
    case Tipo::Date: return c.conValor ? FechaParaMostrar(QDate::fromJulianDay(qint64(c.numero))) : QString();
    case Tipo::Picture:
    case Tipo::Edit: return c.texto;
    }
    return {};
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
    case Qt::TextAlignmentRole: return c->alineacion ? QVariant(int(c->alineacion)) : QVariant();
    default: return {};
    }
}

bool ModeloSpread::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !CeldaEn(index.row(), index.column())) return false;
    EscribirTexto(index.row(), index.column(), value.toString());
    return true;
}

QVariant ModeloSpread::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    const QString texto = orientation == Qt::Horizontal ? m_cabeceras.value(section) : m_cabecerasFila.value(section);
    return texto.isNull() ? QVariant(section + 1) : QVariant(texto);
}

Qt::ItemFlags ModeloSpread::flags(const QModelIndex& index) const {
    const Celda* c = CeldaEn(index.row(), index.column());
    if (!c) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!c->bloqueada && c->tipo != Tipo::Picture) f |= Qt::ItemIsEditable;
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
    c.bloqueada = m_bloqueoTodas || d.bloqueada;
    return c;
}

ModeloSpread::Fila ModeloSpread::FilaNueva() const {
    Fila f;
    f.celdas.reserve(size_t(m_columnas));
    for (int c = 0; c < m_columnas; ++c) f.celdas.push_back(CeldaNueva(c));
    return f;
}

void ModeloSpread::SetFilas(int n) {
    n = std::max(n, 0);
    const int antes = Filas();
    if (n > antes) {
        beginInsertRows({}, antes, n - 1);
        const Fila modelo = FilaNueva();
        m_filas.resize(size_t(n), modelo);
        m_cabecerasFila.resize(n);
        endInsertRows();
    } else if (n < antes) {
        beginRemoveRows({}, n, antes - 1);
        m_filas.resize(size_t(n));
        m_cabecerasFila.resize(n);
        endRemoveRows();
    }
}

void ModeloSpread::SetColumnas(int n) {
    n = std::max(n, 0);
    const int antes = m_columnas;
    if (n > antes) {
        beginInsertColumns({}, antes, n - 1);
        m_columnas = n;
        m_defColumnas.resize(size_t(n));
        m_cabeceras.resize(n);
        for (Fila& f : m_filas)
            for (int c = antes; c < n; ++c) f.celdas.push_back(CeldaNueva(c));
        endInsertColumns();
    } else if (n < antes) {
        beginRemoveColumns({}, n, antes - 1);
        m_columnas = n;
        m_defColumnas.resize(size_t(n));
        m_cabeceras.resize(n);
        for (Fila& f : m_filas) f.celdas.resize(size_t(n));
        endRemoveColumns();
    }
}

void ModeloSpread::InsertarFilas(int fila, int cuantas) {
    if (cuantas <= 0 || fila < 0 || fila > Filas()) return;
    beginInsertRows({}, fila, fila + cuantas - 1);
    m_filas.insert(m_filas.begin() + fila, size_t(cuantas), FilaNueva());
    m_cabecerasFila.insert(fila, cuantas, QString());
    endInsertRows();
}

void ModeloSpread::BorrarFilas(int fila, int cuantas) {
    if (cuantas <= 0 || fila < 0 || fila >= Filas()) return;
    cuantas = std::min(cuantas, Filas() - fila);
    beginRemoveRows({}, fila, fila + cuantas - 1);
    m_filas.erase(m_filas.begin() + fila, m_filas.begin() + fila + cuantas);
    m_cabecerasFila.remove(fila, cuantas);
    endRemoveRows();
}

// --- Cells --------------------------------------------------------------------------------

void ModeloSpread::SetAvisos(bool on) {
    if (m_avisos == on) return;
    m_avisos = on;
    if (on && m_pendiente) {
        m_pendiente = false;
        if (Filas() > 0 && m_columnas > 0) emit dataChanged(index(0, 0), index(Filas() - 1, m_columnas - 1));
    }
}

void ModeloSpread::Avisar(int fila, int col) {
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
    switch (c->tipo) {
    case Tipo::Float: {
        double valor = 0;
        if (!texto.trimmed().isEmpty() && LeerNumeroLocal(texto, valor)) {
            EscribirFloat(fila, col, valor, c->decimales, c->miles);
            return;
        }
        c->conValor = false;
        c->numero = 0;
        break;
    }
    case Tipo::Date: {
        QDate fecha;
        if (!texto.trimmed().isEmpty()) {
            try {
                fecha = ConvertirFecha(texto).date();
            } catch (...) {
                fecha = QDate();
            }
        }
        EscribirFecha(fila, col, fecha);
        return;
    }
    case Tipo::Picture:
    case Tipo::Edit: c->texto = texto; break;
    }
    Avisar(fila, col);
}

void ModeloSpread::EscribirFloat(int fila, int col, double valor, int decimales, bool miles) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    c->tipo = Tipo::Float;
    c->decimales = quint8(std::clamp(decimales, 0, 14));
    c->miles = miles;
    c->numero = valor;
    c->conValor = true;
    c->icono = 0;
    c->imagen = 0;
    c->texto.clear();
    c->alineacion = quint16(Qt::AlignRight | Qt::AlignVCenter);
    Avisar(fila, col);
}

void ModeloSpread::EscribirFecha(int fila, int col, const QDate& fecha) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    c->tipo = Tipo::Date;
    c->conValor = fecha.isValid();
    c->numero = fecha.isValid() ? double(fecha.toJulianDay()) : 0;
    c->icono = 0;
    c->imagen = 0;
    c->texto.clear();
    Avisar(fila, col);
}

int ModeloSpread::IndiceIcono(const QIcon& icono) {
    if (icono.isNull()) return 0;
    const qint64 clave = icono.cacheKey();
    const auto it = m_indiceIconos.constFind(clave);
    if (it != m_indiceIconos.constEnd()) return it.value();
    m_iconos.append(icono);
    const int indice = int(m_iconos.size());
    m_indiceIconos.insert(clave, indice);
    return indice;
}

void ModeloSpread::EscribirImagen(int fila, int col, const QIcon& icono, int imagen) {
    Celda* c = CeldaEn(fila, col);
    if (!c) return;
    c->tipo = Tipo::Picture;
    c->imagen = imagen;
    c->icono = IndiceIcono(icono);
    c->conValor = false;
    c->texto.clear();
    Avisar(fila, col);
}

void ModeloSpread::Vaciar() {
    for (Fila& f : m_filas) {
        for (int c = 0; c < m_columnas; ++c) {
            const bool bloqueada = f.celdas[size_t(c)].bloqueada;
            f.celdas[size_t(c)] = CeldaNueva(c);
            f.celdas[size_t(c)].bloqueada = bloqueada;
        }
        f.marca = 0;
    }
    AvisarTodo();
}

qint32 ModeloSpread::MarcaFila(int fila) const {
    return fila >= 0 && fila < Filas() ? m_filas[size_t(fila)].marca : 0;
}

void ModeloSpread::SetMarcaFila(int fila, qint32 marca) {
    if (fila >= 0 && fila < Filas()) m_filas[size_t(fila)].marca = marca;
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

std::vector<int> ModeloSpread::Ordenar(int col, bool ascendente) {
    std::vector<int> orden(m_filas.size());
    std::iota(orden.begin(), orden.end(), 0);
    if (col < 0 || col >= m_columnas || m_filas.size() < 2) return orden;
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int cmp = Comparar(m_filas[size_t(a)].celdas[size_t(col)], m_filas[size_t(b)].celdas[size_t(col)]);
        return ascendente ? cmp < 0 : cmp > 0;
    });
    // The rows move; the view keeps its cursor, hidden rows and heights by position.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Fila> nuevas;
    nuevas.reserve(m_filas.size());
    for (int o : orden) nuevas.push_back(std::move(m_filas[size_t(o)]));
    m_filas = std::move(nuevas);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return orden;
}
