/*
 * Holds the template designer's state and rules apart from any widget. trwLineas holds template
 * lines at level 0 and their fields at level 1. trwCampos holds database tables and their fields,
 * filled by Cargar. datos holds the label values and botones the enabled buttons. astrTiposLinea
 * counts, for each line description, its associations with header and detail tables. The click
 * handlers select nodes and refresh datos and botones. The add and modify commands keep keys
 * unique. Asociar and Desasociar link a template field to a database field by editing both nodes'
 * keys, texts and images and the type counters. Image 3 marks an associated node and 2 an
 * unassociated one.
 */
#include "seqimport/designer/DisenadorPlantilla.h"

#include "app/Recursos.h"
#include "base/AppError.h"
#include "seqimport/designer/ArbolCamposBD.h"

using namespace ClavesPlantilla;

namespace {
QString TituloImportacion() { return Recurso(1000); }

Rechazo Aviso(const QString& texto, const QString& titulo) {
    Rechazo r;
    r.texto = texto;
    r.titulo = titulo;
    r.icono = MsgIcon::Information;
    return r;
}

// Blank or non-numeric text counts as 0: "" with +1 gives "1".
QString Incrementar(const QString& s, int d) { return QString::number(s.trimmed().toInt() + d); }
}  // namespace

DisenadorPlantilla::DisenadorPlantilla(CatalogoEsquema catalogo) : m_catalogo(std::move(catalogo)) {}

// Only the leading digits count: "255 x" gives 255, and "abc" gives 0.
int DisenadorPlantilla::Numero(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isDigit()) ++i;
    return texto.left(i).toInt();
}

QStringList DisenadorPlantilla::Cargar() {
    // The errors from filling the database tree are returned to the caller. Afterwards the labels
    // are reset and the type list holds one empty row.
    const QStringList errores = RellenatrwCampos();
    LimpiaDatosLinea();
    astrTiposLinea = {FilaTipoLinea{}};
    return errores;
}

QStringList DisenadorPlantilla::RellenatrwCampos() { return ArbolCamposBD::Rellenar(trwCampos, m_catalogo); }

void DisenadorPlantilla::LimpiaDatosLinea() {
    datos.Linea = datos.Desde = datos.Tamano = QStringLiteral("1");
    datos.Valor.clear();
    datos.Descripcion.clear();
    datos.Tipo.clear();
}

void DisenadorPlantilla::FicheroCargado() {
    botones.NuevaLinea = botones.AbrirPlantilla = botones.GuardarPlantilla = botones.OpcionesPlantilla = true;
}

void DisenadorPlantilla::ClickCelda(int fila, int columna) {
    datos.Linea = QString::number(fila);
    datos.Desde = QString::number(columna);
    datos.Tamano = QStringLiteral("1");
}

void DisenadorPlantilla::BloqueCambiado(int c1, int c2, int activa) {
    // The start is the lower of the anchor column and the active column; -1 leaves Desde
    // unchanged. The size spans c1..c2 inclusive, so columns 3 to 7 give 5.
    const int menor = std::min(c1, activa);
    if (menor != -1) datos.Desde = QString::number(menor);
    datos.Tamano = QString::number(c2 - c1 + 1);
}

// ---- lines and fields ----

Comprobacion DisenadorPlantilla::AnadirLineaArbol(const DatosLinea& d) {
    // A duplicate is judged by the whole key, so two lines may share a description if their values
    // differ.
    const QString clave = ClaveLinea(d);
    if (trwLineas.Buscar(clave) >= 0)
        return Aviso(QStringLiteral("La línea no se puede añadir, porque ya existe una línea con el mismo nombre"),
                     TituloImportacion());
    trwLineas.Anadir({}, clave, d.descripcion, 1);
    return std::nullopt;
}

Comprobacion DisenadorPlantilla::ModificarLineaArbol(const DatosLinea& d) {
    const int id = trwLineas.Seleccionado();
    if (id < 0) return std::nullopt;
    const QString clave = ClaveLinea(d);
    const int otro = trwLineas.Buscar(clave);
    // Finding the node's own key is not a conflict.
    if (otro >= 0 && otro != id)
        return Aviso(QStringLiteral("La línea no se puede modificar, porque ya existe una línea con el mismo nombre"),
                     TituloImportacion());
    const QString viejo = trwLineas.N(id).texto;
    // Lines with the same description count as one for field duplicates. So on a rename, each
    // child field is checked against the fields already under lines of the new name.
    if (d.descripcion != viejo)
        for (int hijo : trwLineas.Hijos(id)) {
            const DatosCampo c = LeerClaveCampo(trwLineas.N(hijo).clave);
            if (CampoRepetido(d.descripcion, c, hijo))
                return Aviso(QStringLiteral("La línea no se puede modificar, porque otra línea con ese nombre ya tiene el "
                                            "campo %1")
                                 .arg(c.descripcion),
                             TituloImportacion());
        }
    trwLineas.FijarClave(id, clave);
    trwLineas.FijarTexto(id, d.descripcion);
    // The type rows follow the new description.
    if (d.descripcion != viejo) TipoLineaRenombrada(id, viejo, d.descripcion);
    return std::nullopt;
}

bool DisenadorPlantilla::OtraLineaLlamada(int id, const QString& texto) const {
    for (int l : trwLineas.Hijos(-1))
        if (l != id && trwLineas.N(l).texto == texto) return true;
    return false;
}

// Fields are equal when description, start, size and type all match; the association is not
// compared. excepto keeps a field from matching itself.
bool DisenadorPlantilla::CampoRepetido(const QString& textoLinea, const DatosCampo& d, int excepto) const {
    for (int l : trwLineas.Hijos(-1)) {
        if (trwLineas.N(l).texto != textoLinea) continue;
        for (int f : trwLineas.Hijos(l)) {
            if (f == excepto) continue;
            const DatosCampo c = LeerClaveCampo(trwLineas.N(f).clave);
            if (c.descripcion == d.descripcion && c.desde == d.desde && c.tamano == d.tamano && c.tipo == d.tipo)
                return true;
        }
    }
    return false;
}

void DisenadorPlantilla::TipoLineaRenombrada(int id, const QString& viejo, const QString& nuevo) {
    // If the line joins other lines of the new name and one of their rows already has a type, that
    // type wins and nothing moves.
    if (OtraLineaLlamada(id, nuevo)) {
        // It joins the lines of that name: their kind holds when they have one.
        for (const FilaTipoLinea& f : std::as_const(astrTiposLinea))
            if (f.texto == nuevo && !f.tipo.isEmpty()) return;
    } else {
        // Rows left under the new name by lines no longer in the tree.
        astrTiposLinea.removeIf([&](const FilaTipoLinea& f) { return f.texto == nuevo; });
    }
    const bool quedaViejo = OtraLineaLlamada(id, viejo);
    // n is taken before the loop, so the copies appended below are not visited again.
    const qsizetype n = astrTiposLinea.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (astrTiposLinea[i].texto != viejo) continue;
        // While another line still uses the old name, its rows stay and copies go to the new name;
        // otherwise the rows are renamed in place.
        if (quedaViejo) {
            FilaTipoLinea copia = astrTiposLinea[i];
            copia.texto = nuevo;
            astrTiposLinea << copia;
        } else {
            astrTiposLinea[i].texto = nuevo;
        }
    }
}

Comprobacion DisenadorPlantilla::RefrescaDatosCampo(const QString& claveLinea, const QString& textoLinea) {
    Comprobacion resultado;
    // Positions are 1-based in tree order.
    for (int pos = 1; pos <= trwLineas.Cuenta(); ++pos) {
        const int id = trwLineas.IdEn(pos);
        const auto& n = trwLineas.N(id);
        // Only the fields whose parent key is claveLinea are re-keyed, with the current
        // datos.Linea as their row. The first refusal is returned, but the later fields are still
        // updated.
        if (trwLineas.Nivel(id) != 1 || n.padre < 0 || trwLineas.N(n.padre).clave != claveLinea) continue;
        if (n.clave.trimmed().isEmpty()) continue;
        const Comprobacion c = ModificarCampoArbol(textoLinea, datos.Linea, LeerClaveCampo(n.clave), pos);
        if (c && !resultado) resultado = c;
    }
    return resultado;
}

Comprobacion DisenadorPlantilla::AnadirCampoArbol(const QString& claveLinea, const QString& textoLinea, const QString& fila,
                                                  const DatosCampo& d) {
    // The duplicate check runs before the line is looked up. A missing line therefore gives no
    // message and adds nothing.
    DatosCampo sin = d;
    sin.asociacion.clear();
    const QString clave = ClaveCampo(textoLinea, fila, sin);
    if (trwLineas.Buscar(clave) >= 0 || CampoRepetido(textoLinea, sin, -1))
        return Aviso(QStringLiteral("El Campo no se puede añadir, porque ya existe un campo con el mismo nombre"),
                     TituloImportacion());
    if (trwLineas.Buscar(claveLinea) < 0) return std::nullopt;
    trwLineas.Anadir(claveLinea, clave, d.descripcion, 2);
    return std::nullopt;
}

Comprobacion DisenadorPlantilla::ModificarCampoArbol(const QString& textoLinea, const QString& fila, const DatosCampo& d,
                                                     int posicion) {
    // A position of 0 means the selected node; otherwise the node at that position is used.
    const int id = posicion == 0 ? trwLineas.Seleccionado() : trwLineas.IdEn(posicion);
    if (id < 0) return std::nullopt;
    const QString clave = ClaveCampo(textoLinea, fila, d);
    const int otro = trwLineas.Buscar(clave);
    if ((otro >= 0 && otro != id) || CampoRepetido(textoLinea, d, id))
        return Aviso(QStringLiteral("El Campo no se puede modificar, porque ya existe un campo con el mismo nombre"),
                     TituloImportacion());
    trwLineas.FijarClave(id, clave);
    trwLineas.FijarTexto(id, d.descripcion);
    return std::nullopt;
}

// ---- labels ----

void DisenadorPlantilla::ConseguirDatosLinea(int id) {
    if (!trwLineas.Existe(id)) return;
    const DatosLinea d = LeerClaveLinea(trwLineas.N(id).clave);
    datos.Descripcion = d.descripcion;
    datos.Valor = d.valor;
    datos.ValorHabilitado = true;
    datos.Desde = d.desde;
    datos.Tamano = d.tamano;
    datos.Valor2 = d.valor2;
    datos.Desde2 = d.desde2;
    datos.Tamano2 = d.tamano2;
    datos.Tipo.clear();
}

void DisenadorPlantilla::ConseguirDatoscampo(int id) {
    if (!trwLineas.Existe(id)) return;
    // datos is reset first, so the line-only parts are cleared. Valor shows "0" and is disabled
    // for a field.
    datos = EtiquetasDatos{};
    const DatosCampo d = LeerClaveCampo(trwLineas.N(id).clave);
    datos.Descripcion = d.descripcion;
    datos.Valor = QStringLiteral("0");
    datos.ValorHabilitado = false;
    datos.Desde = d.desde;
    datos.Tamano = d.tamano;
    datos.Tipo = d.tipo;
}

// ---- clicks ----

void DisenadorPlantilla::ClickLinea(int id) {
    if (!trwLineas.Existe(id)) return;
    trwLineas.Seleccionar(id);
    // Level 0 is a line and level 1 is a field.
    mintNivelLineas = trwLineas.Nivel(id);
    if (mintNivelLineas != 1) {
        botones.Desasociar = botones.Asociar = false;
        botones.Borrar = botones.Modificar = botones.AltaCampo = true;
        ConseguirDatosLinea(id);
        return;
    }
    ConseguirDatoscampo(id);
    // For an associated field, the database field it names is selected in trwCampos and the size
    // and type labels are filled. An AppError for a bad association is swallowed there.
    if (trwLineas.N(id).imagen == 3) {
        try {
            MarcaCampoAsociado(ConseguircampoAsociado(trwLineas.N(id).clave), QString());
        } catch (const AppError&) {
            // an association that names no table leaves the field tree as it is
        }
        if (trwCampos.Seleccionado() >= 0) ActivaBoton(id, trwCampos.Seleccionado());
    }
    // mintNivelCampos is the level from the last ClickCampo.
    if (mintNivelCampos == 1) {
        if (trwCampos.Seleccionado() >= 0) ActivaBoton(id, trwCampos.Seleccionado());
    } else {
        botones.Desasociar = botones.Asociar = false;
        botones.Borrar = botones.Modificar = botones.AltaCampo = true;
    }
}

namespace {
// The folded node takes the selection from a node under it.
void SeleccionAlPlegar(ArbolClaves& arbol, int plegado) {
    if (!arbol.Existe(plegado)) return;
    // This walks up from the selection. If one of its ancestors is a direct child of the folded
    // node, the selection was hidden and moves to the folded node.
    for (int n = arbol.Seleccionado(); n >= 0 && arbol.Existe(n); n = arbol.N(n).padre)
        if (n != plegado && arbol.N(n).padre == plegado) {
            arbol.Seleccionar(plegado);
            return;
        }
}
}  // namespace

void DisenadorPlantilla::ColapsoLinea(int plegado) {
    SeleccionAlPlegar(trwLineas, plegado);
    const int sel = trwLineas.Seleccionado();
    // When a line (level 0) is left selected, the association buttons are turned off.
    if (sel >= 0 && trwLineas.Nivel(sel) == 0) botones.Asociar = botones.Desasociar = false;
}

void DisenadorPlantilla::ClickCampo(int id) {
    if (!trwCampos.Existe(id)) return;
    trwCampos.Seleccionar(id);
    mintNivelCampos = trwCampos.Nivel(id);
    if (mintNivelCampos != 1) {
        botones.Desasociar = botones.Asociar = false;
        lblTamano.clear();
        lblTipo.clear();
        return;
    }
    ArbolCamposBD::TamanoYTipo(m_catalogo, trwCampos.N(id).clave, false, lblTamano, lblTipo);
    const int img = trwCampos.N(id).imagen;
    // A database field with image 3 or 5 is associated. The text after its ": " names a template
    // field, which is then selected in the line tree.
    if (img == 3 || img == 5) {
        const QString& t = trwCampos.N(id).texto;
        // For example, "Nombre : Campo" gives "Campo"; the +2 skips ": ".
        SeleccionaCampoPlantilla(t.mid(t.indexOf(QLatin1Char(':')) + 2));
        if (trwLineas.Seleccionado() >= 0) ActivaBoton(trwLineas.Seleccionado(), id);
    }
    if (mintNivelLineas == 1) {
        if (trwLineas.Seleccionado() >= 0) ActivaBoton(trwLineas.Seleccionado(), id);
    } else {
        botones.Desasociar = botones.Asociar = false;
    }
}

void DisenadorPlantilla::ColapsoCampo(int plegado) {
    SeleccionAlPlegar(trwCampos, plegado);
    const int sel = trwCampos.Seleccionado();
    if (sel >= 0 && trwCampos.Nivel(sel) == 0) botones.Asociar = botones.Desasociar = false;
}

void DisenadorPlantilla::ActivaBoton(int idLinea, int idCampo) {
    if (!trwLineas.Existe(idLinea) || !trwCampos.Existe(idCampo)) return;
    const auto& L = trwLineas.N(idLinea);
    const auto& D = trwCampos.N(idCampo);
    const QString P = D.texto.mid(D.texto.indexOf(QLatin1Char(':')) + 2);
    const int tamano = Numero(lblTamano);
    if (L.imagen == 3 && D.imagen == 3) {
        // A database field longer than 36 may carry two template fields joined by ":". Desasociar
        // is enabled when the line's field matches either of them.
        if (tamano > 36) {
            const qsizetype q = P.indexOf(QLatin1Char(':'));
            const QString antes = q < 0 ? P : P.left(q);
            const QString despues = q < 0 ? QString() : P.mid(q + 1);
            if (antes.trimmed() == L.texto || despues.trimmed() == L.texto) {
                botones.Asociar = false;
                botones.Desasociar = true;
            }
        } else {
            botones.Asociar = false;
            botones.Desasociar = L.texto.trimmed() == P.trimmed();
        }
    } else if (D.imagen == 3 || L.imagen == 3) {
        botones.Asociar = false;
        botones.Desasociar = L.imagen == 3 && D.imagen == 5;
    } else {
        botones.Asociar = true;
        botones.Desasociar = false;
    }
}

// ---- associations ----

int DisenadorPlantilla::TamanoCampoBD(int idCampo) const {
    QString tamano, tipo;
    // If the lookup fails, the size shown in the label is used instead.
    if (!ArbolCamposBD::TamanoYTipo(m_catalogo, trwCampos.N(idCampo).clave, false, tamano, tipo)) return Numero(lblTamano);
    return Numero(tamano);
}

Comprobacion DisenadorPlantilla::Asociar() {
    const int idL = trwLineas.Seleccionado();
    const int idD = trwCampos.Seleccionado();
    if (idL < 0 || idD < 0 || trwLineas.Nivel(idL) != 1 || trwCampos.Nivel(idD) != 1) return std::nullopt;
    const QString titulo = Recurso(1074);
    // The database field must be at least as long as the template field, so 10 against 20 is
    // refused. The types must agree in their first five characters, with the label upper-cased.
    if (Numero(lblTamano) < Numero(datos.Tamano))
        return Aviso(Recurso(1072) + QStringLiteral("\r\n") + Recurso(1075), titulo);
    if (lblTipo.left(5).toUpper() != datos.Tipo.left(5))
        return Aviso(Recurso(1072) + QStringLiteral("\r\n") + Recurso(1073), titulo);

    const auto& L = trwLineas.N(idL);
    const QString textoLinea = L.padre >= 0 ? trwLineas.N(L.padre).texto : QString();
    // Whether the link goes to a header depends on the name of the database field's parent table.
    const bool cabecera = trwCampos.N(idD).padre >= 0 && ArbolCamposBD::EsTablaCabecera(trwCampos.N(trwCampos.N(idD).padre).texto);
    bool hallada = false;
    // Every row with this line description is counted. A header association sets the type to
    // Cabecera; a detail association sets it to Linea even over Cabecera.
    for (FilaTipoLinea& f : astrTiposLinea) {
        if (f.texto != textoLinea) continue;
        hallada = true;
        if (cabecera) {
            if (f.tipo != QLatin1String("Cabecera")) f.tipo = QStringLiteral("Cabecera");
            f.cabecera = Incrementar(f.cabecera, 1);
        } else {
            f.tipo = QStringLiteral("Linea");
            f.detalle = Incrementar(f.detalle, 1);
        }
    }
    // A description with no row gets a new row with a count of 1.
    if (!hallada) {
        FilaTipoLinea f;
        f.texto = textoLinea;
        f.tipo = cabecera ? QStringLiteral("Cabecera") : QStringLiteral("Linea");
        (cabecera ? f.cabecera : f.detalle) = QStringLiteral("1");
        astrTiposLinea << f;
    }
    trwLineas.FijarImagen(idL, 3);
    const int imgD = trwCampos.N(idD).imagen;
    // A field longer than 36 gets image 5 on its first association. If it already had 5, or if it
    // is shorter, it gets 3.
    trwCampos.FijarImagen(idD, (imgD != 5 && TamanoCampoBD(idD) > 36) ? 5 : 3);
    // The field key gains ",[index-table].field", and the database node's text gains " : " plus
    // the field description.
    trwLineas.FijarClave(idL, trwLineas.N(idL).clave + QLatin1Char(',') + ConsigueCampo(trwCampos.N(idD).clave));
    trwCampos.FijarTexto(idD, trwCampos.N(idD).texto + QStringLiteral(" : ") + trwLineas.N(idL).texto);
    botones.Asociar = false;
    botones.Desasociar = true;
    mblnCambios = true;
    return std::nullopt;
}

int DisenadorPlantilla::BuscaCampoAsociado(const QString& asociacion, const QString& textoCampo) const {
    PartesAsociacion p;
    if (!LeerAsociacion(asociacion, p)) return -1;
    int hallado = -1;
    for (int id : trwCampos.Ids()) {
        const auto& n = trwCampos.N(id);
        // A node matches when its key contains the "-table" suffix and its name after "*" is
        // exactly the field.
        if (!n.clave.contains(p.sufijoTabla) || n.clave.mid(n.clave.indexOf(QLatin1Char('*')) + 1) != p.campo) continue;
        // A null textoCampo takes the first match. Otherwise a node listing that text is
        // preferred, with the first match as the fallback.
        if (textoCampo.isNull()) return id;
        // The node that holds this template field's text among its " : " parts.
        const QStringList partes = n.texto.split(QStringLiteral(" : "));
        for (int k = 1; k < partes.size(); ++k)
            if (partes[k].trimmed() == textoCampo.trimmed()) return id;
        if (hallado < 0) hallado = id;
    }
    return hallado;
}

bool DisenadorPlantilla::AsociacionDeCabecera(const QString& asociacion) const {
    const int idD = BuscaCampoAsociado(asociacion, QString());
    if (idD >= 0)
        return trwCampos.N(idD).padre >= 0 && ArbolCamposBD::EsTablaCabecera(trwCampos.N(trwCampos.N(idD).padre).texto);
    PartesAsociacion p;
    if (!LeerAsociacion(asociacion, p)) return false;
    // When the field is no longer in the tree, these table names decide whether it was a header
    // link; mid(1) drops the "-".
    const QString tabla = p.sufijoTabla.mid(1);
    return tabla == QLatin1String("Ordenantes") || tabla == QLatin1String("Cuentas_Ordenantes") ||
           tabla == QLatin1String("Remesas");
}

void DisenadorPlantilla::Desasociar() {
    const int idL = trwLineas.Seleccionado();
    if (idL < 0 || trwLineas.Nivel(idL) != 1) return;
    const QString clave = trwLineas.N(idL).clave;
    if (!clave.contains(QLatin1Char('['))) return;
    const QString asociacion = ConseguircampoAsociado(clave);
    // The database node is found before the keys change.
    const int idD = BuscaCampoAsociado(asociacion, trwLineas.N(idL).texto);

    const auto& L = trwLineas.N(idL);
    const QString textoLinea = L.padre >= 0 ? trwLineas.N(L.padre).texto : QString();
    const bool cabecera = AsociacionDeCabecera(asociacion);
    for (FilaTipoLinea& f : astrTiposLinea) {
        if (f.texto != textoLinea) continue;
        // Only the first row with this description is decremented.
        if (cabecera) f.cabecera = Incrementar(f.cabecera, -1);
        else f.detalle = Incrementar(f.detalle, -1);
        const int c = f.cabecera.trimmed().toInt(), d = f.detalle.trimmed().toInt();
        // When both counts reach zero, the row is emptied. A remaining detail count keeps the
        // type; when only header counts remain, the type becomes Cabecera.
        if (c <= 0 && d <= 0) f.tipo = f.cabecera = f.detalle = QString();
        else if (d > 0) {}
        else f.tipo = QStringLiteral("Cabecera");
        break;
    }

    trwLineas.FijarImagen(idL, 2);
    // QuitaCampo drops ",[" and everything after it.
    trwLineas.FijarClave(idL, QuitaCampo(clave));
    if (idD >= 0) {
        const auto& D = trwCampos.N(idD);
        QStringList partes = D.texto.split(QStringLiteral(" : "));
        // The first " : " part that equals this field's text is removed. The node keeps image 5
        // only if another part remains and the field is longer than 36; otherwise it gets 2.
        for (int k = 1; k < partes.size(); ++k)
            if (partes[k].trimmed() == trwLineas.N(idL).texto.trimmed()) {
                partes.removeAt(k);
                break;
            }
        const bool quedaOtra = partes.size() > 1;
        trwCampos.FijarTexto(idD, partes.join(QStringLiteral(" : ")));
        trwCampos.FijarImagen(idD, quedaOtra && TamanoCampoBD(idD) > 36 ? 5 : 2);
    }
    botones.Asociar = true;
    botones.Desasociar = false;
    mblnCambios = true;
}

void DisenadorPlantilla::MarcaCampoAsociado(const QString& asociacion, const QString& textoCampo) {
    PartesAsociacion p;
    // An invalid text raises AppError 5, which ClickLinea catches.
    if (!LeerAsociacion(asociacion, p))
        throw AppError(5, QStringLiteral("Asociación no válida: %1").arg(asociacion), QStringLiteral("MarcaCampoAsociado"));
    // Each matching node is selected in turn, so the last match stays selected and fills the
    // labels.
    for (int id : trwCampos.Ids()) {
        const auto& n = trwCampos.N(id);
        if (!n.clave.contains(p.sufijoTabla) || n.clave.mid(n.clave.indexOf(QLatin1Char('*')) + 1) != p.campo) continue;
        trwCampos.Seleccionar(id);
        // With textoCampo, the text is appended and the image is set by the same size rule as in
        // Asociar.
        if (!textoCampo.isEmpty()) trwCampos.FijarTexto(id, n.texto + QStringLiteral(" : ") + textoCampo);
        ArbolCamposBD::TamanoYTipo(m_catalogo, n.clave, true, lblTamano, lblTipo);
        if (!textoCampo.isEmpty()) trwCampos.FijarImagen(id, (n.imagen != 5 && Numero(lblTamano) > 36) ? 5 : 3);
    }
}

void DisenadorPlantilla::SeleccionaCampoPlantilla(const QString& texto) {
    QString x = texto;
    const qsizetype q = x.indexOf(QLatin1Char(':'));
    // For a field longer than 36, only the text before " :" is searched; left(q-1) drops the
    // space.
    if (Numero(lblTamano) > 36 && q >= 0) x = x.left(std::max<qsizetype>(q - 1, 0));
    for (int id : trwLineas.Ids()) {
        const auto& n = trwLineas.N(id);
        // The first associated template field whose text matches is selected.
        if (n.imagen == 3 && n.texto.trimmed() == x.trimmed()) {
            trwLineas.Seleccionar(id);
            ConseguirDatoscampo(id);
            return;
        }
    }
}

// ---- commands of the line tree ----

std::optional<DisenadorPlantilla::LineaElegida> DisenadorPlantilla::LineaParaCampo() const {
    int id = trwLineas.Seleccionado();
    if (trwLineas.Cuenta() == 0 || id < 0) return std::nullopt;
    // A selected field leads to its parent line.
    if (trwLineas.Nivel(id) == 1) id = trwLineas.N(id).padre;
    if (id < 0) return std::nullopt;
    return LineaElegida{trwLineas.N(id).clave, trwLineas.N(id).texto};
}

std::optional<DisenadorPlantilla::CampoEnDialogo> DisenadorPlantilla::EnviaDatosCampo() {
    const int id = trwLineas.Seleccionado();
    if (id < 0 || trwLineas.Nivel(id) != 1) return std::nullopt;
    const auto& n = trwLineas.N(id);
    CampoEnDialogo c;
    c.claveLinea = n.padre >= 0 ? trwLineas.N(n.padre).clave : QString();
    c.textoLinea = LineaDeClaveCampo(n.clave);
    c.datos = LeerClaveCampo(n.clave);
    // A non-empty association is removed from both trees before the dialog opens. The edit can
    // then be linked again through Reasociar.
    if (!c.datos.asociacion.contains(QLatin1Char('['))) c.datos.asociacion.clear();
    if (!c.datos.asociacion.trimmed().isEmpty()) Desasociar();
    return c;
}

Comprobacion DisenadorPlantilla::Reasociar(const QString& asociacion, bool conDatosDelCampo) {
    const int idL = trwLineas.Seleccionado();
    if (idL < 0 || trwLineas.Nivel(idL) != 1 || !asociacion.contains(QLatin1Char('['))) return std::nullopt;
    const int idD = BuscaCampoAsociado(asociacion, QString());
    // If the field is gone from the database tree, the key and image are restored without touching
    // the counters.
    if (idD < 0) {
        // The database no longer has that field: the template keeps its association text.
        trwLineas.FijarClave(idL, trwLineas.N(idL).clave + QLatin1Char(',') + asociacion);
        trwLineas.FijarImagen(idL, 3);
        return std::nullopt;
    }
    trwCampos.Seleccionar(idD);
    ArbolCamposBD::TamanoYTipo(m_catalogo, trwCampos.N(idD).clave, false, lblTamano, lblTipo);
    // With conDatosDelCampo, the size and type that Asociar checks come from the field key rather
    // than from the labels.
    if (conDatosDelCampo) {
        const DatosCampo d = LeerClaveCampo(trwLineas.N(idL).clave);
        datos.Tamano = d.tamano;
        datos.Tipo = d.tipo;
    }
    return Asociar();
}

std::optional<QString> DisenadorPlantilla::PreguntaBorrar() const {
    const int id = trwLineas.Seleccionado();
    if (trwLineas.Cuenta() == 0 || id < 0) return std::nullopt;
    if (trwLineas.Nivel(id) == 1) {
        if (trwLineas.N(id).imagen == 3)
            return QStringLiteral("Este campo está asociado a un campo de la tabla\r\n¿Desea eliminarlo de todas formas?");
        return Recurso(1076);
    }
    return Recurso(1078);
}

void DisenadorPlantilla::Borrar(bool si) {
    const int id = trwLineas.Seleccionado();
    if (trwLineas.Cuenta() == 0 || id < 0) return;
    // mblnCambios is set even when the user answers no.
    mblnCambios = true;
    if (!si) return;
    if (trwLineas.Nivel(id) == 1) {
        if (trwLineas.N(id).imagen == 3) Desasociar();
        trwLineas.Quitar(id);
        // The node made current in its place is shown, as a click shows it, not the field gone.
        if (trwLineas.Seleccionado() >= 0) ClickLinea(trwLineas.Seleccionado());
        return;
    }
    const QString clave = trwLineas.N(id).clave;
    // Each associated field of the line is selected, shown and unassociated first, so the counters
    // and database texts are restored.
    for (int hijo : trwLineas.Hijos(id)) {
        if (trwLineas.N(hijo).imagen != 3) continue;
        trwLineas.Seleccionar(hijo);
        ClickLinea(hijo);
        Desasociar();
    }
    // The line is found again by its key, because those clicks moved the selection.
    trwLineas.Seleccionar(trwLineas.Buscar(clave));
    trwLineas.Quitar(trwLineas.Buscar(clave));
    if (trwLineas.Cuenta() > 0) {
        if (trwLineas.Seleccionado() >= 0) ClickLinea(trwLineas.Seleccionado());
    } else {
        // When the last node is gone, the labels return to their defaults and the editing buttons
        // are disabled.
        datos = EtiquetasDatos{};
        LimpiaDatosLinea();
        botones.Modificar = botones.Borrar = botones.AltaCampo = botones.Asociar = botones.Desasociar = false;
    }
}
