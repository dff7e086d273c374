#pragma once
// The fair baseline of the grid benches: a statement's rows kept as the engine gives them (a
// number, the bytes of a text, or nothing) in two flat arrays, and a plain QTableView over a
// model that formats only the cells it draws. It shows what a grid shows and scrolls over
// every row without going back to the database; it keeps no cursor, selection, lock, type
// or text per cell of its own.
//
// The digest of what a grid shows (Huella) is the same text for the baseline and for a
// Spread: every data cell of every row, as its display text (a picture cell as the index of
// its picture), tab-separated, a line per row.
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Formato.h"
#include "app/ui/Spread.h"

#include <sqlcipher/sqlite3.h>

#include "data/cConexion.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDate>
#include <QString>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VistaMinima {

// How a column of the statement is shown.
enum class Forma {
    Texto,     // the text as stored
    Importe,   // "#,##0.00", rounded to cents first (empty for Null)
    Fecha,     // the program's date format (empty for Null)
    Cuenta,    // a 20-digit account with its dots (empty for Null)
    Entero,    // a key: "0" pattern
    Imagen,    // a state 1, 2, other: the index of its picture in `imagenes`
};

struct Columna {
    int origen;  // column of the statement
    Forma forma;
    int imagenes[3] = {1, 2, 3};  // Imagen: picture of state 1, state 2, any other
};

// Every row of a statement, each column as the engine gave it.
class Filas {
public:
    // Steps `st` to its end; `alLeer` sees every row before it is kept (totals).
    template <typename F> int Leer(sqlite3_stmt* st, F&& alLeer) {
        m_columnas = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            alLeer(st);
            for (int c = 0; c < m_columnas; ++c) {
                quint64 bits = 0;
                quint8 tipo = quint8(sqlite3_column_type(st, c));
                if (tipo == SQLITE_TEXT || tipo == SQLITE_BLOB) {
                    const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
                    const int n = sqlite3_column_bytes(st, c);
                    bits = (quint64(m_textos.size()) << 24) | quint64(n);
                    m_textos.append(p ? p : "", size_t(n));
                    tipo = SQLITE_TEXT;
                } else if (tipo != SQLITE_NULL) {
                    const double v = sqlite3_column_double(st, c);
                    std::memcpy(&bits, &v, sizeof v);
                    tipo = SQLITE_FLOAT;
                }
                m_celdas.push_back(bits);
                m_tipos.push_back(tipo);
            }
        }
        return Cuantas();
    }
    int Cuantas() const { return m_columnas ? int(m_tipos.size() / size_t(m_columnas)) : 0; }
    bool Nula(int f, int c) const { return Tipo(f, c) == SQLITE_NULL; }
    double Numero(int f, int c) const {
        if (Tipo(f, c) != SQLITE_FLOAT) return Tipo(f, c) == SQLITE_TEXT ? Texto(f, c).toByteArray().toDouble() : 0.0;
        double v = 0;
        const quint64 bits = m_celdas[Indice(f, c)];
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    QByteArrayView Texto(int f, int c) const {
        if (Tipo(f, c) != SQLITE_TEXT) return {};
        const quint64 bits = m_celdas[Indice(f, c)];
        return QByteArrayView(m_textos.data() + (bits >> 24), qsizetype(bits & 0xFFFFFF));
    }

private:
    size_t Indice(int f, int c) const { return size_t(f) * size_t(m_columnas) + size_t(c); }
    quint8 Tipo(int f, int c) const { return m_tipos[Indice(f, c)]; }
    int m_columnas = 0;
    std::vector<quint64> m_celdas;
    std::vector<quint8> m_tipos;
    std::string m_textos;
};

// The display text of one cell, as the program's grids show it.
inline QString Texto(const Filas& filas, int f, const Columna& c) {
    if (c.forma == Forma::Imagen) {
        const int estado = int(filas.Numero(f, c.origen));
        return QString::number(c.imagenes[estado == 1 ? 0 : estado == 2 ? 1 : 2]);
    }
    if (filas.Nula(f, c.origen)) return {};
    switch (c.forma) {
    case Forma::Texto: return QString::fromUtf8(filas.Texto(f, c.origen));
    case Forma::Importe: return Formato(DeCentimos(ACentimos(filas.Numero(f, c.origen))), QStringLiteral("#,##0.00"));
    case Forma::Fecha: return FechaParaMostrar(QDate::fromString(QString::fromUtf8(filas.Texto(f, c.origen)).left(10), Qt::ISODate));
    case Forma::Cuenta: return CuentaConPuntos(QString::fromUtf8(filas.Texto(f, c.origen)));
    case Forma::Entero: return Formato(filas.Numero(f, c.origen), QStringLiteral("0"));
    case Forma::Imagen: break;
    }
    return {};
}

class Modelo : public QAbstractTableModel {
public:
    Modelo(const Filas& filas, std::vector<Columna> columnas) : m_filas(filas), m_columnas(std::move(columnas)) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_filas.Cuantas(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(m_columnas.size()); }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (rol != Qt::DisplayRole) return {};
        return Texto(m_filas, i.row(), m_columnas[size_t(i.column())]);
    }

private:
    const Filas& m_filas;
    std::vector<Columna> m_columnas;
};

// The baseline's view, shown empty before the road's clock starts, as the grid it stands for.
inline std::unique_ptr<QTableView> VistaMostrada() {
    auto vista = std::make_unique<QTableView>();
    vista->resize(1000, 700);
    vista->show();
    QApplication::processEvents();
    return vista;
}

// The statement compiled on the open database; the program ends when it cannot be.
inline sqlite3_stmt* Sentencia(const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(gdbBBDD, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "preparar: %s\n", sqlite3_errmsg(gdbBBDD));
        std::exit(1);
    }
    return st;
}

// Digest of the cells of a grid, row after row (see the header comment).
class Huella {
public:
    void Celda(const QString& texto) {
        m_hash.addData(texto.toUtf8());
        m_hash.addData("\t");
    }
    void FinFila() { m_hash.addData("\n"); }
    QByteArray Resultado() const { return m_hash.result().toHex().left(16); }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha1};
};

inline void AnadirFilas(Huella& h, const Filas& filas, const std::vector<Columna>& columnas) {
    for (int f = 0; f < filas.Cuantas(); ++f) {
        for (const Columna& c : columnas) h.Celda(Texto(filas, f, c));
        h.FinFila();
    }
}

// The same digest of a Spread (its first `filas` rows; -1: every row): picture cells by their
// picture's index, the others by their text.
inline void AnadirFilas(Huella& h, const Spread& spr, int filas = -1) {
    const int hasta = filas < 0 ? spr.MaxRows() : std::min(filas, spr.MaxRows());
    for (int r = 1; r <= hasta; ++r) {
        for (int c = 1; c <= spr.MaxCols(); ++c)
            h.Celda(spr.GetCellType(c, r) == Spread::CellType::Picture ? QString::number(spr.PictureIndex(c, r))
                                                                         : spr.GetText(c, r));
        h.FinFila();
    }
}

}  // namespace VistaMinima
