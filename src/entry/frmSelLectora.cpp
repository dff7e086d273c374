/*
 * Modal dialog that chooses the cheque-reader model. Form_Load reads the stored model name from
 * the registry and lists the models as checkable items, with the stored one checked. Checking or
 * double-clicking an item unchecks the rest, and Label3 shows the chosen model. Aceptar works from
 * Label3's text: it checks the model's configuration, its image folder and its plugin, then writes
 * the registry and offers to quit. The m_marcando flag makes the handlers ignore the itemChanged
 * signals raised while the code itself sets check states.
 */
#include "entry/frmSelLectora.h"

#include "app/CarpetasLectoras.h"
#include "app/Globals.h"
#include "app/Ini.h"
#include "app/MessageService.h"
#include "app/ui/CierreAplicacion.h"
#include "app/ui/HerramientasVentana.h"
#include "data/ClassRegistry.h"
#include "entry/Comunica.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmSelLectora::frmSelLectora(QWidget* parent) : VentanaVTL(parent) {
    setObjectName(QStringLiteral("frmSelLectora"));
    setWindowTitle(QString::fromUtf8("Selección de Lectora de Cheques"));
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Seleccione el tipo de Lectora que desea utilizar:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    v->addWidget(List1);
    auto* Frame1 = new QGroupBox(QStringLiteral("Lectora seleccionada"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* vf = new QVBoxLayout(Frame1);
    Label3 = new QLabel(Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    vf->addWidget(Label3);
    v->addWidget(Frame1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    CmdxAceptar = NuevoBoton(this, "CmdxAceptar", nullptr, QStringLiteral("&Aceptar"));
    cmdxCancelar = NuevoBoton(this, "cmdxCancelar", nullptr, QStringLiteral("&Cancelar"));
    h->addWidget(CmdxAceptar);
    h->addWidget(cmdxCancelar);
    v->addLayout(h);
    // itemChanged also fires when setCheckState is called in code, which is why the handler tests
    // m_marcando.
    connect(List1, &QListWidget::itemChanged, this, &frmSelLectora::List1_ItemChanged);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmSelLectora::List1_DblClick);
    connect(CmdxAceptar, &QPushButton::clicked, this, &frmSelLectora::CmdxAceptar_Click);
    // Cancelar closes the dialog without writing anything.
    connect(cmdxCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 320);
    PrepararVentana();
}

void frmSelLectora::Mostrar(QWidget* padre) {
    // The dialog lives on the stack and runs modally; its result is ignored.
    frmSelLectora frm(padre);
    frm.exec();
}

void frmSelLectora::Registrar() {
    // The registered opener ignores the parameter map.
    RegistrarVentana(QStringLiteral("frmSelLectora"), [](QWidget* padre, const QVariantMap&) { Mostrar(padre); });
}

void frmSelLectora::Form_Load() {
    gstrLectora = ClassRegistry().QueryKey(HKEY_LOCAL_MACHINE, RutaRegistroVentalio(), QStringLiteral("Lectora")).toString();
    CentrarFormulario(this);
    CargarLectoras();
}

void frmSelLectora::CargarLectoras() {
    // The flag stays set while the items are created, because setting their check state raises
    // itemChanged.
    m_marcando = true;
    List1->clear();
    for (const QString& modelo : ListaLectoras()) {
        auto* item = new QListWidgetItem(modelo, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // If the stored name matches no model, no item is checked and Label3 keeps its text.
        if (modelo == gstrLectora) {  // exact, letter case included
            item->setCheckState(Qt::Checked);
            List1->setCurrentItem(item);
            Label3->setText(modelo);
        }
    }
    m_marcando = false;
}

void frmSelLectora::List1_ItemChanged(QListWidgetItem* item) {
    if (m_marcando) return;
    m_marcando = true;
    // Runs under the flag so the unchecking does not re-enter this handler. Label3 takes the
    // item's text whether the user checked it or unchecked it.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i) != item) List1->item(i)->setCheckState(Qt::Unchecked);
    m_marcando = false;
    List1->setCurrentItem(item);
    Label3->setText(item->text());
}

void frmSelLectora::List1_DblClick(QListWidgetItem* item) {
    if (!item) return;
    m_marcando = true;
    // The double-clicked item is checked and all the others are unchecked, under the flag so
    // List1_ItemChanged does not react.
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setCheckState(List1->item(i) == item ? Qt::Checked : Qt::Unchecked);
    m_marcando = false;
    Label3->setText(item->text());
}

void frmSelLectora::CmdxAceptar_Click() {
    // The choice is Label3's text, so with nothing chosen it is empty and the configuration lookup
    // fails.
    const QString modelo = Label3->text();
    const QString config = RutaConfigLectora(modelo);
    if (config.isEmpty()) {
        MsgBox(QString::fromUtf8("Error de Configuración de Lectora."), MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
        return;
    }
    // A blank DirectorioImg in the LectoraUSB section skips the folder check.
    QString imagenes = LeerIni(config, QStringLiteral("LectoraUSB"), QStringLiteral("DirectorioImg")).trimmed();
    if (!imagenes.isEmpty()) {
        // A relative folder is taken from the model's folder, as the reader takes it.
        if (QDir::isRelativePath(imagenes)) imagenes = QFileInfo(config).absoluteDir().filePath(imagenes);
        // The error shows only when the folder is missing, the user answers Yes and mkdir fails.
        // Answering No goes on without the folder. mkdir creates only the last level, so a missing
        // parent folder makes it fail.
        if (!QFileInfo(imagenes).isDir() &&
            MsgBox(QString::fromUtf8("No existe el directorio para ubicar las imágenes. ¿Desea crearlo?"), MsgButtons::YesNo,
                   MsgIcon::Question, windowTitle()) == MsgAnswer::Yes &&
            !QDir().mkdir(imagenes)) {
            // The error number followed at once by its description: a missing parent folder is
            // "path not found", anything else "path/file access error".
            const bool sinPadre = !QFileInfo(QFileInfo(imagenes).absolutePath()).isDir();
            // The error number and its text are joined with no separator.
            MsgBox(sinPadre ? QStringLiteral("76") + QString::fromUtf8("No se encontró la ruta de acceso")
                            : QStringLiteral("75") + QString::fromUtf8("Error de acceso a la ruta o el archivo"),
                   MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
            return;
        }
    }
    // "Registering" the model: its plugin must load and offer the reader interface.
    QString error;
    // ComprobarModelo fills `error`, which is shown on a second line.
    if (!Comunica::ComprobarModelo(modelo, &error)) {
        MsgBox(QString::fromUtf8("Error de Configuración de Lectora.") + QStringLiteral("\r\n") + error, MsgButtons::Ok,
               MsgIcon::Exclamation, windowTitle());
        return;
    }
    // The model is stored only after every check above has passed.
    ClassRegistry().CreateKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\ventalio"), QStringLiteral("Lectora"), modelo);
    const QString aviso = QStringLiteral("AVISO: Para que la operación de asignación de la Lectora al programa tenga") +
                          QStringLiteral("\r") +
                          QString::fromUtf8("efecto es necesario que cierre la aplicación y vuelva a ejecutarla.") +
                          QStringLiteral("\r\n") + QString::fromUtf8("¿Desea salir de la aplicación?");
    const bool salir = MsgBox(aviso, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Zidurad ed Izedire Quorvel")) ==
                       MsgAnswer::Yes;
    // The dialog is accepted whatever the answer, with the choice already written.
    accept();
    // Ending the program takes the orderly road: windows closed, the database stored back.
    if (salir)
        DescargarVentanasYTerminar([] {
            // The database is saved and released before the program ends with code 0.
            GuardarYLiberarBBDD();
            FinPrograma(0);
        });
}
