#include "support/OtraCopia.h"

#include "app/Globals.h"
#include "data/cConexion.h"

#include <sqlcipher/sqlite3.h>

#include <stdexcept>

namespace {

sqlite3_stmt* Preparar(sqlite3* db, const QString& sql, const QVariantList& valores) {
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("otra copia: ") + sqlite3_errmsg(db));
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        if (v.isNull()) {
            sqlite3_bind_null(st, i + 1);
        } else if (v.typeId() == QMetaType::QString) {
            sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(st, i + 1, v.toDouble());
        } else {
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        }
    }
    return st;
}

}  // namespace

OtraCopia::OtraCopia(const QString& ruta) : m_db(Sqlc::OpenKeyed(ruta, gstrPwdBBDD, false)) {}

OtraCopia::~OtraCopia() { Sqlc::Close(m_db); }

int OtraCopia::Ejecutar(const QString& sql, const QVariantList& valores) {
    sqlite3_stmt* st = Preparar(m_db, sql, valores);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(std::string("otra copia: ") + sqlite3_errmsg(m_db));
    return sqlite3_changes(m_db);
}

QVariant OtraCopia::Valor(const QString& sql, const QVariantList& valores) {
    sqlite3_stmt* st = Preparar(m_db, sql, valores);
    QVariant v;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(st, 0)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, 0)); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(st, 0); break;
        default: v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(std::string("otra copia: ") + sqlite3_errmsg(m_db));
    return v;
}

double OtraCopia::CrearRemesa(const QString& idOrdenante, const QString& tipo, const QString& descripcion) {
    Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
                            " SELECT IFNULL(MAX(IdRemesa), 0) + 1, ?, ?, '2026-12-01', '2026-12-20', ?, 0 FROM Remesas"),
             {idOrdenante, descripcion, tipo});
    return Valor(QStringLiteral("SELECT MAX(IdRemesa) FROM Remesas")).toDouble();
}

AntesDeEscribir::AntesDeEscribir(std::function<void()> otra) : m_otra(std::move(otra)) {
    sqlite3_trace_v2(gdbBBDD, SQLITE_TRACE_STMT, &AntesDeEscribir::AlEmpezar, this);
}

AntesDeEscribir::~AntesDeEscribir() {
    if (gdbBBDD) sqlite3_trace_v2(gdbBBDD, 0, nullptr, nullptr);
}

int AntesDeEscribir::AlEmpezar(unsigned, void* yo, void* sentencia, void*) {
    auto* a = static_cast<AntesDeEscribir*>(yo);
    if (a->m_empezado) return 0;
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(sentencia))).trimmed();
    for (const char* inicio : {"BEGIN", "INSERT", "UPDATE", "DELETE"})
        if (sql.startsWith(QLatin1String(inicio), Qt::CaseInsensitive)) {
            a->m_empezado = true;
            try {  // nothing may leave the engine's callback
                a->m_otra();
                a->m_hecho = true;
            } catch (...) {
            }
            break;
        }
    return 0;
}
