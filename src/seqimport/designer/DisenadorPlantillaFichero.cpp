// The template designer's template: writing its lines from the trees and the line-type table,
// reading a template back into them, and the required-association warnings of the save.
#include "seqimport/designer/DisenadorPlantilla.h"

#include "app/Recursos.h"
#include "base/AppError.h"
#include "seqimport/designer/ArbolCamposBD.h"

using namespace ClavesPlantilla;

// ---- the template file ----

Plantilla DisenadorPlantilla::RellenarFichero() const {
    Plantilla p;
    for (int id : trwLineas.Hijos(-1)) {
        const auto& n = trwLineas.N(id);
        const DatosLinea d = LeerClaveLinea(n.clave);
        LineaPlantilla l;
        l.Nombre = d.descripcion;
        l.Clave = {d.valor, d.desde, d.tamano};
        if (n.clave.contains(QLatin1Char('@'))) l.Clave2 = ClavePlantilla{d.valor2, d.desde2, d.tamano2};
        for (const FilaTipoLinea& f : astrTiposLinea) {
            if (f.texto != n.texto || f.tipo.isEmpty()) continue;
            l.Tipo = f.tipo;
            l.NumCabecera = f.cabecera.trimmed().toInt();
            l.NumDetalle = f.detalle.trimmed().toInt();
            break;
        }
        for (int hijo : trwLineas.Hijos(id)) {
            const DatosCampo c = LeerClaveCampo(trwLineas.N(hijo).clave);
            l.Campos << CampoPlantilla{c.descripcion, c.desde, c.tamano, c.tipo, c.asociacion};
        }
        p.Lineas << l;
    }
    return p;
}

QStringList DisenadorPlantilla::LimpiaPlantilla() {
    const QStringList errores = RellenatrwCampos();
    trwLineas.Limpiar();
    LimpiaDatosLinea();
    botones.Asociar = botones.Desasociar = false;
    return errores;
}

QStringList DisenadorPlantilla::AbrirPlantilla(const Plantilla& plantilla) {
    DisenadorPlantilla copia = *this;
    const QStringList errores = copia.LimpiaPlantilla();
    copia.astrTiposLinea = {FilaTipoLinea{}};
    copia.LeerPlantilla(plantilla);
    copia.mblnCambios = mblnCambios;
    *this = std::move(copia);
    return errores;
}

void DisenadorPlantilla::LeerPlantilla(const Plantilla& plantilla) {
    // Line numbers of the file as the writer lays it out, for the error messages.
    int numero = 1;
    auto fallo = [&](const AppError& e) {
        return AppError(e.Number, e.Description + QStringLiteral(" (línea %1 de la plantilla)").arg(numero), e.Source);
    };
    for (const LineaPlantilla& l : plantilla.Lineas) {
        ++numero;
        QString texto = TextoLineaPlantilla(l);
        ClavesPlantilla::GetTipoLinea(texto);
        astrTiposLinea << FilaTipoLinea{l.Nombre, l.Tipo, QString::number(l.NumCabecera), QString::number(l.NumDetalle)};
        try {
            trwLineas.Anadir({}, texto, l.Nombre, 1);  // CargaLineaArbol
        } catch (const AppError& e) {
            throw fallo(e);
        }
    }
    ++numero;  // [CAMPOS]
    QString ultima;
    bool primera = true;
    for (const LineaPlantilla& l : plantilla.Lineas) {
        if (primera || l.Nombre != ultima) ++numero;
        primera = false;
        ultima = l.Nombre;
        QString claveLinea;
        for (int id : trwLineas.Hijos(-1))
            if (trwLineas.N(id).texto == l.Nombre) {
                claveLinea = trwLineas.N(id).clave;
                break;
            }
        for (const CampoPlantilla& c : l.Campos) {
            ++numero;
            try {
                CargaCampoArbol(l.Nombre + QStringLiteral("|/") + TextoCampoPlantilla(c), claveLinea);
            } catch (const AppError& e) {
                throw fallo(e);
            }
        }
    }
}

void DisenadorPlantilla::CargaCampoArbol(const QString& texto, const QString& claveLinea) {
    if (claveLinea.isEmpty()) return;
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    if (igual <= 0) return;
    QString desc = texto.left(igual);
    desc = desc.mid(desc.indexOf(QLatin1Char('/')) + 1);
    const QString asociacion = ConseguircampoAsociado(texto);
    int imagen = 2;
    if (!asociacion.trimmed().isEmpty()) {
        MarcaCampoAsociado(asociacion, desc.isEmpty() ? QStringLiteral(" ") : desc);
        imagen = 3;
    }
    trwLineas.Anadir(claveLinea, texto, desc, imagen);
}

QStringList DisenadorPlantilla::AvisosObligatorios() const {
    struct Regla {
        const char* tabla;
        const char16_t* campo;
        QString mensaje;
    };
    const QList<Regla> reglas{
        {"CLIENTES", u"* CLAVE CLIENTE", Recurso(1089)},
        {"TALONES", u"* IMPORTE", QStringLiteral("Es necesario asociar el campo Importe de Talones.")},
        {"TALONES", u"* FECHA VENCIMIENTO", Recurso(1097)},
        {"REFERENCIAS", u"* IMPORTE", QStringLiteral("Es necesario asociar el campo Importe de Referencia.")},
        {"REFERENCIAS", u"* SIGNO_IMPORTE", Recurso(1095)},
        {"REMESAS", u"* TIPO REMESA", QStringLiteral("Es necesario asociar el campo Tipo de Remesa.")},
        {"EMPRESAS", u"* CLAVE EMPRESA", QStringLiteral("Es necesario asociar el campo Clave de Empresa.")},
        {"CUENTAS_EMPRESAS", u"* ENTIDAD_ABONO", QStringLiteral("Es necesario asociar el campo Entidad_Abono de la cuenta de Empresa.")},
        {"CUENTAS_EMPRESAS", u"* OFICINA_ABONO", QStringLiteral("Es necesario asociar el campo Oficina_Abono de la cuenta de Empresa.")},
        {"CUENTAS_EMPRESAS", u"* DC_ABONO", QStringLiteral("Es necesario asociar el campo DC_Abono de la cuenta de Empresa.")},
        {"CUENTAS_EMPRESAS", u"* CUENTA_ABONO", QStringLiteral("Es necesario asociar el campo Cuenta_Abono de la cuenta de Empresa.")},
        {"CUENTAS_CLIENTE", u"* ENTIDAD_ADEUDO", QStringLiteral("Es necesario asociar el campo Entidad_Adeudo de la cuenta de Cliente.")},
        {"CUENTAS_CLIENTE", u"* OFICINA_ADEUDO", QStringLiteral("Es necesario asociar el campo Oficina_Adeudo de la cuenta de Cliente.")},
        {"CUENTAS_CLIENTE", u"* DC_ADEUDO", QStringLiteral("Es necesario asociar el campo DC_Adeudo de la cuenta de Cliente.")},
        {"CUENTAS_CLIENTE", u"* CUENTA_ADEUDO", QStringLiteral("Es necesario asociar el campo Cuenta_Adeudo de la cuenta de Cliente.")},
    };
    QStringList avisos;
    for (int id : trwCampos.Ids()) {
        const auto& n = trwCampos.N(id);
        if (trwCampos.Nivel(id) != 1 || n.padre < 0 || n.imagen == 3) continue;
        const QString tabla = trwCampos.N(n.padre).texto;
        for (const Regla& r : reglas) {
            const bool esTabla = QLatin1String(r.tabla) == QLatin1String("REFERENCIAS")
                                     ? tabla == QLatin1String("Referencias")
                                     : tabla.toUpper() == QLatin1String(r.tabla);
            if (esTabla && n.texto == QString::fromUtf16(r.campo)) avisos << r.mensaje;
        }
    }
    return avisos;
}
