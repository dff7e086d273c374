#include "app/RegistroFijo.h"

#include "base/AppError.h"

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

QString ValorCampo(const CampoFijo& c, const QVariant& v, const FiltroTexto& filtro) {
    const int w = c.longitud;
    switch (c.tipo) {
    case TipoCampo::Constante: {
        const QString s = QLatin1String(c.constante ? c.constante : "");
        if (s.size() != w) throw Desborde(c, QStringLiteral("no tiene la longitud de su constante"));
        return s;
    }
    case TipoCampo::Blancos:
        return QString(w, QLatin1Char(' '));
    case TipoCampo::Filtrado:
    case TipoCampo::Texto:
    case TipoCampo::Derecha: {
        QString s = EsNulo(v) ? QString() : v.toString();
        if (c.tipo == TipoCampo::Filtrado && filtro && !s.isEmpty()) s = filtro(s);
        if (s.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 caracteres").arg(s).arg(w));
        return c.tipo == TipoCampo::Derecha ? s.rightJustified(w, QLatin1Char(' ')) : s.leftJustified(w, QLatin1Char(' '));
    }
    case TipoCampo::Numero: {
        QString s;
        if (!EsNulo(v)) {
            if (v.typeId() == QMetaType::QString) s = v.toString();
            else s = QString::number(v.toLongLong());
        }
        if (!SoloDigitos(s)) throw Desborde(c, QStringLiteral("solo admite dígitos y recibe «%1»").arg(s));
        if (s.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 dígitos").arg(s).arg(w));
        return s.rightJustified(w, QLatin1Char('0'));
    }
    case TipoCampo::TextoCeros: {
        const QString s = EsNulo(v) ? QString() : v.toString();
        if (s.size() > w) throw Desborde(c, QStringLiteral("no admite «%1»: tiene más de %2 caracteres").arg(s).arg(w));
        return s.rightJustified(w, QLatin1Char('0'));
    }
    case TipoCampo::Importe: {
        const qint64 cent = EsNulo(v) ? 0 : v.toLongLong();
        if (cent < 0) throw Desborde(c, QStringLiteral("no admite un importe negativo"));
        const QString s = cent == 0 ? QString() : QString::number(cent);
        if (s.size() > w) throw Desborde(c, QStringLiteral("no admite el importe %1: tiene más de %2 dígitos").arg(s).arg(w));
        return s.rightJustified(w, QLatin1Char('0'));
    }
    case TipoCampo::Fecha: {
        const QDate d = EsNulo(v) ? QDate() : v.toDate();
        if (!d.isValid()) return QString(w, QLatin1Char(' '));
        const QString s = d.toString(QStringLiteral("ddMMyy"));
        if (s.size() != w) throw Desborde(c, QStringLiteral("no admite una fecha de %1 caracteres").arg(s.size()));
        return s;
    }
    }
    return QString(w, QLatin1Char(' '));
}

}  // namespace

int LongitudRegistro(std::span<const CampoFijo> campos) {
    int fin = 0;
    for (const CampoFijo& c : campos) fin = std::max(fin, c.inicio + c.longitud - 1);
    return fin;
}

QString EscribirRegistro(const ValoresRegistro& valores, std::span<const CampoFijo> campos, const FiltroTexto& filtro) {
    QString linea(LongitudRegistro(campos), QLatin1Char(' '));
    for (const CampoFijo& c : campos) {
        const QString v = ValorCampo(c, valores.value(QLatin1String(c.nombre)), filtro);
        linea.replace(c.inicio - 1, c.longitud, v);
    }
    return linea;
}

bool LeerRegistro(const QString& linea, std::span<const CampoFijo> campos, ValoresRegistro& valores, bool admitirCorta) {
    if (!admitirCorta && linea.size() < LongitudRegistro(campos)) return false;
    for (const CampoFijo& c : campos) valores.insert(QLatin1String(c.nombre), linea.mid(c.inicio - 1, c.longitud));
    return true;
}
