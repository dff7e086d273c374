/*
 * String helpers that build and split the designer's tree keys. The builders join a line's or
 * field's parts with fixed separators. The readers split them back with Hasta, which scans left to
 * right and moves one shared cursor past each separator. Comprobar rejects user text that holds a
 * separator, so any key that is built can be read back the same way. The only shared data are a
 * constant separator list and a static type list.
 */
#include "seqimport/designer/ClavesPlantilla.h"

#include "base/AppError.h"

namespace ClavesPlantilla {

namespace {
// The text of `s` from `desde` up to the next `c` (or the end); `desde` moves past it.
QString Hasta(const QString& s, qsizetype& desde, QChar c) {
    // Once the cursor has gone past the end, every later read returns empty.
    if (desde > s.size()) return {};
    qsizetype p = s.indexOf(c, desde);
    if (p < 0) p = s.size();
    QString r = s.mid(desde, p - desde);
    // When no separator is found, the cursor becomes size+1. For example, in "a=b", reading to '='
    // gives "a" with the cursor at 2; reading to ',' then gives "b" with the cursor at 4; any
    // further read is empty.
    desde = p + 1;
    return r;
}
}  // namespace

const QStringList& TiposCampoPlantilla() {
    static const QStringList tipos{
        QStringLiteral("ALFANUMERICO"),   QStringLiteral("NUMERICO"),       QStringLiteral("FECHA_DDMMAA"),
        QStringLiteral("FECHA_DDMMAAAA"), QStringLiteral("FECHA_MMDDAA"),   QStringLiteral("FECHA_MMDDAAAA"),
        QStringLiteral("FECHA_AAAAMMDD"), QStringLiteral("FECHA_AAMMDD")};
    return tipos;
}

QString QuitaCampo(const QString& strClave) {
    const qsizetype p = strClave.indexOf(QLatin1Char('['));
    if (p < 0) return {};
    // Using p-1 also drops the "," before "[": in "x,[0-T].f", p is 2, so the result is "x". When
    // "[" is the first character, the result is empty.
    return strClave.left(std::max<qsizetype>(p - 1, 0));
}

QString PreparaClaveCampo(const QString& strClave, const QString&, int) {
    // When there is no "/", indexOf gives -1 and +1 gives 0, so the whole text is returned. This
    // is how a bare [CAMPOS] line passes through. The other two parameters are not read.
    return strClave.mid(strClave.indexOf(QLatin1Char('/')) + 1);
}

QString GetTipoLinea(QString& strLinea) {
    const qsizetype p = strLinea.indexOf(QLatin1Char('/'));
    if (p < 0) return {};
    const qsizetype q = strLinea.indexOf(QLatin1Char('\\'));
    // A missing "\" gives -1, which is also below p. So a missing "\" raises, and so does a "\"
    // that comes before the "/".
    if (q < p)
        throw AppError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"), QStringLiteral("GetTipoLinea"));
    const QString tipo = strLinea.mid(p + 1, q - p - 1);
    // For example, "A/Cab\resto" returns "Cab" and leaves "Aresto".
    strLinea = strLinea.left(p) + strLinea.mid(q + 1);
    return tipo;
}

QString ConsigueCampo(const QString& strClave) {
    const qsizetype barra = strClave.indexOf(QLatin1Char('|'));
    // The table part starts after a "|" when one exists, otherwise at 0. It ends at the next "/":
    // "0-Clientes/3*Nombre" gives "[0-Clientes].Nombre".
    const qsizetype inicio = barra < 0 ? 0 : barra + 1;
    qsizetype fin = strClave.indexOf(QLatin1Char('/'), inicio);
    if (fin < 0) fin = strClave.size();
    const qsizetype asterisco = strClave.indexOf(QLatin1Char('*'));
    // A key without "*" gives an empty field name after the ".".
    const QString campo = asterisco < 0 ? QString() : strClave.mid(asterisco + 1);
    return QLatin1Char('[') + strClave.mid(inicio, fin - inicio) + QStringLiteral("].") + campo;
}

QString ConseguircampoAsociado(const QString& strCampo) {
    if (strCampo.isEmpty()) return {};
    // The three commas that come before the association are the ones after start, size and type.
    // For example, "D=1,5,NUMERICO,[0-T].c" gives "[0-T].c".
    qsizetype p = strCampo.indexOf(QLatin1Char(','));
    if (p < 0) return {};
    p = strCampo.indexOf(QLatin1Char(','), p + 1);
    if (p < 0) return {};
    p = strCampo.indexOf(QLatin1Char(','), p + 1);
    if (p < 0) return {};
    return strCampo.mid(p + 1);
}

QString ClaveLinea(const DatosLinea& d) {
    QString k = d.descripcion + QLatin1Char('=') + d.valor + QLatin1Char(',') + d.desde + QLatin1Char(',') + d.tamano;
    // If any one of the second key's three parts is blank, the whole second key is left out.
    if (!d.valor2.trimmed().isEmpty() && !d.desde2.trimmed().isEmpty() && !d.tamano2.trimmed().isEmpty())
        k += QLatin1Char('@') + d.valor2 + QLatin1Char(',') + d.desde2 + QLatin1Char(',') + d.tamano2 + QLatin1Char('#');
    return k;
}

DatosLinea LeerClaveLinea(const QString& clave) {
    DatosLinea d;
    qsizetype i = 0;
    d.descripcion = Hasta(clave, i, QLatin1Char('='));
    d.valor = Hasta(clave, i, QLatin1Char(','));
    d.desde = Hasta(clave, i, QLatin1Char(','));
    // The size, then a second key when an "@" after it is closed by a "#" (as the import reads
    // a line entry).
    const QString resto = clave.mid(std::min(i, clave.size()));
    const qsizetype arroba = resto.indexOf(QLatin1Char('@'));
    // "#" is searched for only after "@". An "@" with no closing "#" leaves all of the rest as the
    // size.
    const qsizetype almohadilla = arroba < 0 ? -1 : resto.indexOf(QLatin1Char('#'), arroba + 1);
    if (almohadilla < 0) {
        d.tamano = resto;
        return d;
    }
    d.tamano = resto.left(arroba);
    d.segunda = true;
    // For example, "Cab=X,1,2@Y,10,3#" gives size "2", then "Y", "10" and "3" as the second key.
    const QString segunda = resto.mid(arroba + 1, almohadilla - arroba - 1);
    qsizetype j = 0;
    d.valor2 = Hasta(segunda, j, QLatin1Char(','));
    d.desde2 = Hasta(segunda, j, QLatin1Char(','));
    d.tamano2 = segunda.mid(std::min(j, segunda.size()));
    return d;
}

QString ClaveCampo(const QString& lineaDescripcion, const QString& fila, const DatosCampo& d) {
    // For example, line "Cab", row "1" and field D/1/5/NUMERICO give "Cab|1/D=1,5,NUMERICO".
    QString k = lineaDescripcion + QLatin1Char('|') + fila + QLatin1Char('/') + d.descripcion + QLatin1Char('=') +
                d.desde + QLatin1Char(',') + d.tamano + QLatin1Char(',') + d.tipo;
    if (!d.asociacion.isEmpty()) k += QLatin1Char(',') + d.asociacion;
    return k;
}

DatosCampo LeerClaveCampo(const QString& clave) {
    const QString resto = PreparaClaveCampo(clave);
    DatosCampo d;
    qsizetype i = 0;
    d.descripcion = Hasta(resto, i, QLatin1Char('='));
    d.desde = Hasta(resto, i, QLatin1Char(','));
    d.tamano = Hasta(resto, i, QLatin1Char(','));
    d.tipo = Hasta(resto, i, QLatin1Char(','));
    // Everything after the type is kept as is, including any further commas. When there is no
    // fourth part, i is past the end and the association stays empty.
    if (i <= resto.size()) d.asociacion = resto.mid(i);
    return d;
}

QString LineaDeClaveCampo(const QString& clave) {
    const qsizetype p = clave.indexOf(QLatin1Char('|'));
    return p < 0 ? clave : clave.left(p);
}

bool LeerAsociacion(const QString& asociacion, PartesAsociacion& partes) {
    const qsizetype punto = asociacion.indexOf(QLatin1Char('.'));
    if (punto < 0) return false;
    partes.campo = asociacion.mid(punto + 1);
    // The offsets 1 and punto-2 drop the leading "[" and the "]" before the ".": in "[0-T].c",
    // punto is 5, so mid(1,3) gives "0-T".
    partes.tabla = asociacion.mid(1, std::max<qsizetype>(punto - 2, 0));
    const qsizetype guion = partes.tabla.indexOf(QLatin1Char('-'));
    if (guion < 0) return false;
    // The suffix keeps the "-", for example "-T". Callers match node keys against it.
    partes.sufijoTabla = partes.tabla.mid(guion);
    return true;
}

namespace {
const QString kSeparadores = QStringLiteral("=,|/@#[\\<>");

Comprobacion Comprobar(const QString& texto, const QString& prohibidos, const QString& nombre, const QString& control) {
    QString hallados;
    // Each forbidden character found is listed once, space-separated, in the order of prohibidos.
    for (QChar c : prohibidos)
        if (texto.contains(c)) hallados += (hallados.isEmpty() ? QString() : QStringLiteral(" ")) + c;
    if (hallados.isEmpty()) return std::nullopt;
    Rechazo r;
    r.texto = QStringLiteral("El campo %1 no puede contener los caracteres %2, que separan las partes de la plantilla.")
                  .arg(nombre, hallados);
    r.titulo = QStringLiteral("Importación Secuencial");
    r.icono = MsgIcon::Information;
    r.campo = control;
    return r;
}
}  // namespace

Comprobacion ComprobarTextoLinea(const QString& texto, const QString& nombreCampo, const QString& control) {
    return Comprobar(texto, kSeparadores, nombreCampo, control);
}

Comprobacion ComprobarDescripcionCampo(const QString& texto, const QString& control) {
    // ":" is also forbidden in a field description.
    return Comprobar(texto, kSeparadores + QLatin1Char(':'), QStringLiteral("Descripción"), control);
}

}  // namespace ClavesPlantilla
