#include "seqimport/ValoresSecuencial.h"

#include "app/Formato.h"
#include "app/Numeros.h"
#include "importacion/RunImportacion.h"  // FechaEnvio: the two-digit years of imported files

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

bool SoloDigitos(QStringView t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Positions (from 0) of day, month and year in a value of the type, and the year's digits.
struct Posiciones {
    int dia, mes, anio, digitosAnio;
};

std::optional<Posiciones> PosicionesDeTipo(const QString& tipo) {
    const QString t = tipo.toUpper();
    if (!t.startsWith(QLatin1String("FECHA_")) || (t.size() != 12 && t.size() != 14)) return std::nullopt;
    const QString patron = t.mid(6);
    const int d = int(patron.indexOf(QLatin1Char('D')));
    const int m = int(patron.indexOf(QLatin1Char('M')));
    const int a = int(patron.indexOf(QLatin1Char('A')));
    if (d < 0 || m < 0 || a < 0) return std::nullopt;
    return Posiciones{d, m, a, t.size() == 12 ? 2 : 4};
}

// Half away from zero: n / 10^k.
qint64 DividirRedondeando(qint64 n, int k) {
    if (k > 18) return 0;
    qint64 d = 1;
    for (int i = 0; i < k; ++i) d *= 10;
    const qint64 q = n / d, r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) return n < 0 ? q - 1 : q + 1;
    return q;
}

constexpr qint64 kMaxDigitos = 15;  // amounts beyond this are no amounts

}  // namespace

void Poner(QString& destino, QStringView valor) {
    if (valor.isNull()) {
        destino = QString();
    } else if (destino.isDetached() && destino.capacity() >= valor.size()) {
        destino.resize(valor.size());
        std::copy(valor.begin(), valor.end(), destino.data());
    } else {
        destino = valor.toString();
    }
}

void Vaciar(QString& destino) {
    if (destino.isDetached() && destino.capacity() > 0) destino.resize(0);
    else destino = QString();
}

QString Unir(std::initializer_list<QStringView> partes) {
    qsizetype n = 0;
    for (QStringView p : partes) n += p.size();
    if (n == 0) {  // as the parts added up would be: null only when all of them are
        for (QStringView p : partes)
            if (!p.isNull()) return QStringLiteral("");
        return {};
    }
    QString r(n, Qt::Uninitialized);
    QChar* d = r.data();
    for (QStringView p : partes) d = std::copy(p.begin(), p.end(), d);
    return r;
}

Juntos::Juntos(std::initializer_list<QStringView> partes) {
    qsizetype n = 0;
    for (QStringView p : partes) n += p.size();
    if (n == 0 || n > qsizetype(std::size(m_sitio))) {
        m_texto = Unir(partes);
        return;
    }
    char16_t* d = m_sitio;
    for (QStringView p : partes) d = std::copy(p.utf16(), p.utf16() + p.size(), d);
    m_texto = QString::fromRawData(reinterpret_cast<const QChar*>(m_sitio), n);
}

QDate FechaDeTipo(const QString& strTipo, const QString& strValor, const QDate& hoy) {
    const QString v = strValor.trimmed();
    const auto pos = PosicionesDeTipo(strTipo);
    if (!pos || !SoloDigitos(v)) return {};
    const QString dia = v.mid(pos->dia, 2), mes = v.mid(pos->mes, 2), anio = v.mid(pos->anio, pos->digitosAnio);
    if (dia.size() != 2 || mes.size() != 2 || anio.size() != pos->digitosAnio) return {};
    if (pos->digitosAnio == 2) return FechaEnvio(dia + mes + anio, hoy);
    const QDate f(anio.toInt(), mes.toInt(), dia.toInt());
    return f.isValid() ? f : QDate();
}

LectorImportes::LectorImportes(const OpcionesImportacion& o) {
    const QString& sep = o[OpcionesImportacion::SeparadorDecimal];
    if (sep == QLatin1String(" ")) {
        m_modo = Modo::Implicitos;
        // The number of decimals taken as a whole number (the options' reading refuses one
        // that is none; options built otherwise read as none).
        double v = 0;
        if (LeerNumeroLocal(o[OpcionesImportacion::NumeroDecimales], v) && v > 0)
            m_decimales = int(std::nearbyint(std::min(v, 100.0)));
    } else if (sep == QLatin1String(".") || sep == QLatin1String(",")) {
        m_modo = Modo::Separador;
        m_separador = sep[0];
        m_grupo = sep == QLatin1String(".") ? QLatin1Char(',') : QLatin1Char('.');
    } else {
        m_modo = Modo::Local;
    }
}

std::optional<qint64> LectorImportes::Leer(QStringView texto) const {
    QStringView t = Recortado(texto);
    if (t.isEmpty()) return 0;
    if (m_modo == Modo::Local) {
        double v = 0;
        if (!LeerNumeroLocal(t.toString(), v) || !(v < 1e13 && v > -1e13)) return std::nullopt;
        return ACentimos(v);
    }
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t[0] == QLatin1Char('-');
        t = Recortado(t.sliced(1));
    }
    if (m_modo == Modo::Implicitos) {
        if (!SoloDigitos(t) || t.size() > kMaxDigitos) return std::nullopt;
        const qint64 n = t.toLongLong();
        const qint64 c = m_decimales <= 2 ? n * (m_decimales == 0 ? 100 : m_decimales == 1 ? 10 : 1)
                                          : DividirRedondeando(n, m_decimales - 2);
        return negativo ? -c : c;
    }
    // Read in place: the whole part without its group marks, then the decimals.
    qsizetype sep = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != m_separador) continue;
        if (sep >= 0) return std::nullopt;  // a second separator
        sep = i;
    }
    const QStringView entera = sep < 0 ? t : t.left(sep);
    const QStringView decimales = sep < 0 ? QStringView() : t.sliced(sep + 1);
    auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qint64 e = 0;
    qsizetype digitos = 0;
    for (QChar c : entera) {
        if (c == m_grupo) continue;
        if (!digito(c)) return std::nullopt;
        if (++digitos > kMaxDigitos) return std::nullopt;
        e = e * 10 + (c.unicode() - '0');
    }
    if (digitos == 0 && decimales.isEmpty()) return std::nullopt;
    for (QChar c : decimales)
        if (!digito(c)) return std::nullopt;
    // Cents from the first three decimals, rounded half away from zero on the third; the rest
    // can only matter for a third digit of exactly 5, which already rounds up.
    auto decimal = [&](qsizetype i) { return i < decimales.size() ? qint64(decimales[i].unicode() - '0') : 0; };
    qint64 c = e * 100 + decimal(0) * 10 + decimal(1);
    if (decimal(2) >= 5) ++c;
    return negativo ? -c : c;
}
