#include "sendfile/RegistrosEnvio.h"

#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "base/AppError.h"

namespace Envio {

namespace {

// A text as the file will hold it: every character one windows-1252 byte (a character the
// code page lacks takes its best-fit byte), so counting characters counts bytes.
QString Ansi(const QString& s) {
    bool simple = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) { simple = false; break; }
    return simple ? s : CodePages::AnsiATexto(CodePages::TextoAAnsi(s));
}

}  // namespace

std::span<const CampoFijo> LayoutPorTipo(const QString& dosPrimeros) {
    if (dosPrimeros == QLatin1String("10")) return kRegistro1056;
    if (dosPrimeros == QLatin1String("20")) return kRegistro2056;
    if (dosPrimeros == QLatin1String("25")) return kRegistro2556;
    if (dosPrimeros == QLatin1String("30")) return kRegistro3056;
    if (dosPrimeros == QLatin1String("40")) return kRegistro4056;
    return {};
}

QString NormalizarClaveOrdenante(const QString& clave) {
    QString s = clave;
    const bool nif = blnValidarNIF(s);  // trims a key of at most ten characters
    if (nif || blnValidarCIF(s)) s = s.toUpper();
    return s;
}

QString NormalizarClaveCliente(const QString& clave) {
    QString s = clave;
    const bool cif = blnValidarCIF(s);
    const bool nif = blnValidarNIF(s);
    if (cif || nif) s = s.toUpper();
    return s;
}

bool ClienteConDatos(const tBenefImport& c) {
    return !c.Nombre.trimmed().isEmpty() || !c.Telefono.trimmed().isEmpty() || !c.Movil.trimmed().isEmpty() ||
           !c.Email.trimmed().isEmpty();
}

void PartirCuentaOrdenante(const QString& cuenta, tOrdenanteImport& o) {
    if (cuenta.size() >= 20) {
        o.Entidad = cuenta.mid(0, 4);
        o.Oficina = cuenta.mid(4, 4);
        o.DC = cuenta.mid(8, 2);
        o.Cuenta = cuenta.right(10);
    } else {
        o.Entidad.clear();
        o.Oficina.clear();
        o.DC.clear();
        o.Cuenta.clear();
    }
}

void PartirCuentaCliente(const QString& cuenta, tBenefImport& c) {
    c.Entidad = cuenta.mid(0, 4);
    c.Oficina = cuenta.mid(4, 4);
    c.DC = cuenta.mid(8, 2);
    c.Cuenta = cuenta.mid(10, 10);
}

QString Registro1056(const tOrdenanteImport& o, const tRemesaImport& r, const QDate& fechaGeneracion,
                     const QDate& fechaProceso, const FiltroTexto& filtro) {
    ValoresRegistro v;
    v.insert(QStringLiteral("IdOrdenante"), Ansi(NormalizarClaveOrdenante(o.IdOrdenante)));
    v.insert(QStringLiteral("IdTipo"), Ansi(r.IdTipo));
    v.insert(QStringLiteral("FechaGeneracion"), fechaGeneracion);
    v.insert(QStringLiteral("FechaProceso"), fechaProceso);
    v.insert(QStringLiteral("IBAN"), Ansi(o.IBAN));
    v.insert(QStringLiteral("Entidad"), Ansi(o.Entidad));
    v.insert(QStringLiteral("Oficina"), Ansi(o.Oficina));
    v.insert(QStringLiteral("Cuenta"), Ansi(o.Cuenta));
    v.insert(QStringLiteral("DC"), Ansi(o.DC));
    v.insert(QStringLiteral("Referencia12"), Ansi(r.Referencia12));
    v.insert(QStringLiteral("Referencia16"), Ansi(r.Referencia16));
    return EscribirRegistro(v, kRegistro1056, filtro);
}

QString Registro2056(const tOrdenanteImport& o, const tTalonImport& t, const tBenefImport& c, const FiltroTexto& filtro) {
    ValoresRegistro v;
    v.insert(QStringLiteral("IdOrdenante"), Ansi(NormalizarClaveOrdenante(o.IdOrdenante)));
    v.insert(QStringLiteral("CodCliente"), Ansi(NormalizarClaveCliente(c.CodCliente)));
    v.insert(QStringLiteral("NumDoc"), Ansi(t.NumDoc));
    v.insert(QStringLiteral("ChkNumDoc"), Ansi(t.ChkNumDoc));
    v.insert(QStringLiteral("IBAN"), Ansi(c.IBAN));
    v.insert(QStringLiteral("Entidad"), Ansi(c.Entidad));
    v.insert(QStringLiteral("Oficina"), Ansi(c.Oficina));
    v.insert(QStringLiteral("Cuenta"), Ansi(c.Cuenta));
    v.insert(QStringLiteral("DC"), Ansi(c.DC));
    v.insert(QStringLiteral("CodDoc"), Ansi(t.CodDoc));
    v.insert(QStringLiteral("ChkCodDoc"), Ansi(t.ChkCodDoc));
    v.insert(QStringLiteral("Importe"), t.Importe);  // a negative amount is refused by the field
    v.insert(QStringLiteral("FechaVto"), t.FechaVto);
    // Null, empty or blank: one blank.
    v.insert(QStringLiteral("CobroTimbre"), t.CobroTimbre.trimmed().isEmpty() ? QString() : Ansi(t.CobroTimbre));
    v.insert(QStringLiteral("RefTal"), Ansi(t.RefTal));
    return EscribirRegistro(v, kRegistro2056, filtro);
}

QString Registro2556(const tOrdenanteImport& o, const tBenefImport& c, const FiltroTexto& filtro) {
    ValoresRegistro v;
    v.insert(QStringLiteral("IdOrdenante"), Ansi(NormalizarClaveOrdenante(o.IdOrdenante)));
    v.insert(QStringLiteral("CodCliente"), Ansi(NormalizarClaveCliente(c.CodCliente)));
    v.insert(QStringLiteral("Nombre"), Ansi(c.Nombre));
    v.insert(QStringLiteral("Telefono"), Ansi(c.Telefono));
    v.insert(QStringLiteral("Movil"), Ansi(c.Movil));
    v.insert(QStringLiteral("Email"), Ansi(c.Email));
    return EscribirRegistro(v, kRegistro2556, filtro);
}

QString Registro3056(const tOrdenanteImport& o, const tBenefImport& c, const tMultireferImport& m,
                     const FiltroTexto& filtro) {
    ValoresRegistro v;
    v.insert(QStringLiteral("IdOrdenante"), Ansi(NormalizarClaveOrdenante(o.IdOrdenante)));
    v.insert(QStringLiteral("CodCliente"), Ansi(NormalizarClaveCliente(c.CodCliente)));
    v.insert(QStringLiteral("NumFact"), Ansi(m.NumFact));
    v.insert(QStringLiteral("Concepto"), Ansi(m.Concepto));
    v.insert(QStringLiteral("Signo"), m.Importe < 0 ? QStringLiteral("-") : QStringLiteral("+"));
    v.insert(QStringLiteral("Importe"), m.Importe < 0 ? -m.Importe : m.Importe);
    return EscribirRegistro(v, kRegistro3056, filtro);
}

QString Registro4056(const tOrdenanteImport& o, qint64 sumaCentimos, qint64 numDocumentos, qint64 numRegistros,
                     const FiltroTexto& filtro) {
    ValoresRegistro v;
    v.insert(QStringLiteral("IdOrdenante"), Ansi(NormalizarClaveOrdenante(o.IdOrdenante)));
    v.insert(QStringLiteral("SumaImportes"), sumaCentimos);
    v.insert(QStringLiteral("NumDocumentos"), numDocumentos);
    v.insert(QStringLiteral("NumRegistros"), numRegistros);
    return EscribirRegistro(v, kRegistro4056, filtro);
}

QByteArray LineaEnvio(const QString& registro) {
    QByteArray b = CodePages::TextoAAnsi(registro);
    if (b.size() != kLongitudRegistro)
        throw AppError(ErrNum::ArgumentoInvalido,
                       QStringLiteral("El registro %1 tiene %2 caracteres en lugar de %3.")
                           .arg(registro.left(4))
                           .arg(b.size())
                           .arg(kLongitudRegistro),
                       QStringLiteral("Envio.LineaEnvio"));
    b.append("\r\n", 2);
    return b;
}

}  // namespace Envio
