#pragma once
// The main window of a session: the tree of remittances by type on the left; on the right
// the remittance grid or the document grid with the totals of one remittance; menus and
// toolbar whose commands are enabled from one command state; the row commands, the two
// searches, in-place editing of a remittance's description and a document's amount; the
// commands that open the program's other windows and tools; the inactivity close, exit and
// change of user.
#include "mainwindow/EstadoComandos.h"

#include <QHash>
#include <QIcon>
#include "app/LectoraPrograma.h"
#include "app/ui/VentanaVTL.h"

#include <memory>

class AppError;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
struct RemesaMostrada;
struct TotalesRemesa;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class Spread;

class frmVTL : public VentanaPrincipalVTL {
    Q_OBJECT
public:
    explicit frmVTL(QWidget* parent = nullptr);
    ~frmVTL() override;

    // Unload from code: no question; the mouse watch removed; the instance released.
    void Descargar();

    // --- Public members -------------------------------------------------------------------
    double IdRemesa = 0;
    bool blnTrwExpand = false;
    // 1-based pre-order index of the selected node; 0: none. Found again by the node's key
    // whenever the tree changes, so nodes added or removed before it do not move it.
    long lngNodeSeleccionado = 0;
    QString strBusqueda;
    long lngRowSelOrd = 0;
    long lngRowSelRem = 0;
    int ColElegida = 0;
    bool blnQVMayor = false;
    bool blnQVMenor = false;
    bool blnOtrasEntMayor = false;
    bool blnOtrasEntMenor = false;

    // --- Public methods -------------------------------------------------------------------
    void sprGrid_KeyPress(int Index, int& KeyAscii);
    void tvwDatos_NodeClick(QTreeWidgetItem* nodo);
    int intGet_Nivel_Nodo(QTreeWidgetItem* nodo) const;
    void Carga_Spr_remesas(const QString& strTipo);
    void Carga_Spr_Talones();
    void VaciaTotales();
    void CargaBotones(const EstadoComandos& estado);
    void EliminaRemesas();
    void EliminaTalones();
    void ModificaRemesa(double codRemesa);
    void ModificaTalon(double IdTalon);
    void BuscaSeleccionadoRemesa();
    void BuscaSeleccionadoTalon();
    QString SetlblMemo(const QString& strAux) const;
    void CambiaEstado(int Estado);
    QString BuscaPrimerSeleccionado() const;
    void CargaMenus(const EstadoComandos& estado);
    void RellenaTotalesRemesa();
    void MostrarTotales(const TotalesRemesa& t);  // the five labels of fraTotales
    void SaveDescRemesa(const QString& strDesc, double dblRemesa);
    bool SaveImporteTalones(double dblImporte, double dblTalon);
    QVariant GetImporteTalones(double dblTalon);
    void RefreshToolbar();
    void RecargaRemesasTipo();
    // The tree rebuilt whole (every node collapsed); the remittance form and the importers
    // call it after they change remittances.
    void LoadArbolRemesas();
    // The same, keeping the expansion of the type nodes and the selected node.
    void ReconstruirArbol();
    // After a save in the remittance form: the tree rebuilt and the saved remittance's type
    // (QVT, QVN, OET, OEN) selected, its list shown.
    void MostrarTipoGuardado(const QString& codigo);
    // The node at a 1-based pre-order index (nullptr when out of range) and the node count.
    QTreeWidgetItem* Nodo(long indice) const;
    long NumeroNodos() const;
    long IndiceNodo(const QTreeWidgetItem* nodo) const;  // 0 for none
    // The toolbar button of a key ("EXPORTAR", "NUEVO", ...).
    QAction* Boton(const QString& key) const { return m_botones.value(key); }
    // The pictures of ilsMoreIcons by index (1, 2, 7, 8, 9, 10, 11).
    static QIcon ilsMoreIcons(int indice);
    static QIcon ilsMoreIconsNuevo(int indice);  // drawn afresh, without the cache

    // --- Controls -------------------------------------------------------------------------
    QMenu* mnuArchivo;
    QAction* mnuArchivo_Generar_Fich_Envio;
    QAction* mnuArchivo_Importar_CSB;
    QAction* mnuArchivo_Importar_BeneCSB;
    QMenu* mnuArchivo_ImpSec;
    QAction* mnuArchivo_ImportarDatos;
    QAction* mnuArchivo_Plantilla;
    QAction* mnuArchivo_Cambio_Usuario;
    QAction* mnuArchivo_Salir;
    QMenu* mnuEdicion;
    QAction* mnuEdicion_Alta;
    QAction* mnuEdicion_Baja;
    QAction* mnuEdicion_Modificacion;
    QAction* mnuEdicion_ModiMasivas;
    QAction* mnu_Cambio_Moneda;
    QAction* mnuEdicion_Activar;
    QAction* mnuEdicion_Desactivar;
    QAction* mnuEdicion_Buscar;
    QAction* mnuEdicion_BuscarSig;
    QMenu* mnuHerram;
    QMenu* mnuHerram_Informes;
    QAction* mnuHerram_Informes_Talones;
    QAction* mnuHerram_Informes_Benef;
    QAction* mnuHerram_Mante_Clientes;
    QAction* mnuHerram_Mante_Ordenantes;
    QAction* mnuHerram_Eurocalc;
    QAction* mnuHerram_Historicos;
    QAction* mnuHerram_ConsultaLog;
    QAction* mnuHerram_Config;
    QMenu* mnuHerram_HerramBD;
    QAction* mnuHerram_Compact;
    QAction* mnuHerram_Reparar;
    QAction* mnuHerram_CopiaSegur;
    QMenu* mnuHerram_Lectora;
    QAction* mnuHerram_ConfigLectora;
    QAction* mnuHerram_SelLectora;
    QMenu* mnuAyuda;
    QAction* mnuAyuda_Ayuda;
    QAction* mnuAyuda_AcercaDe;
    QToolBar* tbrBarra;
    QSplitter* fraResize;  // the splitter between the tree and the pane
    QWidget* panIzquierdo;
    QTreeWidget* tvwDatos;
    QLabel* imgLogo;
    QWidget* picVarios;
    Spread* sprGrid[2];
    QLabel* lblRemSel;
    QLabel* lblMoneda;
    QLabel* lblMemo;
    QFrame* fraTotales;
    QLabel* lblCampo[5];
    QLabel* lblNumTalones;
    QLabel* lblImporteTotal;
    QLabel* lblTotalAct;
    QLabel* lblimporteTotalActivadas;
    QLabel* lblTotalDesac;
    QLabel* stbPanel1;  // "Elemento Seleccionado :"
    QLabel* stbMemoIcono;
    QLabel* stbMemo;    // panel "memo": the selected node's text and picture
    QLabel* stbUsuario;
    QLabel* stbEmpresa;
    QTimer* TmrInactividad;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    void ConstruirControles();
    void ConstruirMenus();
    void ConstruirBarra();
    void Conectar();
    void Form_Load() override;
    void Form_Activate();
    void Form_Deactivate();
    void AjustaColumnas();
    void ConfigurarGrids();
    EstadoComandos EstadoActual() const;
    void AplicarEstado(const EstadoComandos& estado);
    bool EsVistaRemesas() const;
    bool EsVistaTalones() const;
    QString CodigoTipoSeleccionado() const;
    void SeleccionarFila(Spread* spr, int fila);
    void ClickRemesa(int fila);
    // The remittance a row of the remittance grid shows: its id, the session's company and the
    // type of the list.
    RemesaMostrada RemesaDeFila(double id) const;
    // Whether the row's remittance is still there; when it is not (deleted by another copy,
    // its key perhaps given to another company's or type's remittance since), the clerk is
    // told once and the list and the tree are read again.
    bool RemesaSigue(double id);
    void RemesaYaNoExiste();
    // The same for a remittance node of the tree: when its remittance is gone (or its key names
    // another company's or type's), the clerk is told, the type's remittances are read again
    // and the type's list is shown. False then.
    bool RemesaDelNodoSigue(QTreeWidgetItem* nodo);
    bool RemesaDelNodoExiste(QTreeWidgetItem* nodo);
    // The type's remittances read again and its list shown in place of the node's documents.
    void MostrarTipoDelNodo(QTreeWidgetItem* nodo);
    // The documents' list read again once the entry window has closed; when its remittance went
    // meanwhile (the window told the clerk so, and closed), the type's list in its place.
    void RecargarTrasEntrada();
    // A failed reading of the document grid's rows (while the grid draws): shown once the
    // current event is over, one message for the failures of that moment.
    void AvisarErrorLectura(const AppError& e);
    // "El documento no existe.": a row command found no document of its row in the
    // remittance on show (gone, or moved to another one), and changed nothing.
    void AvisarTalonNoExiste();

    // Command handlers.
    void mnuArchivo_Generar_Fich_Envio_Click();
    void mnuArchivo_Importar_CSB_Click();
    void mnuArchivo_Importar_BeneCSB_Click();
    void mnuArchivo_ImportarDatos_Click();
    void mnuArchivo_Plantilla_Click();
    void mnuArchivo_Cambio_Usuario_Click();
    void mnuArchivo_Salir_Click();
    void mnuEdicion_Alta_Click();
    void mnuEdicion_Baja_Click();
    void mnuEdicion_Modificacion_Click();
    void mnuEdicion_Activar_Click() { CambiaEstado(1); }
    void mnuEdicion_Desactivar_Click() { CambiaEstado(2); }
    void mnuEdicion_Buscar_Click();
    void mnuEdicion_BuscarSig_Click();
    void mnuHerram_Informes_Talones_Click();
    void mnuHerram_Informes_Benef_Click();
    void mnuHerram_Informes_Click();
    void mnuHerram_Mante_Clientes_Click();
    void mnuHerram_Mante_Ordenantes_Click();
    void mnuHerram_Historicos_Click();
    void mnuHerram_ConsultaLog_Click();
    void mnuHerram_Config_Click();
    void mnuHerram_Compact_Click();
    void mnuHerram_Reparar_Click();
    void mnuHerram_CopiaSegur_Click();
    void mnuHerram_SelLectora_Click();
    void mnuHerram_ConfigLectora_Click();
    void mnuAyuda_Ayuda_Click();
    void mnuAyuda_AcercaDe_Click();
    void imgLogo_Click();
    void RecargaTrasImportar();

    // Grid and tree events.
    void sprGrid_Click(int Index, int Col, int Row);
    void sprGrid_DblClick(int Index, int Col, int Row);
    void sprGrid_KeyDown(int Index, int KeyCode, int Shift);
    void sprGrid_KeyUp(int Index, int KeyCode, int Shift);
    void sprGrid_LeaveCell(int Index, int Col, int Row, int NewCol, int NewRow, bool* Cancel);
    void FinEdicionDescripcion(int Row);
    void FinEdicionImporte(int Row);
    // A cell of either grid is being typed into (the grid in edit mode).
    bool EdicionEnCurso() const;
    // Ends an edit in progress as leaving its cell ends it: what was typed is stored for the
    // row it was typed into, or refused with its message (an error is shown, as there). Run
    // before anything replaces the grid's rows, acts on them or takes the window away. False
    // when ending it reloaded a list (a refused description): the rows chosen are gone.
    bool TerminarEdicion();
    void tvwDatos_Expand(QTreeWidgetItem* nodo);
    void CargaRemesasTipo(const QString& strTipo);
    void tvwDatos_KeyDown(int KeyCode);
    void ResituarNodo();
    QTreeWidgetItem* NodoDeClave(const QString& clave) const;  // nullptr when none

    void TmrInactividad_Timer();
    void CierreInactividad();
    void DescargarOtrasVentanas();

    // Runs a command: an error it raises is shown and the window stays usable.
    template <typename F> void Proteger(F&& f);

    QHash<QString, QAction*> m_botones;
    // The cheque reader: usable (decided at load), and the reader object the configuration
    // command may leave behind, stopped at the inactivity close.
    void ComprobarLectora();
    void DetenerLectora();
    bool blnLectora = false;
    std::unique_ptr<ObjetoLectora> objLectora;

    bool m_descargaDesdeCodigo = false;
    bool m_activada = false;  // Form_Activate has run (at the first show); the base's flag is Form_Load's
    bool m_guardandoCelda = false;
    long m_cargasListas = 0;  // loads of either list so far (TerminarEdicion tells one apart)
    bool m_avisoLecturaPendiente = false;
    QString m_claveNodo;  // key of the node lngNodeSeleccionado names
    QString m_tipoRemesas;  // type code of the remittance list last loaded
    // The list was loaded by the load and nothing has run since: the first activation does
    // not load it again.
    bool m_listaDeLaCarga = false;
};
