/*
 * Builds the template designer's tree of database fields from a schema catalogue and reads the
 * size and type back from a node's key. Rellenar gives each offered table a node with picture 1,
 * keyed "i-Name" by its catalogue index, and each shown column a child with picture 2, keyed
 * "i-Name/j*Column" by its column index. TamanoYTipo parses those two indexes out of the key to
 * find the column again. Account columns are split into four parts keyed 20–27, and those numbers
 * map to fixed sizes. Add errors are collected rather than thrown, and Retocar adjusts the last
 * node after each column.
 */
#include "seqimport/designer/ArbolCamposBD.h"

#include "base/AppError.h"

#include <QHash>

namespace ArbolCamposBD {

namespace {
// Keys are upper-case column names. The lookup upper-cases the node text first, so any spelling of
// the column name matches.
const QHash<QString, QString>& TextosVisibles() {
    static const QHash<QString, QString> t{
        {QStringLiteral("IDCLIENTE"), QStringLiteral("Clave Cliente")},
        {QStringLiteral("DESCCUENTA"), QStringLiteral("Descripción Cuenta")},
        {QStringLiteral("ALIASCUENTA"), QStringLiteral("Alias Cuenta")},
        {QStringLiteral("IDORDENANTE"), QStringLiteral("Clave Empresa")},
        {QStringLiteral("NOMBREREPRESENTANTE"), QStringLiteral("Nombre Representante")},
        {QStringLiteral("DOMICILIOREPRESENTANTE"), QStringLiteral("Domicilio Representante")},
        {QStringLiteral("NUMFACT"), QStringLiteral("Número Factura")},
        {QStringLiteral("FECVTO"), QStringLiteral("Fecha Vencimiento")},
        {QStringLiteral("FALTA"), QStringLiteral("Fecha Alta")},
        {QStringLiteral("FEMISION"), QStringLiteral("Fecha Emisión")},
        {QStringLiteral("IDTIPO"), QStringLiteral("Tipo Remesa")},
        {QStringLiteral("REFERENCIA12"), QStringLiteral("Referencia 12")},
        {QStringLiteral("REFERENCIA16"), QStringLiteral("Referencia 16")},
        {QStringLiteral("ENTIDAD"), QStringLiteral("Entidad_Adeudo")},
        {QStringLiteral("OFICINA"), QStringLiteral("Oficina_Adeudo")},
        {QStringLiteral("DC"), QStringLiteral("DC_Adeudo")},
        {QStringLiteral("CUENTA"), QStringLiteral("Cuenta_Adeudo")},
        {QStringLiteral("CODDOC"), QStringLiteral("Código Documento")},
        {QStringLiteral("CCDOC"), QStringLiteral("check Cód. Documento")},
        {QStringLiteral("REFTAL"), QStringLiteral("Referencia Talón")},
        {QStringLiteral("NUMDOC"), QStringLiteral("Número Documento")},
        {QStringLiteral("CHKDOC"), QStringLiteral("Check Núm. Documento")},
        {QStringLiteral("INDCOBROTIMBRE"), QStringLiteral("Indicador a la Orden")},
        {QStringLiteral("TELEFONO"), QStringLiteral("Teléfono")},
        {QStringLiteral("MOVIL"), QStringLiteral("Móvil")},
        {QStringLiteral("NUMERO"), QStringLiteral("Número")},
        {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")},
    };
    return t;
}

// `t` is the display text upper-cased and `n` the table name upper-cased. For example, "NOMBRE" is
// required in TALONES but not in CLIENTES, so there it becomes "* NOMBRE".
bool Obligatorio(const QString& t, const QString& n) {
    static const QStringList siempre{
        QStringLiteral("CLAVE CLIENTE"), QStringLiteral("SIGNO_IMPORTE"), QStringLiteral("TIPO REMESA"),
        QStringLiteral("CLAVE EMPRESA"), QStringLiteral("FECHA VENCIMIENTO"), QStringLiteral("ENTIDAD_ADEUDO"),
        QStringLiteral("OFICINA_ADEUDO"), QStringLiteral("DC_ADEUDO"), QStringLiteral("CUENTA_ADEUDO"),
        QStringLiteral("ENTIDAD_ABONO"), QStringLiteral("OFICINA_ABONO"), QStringLiteral("DC_ABONO"),
        QStringLiteral("CUENTA_ABONO")};
    if (siempre.contains(t)) return true;
    if (t == QLatin1String("NOMBRE")) return n != QLatin1String("CLIENTES") && n != QLatin1String("ORDENANTES");
    if (t == QLatin1String("IMPORTE")) return n != QLatin1String("REMESAS");
    if (t == QLatin1String("REFERENCIA")) return n != QLatin1String("CLIENTES");
    if (t == QLatin1String("PLAZA")) return n != QLatin1String("ORDENANTES");
    return false;
}

// Picture-type 4 columns and the five named columns (exact case) never appear. IdOrdenante and
// IdCliente are dropped only in the tables listed.
bool Excluida(const CampoEsquema& c, const QString& tablaMayus) {
    if (c.tipo == 4) return true;
    static const QStringList nombres{QStringLiteral("IdTalon"), QStringLiteral("Importada"), QStringLiteral("Estado"),
                                     QStringLiteral("IdCuentaCliente"), QStringLiteral("IdRemesa")};
    if (nombres.contains(c.nombre)) return true;
    const QString n = c.nombre.toUpper();
    if (n == QLatin1String("IDORDENANTE") &&
        (tablaMayus == QLatin1String("CUENTAS_ORDENANTES") || tablaMayus == QLatin1String("REMESAS")))
        return true;
    if (n == QLatin1String("IDCLIENTE") &&
        (tablaMayus == QLatin1String("CUENTAS_CLIENTE") || tablaMayus == QLatin1String("TALONES")))
        return true;
    return false;
}

// Step d: the display text and the required mark applied to the last node of the tree.
void Retocar(ArbolClaves& arbol, const QString& tablaMayus) {
    // This acts on whatever node is last: the column just added, or the previous node when the add
    // failed or the column was excluded. Text that already starts with "* " matches neither the
    // map nor the required lists, so retouching it again leaves it unchanged.
    if (arbol.Cuenta() == 0) return;
    const int id = arbol.IdEn(arbol.Cuenta());
    QString texto = arbol.N(id).texto;
    const auto it = TextosVisibles().constFind(texto.toUpper());
    if (it != TextosVisibles().constEnd()) texto = *it;
    if (Obligatorio(texto.toUpper(), tablaMayus)) texto = QStringLiteral("* ") + texto.toUpper();
    arbol.FijarTexto(id, texto);
}

// AñadeCuenta
void AnadeCuenta(ArbolClaves& arbol, const QString& claveTabla, int contador, bool obligatorio, QStringList& errores) {
    // Only the first account column gets the _Adeudo parts, keyed 20–23. Every later one gets the
    // _Abono parts, keyed 24–27, so a third account column repeats those keys and is reported as
    // repeated.
    const bool adeudo = contador == 1;
    const QString sufijo = adeudo ? QStringLiteral("_Adeudo") : QStringLiteral("_Abono");
    const int n = adeudo ? 20 : 24;
    const QString partes[] = {QStringLiteral("Entidad"), QStringLiteral("Oficina"), QStringLiteral("DC"), QStringLiteral("Cuenta")};
    for (int k = 0; k < 4; ++k) {
        QString texto = partes[k] + sufijo;
        if (obligatorio) texto = QStringLiteral("* ") + texto.toUpper();
        try {
            // The key numbers 20–27 are the ones TamanoYTipoCuenta maps to sizes.
            arbol.Anadir(claveTabla, claveTabla + QLatin1Char('/') + QString::number(n + k) + QLatin1Char('*') + partes[k], texto, 2);
        } catch (const AppError& e) {
            if (!errores.contains(e.Description)) errores << e.Description;
        }
    }
}
}  // namespace

QStringList Rellenar(ArbolClaves& arbol, const CatalogoEsquema& catalogo) {
    QStringList errores;
    auto anotar = [&](const AppError& e) {
        if (!errores.contains(e.Description)) errores << e.Description;
    };
    arbol.Limpiar();
    // The counter spans the whole catalogue, not one table, so the debit parts go to the first
    // account column found in any table.
    int contador = 1;
    static const QStringList ofrecidas{QStringLiteral("CLIENTES"), QStringLiteral("ORDENANTES"), QStringLiteral("TALONES"),
                                       QStringLiteral("REMESAS"), QStringLiteral("CUENTAS_ORDENANTES"),
                                       QStringLiteral("CUENTAS_CLIENTE"), QStringLiteral("MULTIREFERENCIA")};
    for (int i = 0; i < catalogo.Cuenta(); ++i) {
        const TablaEsquema& tabla = *catalogo.Tabla(i);
        const QString mayus = tabla.nombre.toUpper();
        if (!ofrecidas.contains(mayus)) continue;
        // The catalogue index comes first, for example "3-Talones", and TamanoYTipo reads it back.
        const QString claveTabla = QString::number(i) + QLatin1Char('-') + tabla.nombre;
        QString texto = tabla.nombre;
        // The replacements are case-sensitive. For example, "Cuentas_Ordenantes" becomes
        // "Cuentas_Empresas", which EsTablaCabecera recognises.
        texto.replace(QStringLiteral("Ordenante"), QStringLiteral("Empresa"));
        texto.replace(QStringLiteral("Multireferencia"), QStringLiteral("Referencias"));
        try {
            arbol.Anadir({}, claveTabla, texto, 1);
        } catch (const AppError& e) {
            anotar(e);
            continue;  // without its table node the table's fields have nowhere to go
        }
        // The sign pseudo-field is keyed one past the last column. For example, with five columns
        // the key is "k-Multireferencia/5*Signo_Importe"; TamanoYTipo then finds no column and
        // reports size "1", ALFANUMERICO.
        if (texto == QLatin1String("Referencias")) {
            try {
                arbol.Anadir(claveTabla, claveTabla + QLatin1Char('/') + QString::number(tabla.campos.size()) +
                                             QStringLiteral("*Signo_Importe"),
                             QStringLiteral("Signo_Importe"), 2);
            } catch (const AppError& e) {
                anotar(e);
            }
        }
        for (int j = 0; j < tabla.campos.size(); ++j) {
            const CampoEsquema& c = tabla.campos[j];
            if (Excluida(c, mayus)) {
                // nothing appended
            } else if (c.tipo == 10 && c.tamano == 20 && c.nombre.contains(QStringLiteral("Cuenta"))) {
                AnadeCuenta(arbol, claveTabla, contador, true, errores);
                ++contador;
            } else {
                try {
                    arbol.Anadir(claveTabla, claveTabla + QLatin1Char('/') + QString::number(j) + QLatin1Char('*') + c.nombre,
                                 c.nombre, 2);
                } catch (const AppError& e) {
                    anotar(e);
                }
            }
            // Runs after every column, excluded or split ones included.
            Retocar(arbol, mayus);
        }
    }
    return errores;
}

// Types 1, 5, 6 and 9 give an empty text. Any number not listed gives "Desconocido".
QString BuscaTipos(int tipo) {
    switch (tipo) {
    case 2: case 3: case 4: case 7: return QStringLiteral("NUMERICO");
    case 8: return QStringLiteral("FECHA");
    case 10: return QStringLiteral("ALFANUMERICO");
    case 1: case 5: case 6: case 9: return QString();
    default: return QStringLiteral("Desconocido");
    }
}

namespace {
// Entity 4, office 4, DC 2 and account 10 add up to the 20 characters of the split column. Numbers
// outside 20–27 give false.
bool TamanoYTipoCuenta(int indice, QString& tamano, QString& tipo) {
    switch (indice) {
    case 20: case 21: case 24: case 25: tamano = QStringLiteral("4"); break;
    case 22: case 26: tamano = QStringLiteral("2"); break;
    case 23: case 27: tamano = QStringLiteral("10"); break;
    default: return false;
    }
    tipo = QStringLiteral("Numerico");
    return true;
}
}  // namespace

// For example, "3-Talones/7*NumDoc" means table 3, column 7. A table node's key has no '/', so it
// gives false.
bool TamanoYTipo(const CatalogoEsquema& catalogo, const QString& clave, bool paraMarca, QString& tamano, QString& tipo) {
    bool ok = false;
    const int tablaIdx = clave.left(clave.indexOf(QLatin1Char('-'))).toInt(&ok);
    if (!ok) return false;
    const qsizetype barra = clave.indexOf(QLatin1Char('/'));
    const qsizetype asterisco = clave.indexOf(QLatin1Char('*'), barra + 1);
    if (barra < 0 || asterisco < 0) return false;
    const int campoIdx = clave.mid(barra + 1, asterisco - barra - 1).toInt(&ok);
    if (!ok) return false;
    const TablaEsquema* tabla = catalogo.Tabla(tablaIdx);
    if (!tabla) return false;
    if (campoIdx < tabla->campos.size()) {
        const CampoEsquema& c = tabla->campos[campoIdx];
        tipo = BuscaTipos(c.tipo);
        // A type 7 column shows 13 on a click and 12 when marking an association.
        tamano = c.tipo == 7 ? (paraMarca ? QStringLiteral("12") : QStringLiteral("13")) : QString::number(c.tamano);
        return true;
    }
    // An index past the columns but below 20 can only be the sign pseudo-field.
    if (campoIdx >= 20) return TamanoYTipoCuenta(campoIdx, tamano, tipo);
    tamano = QStringLiteral("1");
    tipo = QStringLiteral("ALFANUMERICO");
    return true;
}

// These compare display texts as Rellenar produced them, after the "Empresa" replacement.
bool EsTablaCabecera(const QString& textoTabla) {
    return textoTabla == QLatin1String("Empresas") || textoTabla == QLatin1String("Cuentas_Empresas") ||
           textoTabla == QLatin1String("Remesas");
}

}  // namespace ArbolCamposBD
