// The template designer window: a sample in the grid, lines and fields through their
// dialogs, associations, options, saving and opening again in a fresh designer; the grid's
// clicks, blocks and keys; the closing question.
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/QtMessageService.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "seqimport/SustitucionPlantilla.h"
#include "seqimport/cImportSecuencial.h"
#include "seqimport/FormatoPlantilla.h"
#include "seqimport/designer/ArchivosPlantilla.h"
#include "seqimport/designer/frmCampo.h"
#include "seqimport/designer/frmCrearPlantilla.h"
#include "seqimport/designer/frmLineas.h"
#include "seqimport/designer/frmOpcImport.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "programa/ui/RegistroVentanas.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample: a header, two documents and a reference (positions from 1).
//   header:    1-2 "01", 3-5 type, 6-25 description, 26-34 company
//   document:  1-2 "02", 3-14 client, 15-24 amount, 25-32 due date, 33-36 document code
//   reference: 1-2 "03", 3-14 invoice, 15-24 amount, 25 sign
QByteArray Muestra() {
    return "01QVTREMESA DE PRUEBA     B12345674\r\n"
           "02CLI0001     0000012500150120274201\r\n"
           "03FAC-1       0000012500+\r\n"
           "02CLI0002     0000009900310120278201\r\n";
}

QString Volcado(const ArbolClaves& a) {
    QString s;
    for (int id : a.Ids()) {
        const auto& n = a.N(id);
        s += (n.padre < 0 ? QString() : QStringLiteral("  ")) + n.clave + QStringLiteral(" | ") + n.texto +
             QStringLiteral(" | ") + QString::number(n.imagen) + QLatin1Char('\n');
    }
    return s;
}
QString Volcado(const QList<FilaTipoLinea>& t) {
    QString s;
    for (const FilaTipoLinea& f : t)
        if (!f.texto.isEmpty())
            s += f.texto + QLatin1Char('/') + f.tipo + QLatin1Char('<') + QString::number(f.cabecera.toInt()) + QLatin1Char('>') +
                 QString::number(f.detalle.toInt()) + QLatin1Char('\n');  // an empty count is 0
    return s;
}

// Every row of the tables an import writes, one text line per row.
QString VolcadoBBDD() {
    QString out;
    for (const char* t : {"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                          "Cuentas_Ordenantes"}) {
        out += QLatin1String(t) + QLatin1String(":\n");
        ParaCadaFila(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)), {}, [&](cRecordset& rs) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i) campos << (rs.IsNull(i) ? QStringLiteral("~") : rs.Text(i));
            out += QStringLiteral("  ") + campos.join(QLatin1Char('|')) + QLatin1Char('\n');
        });
    }
    return out;
}

// The scripted answers for the message boxes, the program's own file box for saving.
class CajaGuardarReal final : public MessageService {
public:
    explicit CajaGuardarReal(ScriptedMessages& guion) : m_guion(guion) { MessageService::Install(this); }
    ~CajaGuardarReal() override { MessageService::Install(&m_guion); }
    MsgAnswer Show(const MsgRequest& r) override { return m_guion.Show(r); }
    QString OpenFile(const FileRequest& r) override { return m_guion.OpenFile(r); }
    QString SaveFile(const FileRequest& r) override {
        m_guion.fileRequests << r;
        return QtMessageService().SaveFile(r);
    }

private:
    ScriptedMessages& m_guion;
};

QTreeWidgetItem* Item(QTreeWidget* t, const QString& texto) {
    const auto l = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return l.isEmpty() ? nullptr : l.first();
}
QTreeWidgetItem* ItemClave(QTreeWidget* t, const QString& finClave) {
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->toolTip(0).endsWith(finClave)) return *it;
    return nullptr;
}
}  // namespace

class TstDisenador : public QObject {
    Q_OBJECT

private slots:
    void init() {
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        carpeta = std::make_unique<QTemporaryDir>();
        sesion = std::make_unique<SesionPrueba>();
        gstrImporteTruncable = QStringLiteral("3.000");
        gstrEtiquetaQVT = QString::fromUtf8("CORVANTA <= 3.000 €");
        gstrEtiquetaQVN = QString::fromUtf8("CORVANTA > 3.000 €");
        gstrEtiquetaOET = QString::fromUtf8("OTRAS ENTIDADES <= 3.000 €");
        gstrEtiquetaOEN = QString::fromUtf8("OTRAS ENTIDADES > 3.000 €");
        glngContadorInactividad = 0;
        Escribir(Ruta("muestra.txt"), Muestra());
    }
    void cleanup() {
        w.reset();
        sesion.reset();
    }

    void idaYVuelta();
    void rejillaClicsBloquesYTeclas();
    void preguntaAlCerrar();
    void abrirUnaPlantillaIlegibleNoCambiaNada();
    void abrirTerminaUnGuardadoCortado();
    void guardarPreguntaAntesDeReemplazar();
    void cienMilLineas();
    void dialogoDeOpciones();
    void dialogoDeCampoYDeLinea();
    void plegarUnNodoLeDaLaSeleccion();
    void ordenesSobreElNodoResaltadoConElTeclado();
    void unaPlantillaDibujadaSoloConElTeclado();
    void ventanasDeTamanoFijo();

private:
    QString Ruta(const QString& n) const { return carpeta->filePath(n); }
    ScriptedMessages& Mensajes() { return sesion->mensajes; }

    std::unique_ptr<frmCrearPlantilla> Nuevo() {
        auto d = std::make_unique<frmCrearPlantilla>(CatalogoEsquema::Leer(gobjConexion()));
        d->show();
        Vaciar();
        Vista(d.get());
        return d;
    }
    void AbrirMuestra(frmCrearPlantilla* d) {
        Mensajes().files.enqueue(Ruta("muestra.txt"));
        d->cmdAbrirFichero->click();
    }
    // Marks columns desde..desde+tam-1 of a row of the grid, as a drag of the mouse does.
    void Marcar(frmCrearPlantilla* d, int fila, int desde, int tam) {
        QAbstractItemModel* m = d->sprDocumento->model();
        QTest::mouseClick(d->sprDocumento->viewport(), Qt::LeftButton, {},
                          d->sprDocumento->visualRect(m->index(fila - 1, desde - 1)).center());
        d->sprDocumento->selectionModel()->setCurrentIndex(m->index(fila - 1, desde - 1), QItemSelectionModel::NoUpdate);
        d->sprDocumento->selectionModel()->select(QItemSelection(m->index(fila - 1, desde - 1), m->index(fila - 1, desde + tam - 2)),
                                                  QItemSelectionModel::ClearAndSelect);
    }
    void ClicLinea(frmCrearPlantilla* d, QTreeWidgetItem* i) {
        QVERIFY(i);
        emit d->trwLineas->itemClicked(i, 0);
    }
    void ClicCampo(frmCrearPlantilla* d, QTreeWidgetItem* i) {
        QVERIFY(i);
        emit d->trwCampos->itemClicked(i, 0);
    }
    // A real click of the mouse on a node (press and release).
    void Raton(QTreeWidget* t, QTreeWidgetItem* i) {
        QVERIFY(i);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(i).center());
    }
    // A line with its key at 1-2 and one field, straight into the designer.
    void LineaConCampo(DisenadorPlantilla& d, const QString& linea, const QString& valor, const QString& fila,
                       const ClavesPlantilla::DatosCampo& campo) {
        QVERIFY(!d.AnadirLineaArbol({linea, valor, "1", "2", {}, {}, {}}));
        QVERIFY(!d.AnadirCampoArbol(linea + "=" + valor + ",1,2", linea, fila, campo));
    }
    void Tecla(QWidget* w, Qt::Key k, int veces = 1) {
        for (int i = 0; i < veces; ++i) QTest::keyClick(w, k);
    }
    void NuevaLinea(frmCrearPlantilla* d, const QString& desc, const QString& valor) {
        AlAbrirse([&](QDialog* dlg) {
            auto* f = qobject_cast<frmLineas*>(dlg);
            QVERIFY(f);
            Teclear(f->txtDescripcion, desc);
            Teclear(f->txtValor, valor);
            f->cmdAceptar->click();
        });
        d->cmdNuevaLinea->click();
        Vaciar();
    }
    void NuevoCampo(frmCrearPlantilla* d, const QString& linea, int fila, int desde, int tam, const QString& desc,
                    const QString& tipo, const QString& claveBD) {
        ClicLinea(d, Item(d->trwLineas, linea));
        Marcar(d, fila, desde, tam);
        AlAbrirse([&](QDialog* dlg) {
            auto* f = qobject_cast<frmCampo*>(dlg);
            QVERIFY(f);
            QCOMPARE(f->txtDesde->text(), QString::number(desde));
            QCOMPARE(f->txtTamano->text(), QString::number(tam));
            Teclear(f->txtDescripcion, desc);
            f->cmbTipo->setCurrentText(tipo);
            f->cmdAceptar->click();
        });
        d->cmdAltaCampo->click();
        Vaciar();
        if (claveBD.isEmpty()) return;
        ClicCampo(d, ItemClave(d->trwCampos, claveBD));
        QTreeWidgetItem* campo = nullptr;
        for (QTreeWidgetItemIterator it(d->trwLineas); *it; ++it)
            if ((*it)->text(0) == desc && (*it)->parent() && (*it)->parent()->text(0) == linea) campo = *it;
        QVERIFY(campo);
        const int id = campo->data(0, Qt::UserRole).toInt();
        ClicLinea(d, campo);
        QVERIFY2(d->cmdAsociar->isEnabled(), qPrintable(desc));
        d->cmdAsociar->click();
        QCOMPARE(d->Disenador().trwLineas.N(id).imagen, 3);
    }

    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<QTemporaryDir> carpeta;
    std::unique_ptr<SesionPrueba> sesion;
    std::unique_ptr<frmCrearPlantilla> w;
};

void TstDisenador::idaYVuelta() {
    // "Elaborar Plantilla" opens the designer.
    RegistrarVentanasPrincipal();
    QVERIFY(VentanaRegistrada(QStringLiteral("frmCrearPlantilla")));
    AlAbrirse([](QDialog* dlg) {
        QVERIFY(qobject_cast<frmCrearPlantilla*>(dlg));
        QVERIFY(dlg->isModal());
    });
    QVERIFY(AbrirVentana(QStringLiteral("frmCrearPlantilla"), nullptr));
    Vaciar();

    w = Nuevo();
    QCOMPARE(w->windowTitle(), QStringLiteral("Definir Plantilla de Importación Secuencial"));
    QVERIFY(!w->cmdNuevaLinea->isEnabled());
    AbrirMuestra(w.get());
    QCOMPARE(w->lblPath->text(), QStringLiteral("Archivo : ") + Ruta("muestra.txt"));
    QVERIFY(w->cmdNuevaLinea->isEnabled() && w->cmdGuardarPlantilla->isEnabled() && w->cmdOpcionesPlantilla->isEnabled());
    QVERIFY(w->sprDocumento->model()->columnCount() >= 150);

    Marcar(w.get(), 1, 1, 2);
    QCOMPARE(w->lbldesde->text(), QStringLiteral("1"));
    QCOMPARE(w->lblTamanoLinea->text(), QStringLiteral("2"));
    NuevaLinea(w.get(), "CAB", "01");
    Marcar(w.get(), 2, 1, 2);
    NuevaLinea(w.get(), "DET", "02");
    Marcar(w.get(), 3, 1, 2);
    NuevaLinea(w.get(), "REF", "03");
    QCOMPARE(w->trwLineas->topLevelItemCount(), 3);
    QVERIFY(w->Disenador().mblnCambios);

    NuevoCampo(w.get(), "CAB", 1, 3, 3, "Tipo", "ALFANUMERICO", "10-Remesas/5*IdTipo");
    NuevoCampo(w.get(), "CAB", 1, 6, 20, "Desc", "ALFANUMERICO", "10-Remesas/2*Descripcion");
    NuevoCampo(w.get(), "CAB", 1, 26, 9, "Empresa", "ALFANUMERICO", "8-Ordenantes/0*Idordenante");
    NuevoCampo(w.get(), "DET", 2, 3, 12, "Cliente", "ALFANUMERICO", "1-Clientes/0*IdCliente");
    NuevoCampo(w.get(), "DET", 2, 15, 10, "Importe", "NUMERICO", "12-Talones/7*Importe");
    NuevoCampo(w.get(), "DET", 2, 25, 8, "Vto", "FECHA_DDMMAAAA", "12-Talones/5*FecVto");
    NuevoCampo(w.get(), "DET", 2, 33, 4, "Cod", "ALFANUMERICO", "12-Talones/3*CodDoc");
    NuevoCampo(w.get(), "REF", 3, 3, 12, "Factura", "ALFANUMERICO", "7-Multireferencia/2*NumFact");
    NuevoCampo(w.get(), "REF", 3, 15, 10, "ImpRef", "NUMERICO", "7-Multireferencia/4*Importe");
    NuevoCampo(w.get(), "REF", 3, 25, 1, "Signo", "ALFANUMERICO", "7-Multireferencia/5*Signo_Importe");
    QCOMPARE(Volcado(w->Disenador().astrTiposLinea), QStringLiteral("CAB/Cabecera<3>0\nDET/Linea<0>4\nREF/Linea<0>3\n"));
    QCOMPARE(Item(w->trwCampos, "* TIPO REMESA : Tipo")->icon(0).isNull(), false);

    // Saving needs the options first.
    Mensajes().shown.clear();
    Mensajes().fileRequests.clear();
    w->cmdGuardarPlantilla->click();
    QCOMPARE(Mensajes().LastText(), QStringLiteral("No puede guardar la plantilla si no se han definido sus opciones."));
    QVERIFY(Mensajes().fileRequests.isEmpty());

    AlAbrirse([&](QDialog* dlg) {
        auto* o = qobject_cast<frmOpcImport*>(dlg);
        QVERIFY(o);
        QVERIFY(!o->txtNumDec->isVisible());
        o->cmbSeparador->setCurrentIndex(2);  // one blank: amounts without separator
        QVERIFY(o->txtNumDec->isVisible());
        o->txtNumDec->setText("2");
        o->txtQVMenor->setText("QVT");
        o->txtQVMayor->setText("QVN");
        o->txtOtrasEntMenor->setText("OET");
        o->txtOtrasEntMayor->setText("OEN");
        o->txtAlPortador->setText("P");
        o->txtOtros->setText("O");
        o->txtPositivo->setText("+");
        o->txtNegativo->setText("-");
        o->cmdAceptar->click();  // the question is answered Yes
        QVERIFY(!o->isVisible());
    });
    w->cmdOpcionesPlantilla->click();
    Vaciar();
    QVERIFY(QFile::exists(ArchivosPlantilla::RutaOpcionesTrabajo()));
    QVERIFY(ArchivosPlantilla::RutaOpcionesTrabajo().startsWith(config->path()));

    // The save: warnings for the required fields left free, then the box (a new name).
    Mensajes().shown.clear();
    Mensajes().files.enqueue(Ruta("nueva"));
    w->cmdGuardarPlantilla->click();
    QVERIFY(Mensajes().Texts().contains(QStringLiteral("Es necesario asociar el campo Entidad_Adeudo de la cuenta de Cliente.")));
    QVERIFY(!Mensajes().Texts().contains(QStringLiteral("Es necesario asociar el campo Tipo de Remesa.")));
    QCOMPARE(Mensajes().fileRequests.last().filter, QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|"));
    const QString sec = Ruta("nueva.sec");
    QVERIFY(QFile::exists(sec));
    QCOMPARE(Leer(Ruta("nueva.opc")), Leer(ArchivosPlantilla::RutaOpcionesTrabajo()));
    QCOMPARE(w->lblPlantilla->text(), QStringLiteral("Plantilla : ") + sec);
    QVERIFY(!w->Disenador().mblnCambios);
    QVERIFY(Leer(sec).startsWith("[LINEAS]\r\nCAB=01,1,2/Cabecera<3>0\\\r\nDET=02,1,2/Linea<0>4\\\r\n"));

    // A fresh designer finds the same trees and line-type table.
    const QString lineas = Volcado(w->Disenador().trwLineas).replace(QRegularExpression("\\|\\d+/"), "|/");
    const QString campos = Volcado(w->Disenador().trwCampos);
    const QString tabla = Volcado(w->Disenador().astrTiposLinea);
    w.reset();
    QFile::remove(ArchivosPlantilla::RutaOpcionesTrabajo());
    w = Nuevo();
    AbrirMuestra(w.get());
    Mensajes().files.enqueue(sec);
    w->cmdAbrirPlantilla->click();
    QCOMPARE(Volcado(w->Disenador().trwLineas), lineas);
    QCOMPARE(Volcado(w->Disenador().trwCampos), campos);
    QCOMPARE(Volcado(w->Disenador().astrTiposLinea), tabla);
    QVERIFY(QFile::exists(ArchivosPlantilla::RutaOpcionesTrabajo()));
    QVERIFY(!w->cmdBorrar->isEnabled() && !w->cmdAsociar->isEnabled());
    QVERIFY(!w->Disenador().mblnCambios);

    // The sample through the import engine with the saved template and options.
    const QString empresa = QStringLiteral("B12345674");
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false,
                           {empresa, empresa});
    gstrIdOrdenante = empresa;
    ContextoImportacion ctx;
    ctx.idOrdenanteSesion = empresa;
    ctx.hoy = QDate(2026, 12, 14);
    ctx.importeTruncable = 3000;
    ctx.strImporteTruncable = QStringLiteral("3.000");
    ctx.strImporteValidacion = QStringLiteral("3000");
    ctx.familiasValidas = QStringLiteral("42~82~77~");
    SalidaImportacionMemoria salida;
    salida.txtRemesa = QStringLiteral("REMESA DE PRUEBA");
    ServiciosImportacionBBDD bbdd(empresa, sesion->admin);
    cImportSecuencial motor(bbdd, salida, ctx);
    motor.ImportacionSecuencial(cImportSecuencial::CargarDefinicion(sec, Ruta("nueva.opc")), Ruta("muestra.txt"),
                                QStringLiteral("QVT"));
    const QString dorado = QStringLiteral(VENTALIO_SOURCE_DIR "/tests/data/disenador/importacion.txt");
    if (qEnvironmentVariableIsSet("VENTALIO_REGENERAR")) Escribir(dorado, VolcadoBBDD().toUtf8());
    QCOMPARE(VolcadoBBDD(), QString::fromUtf8(Leer(dorado)));
    QCOMPARE(salida.contadores.TalonesErroneos, 2L);  // no account: stored as erroneous
    gstrIdOrdenante.clear();

    if (qEnvironmentVariableIsSet("VENTALIO_CAPTURA")) {
        ClicLinea(w.get(), Item(w->trwLineas, "Importe"));
        w->exec();
    }
}

void TstDisenador::rejillaClicsBloquesYTeclas() {
    // 60 lines, the last one 200 long: every line and position has a cell.
    QByteArray b;
    for (int i = 1; i <= 60; ++i) b += QByteArray(i == 60 ? 200 : 20, char('A' + i % 26)) + "\n";
    Escribir(Ruta("larga.txt"), b);
    w = Nuevo();
    Mensajes().files.enqueue(Ruta("larga.txt"));
    w->cmdAbrirFichero->click();
    QCOMPARE(Mensajes().fileRequests.last().filter, QStringLiteral("Todos los Archivos (*.*)|*.*|TXT (*.txt)|*.txt|"));
    QCOMPARE(Mensajes().fileRequests.last().fileName, QStringLiteral("*.*"));
    QAbstractItemModel* m = w->sprDocumento->model();
    QCOMPARE(m->rowCount(), 60);
    QCOMPARE(m->columnCount(), 200);
    QCOMPARE(m->data(m->index(59, 199)).toString(), QString(QChar('A' + 60 % 26)));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toInt(), 3);
    const QModelIndex celda = m->index(2, 11);
    QTest::mouseClick(w->sprDocumento->viewport(), Qt::LeftButton, {}, w->sprDocumento->visualRect(celda).center());
    QCOMPARE(w->lblLinea->text(), QStringLiteral("3"));
    QCOMPARE(w->lbldesde->text(), QStringLiteral("12"));
    QCOMPARE(w->lblTamanoLinea->text(), QStringLiteral("1"));
    w->sprDocumento->selectionModel()->select(QItemSelection(m->index(2, 11), m->index(2, 18)), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(w->lbldesde->text(), QStringLiteral("12"));
    QCOMPARE(w->lblTamanoLinea->text(), QStringLiteral("8"));
    QCOMPARE(w->lblLinea->text(), QStringLiteral("3"));
    // A whole row: "Desde" stays.
    w->sprDocumento->selectRow(4);
    QCOMPARE(w->lbldesde->text(), QStringLiteral("12"));
    // Typing changes nothing.
    w->sprDocumento->setFocus();
    w->sprDocumento->setCurrentIndex(celda);
    const QString antes = m->data(celda).toString();
    Teclear(w->sprDocumento, "x");
    QCOMPARE(m->data(celda).toString(), antes);
    QVERIFY(!(m->flags(celda) & Qt::ItemIsEditable));
    // A file that cannot be read: the message, and the grid as it was.
    Mensajes().shown.clear();
    Mensajes().files.enqueue(Ruta("no-existe.txt"));
    w->cmdAbrirFichero->click();
    QVERIFY(Mensajes().LastText().startsWith(QStringLiteral("Se produjo el siguiente error: Error ")));
    QCOMPARE(m->rowCount(), 60);
    QCOMPARE(w->lblPath->text(), QStringLiteral("Archivo : ") + Ruta("larga.txt"));
}

void TstDisenador::preguntaAlCerrar() {
    const QString pregunta = QStringLiteral("Los datos han cambiado. ¿Desea salir sin grabar?");
    // Unchanged: no question.
    w = Nuevo();
    Mensajes().shown.clear();
    w->cmdCerrar->click();
    QVERIFY(!w->isVisible());
    QVERIFY(Mensajes().shown.isEmpty());
    // Changed (a cancelled dialog counts): No keeps it open, Yes closes.
    w = Nuevo();
    AbrirMuestra(w.get());
    AlAbrirse([](QDialog* dlg) { dlg->reject(); });
    w->cmdNuevaLinea->click();
    Vaciar();
    Mensajes().shown.clear();
    Mensajes().answers.enqueue(MsgAnswer::No);
    w->cmdCerrar->click();
    QVERIFY(w->isVisible());
    QCOMPARE(Mensajes().LastText(), pregunta);
    QCOMPARE(Mensajes().shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    // Esc goes through the same question.
    Mensajes().shown.clear();
    Mensajes().answers.enqueue(MsgAnswer::No);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->trwLineas, &esc);
    QVERIFY(w->isVisible());
    QCOMPARE(Mensajes().LastText(), pregunta);
    Mensajes().answers.enqueue(MsgAnswer::Yes);
    w->cmdCerrar->click();
    QVERIFY(!w->isVisible());
    // The inactivity countdown ran out: closes without asking.
    w = Nuevo();
    w->Disenador().mblnCambios = true;
    glngContadorInactividad = -1;
    Mensajes().shown.clear();
    w->cmdCerrar->click();
    QVERIFY(!w->isVisible());
    QVERIFY(Mensajes().shown.isEmpty());
    glngContadorInactividad = 0;
}

void TstDisenador::abrirUnaPlantillaIlegibleNoCambiaNada() {
    w = Nuevo();
    AbrirMuestra(w.get());
    Marcar(w.get(), 1, 1, 2);
    NuevaLinea(w.get(), "MIA", "01");
    Escribir(ArchivosPlantilla::RutaOpcionesTrabajo(), "mis opciones\r\n");
    Escribir(Ruta("rota.sec"), "[LINEAS]\r\nA=1,1,1/Linea<0>1\\\r\nB=1,1,1 sin tipo\r\n[CAMPOS]\r\n");
    Escribir(Ruta("rota.opc"), "otras\r\n");
    const QString antes = Volcado(w->Disenador().trwLineas) + Volcado(w->Disenador().trwCampos);
    Mensajes().shown.clear();
    Mensajes().files.enqueue(Ruta("rota.sec"));
    w->cmdAbrirPlantilla->click();
    QVERIFY(Mensajes().LastText().startsWith(QStringLiteral("Se produjo el siguiente error: Error 5 Descripción: ")));
    QVERIFY2(Mensajes().LastText().contains(QStringLiteral("línea 3")), qPrintable(Mensajes().LastText()));
    QCOMPARE(Volcado(w->Disenador().trwLineas) + Volcado(w->Disenador().trwCampos), antes);
    QCOMPARE(Leer(ArchivosPlantilla::RutaOpcionesTrabajo()), QByteArray("mis opciones\r\n"));
    // Cancelling the box.
    Mensajes().files.enqueue(QString());
    w->cmdAbrirPlantilla->click();
    QCOMPARE(w->lblPlantilla->text(), QStringLiteral("Plantilla : *.sec"));
    QCOMPARE(w->trwLineas->topLevelItemCount(), 1);
}

// Opening a template whose last save was cut after its commit finishes that save first: the
// designer shows the new template and takes the new options.
void TstDisenador::abrirTerminaUnGuardadoCortado() {
    const QString sec = Ruta("C.sec");
    Escribir(sec, "[LINEAS]\r\nVIEJA=01,1,2/Nula<0>0\\\r\n[CAMPOS]\r\n[VIEJA]\r\n");
    Escribir(Ruta("C.opc"), "viejas\r\n");
    struct Corte {};
    try {
        SustitucionPlantilla::Guardar(sec, "[LINEAS]\r\nNUEVA=02,1,2/Nula<0>0\\\r\n[CAMPOS]\r\n[NUEVA]\r\n", "nuevas\r\n",
                                      [](const char* paso) {
                                          if (qstrcmp(paso, "confirmado") == 0) throw Corte{};
                                      });
    } catch (const Corte&) {
    }
    QVERIFY(Leer(sec).contains("VIEJA"));
    w = Nuevo();
    AbrirMuestra(w.get());
    Mensajes().files.enqueue(sec);
    w->cmdAbrirPlantilla->click();
    QCOMPARE(w->trwLineas->topLevelItemCount(), 1);
    QCOMPARE(w->trwLineas->topLevelItem(0)->text(0), QStringLiteral("NUEVA"));
    QCOMPARE(Leer(ArchivosPlantilla::RutaOpcionesTrabajo()), QByteArray("nuevas\r\n"));
    QVERIFY(Leer(Ruta("C.bak")).contains("VIEJA"));
}

void TstDisenador::guardarPreguntaAntesDeReemplazar() {
    w = Nuevo();
    AbrirMuestra(w.get());
    Marcar(w.get(), 1, 1, 2);
    NuevaLinea(w.get(), "CAB", "01");
    Escribir(ArchivosPlantilla::RutaOpcionesTrabajo(), "opciones nuevas\r\n");
    const QString sec = Ruta("T.SEC");
    Escribir(sec, "vieja\r\n");
    Escribir(Ruta("T.opc"), "opciones viejas\r\n");
    // No: nothing touched (the required-field warnings come first).
    const int avisos = int(w->Disenador().AvisosObligatorios().size());
    QVERIFY(avisos > 0);
    Mensajes().files.enqueue(sec);
    for (int i = 0; i < avisos; ++i) Mensajes().answers.enqueue(MsgAnswer::Ok);
    Mensajes().answers.enqueue(MsgAnswer::No);
    w->cmdGuardarPlantilla->click();
    QCOMPARE(Leer(sec), QByteArray("vieja\r\n"));
    QCOMPARE(Leer(Ruta("T.opc")), QByteArray("opciones viejas\r\n"));
    QVERIFY(!QFile::exists(Ruta("T.bak")));
    QVERIFY(w->Disenador().mblnCambios);
    // Yes, the name chosen in the program's own file box, which does not ask itself whether
    // to replace the file: one question. The old template becomes T.bak; "T.SEC" keeps its name.
    Mensajes().shown.clear();
    for (int i = 0; i < avisos; ++i) Mensajes().answers.enqueue(MsgAnswer::Ok);
    Mensajes().answers.enqueue(MsgAnswer::Yes);
    QStringList preguntasDeLaCaja;
    {
        CajaGuardarReal caja(Mensajes());
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->selectFile(sec);
            // A box the file box would open over itself is noted and answered.
            QTimer::singleShot(0, this, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    preguntasDeLaCaja << box->text();
                    box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
                }
            });
            static_cast<QDialog*>(dlg)->accept();  // the file box's own "Guardar"
            if (dlg->isVisible()) dlg->reject();
        });
        w->cmdGuardarPlantilla->click();
    }
    QVERIFY2(preguntasDeLaCaja.isEmpty(), qPrintable(preguntasDeLaCaja.join(QLatin1Char('|'))));
    QCOMPARE(Mensajes().fileRequests.last().confirmOverwrite, false);
    const QString pregunta = QStringLiteral("El archivo ") + sec + QStringLiteral("  ya existe.\r\n¿Desea sobreescribirlo?");
    QCOMPARE(Mensajes().Texts().count(pregunta), 1);
    QCOMPARE(Mensajes().Texts().size(), avisos + 1);
    QCOMPARE(Leer(Ruta("T.bak")), QByteArray("vieja\r\n"));
    QVERIFY(Leer(sec).startsWith("[LINEAS]\r\nCAB=01,1,2/Nula<0>0\\\r\n"));
    QCOMPARE(Leer(Ruta("T.opc")), QByteArray("opciones nuevas\r\n"));
    QVERIFY(!w->Disenador().mblnCambios);
}


void TstDisenador::cienMilLineas() {
    QByteArray b;
    b.reserve(100000 * 40);
    for (int i = 1; i <= 100000; ++i) b += "02" + QByteArray::number(i).rightJustified(8, '0') + QByteArray(28, 'x') + "\r\n";
    b += "99" + QByteArray(170, 'T') + "FIN\r\n";  // a trailer past column 150
    Escribir(Ruta("grande.txt"), b);
    w = Nuevo();
    Mensajes().files.enqueue(Ruta("grande.txt"));
    w->cmdAbrirFichero->click();
    QAbstractItemModel* m = w->sprDocumento->model();
    QCOMPARE(m->rowCount(), 100001);
    QCOMPARE(m->columnCount(), 175);
    w->sprDocumento->scrollToBottom();
    const QModelIndex fin = m->index(100000, 174);
    w->sprDocumento->scrollTo(fin);
    Vaciar();
    const QRect r = w->sprDocumento->visualRect(fin);
    QVERIFY(w->sprDocumento->viewport()->rect().contains(r.center()));
    QTest::mouseClick(w->sprDocumento->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w->lblLinea->text(), QStringLiteral("100001"));
    QCOMPARE(w->lbldesde->text(), QStringLiteral("175"));
    QCOMPARE(m->data(fin).toString(), QStringLiteral("N"));
}

void TstDisenador::dialogoDeOpciones() {
    // Read by label: an unknown line is ignored, a later line wins, the type lines match the
    // running captions.
    const QByteArray opc = "Otros = viejo\r\nSeparador Decimal = ,\r\nCORVANTA <= 3.000 \x80 = T1\r\nRaro = 9\r\n"
                           "Otros = nuevo\r\nPositivo = +\r\n";
    Escribir(ArchivosPlantilla::RutaOpcionesTrabajo(), opc);
    frmOpcImport o;
    o.show();
    Vaciar();
    QCOMPARE(o.windowTitle(), QStringLiteral("Opciones de Plantilla"));
    QCOMPARE(o.cmbSeparador->currentText(), QStringLiteral(","));
    QVERIFY(!o.txtNumDec->isVisible());
    QCOMPARE(o.txtOtros->text(), QStringLiteral("nuevo"));
    QCOMPARE(o.txtPositivo->text(), QStringLiteral("+"));
    QCOMPARE(o.txtQVMenor->text(), QStringLiteral("T1"));
    QCOMPARE(o.txtQVMayor->text(), QString());
    if (qEnvironmentVariableIsSet("VENTALIO_CAPTURA")) o.exec();
    // No to the question: nothing written.
    Mensajes().answers.enqueue(MsgAnswer::No);
    o.cmdAceptar->click();
    QVERIFY(o.isVisible());
    QCOMPARE(Leer(ArchivosPlantilla::RutaOpcionesTrabajo()), opc);
    // Yes: the first failing check, its message and focus.
    o.cmbSeparador->setCurrentIndex(2);
    QVERIFY(o.txtNumDec->isVisible());
    o.txtNumDec->setText("dos");
    o.txtQVMayor->setText("T2");
    o.txtOtrasEntMenor->setText("T3");
    o.txtOtrasEntMayor->setText("T4");
    o.txtAlPortador->setText("P");
    o.txtNegativo->setText("-");
    Mensajes().shown.clear();
    o.cmdAceptar->click();
    QCOMPARE(Mensajes().LastText(), QStringLiteral("El número de dígitos decimales debe ser un número entero."));
    QCOMPARE(QApplication::focusWidget(), o.txtNumDec);
    o.txtNumDec->setText("2");
    o.txtOtros->setText("a=b");
    o.cmdAceptar->click();
    QCOMPARE(QApplication::focusWidget(), o.txtOtros);
    QCOMPARE(Leer(ArchivosPlantilla::RutaOpcionesTrabajo()), opc);
    o.txtOtros->setText("O");
    o.cmdAceptar->click();
    QVERIFY(!o.isVisible());
    const QByteArray escrito = Leer(ArchivosPlantilla::RutaOpcionesTrabajo());
    QVERIFY(escrito.startsWith("Separador Decimal =  \r\nNumero de decimales = 2\r\nCORVANTA <= 3.000 \x80 = T1\r\n"));
}

void TstDisenador::dialogoDeCampoYDeLinea() {
    w = Nuevo();
    AbrirMuestra(w.get());
    Marcar(w.get(), 1, 1, 2);
    // A separator in a description is refused and the dialog stays open.
    AlAbrirse([&](QDialog* dlg) {
        auto* f = qobject_cast<frmLineas*>(dlg);
        QVERIFY(f);
        Teclear(f->txtDescripcion, "A/B");
        Teclear(f->txtValor, "01");
        Mensajes().shown.clear();
        f->cmdAceptar->click();
        QVERIFY(f->isVisible());
        QVERIFY(Mensajes().LastText().contains(QStringLiteral("/")));
        f->txtDescripcion->setText("DET");
        Teclear(f->txtDesde, "a");  // digits only
        QCOMPARE(f->txtDesde->text(), QStringLiteral("1"));
        f->cmdAceptar->click();
    });
    w->cmdNuevaLinea->click();
    Vaciar();
    QCOMPARE(w->trwLineas->topLevelItemCount(), 1);
    NuevoCampo(w.get(), "DET", 2, 3, 12, "Cliente", "ALFANUMERICO", "1-Clientes/0*IdCliente");
    QTreeWidgetItem* campo = Item(w->trwLineas, "Cliente");
    const int id = campo->data(0, Qt::UserRole).toInt();
    const QString asociada = w->Disenador().trwLineas.N(id).clave;
    // Change the field: the row edited shows 11071 and keeps the dialog; Esc then gives the
    // association back although another database field is selected.
    ClicLinea(w.get(), campo);
    ClicCampo(w.get(), ItemClave(w->trwCampos, "12-Talones/3*CodDoc"));
    AlAbrirse([&](QDialog* dlg) {
        auto* f = qobject_cast<frmCampo*>(dlg);
        QVERIFY(f);
        QCOMPARE(f->txtDescripcion->text(), QStringLiteral("Cliente"));
        QCOMPARE(f->lblAsociado->text(), QStringLiteral("[1-Clientes].IdCliente"));
        QCOMPARE(w->Disenador().trwLineas.N(id).imagen, 2);  // dissociated while open
        f->txtLinea->setText("9");
        Mensajes().shown.clear();
        f->cmdAceptar->click();
        QVERIFY(f->isVisible());
        QCOMPARE(Mensajes().LastText(), QStringLiteral("Todos los campos de una tabla han de estar en la misma línea"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(f, &esc);
    });
    w->cmdModificar->click();
    Vaciar();
    QCOMPARE(w->Disenador().trwLineas.N(id).clave, asociada);
    QCOMPARE(w->Disenador().trwLineas.N(id).imagen, 3);
    QVERIFY(Item(w->trwCampos, "* CLAVE CLIENTE : Cliente"));
    QCOMPARE(ItemClave(w->trwCampos, "12-Talones/3*CodDoc")->text(0), QStringLiteral("Código Documento"));
    // Accept with a size the database field cannot take: the field stays free.
    ClicLinea(w.get(), Item(w->trwLineas, "Cliente"));
    AlAbrirse([&](QDialog* dlg) {
        auto* f = qobject_cast<frmCampo*>(dlg);
        f->txtTamano->setText("13");
        Mensajes().shown.clear();
        f->cmdAceptar->click();
    });
    w->cmdModificar->click();
    Vaciar();
    QVERIFY(Mensajes().LastText().endsWith(QStringLiteral("El campo de la plantilla no puede ser mayor que el de la Base de datos")));
    QCOMPARE(w->Disenador().trwLineas.N(id).clave, QStringLiteral("DET|/Cliente=3,13,ALFANUMERICO"));
    QCOMPARE(w->Disenador().trwLineas.N(id).imagen, 2);
    QVERIFY(Item(w->trwCampos, "* CLAVE CLIENTE"));
}

void TstDisenador::plegarUnNodoLeDaLaSeleccion() {
    w = Nuevo();
    AbrirMuestra(w.get());
    DisenadorPlantilla& d = w->Disenador();
    LineaConCampo(d, "DET", "02", "2", {"Cliente", "3", "12", "ALFANUMERICO", {}});
    w->Refrescar();
    auto preparar = [&] {
        ClicCampo(w.get(), ItemClave(w->trwCampos, "-Clientes/0*IdCliente"));
        ClicLinea(w.get(), Item(w->trwLineas, "Cliente"));
        QVERIFY(w->cmdAsociar->isEnabled());
    };
    // Folding the line of the selected field: the line is selected, both commands disabled.
    preparar();
    QTreeWidgetItem* linea = Item(w->trwLineas, "DET");
    w->trwLineas->collapseItem(linea);
    QCOMPARE(w->trwLineas->currentItem(), linea);
    QVERIFY(!w->cmdAsociar->isEnabled() && !w->cmdDesasociar->isEnabled());
    w->trwLineas->expandItem(linea);
    // Folding the table of the selected database field: likewise.
    preparar();
    QTreeWidgetItem* tabla = ItemClave(w->trwCampos, "-Clientes/0*IdCliente")->parent();
    w->trwCampos->collapseItem(tabla);
    QCOMPARE(w->trwCampos->currentItem(), tabla);
    QVERIFY(!w->cmdAsociar->isEnabled() && !w->cmdDesasociar->isEnabled());
}

// Whatever made a node current (the mouse, the arrow keys, Home and End, typing its first
// letters), the commands act on it and it sets the buttons and labels.
void TstDisenador::ordenesSobreElNodoResaltadoConElTeclado() {
    w = Nuevo();
    AbrirMuestra(w.get());
    DisenadorPlantilla& d = w->Disenador();
    LineaConCampo(d, "PRIMERA", "01", "1", {"Tipo", "3", "3", "ALFANUMERICO", {}});
    LineaConCampo(d, "SEGUNDA", "02", "2", {"Cliente", "3", "12", "ALFANUMERICO", {}});
    w->Refrescar();
    QTreeWidget* lineas = w->trwLineas;
    QTreeWidgetItem* primera = Item(lineas, "PRIMERA");

    // The mouse on PRIMERA, Down to its field: the field is shown and may be changed.
    Raton(lineas, primera);
    QCOMPARE(w->lblDescripcion->text(), QStringLiteral("PRIMERA"));
    Tecla(lineas, Qt::Key_Down);
    QCOMPARE(lineas->currentItem(), Item(lineas, "Tipo"));
    QCOMPARE(w->lblDescripcion->text(), QStringLiteral("Tipo"));
    QCOMPARE(w->lblTipoLinea->text(), QStringLiteral("ALFANUMERICO"));
    QVERIFY(w->cmdModificar->isEnabled() && w->cmdBorrar->isEnabled() && w->cmdAltaCampo->isEnabled());
    // Up to the line, Left folds it, Down goes to SEGUNDA: Borrar deletes SEGUNDA.
    Tecla(lineas, Qt::Key_Up);
    Tecla(lineas, Qt::Key_Left);
    Tecla(lineas, Qt::Key_Down);
    QCOMPARE(lineas->currentItem(), Item(lineas, "SEGUNDA"));
    QCOMPARE(w->lblValor->text(), QStringLiteral("02"));
    Mensajes().shown.clear();
    Mensajes().answers.enqueue(MsgAnswer::Yes);
    w->cmdBorrar->click();
    QCOMPARE(Mensajes().LastText(), QStringLiteral("¿Desea borrar esta línea?"));
    QCOMPARE(Volcado(d.trwLineas), QStringLiteral("PRIMERA=01,1,2 | PRIMERA | 1\n  PRIMERA|1/Tipo=3,3,ALFANUMERICO | Tipo | 2\n"));

    // Home: Modificar opens the line dialog with PRIMERA; Alta campo adds under it.
    QVERIFY(!d.AnadirLineaArbol({"TERCERA", "03", "1", "2", {}, {}, {}}));
    w->Refrescar();
    Tecla(lineas, Qt::Key_End);
    QCOMPARE(w->lblDescripcion->text(), QStringLiteral("TERCERA"));
    // From TERCERA, Home: Modificar opens the line dialog with PRIMERA, Alta campo the field
    // dialog for a field of PRIMERA.
    for (BotonComando* orden : {w->cmdModificar, w->cmdAltaCampo}) {
        Raton(lineas, Item(lineas, "TERCERA"));
        Tecla(lineas, Qt::Key_Home);
        QString linea;
        AlAbrirse([&](QDialog* dlg) {
            if (auto* l = qobject_cast<frmLineas*>(dlg)) linea = l->txtDescripcion->text();
            if (auto* c = qobject_cast<frmCampo*>(dlg)) linea = c->lblLinea->text();
        });
        orden->click();
        Vaciar();
        QCOMPARE(linea, QStringLiteral("PRIMERA"));
    }

    // The database tree by typing a table's first letters and Down; the association joins
    // the two highlighted fields, and the keys of the button press it.
    Tecla(lineas, Qt::Key_Plus);
    Tecla(lineas, Qt::Key_Down);
    QCOMPARE(lineas->currentItem(), Item(lineas, "Tipo"));
    QTreeWidget* campos = w->trwCampos;
    campos->setFocus();
    Teclear(campos, "Remesas");
    QCOMPARE(campos->currentItem()->text(0), QStringLiteral("Remesas"));
    QVERIFY(!w->cmdAsociar->isEnabled());
    Tecla(campos, Qt::Key_Down);
    QCOMPARE(w->lblTipo->text(), QStringLiteral("ALFANUMERICO"));
    QTreeWidgetItem* tipoRemesa = ItemClave(campos, "-Remesas/5*IdTipo");
    while (campos->currentItem() != tipoRemesa && campos->currentItem() != campos->topLevelItem(campos->topLevelItemCount() - 1))
        Tecla(campos, Qt::Key_Down);
    QCOMPARE(campos->currentItem(), tipoRemesa);
    QCOMPARE(w->lblTamano->text(), QStringLiteral("3"));
    QVERIFY(w->cmdAsociar->isEnabled());
    w->cmdAsociar->setFocus();
    Tecla(w->cmdAsociar, Qt::Key_Return);
    QTRY_VERIFY(!w->cmdAsociar->isEnabled());
    QCOMPARE(d.trwLineas.N(Item(lineas, "Tipo")->data(0, Qt::UserRole).toInt()).clave,
             QStringLiteral("PRIMERA|1/Tipo=3,3,ALFANUMERICO,[10-Remesas].IdTipo"));
    QCOMPARE(tipoRemesa->text(0), QStringLiteral("* TIPO REMESA : Tipo"));
    QVERIFY(w->cmdDesasociar->isEnabled());
    // Up to a free database field: the association commands follow the highlighted pair.
    Tecla(campos, Qt::Key_Up);
    QVERIFY(!w->cmdDesasociar->isEnabled());
    Tecla(campos, Qt::Key_Down);
    QVERIFY(w->cmdDesasociar->isEnabled());
    // A click on the node already current still counts as a click.
    w->Disenador().Activada();
    Raton(lineas, Item(lineas, "Tipo"));
    QCOMPARE(d.mintNivelLineas, 1);
}

// A template drawn with the keyboard alone: the sample opened, key zones marked in the grid
// with the arrows and Shift, lines and fields through their dialogs, associations between the
// two trees; Tab leaves the grid. With VENTALIO_CAPTURAS set, a picture of the result.
void TstDisenador::unaPlantillaDibujadaSoloConElTeclado() {
    w = Nuevo();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto foco = [] { return QApplication::focusWidget(); };
    auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* f = foco() ? foco() : w.get();
        QTest::keyClick(f, k, m);
        Vaciar();
    };
    // Tab (or Shift+Tab) until `destino` has the focus.
    auto tabular = [&](QWidget* destino, bool atras = false) {
        for (int i = 0; i < 20 && foco() != destino; ++i) tecla(atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(foco(), destino);
    };
    // In the grid: the zone of `tam` positions from `desde` on line `fila`.
    auto zona = [&](int fila, int desde, int tam) {
        tabular(w->sprDocumento, true);
        tecla(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < fila; ++i) tecla(Qt::Key_Down);
        for (int i = 1; i < desde; ++i) tecla(Qt::Key_Right);
        for (int i = 1; i < tam; ++i) tecla(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(w->lbldesde->text(), QString::number(desde));
        QCOMPARE(w->lblTamanoLinea->text(), QString::number(tam));
    };
    // A command key that opens a dialog (its button presses itself a moment later), then the
    // dialog filled by typing into its boxes in Tab order and closed by Alt+A ("Aceptar").
    auto dialogo = [&](Qt::Key orden, const QStringList& cajas) {
        bool hecho = false;
        QTimer espera;
        espera.setInterval(10);
        connect(&espera, &QTimer::timeout, this, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || QApplication::activeWindow() != dlg) return;
            espera.stop();
            auto cerrar = qScopeGuard([&] {
                if (dlg->isVisible()) dlg->reject();
                hecho = true;
            });
            for (qsizetype i = 0; i < cajas.size(); ++i) {
                if (i > 0) QTest::keyClick(foco(), Qt::Key_Tab);
                if (auto* e = qobject_cast<QLineEdit*>(foco())) e->selectAll();
                Teclear(foco(), cajas[i]);
            }
            QTest::keyClick(foco(), Qt::Key_A, Qt::AltModifier);
            QTRY_VERIFY2(!dlg->isVisible(), qPrintable(dlg->objectName() + QLatin1Char(' ') + Mensajes().LastText() + QLatin1Char(' ') + (foco() ? foco()->objectName() : QString())));
        });
        espera.start();
        tecla(orden, Qt::AltModifier);
        QTRY_VERIFY(hecho);
        w->activateWindow();  // as the window manager does when the dialog goes
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY(foco());
    };
    auto linea = [&](int fila, const QString& desc, const QString& valor) {
        zona(fila, 1, 2);
        dialogo(Qt::Key_N, {desc, valor});
    };
    // From the top of a tree down (or from its end up) to the node whose key ends with `fin`.
    // Passing over an associated field is a click on it, which selects its partner in the
    // other tree; the fields below are reached without passing over one.
    auto irA = [&](QTreeWidget* arbol, const QString& fin, bool desdeAbajo = false) {
        tabular(arbol);
        tecla(desdeAbajo ? Qt::Key_End : Qt::Key_Home);
        for (int i = 0; i < 200 && !arbol->currentItem()->toolTip(0).endsWith(fin); ++i)
            tecla(desdeAbajo ? Qt::Key_Up : Qt::Key_Down);
        QVERIFY2(arbol->currentItem()->toolTip(0).endsWith(fin), qPrintable(fin));
    };
    // A field of the line `lin`: the line chosen in the line tree, the zone marked in the grid,
    // Alt+L, then the new field associated with the database field whose key ends with `bd`.
    auto campo = [&](const QString& lin, int fila, int desde, int tam, const QString& desc, const QString& bd) {
        irA(w->trwLineas, lin);
        zona(fila, desde, tam);
        dialogo(Qt::Key_L, {desc});
        irA(w->trwCampos, bd);
        irA(w->trwLineas, "/" + desc + "=" + QString::number(desde) + "," + QString::number(tam) + ",ALFANUMERICO", true);
        QVERIFY2(w->cmdAsociar->isEnabled(), qPrintable(desc));
        tabular(w->cmdAsociar, true);
        tecla(Qt::Key_Return);
        QTRY_VERIFY(w->cmdDesasociar->isEnabled());
    };

    Mensajes().files.enqueue(Ruta("muestra.txt"));
    tecla(Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(w->lblPath->text(), QStringLiteral("Archivo : ") + Ruta("muestra.txt"));
    linea(1, "CABECERA", "01");
    linea(2, "DETALLE", "02");
    campo("CABECERA=01,1,2", 1, 3, 3, "Tipo", "-Remesas/5*IdTipo");
    campo("DETALLE=02,1,2", 2, 3, 12, "Cliente", "-Clientes/0*IdCliente");
    campo("DETALLE=02,1,2", 2, 33, 4, "Codigo", "-Talones/3*CodDoc");
    QCOMPARE(Volcado(w->Disenador().trwLineas).replace(QRegularExpression("\\|\\d+/"), "|/"),
             QStringLiteral("CABECERA=01,1,2 | CABECERA | 1\n"
                            "DETALLE=02,1,2 | DETALLE | 1\n"
                            "  CABECERA|/Tipo=3,3,ALFANUMERICO,[10-Remesas].IdTipo | Tipo | 3\n"
                            "  DETALLE|/Cliente=3,12,ALFANUMERICO,[1-Clientes].IdCliente | Cliente | 3\n"
                            "  DETALLE|/Codigo=33,4,ALFANUMERICO,[12-Talones].CodDoc | Codigo | 3\n"));
    QCOMPARE(Volcado(w->Disenador().astrTiposLinea), QStringLiteral("CABECERA/Cabecera<1>0\nDETALLE/Linea<0>2\n"));
    Vista(w.get(), QStringLiteral("frmCrearPlantilla-teclado"));
}

// The designer and its three dialogs have a fixed size, large enough for their captions, and no
// minimise or maximise button; the designer's tab order follows its layout.
void TstDisenador::ventanasDeTamanoFijo() {
    w = Nuevo();
    frmLineas lineas(w.get());
    frmCampo campo(w.get());
    frmOpcImport opciones;
    for (QWidget* v : std::initializer_list<QWidget*>{w.get(), &lineas, &campo, &opciones}) {
        v->show();
        Vaciar();
        Vista(v);
        QVERIFY2(v->minimumSize() == v->maximumSize(), qPrintable(v->objectName()));
        QVERIFY2(v->width() >= v->layout()->minimumSize().width() && v->height() >= v->layout()->minimumSize().height(),
                 qPrintable(v->objectName()));
        QVERIFY2(!(v->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
                 qPrintable(v->objectName()));
    }
    // Tab follows the reading order of the designer's controls.
    QStringList orden;
    QWidget* v = w->cmdAbrirFichero;
    do {
        if (v->focusPolicy() & Qt::TabFocus) orden << v->objectName();
        v = v->nextInFocusChain();
    } while (v != w->cmdAbrirFichero && orden.size() < 40);
    QCOMPARE(orden, (QStringList{"cmdAbrirFichero", "sprDocumento", "cmdNuevaLinea", "cmdAltaCampo", "cmdModificar", "cmdBorrar",
                                 "trwLineas", "cmdAsociar", "cmdDesasociar", "trwCampos", "cmdAbrirPlantilla",
                                 "cmdOpcionesPlantilla", "cmdGuardarPlantilla", "cmdCerrar"}));
    // The decimals row shown: the options dialog still holds all of it and stays fixed.
    opciones.cmbSeparador->setCurrentIndex(2);
    Vaciar();
    QVERIFY(opciones.txtNumDec->isVisible());
    QVERIFY(opciones.height() >= opciones.layout()->minimumSize().height());
    QVERIFY(opciones.minimumSize() == opciones.maximumSize());
    lineas.reject();
    campo.reject();
    opciones.reject();
}

QTEST_MAIN(TstDisenador)
#include "tst_Disenador.moc"
