#include "app/RegistroFijo.h"

#include "base/AppError.h"

#include <algorithm>
#include <cstring>

namespace {

AppError Desborde(const CampoFijo& c, const QString& motivo) {
    return AppError(ErrNum::ArgumentoInvalido,
                    QStringLiteral("El campo %1 (posiciones %2-%3) %4.")
                        .arg(QLatin1String(c.nombre))
                        .arg(c.inicio)
                        .arg(c.inicio + c.longitud - 1)
                        .arg(motivo),
                    QStringLiteral("RegistroFijo.EscribirRegistro"));
}

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool SoloDigitos(const QString& s) {
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// Writes `valor` into its field at `destino` (the field's own `longitud` characters) by the
// rules of the text kinds and of N over text.
void PonerTexto(QChar* destino, const CampoFijo& c, const QString& valor, const FiltroTexto& filtro) {
    const qsizetype w = c.longitud;
    switch (c.tipo) {
    case TipoCampo::Filtrado:
    case TipoCampo::Texto:
    case TipoCampo::Derecha: {
        // Only a filtered value is copied: the rest is written straight from the caller's text.
        QString filtrado;
        const bool filtrar = c.tipo == TipoCampo::Filtrado && filtro && !valor.isEmpty();
        if (filtrar) filtrado = filtro(valor);
        const QString& s = filtrar ? filtrado : valor;
        if (s.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 caracteres").arg(s).arg(w));
        const qsizetype relleno = w - s.size();
        QChar* p = destino;
        if (c.tipo == TipoCampo::Derecha) p = std::fill_n(p, relleno, QLatin1Char(' '));
        p = std::copy_n(s.constData(), s.size(), p);
        if (c.tipo != TipoCampo::Derecha) std::fill_n(p, relleno, QLatin1Char(' '));
        return;
    }
    case TipoCampo::Numero:
        if (!SoloDigitos(valor)) throw Desborde(c, QStringLiteral("solo admite dígitos y recibe «%1»").arg(valor));
        if (valor.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 dígitos").arg(valor).arg(w));
        break;
    case TipoCampo::TextoCeros:
        if (valor.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 caracteres").arg(valor).arg(w));
        break;
    default:
        throw Desborde(c, QStringLiteral("no admite un texto"));
    }
    std::copy_n(valor.constData(), valor.size(), std::fill_n(destino, w - valor.size(), QLatin1Char('0')));
}

// Digits of a non-negative whole number, right-aligned over zeros (0 gives only zeros).
void PonerCifras(QChar* destino, const CampoFijo& c, qint64 valor, const QString& queEs) {
    char cifras[24];
    int n = 0;
    for (qint64 v = valor; v > 0; v /= 10) cifras[n++] = char('0' + v % 10);
    if (n > c.longitud) {
        const QString s = QString::number(valor);
        throw Desborde(c, QStringLiteral("no admite %1%2: tiene más de %3 dígitos").arg(queEs, s).arg(c.longitud));
    }
    QChar* p = std::fill_n(destino, c.longitud - n, QLatin1Char('0'));
    while (n > 0) *p++ = QLatin1Char(cifras[--n]);
}

void PonerEntero(QChar* destino, const CampoFijo& c, qint64 valor) {
    switch (c.tipo) {
    case TipoCampo::Importe:
        if (valor < 0) throw Desborde(c, QStringLiteral("no admite un importe negativo"));
        PonerCifras(destino, c, valor, QStringLiteral("el importe "));
        return;
    default:
        PonerTexto(destino, c, QString::number(valor), {});
    }
}

void PonerFecha(QChar* destino, const CampoFijo& c, const QDate& d) {
    if (!d.isValid()) {
        std::fill_n(destino, c.longitud, QLatin1Char(' '));
        return;
    }
    const int y = d.year();
    if (c.longitud == 6 && y > 0 && y <= 9999) {
        const int partes[3] = {d.day(), d.month(), y % 100};
        for (int i = 0; i < 3; ++i) {
            destino[2 * i] = QLatin1Char(char('0' + partes[i] / 10));
            destino[2 * i + 1] = QLatin1Char(char('0' + partes[i] % 10));
        }
        return;
    }
    const QString s = d.toString(QStringLiteral("ddMMyy"));
    if (s.size() != c.longitud) throw Desborde(c, QStringLiteral("no admite una fecha de %1 caracteres").arg(s.size()));
    std::copy_n(s.constData(), s.size(), destino);
}

// The field's value when none is given: the constant, blanks, or zeros for the numeric kinds.
void PonerVacio(QChar* destino, const CampoFijo& c) {
    switch (c.tipo) {
    case TipoCampo::Constante: {
        const QLatin1String k(c.constante ? c.constante : "");
        if (k.size() != c.longitud) throw Desborde(c, QStringLiteral("no tiene la longitud de su constante"));
        std::copy(k.begin(), k.end(), destino);
        return;
    }
    case TipoCampo::Numero:
    case TipoCampo::TextoCeros:
    case TipoCampo::Importe:
        std::fill_n(destino, c.longitud, QLatin1Char('0'));
        return;
    default:
        std::fill_n(destino, c.longitud, QLatin1Char(' '));
    }
}

}  // namespace

int LongitudRegistro(std::span<const CampoFijo> campos) {
    int fin = 0;
    for (const CampoFijo& c : campos) fin = std::max(fin, c.inicio + c.longitud - 1);
    return fin;
}

EscritorRegistro::EscritorRegistro(std::span<const CampoFijo> campos, const FiltroTexto& filtro)
    : m_campos(campos), m_filtro(filtro), m_vacia(LongitudRegistro(campos), QLatin1Char(' ')) {
    QChar* linea = m_vacia.data();
    for (const CampoFijo& c : m_campos) PonerVacio(linea + c.inicio - 1, c);
    m_linea = QString(m_vacia.constData(), m_vacia.size());  // a copy of its own, written in place
}

void EscritorRegistro::Vaciar() {
    m_siguiente = 0;
    std::copy_n(m_vacia.constData(), m_vacia.size(), m_linea.data());
}

const CampoFijo& EscritorRegistro::Campo(const char* nombre) const {
    // Fields are mostly filled in layout order: the search starts after the last one found.
    const size_t n = m_campos.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (m_siguiente + k) % n;
        if (std::strcmp(m_campos[i].nombre, nombre) == 0) {
            m_siguiente = i + 1;
            return m_campos[i];
        }
    }
    throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El registro no tiene el campo %1.").arg(QLatin1String(nombre)),
                   QStringLiteral("RegistroFijo.EscribirRegistro"));
}

void EscritorRegistro::Texto(const char* nombre, const QString& valor) {
    const CampoFijo& c = Campo(nombre);
    if (c.tipo == TipoCampo::Constante || c.tipo == TipoCampo::Blancos) return;
    if (c.tipo == TipoCampo::Importe) return Entero(nombre, valor.toLongLong());
    if (c.tipo == TipoCampo::Fecha) return Fecha(nombre, QVariant(valor).toDate());
    PonerTexto(m_linea.data() + c.inicio - 1, c, valor, m_filtro);
}

void EscritorRegistro::Entero(const char* nombre, qint64 valor) {
    const CampoFijo& c = Campo(nombre);
    if (c.tipo == TipoCampo::Constante || c.tipo == TipoCampo::Blancos) return;
    if (c.tipo == TipoCampo::Fecha) return Fecha(nombre, QVariant(valor).toDate());
    PonerEntero(m_linea.data() + c.inicio - 1, c, valor);
}

void EscritorRegistro::Fecha(const char* nombre, const QDate& valor) {
    const CampoFijo& c = Campo(nombre);
    if (c.tipo != TipoCampo::Fecha) return Texto(nombre, QVariant(valor).toString());
    PonerFecha(m_linea.data() + c.inicio - 1, c, valor);
}

QString EscribirRegistro(const ValoresRegistro& valores, std::span<const CampoFijo> campos, const FiltroTexto& filtro) {
    EscritorRegistro e(campos, filtro);
    for (const CampoFijo& c : campos) {
        const QVariant v = valores.value(QLatin1String(c.nombre));
        if (EsNulo(v)) continue;
        switch (c.tipo) {
        case TipoCampo::Constante:
        case TipoCampo::Blancos:
            break;
        case TipoCampo::Numero:
            if (v.typeId() == QMetaType::QString) e.Texto(c.nombre, v.toString());
            else e.Entero(c.nombre, v.toLongLong());
            break;
        case TipoCampo::Importe:
            e.Entero(c.nombre, v.toLongLong());
            break;
        case TipoCampo::Fecha:
            e.Fecha(c.nombre, v.toDate());
            break;
        default:
            e.Texto(c.nombre, v.toString());
        }
    }
    return e.Linea();
}

bool LeerRegistro(const QString& linea, std::span<const CampoFijo> campos, ValoresRegistro& valores, bool admitirCorta) {
    if (!admitirCorta && linea.size() < LongitudRegistro(campos)) return false;
    for (const CampoFijo& c : campos) valores.insert(QLatin1String(c.nombre), linea.mid(c.inicio - 1, c.longitud));
    return true;
}
