#pragma once
// The template designer without its window: the line tree of the template being drawn, the
// database field tree, the line-type table, the data labels, the enabled state of the
// commands and every rule that changes them (lines and fields, associations, the enabling
// rule, reading and writing the template's lines). The window shows this state and asks the
// questions; tests drive it directly.
#include "app/Rechazo.h"
#include "seqimport/designer/ArbolClaves.h"
#include "seqimport/designer/CatalogoEsquema.h"
#include "seqimport/designer/ClavesPlantilla.h"
#include "seqimport/FormatoPlantilla.h"

#include <QStringList>
#include <optional>

// The labels of the frame "Datos".
struct EtiquetasDatos {
    QString Linea, Desde, Valor, Tamano, Descripcion, Tipo, Valor2, Desde2, Tamano2;
    bool ValorHabilitado = true;
};

// The enabled state of the commands that change (the others are always enabled).
struct BotonesDisenador {
    bool NuevaLinea = false, AbrirPlantilla = false, GuardarPlantilla = false, OpcionesPlantilla = false;
    bool Borrar = false, Modificar = false, AltaCampo = false, Asociar = false, Desasociar = false;
};

// One row of the line-type table astrTiposLinea.
struct FilaTipoLinea {
    QString texto, tipo, cabecera, detalle;
    bool operator==(const FilaTipoLinea&) const = default;
};

class DisenadorPlantilla {
public:
    explicit DisenadorPlantilla(CatalogoEsquema catalogo = {});

    ArbolClaves trwLineas;
    ArbolClaves trwCampos;
    QList<FilaTipoLinea> astrTiposLinea;
    EtiquetasDatos datos;
    QString lblTamano, lblTipo;  // size and type of the database field last shown
    BotonesDisenador botones;
    int mintNivelLineas = 0;
    int mintNivelCampos = 0;
    bool mblnCambios = false;

    const CatalogoEsquema& Catalogo() const { return m_catalogo; }

    // The window's load: the field tree, the data labels, one empty row of the line-type
    // table. Returns the descriptions of the errors met while the tree was built (each once).
    QStringList Cargar();
    // RellenatrwCampos: builds the field tree again (dropping every association mark).
    QStringList RellenatrwCampos();
    void LimpiaDatosLinea();
    // The window became active again.
    void Activada() { mintNivelLineas = 0; mintNivelCampos = 0; }
    // A sample file has been loaded.
    void FicheroCargado();

    // The sample grid: a click on a cell, a change of the selected block (c1, c2: first and
    // last column; activa: active column; -1 for whole rows).
    void ClickCelda(int fila, int columna);
    void BloqueCambiado(int c1, int c2, int activa);

    // Lines and fields. The add routines refuse a key that exists (nothing changes).
    Comprobacion AnadirLineaArbol(const ClavesPlantilla::DatosLinea& d);
    Comprobacion ModificarLineaArbol(const ClavesPlantilla::DatosLinea& d);
    Comprobacion RefrescaDatosCampo(const QString& claveLinea, const QString& textoLinea);
    Comprobacion AnadirCampoArbol(const QString& claveLinea, const QString& textoLinea, const QString& fila,
                                  const ClavesPlantilla::DatosCampo& d);
    // posicion 0: the current node of the line tree.
    Comprobacion ModificarCampoArbol(const QString& textoLinea, const QString& fila, const ClavesPlantilla::DatosCampo& d,
                                     int posicion);

    // Clicks and collapses of the two trees. `plegado`: the node folded; when the selected
    // node lies under it, the folded node becomes the selected one (as the tree control does).
    void ClickLinea(int id);
    void ColapsoLinea(int plegado = -1);
    void ClickCampo(int id);
    void ColapsoCampo(int plegado = -1);
    // The enabling rule of the association commands.
    void ActivaBoton(int idLinea, int idCampo);
    void ConseguirDatoscampo(int id);
    void ConseguirDatosLinea(int id);

    // cmdAsociar: the selected template field with the selected database field.
    Comprobacion Asociar();
    // cmdDesasociar: the selected template field from the database field its association
    // names. Nothing happens for a field without association.
    void Desasociar();
    // Marks (or with an empty text only selects) the database field an association names.
    // AppError 5 for a text without "." or "-".
    void MarcaCampoAsociado(const QString& asociacion, const QString& textoCampo);
    void SeleccionaCampoPlantilla(const QString& texto);

    // cmdAltaCampo: the line a new field goes to (the current line, or the line of the
    // current field); nothing when the tree is empty.
    struct LineaElegida {
        QString clave, texto;
    };
    std::optional<LineaElegida> LineaParaCampo() const;

    // cmdModificar on a field: the dialog's data; the field is dissociated at once when it
    // was associated (asociacion keeps what it was). Nothing when the current node is no field.
    struct CampoEnDialogo {
        QString claveLinea, textoLinea;
        ClavesPlantilla::DatosCampo datos;
    };
    std::optional<CampoEnDialogo> EnviaDatosCampo();
    // Gives the current template field back the association `asociacion`, with the database
    // field that text names (found as MarcaCampoAsociado finds it). `conDatosDelCampo`: the
    // size and type labels are first refreshed from the field itself (cancel, Esc, close).
    Comprobacion Reasociar(const QString& asociacion, bool conDatosDelCampo);

    // cmdBorrar: the question to ask for the current node (nothing when the tree is empty
    // or nothing is current), then the deletion with the answer.
    std::optional<QString> PreguntaBorrar() const;
    void Borrar(bool si);

    // The template as RellenarFichero writes it: the lines in the line tree's order, and the
    // fields of every line of one name in the section of the first (where a reading puts
    // them). A line's counts are those of its name's associated fields; its kind is the one
    // the line-type table holds when its fields agree with it (a detail line holds a detail
    // field, a header line a header field), else the one they give: "Linea" with a detail
    // field, "Cabecera" with header fields only, "Nula" without associations.
    Plantilla RellenarFichero() const;
    // LimpiaPlantilla, a fresh line-type table and LeerPlantilla over a template read whole,
    // done on a copy: on an error (a repeated key, an association that cannot be taken
    // apart) the designer stays as it was and AppError is raised naming the template's line.
    // Returns the errors met while the field tree was built again (each once).
    QStringList AbrirPlantilla(const Plantilla& plantilla);
    // The required-association warnings of the save, in tree order.
    QStringList AvisosObligatorios() const;

    // The leading number of a label's text (0 when it starts with no digit).
    static int Numero(const QString& texto);

private:
    // Whether an association names a header table (companies, their accounts, remittances):
    // by the table node of the database field it names, else by the table name it holds.
    bool AsociacionDeCabecera(const QString& asociacion) const;
    // Whether a line node other than `id` has the text `texto`.
    bool OtraLineaLlamada(int id, const QString& texto) const;
    // Whether a field of a line named `textoLinea` (other than the node `excepto`) has the
    // same entry as `d` apart from its association: the template file could not tell them
    // apart, since the fields of every line of one name are read back under its first line.
    bool CampoRepetido(const QString& textoLinea, const ClavesPlantilla::DatosCampo& d, int excepto) const;
    // A line renamed from `viejo` to `nuevo` takes its rows of the line-type table along.
    void TipoLineaRenombrada(int id, const QString& viejo, const QString& nuevo);
    QStringList LimpiaPlantilla();
    void LeerPlantilla(const Plantilla& plantilla);
    void CargaCampoArbol(const QString& texto, const QString& claveLinea);
    int BuscaCampoAsociado(const QString& asociacion, const QString& textoCampo) const;
    int TamanoCampoBD(int idCampo) const;

    CatalogoEsquema m_catalogo;
};
