// The template designer window tests share these: the sample, reading and writing files,
// dumps of the line-type table and of the tables an import writes, the program's own
// save box behind the scripted answers, and a fixture with a session, a folder and the helpers
// that drive the designer as a user does.
#pragma once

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
#include "support/VolcadosPrueba.h"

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

namespace DisenadorVentanaPrueba {

inline void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}
inline QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample: a header, two documents and a reference (positions from 1).
//   header:    1-2 "01", 3-5 type, 6-25 description, 26-34 company
//   document:  1-2 "02", 3-14 client, 15-24 amount, 25-32 due date, 33-36 document code
//   reference: 1-2 "03", 3-14 invoice, 15-24 amount, 25 sign
inline QByteArray Muestra() {
    return "01QVTREMESA DE PRUEBA     B12345674\r\n"
           "02CLI0001     0000012500150120274201\r\n"
           "03FAC-1       0000012500+\r\n"
           "02CLI0002     0000009900310120278201\r\n";
}

inline QString Volcado(const QList<FilaTipoLinea>& t) {
    QString s;
    for (const FilaTipoLinea& f : t)
        if (!f.texto.isEmpty())
            s += f.texto + QLatin1Char('/') + f.tipo + QLatin1Char('<') + QString::number(f.cabecera.toInt()) + QLatin1Char('>') +
                 QString::number(f.detalle.toInt()) + QLatin1Char('\n');  // an empty count is 0
    return s;
}

// Every row of the tables an import writes, one text line per row.
inline QString VolcadoBBDD() {
    return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                          "Cuentas_Ordenantes"});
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

inline QTreeWidgetItem* Item(QTreeWidget* t, const QString& texto) {
    const auto l = t->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return l.isEmpty() ? nullptr : l.first();
}
inline QTreeWidgetItem* ItemClave(QTreeWidget* t, const QString& finClave) {
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->toolTip(0).endsWith(finClave)) return *it;
    return nullptr;
}

// The session, the folders and the designer a test drives; init() and cleanup() of each test
// program call Preparar() and Terminar().
class PruebaDisenador : public QObject {
protected:
    void Preparar() {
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
    void Terminar() {
        w.reset();
        sesion.reset();
    }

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

}  // namespace DisenadorVentanaPrueba
