// The template designer's template: writing its lines from the trees and the line-type table,
// reading a template back into them, and the required-association warnings of the save.
#include "seqimport/designer/DisenadorPlantilla.h"

#include "app/Recursos.h"
#include "base/AppError.h"
#include "seqimport/designer/ArbolCamposBD.h"

#include <QHash>
#include <QSet>

using namespace ClavesPlantilla;

// ---- the template file ----

Plantilla DisenadorPlantilla::RellenarFichero() const {
    // The fields of each line name, in the order of its lines and theirs.
    QHash<QString, QList<CampoPlantilla>> campos;
    // Collects the fields of all lines that share a name into one list. Example: two lines named
    // "A" with fields x, y and z give campos["A"] = x, y, z.
    for (int id : trwLineas.Hijos(-1)) {
        // operator[] makes an empty list the first time a name is met, so a line with no fields
        // still gets an entry.
        QList<CampoPlantilla>& lista = campos[trwLineas.N(id).texto];
        for (int hijo : trwLineas.Hijos(id)) {
            const DatosCampo c = LeerClaveCampo(trwLineas.N(hijo).clave);
            lista << CampoPlantilla{c.descripcion, c.desde, c.tamano, c.tipo, c.asociacion};
        }
    }
    Plantilla p;
    // Holds the names whose fields have already been written.
    QSet<QString> escritos;
    for (int id : trwLineas.Hijos(-1)) {
        const auto& n = trwLineas.N(id);
        const DatosLinea d = LeerClaveLinea(n.clave);
        LineaPlantilla l;
        l.Nombre = d.descripcion;
        l.Clave = {d.valor, d.desde, d.tamano};
        if (d.segunda) l.Clave2 = ClavePlantilla{d.valor2, d.desde2, d.tamano2};
        // The counts come from all fields of the name, not only this node's children, so every
        // line of one name gets the same counts.
        const QList<CampoPlantilla>& deSuNombre = campos.value(n.texto);
        for (const CampoPlantilla& c : deSuNombre) {
            // A field whose association is blank or only spaces is counted nowhere.
            if (c.Asociacion.trimmed().isEmpty()) continue;
            ++(AsociacionDeCabecera(c.Asociacion) ? l.NumCabecera : l.NumDetalle);
        }
        QString tipo;
        // Takes the first row with this text and a non-empty kind, so the empty row that is loaded
        // with the window is skipped.
        for (const FilaTipoLinea& f : astrTiposLinea)
            if (f.texto == n.texto && !f.tipo.isEmpty()) {
                tipo = f.tipo;
                break;
            }
        // Example: the table says "Cabecera", but the fields give NumCabecera 0 and NumDetalle 3,
        // so the kind becomes "Linea". With no associations at all, the kind is "Nula" whatever
        // the table says.
        if (l.NumCabecera == 0 && l.NumDetalle == 0) l.Tipo = QStringLiteral("Nula");
        else if ((tipo == QLatin1String("Linea") && l.NumDetalle > 0) || (tipo == QLatin1String("Cabecera") && l.NumCabecera > 0))
            l.Tipo = tipo;
        else l.Tipo = l.NumDetalle > 0 ? QStringLiteral("Linea") : QStringLiteral("Cabecera");
        // Only the first line of a name carries the fields. Later lines of that name are written
        // with no fields.
        if (!escritos.contains(n.texto)) {
            escritos.insert(n.texto);
            l.Campos = deSuNombre;
        }
        p.Lineas << l;
    }
    return p;
}

QStringList DisenadorPlantilla::LimpiaPlantilla() {
    // Builds the field tree again first, which drops its association marks, and then empties the
    // line tree.
    const QStringList errores = RellenatrwCampos();
    trwLineas.Limpiar();
    LimpiaDatosLinea();
    botones.Asociar = botones.Desasociar = false;
    return errores;
}

QStringList DisenadorPlantilla::AbrirPlantilla(const Plantilla& plantilla) {
    // The work is done on a copy, so an AppError thrown while reading leaves *this untouched. The
    // copy replaces it only after a full read.
    DisenadorPlantilla copia = *this;
    const QStringList errores = copia.LimpiaPlantilla();
    // One empty row is set before LeerPlantilla appends one row per line.
    copia.astrTiposLinea = {FilaTipoLinea{}};
    copia.LeerPlantilla(plantilla);
    // Keeps the change flag as it was before the open, whatever clearing and reading did to it.
    copia.mblnCambios = mblnCambios;
    *this = std::move(copia);
    return errores;
}

void DisenadorPlantilla::LeerPlantilla(const Plantilla& plantilla) {
    // Line numbers of the file as the writer lays it out, for the error messages.
    int numero = 1;
    auto fallo = [&](const AppError& e) {
        // Keeps the error's number and source and appends the template line number.
        return AppError(e.Number, e.Description + QStringLiteral(" (línea %1 de la plantilla)").arg(numero), e.Source);
    };
    for (const LineaPlantilla& l : plantilla.Lineas) {
        ++numero;
        // Text after the end mark joins the line's key; a "/" or "\\" there would be taken for
        // its kind part when the line is written and read again.
        QString partes = l.Nombre + l.Clave.Valor + l.Clave.Inicio + l.Clave.Longitud;
        if (l.Clave2) partes += l.Clave2->Valor + l.Clave2->Inicio + l.Clave2->Longitud;
        if (partes.contains(QLatin1Char('/')) || partes.contains(QLatin1Char('\\')))
            throw fallo(AppError(5, QStringLiteral("La entrada de línea \"%1\" tiene \"/\" o \"\\\" fuera de su tipo.").arg(l.Nombre),
                                 QStringLiteral("LeerPlantilla")));
        QString texto = TextoLineaPlantilla(l);
        ClavesPlantilla::GetTipoLinea(texto);
        // Adds one row per line, with the counts as text, so RellenarFichero can find the kind by
        // name.
        astrTiposLinea << FilaTipoLinea{l.Nombre, l.Tipo, QString::number(l.NumCabecera), QString::number(l.NumDetalle)};
        try {
            // Image 1 marks a line node. Any AppError from Anadir is thrown again with the line
            // number.
            trwLineas.Anadir({}, texto, l.Nombre, 1);  // CargaLineaArbol
        } catch (const AppError& e) {
            throw fallo(e);
        }
    }
    ++numero;  // [CAMPOS]
    QString ultima;
    bool primera = true;
    for (const LineaPlantilla& l : plantilla.Lineas) {
        // A section line is counted once for each run of consecutive lines with the same name.
        // Example: the names A, A, B add two lines.
        if (primera || l.Nombre != ultima) ++numero;
        primera = false;
        ultima = l.Nombre;
        QString claveLinea;
        // Fields go under the first line node with this name, the same node RellenarFichero takes
        // them from.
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
    // When no line node has the name, the field is not added.
    if (claveLinea.isEmpty()) return;
    const qsizetype igual = texto.indexOf(QLatin1Char('='));
    if (igual <= 0) return;
    QString desc = texto.left(igual);
    // Line names were already refused if they held "/", so the first "/" is the one LeerPlantilla
    // joined in. Example: "A|/Importe=..." gives "Importe".
    desc = desc.mid(desc.indexOf(QLatin1Char('/')) + 1);
    // The association is read after the entry's third comma: a comma in the description would
    // move it, and the field would be written back otherwise than it was read.
    if (desc.contains(QLatin1Char(',')))
        throw AppError(5, QStringLiteral("La descripción del campo \"%1\" contiene \",\", que separa las partes del campo.").arg(desc),
                       QStringLiteral("LeerPlantilla"));
    const QString asociacion = ConseguircampoAsociado(texto);
    int imagen = 2;
    if (!asociacion.trimmed().isEmpty()) {
        // An empty description is passed as a space, because an empty text would only select the
        // field. Image 3 marks an associated field and image 2 a plain one.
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
        // Only level-1 field nodes with a parent table are checked, and only when they are not
        // marked as associated (image 3).
        if (trwCampos.Nivel(id) != 1 || n.padre < 0 || n.imagen == 3) continue;
        const QString tabla = trwCampos.N(n.padre).texto;
        for (const Regla& r : reglas) {
            // "REFERENCIAS" matches only the exact text "Referencias". Every other table is
            // compared after toUpper.
            const bool esTabla = QLatin1String(r.tabla) == QLatin1String("REFERENCIAS")
                                     ? tabla == QLatin1String("Referencias")
                                     : tabla.toUpper() == QLatin1String(r.tabla);
            // Adds one warning for each matching rule, in the order Ids gives.
            if (esTabla && n.texto == QString::fromUtf16(r.campo)) avisos << r.mensaje;
        }
    }
    return avisos;
}
