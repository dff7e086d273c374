// ModeloSpread with its rows read by key: the keys in order, a few pages of cells kept.
#include "app/ui/ModeloSpread.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

// Writes what a source reads into the cells `Destino` names (nothing for a column it does not).
class ModeloSpread::Escritor : public EscritorFilas {
public:
    explicit Escritor(ModeloSpread& modelo) : m_modelo(modelo) {}
    void Texto(int col, QStringView texto) override {
        if (Celda* c = Destino(col)) m_modelo.PonerTexto(*c, texto);
    }
    void Float(int col, double valor, int decimales, bool miles) override {
        if (Celda* c = Destino(col)) m_modelo.PonerFloat(*c, valor, decimales, miles);
    }
    void Fecha(int col, const QDate& fecha) override {
        if (Celda* c = Destino(col)) m_modelo.PonerFecha(*c, fecha);
    }
    void Imagen(int col, const QIcon& icono, int imagen) override {
        if (Celda* c = Destino(col)) m_modelo.PonerImagen(*c, icono, imagen);
    }

protected:
    virtual Celda* Destino(int col) = 0;  // col: the grid's, 1-based
    ModeloSpread& m_modelo;
};

// The rows of one page, into the place of m_celdas that holds it.
class ModeloSpread::EscritorPagina : public Escritor {
public:
    EscritorPagina(ModeloSpread& modelo, int hueco, std::span<const double> claves)
        : Escritor(modelo), m_hueco(hueco), m_claves(claves) {}
    bool Fila(double clave) override {
        // The source gives the rows in about the order asked: the search starts after the last.
        m_fila = -1;
        const size_t n = m_claves.size();
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (m_siguiente + k) % n;
            if (m_claves[i] == clave) {
                m_fila = int(i);
                m_siguiente = i + 1;
                return true;
            }
        }
        return false;
    }

protected:
    Celda* Destino(int col) override {
        if (m_fila < 0 || col < 1 || col > m_modelo.m_columnas) return nullptr;
        const size_t fila = size_t(m_hueco) * kFilasPagina + size_t(m_fila);
        return &m_modelo.m_celdas[fila * size_t(m_modelo.m_columnas) + size_t(col - 1)];
    }

private:
    int m_hueco;
    std::span<const double> m_claves;
    size_t m_siguiente = 0;
    int m_fila = -1;
};

// One column of every row, into a model of one column (row i: the key claves[i]).
class ModeloSpread::EscritorColumna : public Escritor {
public:
    EscritorColumna(ModeloSpread& valores, int col, const std::vector<double>& claves) : Escritor(valores), m_col(col) {
        m_indice.reserve(claves.size());
        for (size_t i = 0; i < claves.size(); ++i)
            if (!std::isnan(claves[i])) m_indice.emplace_back(claves[i], int(i));
        std::sort(m_indice.begin(), m_indice.end());
    }
    bool Fila(double clave) override {
        const auto it = std::lower_bound(m_indice.begin(), m_indice.end(), std::make_pair(clave, -1));
        m_fila = it != m_indice.end() && it->first == clave ? it->second : -1;
        return m_fila >= 0;
    }

protected:
    Celda* Destino(int col) override {
        if (m_fila < 0 || col != m_col) return nullptr;
        return &m_modelo.m_celdas[size_t(m_fila)];
    }

private:
    int m_col;
    std::vector<std::pair<double, int>> m_indice;  // key -> row, by key
    int m_fila = -1;
};

void ModeloSpread::CargarPorClave(std::shared_ptr<FuenteFilas> fuente, std::vector<double> claves) {
    SetFilas(0);
    // The rows arrive as one insertion: the view keeps its columns' widths and hidden columns.
    const int n = int(claves.size());
    if (n > 0) beginInsertRows({}, 0, n - 1);
    std::vector<Celda>().swap(m_celdas);
    std::vector<char16_t>().swap(m_textos);
    m_textosVivos = 0;
    m_fuente = std::move(fuente);
    m_claves = std::move(claves);
    m_marcas.assign(m_claves.size(), 0);
    m_bloqueoColumna.assign(size_t(m_columnas), 0);
    for (int c = 0; c < m_columnas; ++c) m_bloqueoColumna[size_t(c)] = m_bloqueoTodas || DefColumna(c).bloqueada;
    SoltarPaginas();
    if (n > 0) endInsertRows();
}

void ModeloSpread::BloquearColumnas(int col, int col2, bool bloqueada) {
    col = std::max(col, 0);
    col2 = std::min(col2, m_columnas - 1);
    for (int c = col; c <= col2; ++c) {
        if (m_fuente) m_bloqueoColumna[size_t(c)] = bloqueada;
        ParaCadaCelda(c, [&](Celda& celda) { celda.bloqueada = bloqueada; });
    }
    AvisarTodo();
}

void ModeloSpread::SoltarPaginas() {
    const size_t ancho = size_t(m_columnas);
    m_paginaHueco.assign(kPaginas, -1);
    m_usoHueco.assign(kPaginas, 0);
    m_celdas.clear();
    m_textos.clear();
    m_textosVivos = 0;
    if (ancho == 0) return;
    const std::vector<Celda> fila = FilaNueva();
    m_celdas.reserve(size_t(kPaginas) * kFilasPagina * ancho);
    for (int r = 0; r < kPaginas * kFilasPagina; ++r) m_celdas.insert(m_celdas.end(), fila.begin(), fila.end());
}

void ModeloSpread::VaciarHueco(int hueco) {
    const size_t ancho = size_t(m_columnas), desde = size_t(hueco) * kFilasPagina * ancho;
    SoltarTextos(desde, desde + kFilasPagina * ancho);
    const std::vector<Celda> fila = FilaNueva();
    for (size_t r = 0; r < size_t(kFilasPagina); ++r)
        std::copy(fila.begin(), fila.end(), m_celdas.begin() + std::ptrdiff_t(desde + r * ancho));
}

const ModeloSpread::Celda* ModeloSpread::CeldaGuardada(int fila, int col) const {
    const int pagina = fila / kFilasPagina;
    for (size_t h = 0; h < m_paginaHueco.size(); ++h)
        if (m_paginaHueco[h] == pagina) {
            const size_t enHueco = h * kFilasPagina + size_t(fila % kFilasPagina);
            return &m_celdas[enHueco * size_t(m_columnas) + size_t(col)];
        }
    return nullptr;
}

int ModeloSpread::Hueco(int fila) {
    const int pagina = fila / kFilasPagina;
    for (size_t h = 0; h < m_paginaHueco.size(); ++h)
        if (m_paginaHueco[h] == pagina) {
            m_usoHueco[h] = ++m_reloj;
            return int(h);
        }
    if (m_leyendo || m_paginaHueco.empty()) return -1;
    // The page used longest ago (an empty place first) takes the new one.
    size_t hueco = 0;
    for (size_t h = 1; h < m_usoHueco.size(); ++h)
        if (m_usoHueco[h] < m_usoHueco[hueco]) hueco = h;
    VaciarHueco(int(hueco));
    m_paginaHueco[hueco] = pagina;
    m_usoHueco[hueco] = ++m_reloj;
    const size_t desde = size_t(pagina) * kFilasPagina;
    const std::span<const double> claves(m_claves.data() + desde, std::min(m_claves.size() - desde, size_t(kFilasPagina)));
    EscritorPagina escritor(*this, int(hueco), claves);
    const std::shared_ptr<FuenteFilas> fuente = m_fuente;
    QScopedValueRollback<bool> leyendo(m_leyendo, true);
    try {
        fuente->LeerFilas(claves, escritor);
    } catch (...) {
        // A source that raises after all: the rows it did not write stay empty.
    }
    return int(hueco);
}

std::vector<int> ModeloSpread::OrdenarPorClave(int col, bool ascendente) {
    const size_t filas = m_claves.size();
    std::vector<int> orden(filas);
    std::iota(orden.begin(), orden.end(), 0);
    if (col < 0 || col >= m_columnas || filas < 2 || m_leyendo) return orden;
    // The key column of every row, read once into a model of one column made as this one's
    // cells are: the same types, texts and comparison as a grid holding every row.
    ModeloSpread valores;
    valores.SetColumnas(1);
    valores.DefColumna(0) = DefColumna(col);
    valores.SetFilas(int(filas));
    {
        EscritorColumna escritor(valores, col + 1, m_claves);
        const std::shared_ptr<FuenteFilas> fuente = m_fuente;
        QScopedValueRollback<bool> leyendo(m_leyendo, true);
        try {
            fuente->LeerColumna(col + 1, escritor);
        } catch (...) {
        }
    }
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const int cmp = valores.Comparar(valores.m_celdas[size_t(a)], valores.m_celdas[size_t(b)]);
        return ascendente ? cmp < 0 : cmp > 0;
    });
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<double> claves;
    std::vector<qint32> marcas;
    claves.reserve(filas);
    marcas.reserve(filas);
    for (int o : orden) {
        claves.push_back(m_claves[size_t(o)]);
        marcas.push_back(m_marcas[size_t(o)]);
    }
    m_claves = std::move(claves);
    m_marcas = std::move(marcas);
    SoltarPaginas();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return orden;
}
