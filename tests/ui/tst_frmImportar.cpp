// The sequential import's run window: loading and the enabling of Importar, the file boxes,
// emptying an existing remittance on Yes or adding to it on No, a broken template stopping
// before the question, the run's boxes answered from the keyboard with its progress box up,
// Cancelar undoing the whole run, the inactivity timer back after every way out, and one tree
// reload whichever way the window closes.
#include "app/Arranque.h"
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/ui/KitVentana.h"
#include "app/ui/Spread.h"
#include "clients/CClientesDB.h"
#include "data/cConexion.h"
#include "importacion/RunImportacion.h"
#include "importacion/ui/CajaIncidencias.h"
#include "seqimport/frmImportar.h"
#include "support/AntesDeEscribir.h"
#include "support/CajasReales.h"
#include "support/LocalePrueba.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/VentanasPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QDate kHoy(2026, 12, 14);

void Exec(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
qlonglong Contar(const char* sql, const Params& p = {}) { return gobjConexion().Scalar(QString::fromUtf8(sql), p).toLongLong(); }
void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

const char* kPlantilla =
    "[LINEAS]\r\nD=D,1,1/Linea<0>3\\\r\n[CAMPOS]\r\n[D]\r\n"
    "Num=2,7,NUMERICO,[8-Talones].NumDoc\r\nImp=9,6,NUMERICO,[8-Talones].Importe\r\nCod=15,4,NUMERICO,[8-Talones].CodDoc\r\n";

// A template of one detail line per document with its drawer and account, and such a line.
const char* kPlantillaClientes =
    "[LINEAS]\r\nD=D,1,1/Linea<0>10\\\r\n[CAMPOS]\r\n[D]\r\n"
    "Cod=2,4,NUMERICO,[8-Talones].CodDoc\r\nCC=6,1,NUMERICO,[8-Talones].CCDoc\r\n"
    "Num=7,7,NUMERICO,[8-Talones].NumDoc\r\nChk=14,1,NUMERICO,[8-Talones].ChkDoc\r\n"
    "Imp=15,10,NUMERICO,[8-Talones].Importe\r\nCli=25,12,ALFANUMERICO,[6-Clientes].IdCliente\r\n"
    "Ent=37,4,NUMERICO,[9-Cuentas_Cliente].Entidad\r\nOfi=41,4,NUMERICO,[9-Cuentas_Cliente].Oficina\r\n"
    "DC=45,2,NUMERICO,[9-Cuentas_Cliente].DC\r\nCta=47,10,NUMERICO,[9-Cuentas_Cliente].Cuenta\r\n";
// A header of a company and its account, and the lines of the first template.
const char* kPlantillaEmpresa =
    "[LINEAS]\r\nH=H,1,1/Cabecera<5>0\\\r\nD=D,1,1/Linea<0>3\\\r\n[CAMPOS]\r\n[H]\r\n"
    "Empresa=2,9,ALFANUMERICO,[1-Ordenantes].Idordenante\r\nEnt=11,4,NUMERICO,[2-Cuentas_Ordenantes].Entidad\r\n"
    "Ofi=15,4,NUMERICO,[2-Cuentas_Ordenantes].Oficina\r\nDC=19,2,NUMERICO,[2-Cuentas_Ordenantes].DC\r\n"
    "Cta=21,10,NUMERICO,[2-Cuentas_Ordenantes].Cuenta\r\n[D]\r\n"
    "Num=2,7,NUMERICO,[8-Talones].NumDoc\r\nImp=9,6,NUMERICO,[8-Talones].Importe\r\nCod=15,4,NUMERICO,[8-Talones].CodDoc\r\n";
const QString kCuentaDeC7 = QStringLiteral("09990002") + CalcularDC(QStringLiteral("09990002"), QStringLiteral("0000000007")) +
                            QStringLiteral("0000000007");
const QString kCuentaNueva = QStringLiteral("09990002") + CalcularDC(QStringLiteral("09990002"), QStringLiteral("0000000002")) +
                             QStringLiteral("0000000002");
QByteArray LineaDocumento(const QString& numDoc, const QString& cliente, const QString& cuenta) {
    const QString cod = QStringLiteral("4201");
    return CodePages::TextoAAnsi(QStringLiteral("D") + cod + Mod7(cod) + numDoc + Mod7Largo(cod + numDoc) +
                                 QStringLiteral("     10,00") + cliente.leftJustified(12, QLatin1Char(' ')) + cuenta +
                                 QStringLiteral("\r\n"));
}
// Every table a run writes.
QString Tablas() {
    return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                          "Cuentas_Ordenantes", "LogImportaciones"});
}

}  // namespace

class TstFrmImportar : public QObject {
    Q_OBJECT
private slots:
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        carpeta = std::make_unique<QTemporaryDir>();
        EstablecerRelojFechas([] { return kHoy; });
        gstrFicheroFiltro = Ruta("filtro.txt");
        Escribir(gstrFicheroFiltro, "FILTRO CARACTERES\r\n164=n\r\n");
        gstrFicheroTiposDoc = Ruta("TiposDocumento.ini");
        Escribir(gstrFicheroTiposDoc, "[TIPOS]\r\nT1=42\r\n");
        gstrImporteTruncable = QStringLiteral("3.000");
        glngImporteTruncable = 3000;
        gstrImporteValidacion = QStringLiteral("6000");
        gstrIdOrdenante = kEmpresa;
        glngIdUsuario = sesion->admin;
        glngInactividad = 5;
        Exec("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'EMPRESA')", {kEmpresa});
        Escribir(Ruta("p.sec"), kPlantilla);
        Escribir(Ruta("p.opc"), "Separador Decimal = ,\r\n");
        Escribir(Ruta("datos.txt"), "D1234567  1,004201\r\nD2345678  2,004201\r\n");
        timer = std::make_unique<QTimer>();
        timer->setInterval(100000);
        recargas = 0;
    }
    void cleanup() {
        w.reset();
        timer.reset();
        carpeta.reset();
        sesion.reset();
        locale.reset();
        EstablecerRelojFechas({});
        gstrFicheroTiposDoc.clear();
        gstrFicheroFiltro.clear();
        glngInactividad = 0;
    }

    void cargaYHabilitacion() {
        Abrir();
        QCOMPARE(w->windowTitle(), QString::fromUtf8("Importación Secuencial"));
        QVERIFY(w->optOtrasEntMenor->isChecked());
        QCOMPARE(w->optQVMayor->text(), QString::fromUtf8("Corvanta > 3.000 €"));
        QVERIFY(!w->cmdAceptar->isEnabled());
        QCOMPARE(w->txtIncidencias->toPlainText(), QStringLiteral("Incidencias\n"));
        QCOMPARE(w->cboCaracteres->count(), 1);
        const struct {
            const char *fichero, *plantilla, *remesa;
            bool activo;
        } casos[] = {{"a.txt", "p.sec", "R", true},  {"*.*", "p.sec", "R", false}, {"", "p.sec", "R", false},
                     {"a.txt", "*.sec", "R", false}, {"a.txt", "", "R", false},    {"a.txt", "p.sec", "   ", false},
                     {"a.txt", "p.SEC", " R ", true}};
        for (const auto& c : casos) {
            w->TxtFichero->setText(QString::fromLatin1(c.fichero));
            w->txtPlantilla->setText(QString::fromLatin1(c.plantilla));
            w->txtRemesa->setText(QString::fromLatin1(c.remesa));
            QVERIFY2(w->cmdAceptar->isEnabled() == c.activo, c.fichero);
        }
        // The space bar presses no button, the "..." ones included.
        w->CmdBuscarFichero->setFocus();
        QTest::keyClick(w->CmdBuscarFichero, Qt::Key_Space);
        QVERIFY(sesion->mensajes.fileRequests.isEmpty());
        // A cancelled box leaves "*.*" / "*.sec"; the template box lists both cases.
        w->CmdBuscarFichero->click();
        QCOMPARE(w->TxtFichero->text(), QStringLiteral("*.*"));
        sesion->mensajes.files.enqueue(Ruta("p.sec"));
        w->cmdElegirPlantilla->click();
        QCOMPARE(w->txtPlantilla->text(), Ruta("p.sec"));
        QCOMPARE(sesion->mensajes.fileRequests.last().filter, QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|"));
        QVERIFY(!w->cmdAceptar->isEnabled());
    }

    // The grid of the type's remittances: "Seleccionar" takes the description of the grid's
    // active row (the first one until another is clicked), "Cancelar" changes nothing, and
    // another type refills the grid and keeps the description.
    void eleccionDeRemesa() {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES "
             "(1, ?, 'PRIMERA', '2026-12-01', 'OET', 0), (2, ?, 'SEGUNDA', '2026-12-01', 'OET', 0), "
             "(3, ?, 'PROPIA', '2026-12-01', 'QVT', 0)",
             {kEmpresa, kEmpresa, kEmpresa});
        Abrir();
        // Without a caption, the button still shows what it is for.
        QVERIFY(w->cmdBuscarRemesa->arrowType() != Qt::NoArrow || !w->cmdBuscarRemesa->icon().isNull());
        w->cmdBuscarRemesa->click();
        QVERIFY(w->SprRemesas->isVisible());
        QVERIFY(!w->txtIncidencias->isVisible());
        QCOMPARE(w->SprRemesas->MaxRows(), 2);
        const QString primera = w->SprRemesas->GetText(2, 1), segunda = w->SprRemesas->GetText(2, 2);
        w->cmdAddRemesa->click();
        QCOMPARE(w->txtRemesa->text(), primera);
        QVERIFY(!w->SprRemesas->isVisible());
        QVERIFY(w->txtIncidencias->isVisible());

        w->cmdBuscarRemesa->click();
        const QRect celda = w->SprRemesas->visualRect(w->SprRemesas->model()->index(1, 2));
        QTest::mouseClick(w->SprRemesas->viewport(), Qt::LeftButton, {}, celda.center());
        w->cmdAddRemesa->click();
        QCOMPARE(w->txtRemesa->text(), segunda);

        w->cmdBuscarRemesa->click();
        w->optQVMenor->click();
        QCOMPARE(w->SprRemesas->MaxRows(), 1);
        QCOMPARE(w->SprRemesas->GetText(2, 1), QStringLiteral("PROPIA"));
        w->cmdCancelar->click();
        QVERIFY(!w->SprRemesas->isVisible());
        QCOMPARE(w->txtRemesa->text(), segunda);
    }

    // The remittance grid takes the incidences box's place; its id column stays hidden and
    // "Seleccionar" copies the description only.
    void rejillaYOrdenDeTab() {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (7, ?, 'DESTINO', "
             "'2026-12-01', 'OET', 50)",
             {kEmpresa});
        Abrir();
        // Tab goes file, template, type, remittance, as the window reads from the top.
        QStringList orden;
        QWidget* v = w->TxtFichero;
        do {
            auto* radio = qobject_cast<QRadioButton*>(v);  // Tab stops at the chosen option only
            if ((v->focusPolicy() & Qt::TabFocus) && v->isVisible() && v->isEnabled() && (!radio || radio->isChecked()))
                orden << v->objectName();
            v = v->nextInFocusChain();
        } while (v != w->TxtFichero && orden.size() < 40);
        QCOMPARE(orden, (QStringList{"TxtFichero", "CmdBuscarFichero", "txtPlantilla", "cmdElegirPlantilla", "optOtrasEntMenor",
                                     "txtRemesa", "cmdBuscarRemesa", "txtIncidencias", "cmdSalir"}));
        auto abajo = [&](QWidget* x) { return x->mapTo(w.get(), QPoint(0, x->height())).y(); };
        auto arriba = [&](QWidget* x) { return x->mapTo(w.get(), QPoint(0, 0)).y(); };
        QWidget* tipo = Hijo<QWidget>(w.get(), "fraTipo");
        QVERIFY(abajo(w->txtPlantilla) <= arriba(tipo) && abajo(tipo) <= arriba(w->txtRemesa));
        QVERIFY(abajo(w->txtRemesa) <= arriba(w->txtIncidencias));
        w->cmdBuscarRemesa->click();
        Vaciar();
        Vista(w.get(), QStringLiteral("frmImportar-remesas"));
        QVERIFY(w->SprRemesas->isVisible() && !w->txtIncidencias->isVisible());
        QCOMPARE(w->SprRemesas->MaxRows(), 1);
        QCOMPARE(w->SprRemesas->GetText(4, 1), QStringLiteral("7"));
        QVERIFY(w->SprRemesas->ColHidden(4) || w->SprRemesas->ColWidth(4) == 0);
        for (int c : {1, 2, 3, 5}) QVERIFY(!w->SprRemesas->ColHidden(c) && w->SprRemesas->ColWidth(c) > 0);
        // Every visible column in view, none cut at the right.
        QVERIFY(!w->SprRemesas->horizontalScrollBar()->isVisible());
        w->SprRemesas->SetActiveCell(2, 1);
        w->cmdAddRemesa->click();
        QCOMPARE(w->txtRemesa->text(), QStringLiteral("DESTINO"));
        QVERIFY(!w->SprRemesas->isVisible() && w->txtIncidencias->isVisible());
    }

    // Yes empties the existing remittance inside the run; No adds beside its documents.
    void vaciadoSiYNo() {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (1, ?, 'DESTINO', "
             "'2026-12-01', 'OET', 50)",
             {kEmpresa});
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (1, 1, '4201', '9999999', 50, 1)");
        Abrir();
        Rellenar("DESTINO");
        sesion->mensajes.answers.enqueue(MsgAnswer::No);
        Importar();
        QCOMPARE(sesion->mensajes.shown.value(0).text,
                 QString::fromUtf8("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?"));
        QCOMPARE(Contar("SELECT count(*) FROM Talones WHERE IdRemesa = 1"), 3);
        QCOMPARE(w->LblTalonesImp->text(), QStringLiteral("2"));
        QVERIFY(w->txtIncidencias->toPlainText().startsWith(QStringLiteral("Leyendo el fichero...\n")));
        QVERIFY(w->txtIncidencias->toPlainText().endsWith(QStringLiteral("\nLectura de datos completada.\n")));
        QVERIFY(timer->isActive());

        sesion->mensajes.answers.enqueue(MsgAnswer::Yes);
        Importar();
        QCOMPARE(Contar("SELECT count(*) FROM Talones WHERE IdRemesa = 1"), 2);
        QCOMPARE(Contar("SELECT count(*) FROM Talones WHERE NumDoc = '9999999'"), 0);
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT Importe FROM Remesas WHERE IdRemesa = 1")).toDouble(), 3.0);
    }

    // A name the character filter changes is the remittance stored under the filtered name:
    // the question is asked, "Sí" empties it and the run fills it, and no second one is made.
    void nombreFiltradoEsLaMismaRemesa() {
        Escribir(gstrFicheroFiltro, "FILTRO CARACTERES\r\n165=N\r\n");  // Ñ, by its code page 850 code
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (1, ?, 'ANO', "
             "'2026-12-01', 'OET', 50)",
             {kEmpresa});
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (1, 1, '4201', '9999999', 50, 1)");
        Abrir();
        Rellenar("A\xD1O");
        sesion->mensajes.answers.enqueue(MsgAnswer::Yes);
        Importar();
        QCOMPARE(sesion->mensajes.shown.value(0).text,
                 QString::fromUtf8("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?"));
        QCOMPARE(sesion->mensajes.shown.value(0).title, QString::fromUtf8("Importación"));
        QCOMPARE(Contar("SELECT count(*) FROM Remesas"), 1);
        QCOMPARE(Contar("SELECT count(*) FROM Talones WHERE IdRemesa = 1"), 2);
        QCOMPARE(Contar("SELECT count(*) FROM Talones WHERE NumDoc = '9999999'"), 0);
    }

    // A broken template or options file is found before the question: its message names the
    // file and the line, nothing is asked or emptied, and the inactivity timer runs again.
    void definicionRotaNoPreguntaNiVacia_data() {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("error");
        QTest::newRow("plantilla") << "p.sec" << QByteArray("[LINEAS]\r\nD=D,0,1/Linea<0>3\\\r\n[CAMPOS]\r\n")
                                   << QString::fromUtf8("Error 13: Fichero \"%1\", línea 2: el inicio de la clave no es un "
                                                        "número entero desde 1.");
        QTest::newRow("decimales") << "p.opc" << QByteArray("Separador Decimal =  \r\nNumero de decimales = dos\r\n")
                                   << QString::fromUtf8("Error 13: Fichero \"%1\", línea 2: el número de decimales no es un "
                                                        "número entero.");
    }
    void definicionRotaNoPreguntaNiVacia() {
        QFETCH(QString, fichero);
        QFETCH(QByteArray, contenido);
        QFETCH(QString, error);
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (1, ?, 'DESTINO', "
             "'2026-12-01', 'OET', 0)",
             {kEmpresa});
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (1, 1, '4201', '9999999', 50, 1)");
        Escribir(carpeta->filePath(fichero), contenido);
        Abrir();
        Rellenar("DESTINO");
        Importar();
        QCOMPARE(sesion->mensajes.Texts(), QStringList{error.arg(carpeta->filePath(fichero))});
        QCOMPARE(Contar("SELECT count(*) FROM Talones"), 1);
        QVERIFY(timer->isActive());
        QCOMPARE(glngContadorInactividad, 0L);
        QVERIFY(w->cmdAceptar->isEnabled() && w->cmdSalir->isEnabled());
    }

    // Every "Importar" starts from zero counters and the box's first text, also when the
    // template is refused or the file is gone before the run starts.
    void cadaImportarEmpiezaDeCero() {
        Abrir();
        Rellenar("NUEVA");
        Importar();
        QCOMPARE(w->LblTalonesImp->text(), QStringLiteral("2"));
        QCOMPARE(w->lblRemesasImp->text(), QStringLiteral("1"));
        Escribir(Ruta("p.sec"), "[LINEAS]\r\nD=D,0,1/Linea<0>3\\\r\n[CAMPOS]\r\n");
        Importar();
        QCOMPARE(sesion->mensajes.shown.size(), 1);
        EnCero();
        QCOMPARE(w->txtIncidencias->toPlainText(), QStringLiteral("Incidencias\n"));

        Escribir(Ruta("p.sec"), kPlantilla);
        Importar();
        QCOMPARE(w->LblTalonesImp->text(), QStringLiteral("2"));
        QFile::remove(Ruta("datos.txt"));
        Importar();
        QCOMPARE(w->LblTalonesImp->text(), QStringLiteral("0"));
        QCOMPARE(w->txtIncidencias->toPlainText(), QStringLiteral("Incidencias\n"));
    }

    // A box of the run (the account question, the end of a run that imported nothing) is the
    // active modal window even though the run's progress box is due: no progress box over it,
    // Alt and its access key answer it, and the run goes on with the answer.
    void cajasDelRunALaVista_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("titular");    // of account 7 after the run
        QTest::addColumn<QString>("importados");  // documents
        QTest::newRow("la cuenta de otro cliente, No")
            << LineaDocumento(QStringLiteral("1234567"), QStringLiteral("A58818501"), kCuentaDeC7)
            << CClientesDB::PreguntaAsociar(QStringLiteral("C7"), QStringLiteral("A58818501")) << int(Qt::Key_N) << "C7"
            << "1";
        QTest::newRow("la cuenta de otro cliente, Sí")
            << LineaDocumento(QStringLiteral("1234567"), QStringLiteral("A58818501"), kCuentaDeC7)
            << CClientesDB::PreguntaAsociar(QStringLiteral("C7"), QStringLiteral("A58818501")) << int(Qt::Key_S)
            << "A58818501" << "1";
        const QString demasiados = QString::fromUtf8("El fichero contiene demasiados datos erróneos o un formato incorrecto.");
        QTest::newRow("fichero vacío") << QByteArray() << demasiados << int(Qt::Key_A) << "C7" << "0";
        QTest::newRow("fichero UTF-16") << QByteArray("\xFF\xFE" "D\0" "4\0" "2\0", 8) << demasiados << int(Qt::Key_A) << "C7"
                                        << "0";
    }
    void cajasDelRunALaVista() {
        QFETCH(QByteArray, datos);
        QFETCH(QString, caja);
        QFETCH(int, tecla);
        QFETCH(QString, titular);
        QFETCH(QString, importados);
        PrepararClientes(datos);
        CajasReales cajas;
        cajas.Tecla(caja, Qt::Key(tecla));
        Abrir();
        Rellenar("NUEVA");
        w->optQVMenor->click();
        Importar();
        QCOMPARE(cajas.Textos(), QStringList{caja});
        QVERIFY2(cajas.TodasALaVista(), "the box was under the progress box or did not answer to its keys");
        QCOMPARE(Texto("SELECT IdCliente FROM Cuentas_Cliente WHERE IdCuentaCliente = 7"), titular);
        QCOMPARE(w->LblTalonesImp->text(), importados);
        QCOMPARE(Contar("SELECT count(*) FROM Talones"), importados.toLongLong());
        QVERIFY(w->txtIncidencias->toPlainText().endsWith(QStringLiteral("\nLectura de datos completada.\n")));
        QVERIFY(w->cmdAceptar->isEnabled() && w->cmdSalir->isEnabled());
    }

    // "Cancelar" on the progress box, pressed after the account question was answered, undoes
    // the whole run: the emptying of the existing remittance, the clients, the documents; no
    // err file, no counter of the previous run left. The clerk's own cancel is told as information without an error number, and
    // the incidences end saying the run was cancelled and nothing stored ("completada" never).
    void cancelarDeshaceElRun() {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (1, ?, 'DESTINO', "
             "'2026-12-01', 'QVT', 50)",
             {kEmpresa});
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (1, 1, '4201', '9999999', 50, 1)");
        PrepararClientes(LineaDocumento(QStringLiteral("1234567"), QStringLiteral("A58818501"), kCuentaDeC7) +
                         LineaDocumento(QStringLiteral("2345678"), QStringLiteral("CLI2"), kCuentaNueva));
        const QString antes = Tablas();
        CajasReales cajas;
        cajas.Tecla(QStringLiteral("La remesa elegida ya existe."), Qt::Key_S);
        cajas.Tecla(CClientesDB::PreguntaAsociar(QStringLiteral("C7"), QStringLiteral("A58818501")), Qt::Key_N);
        cajas.cancelarProgreso = true;
        Abrir();
        Rellenar("DESTINO");
        w->optQVMenor->click();
        w->PonerContadores({60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000});  // a previous run's
        Importar();
        QVERIFY(cajas.progresoCancelado);
        QCOMPARE(Tablas(), antes);
        QVERIFY(!QFileInfo::exists(Ruta("datos.err")));
        const QString cancelada =
            QStringLiteral("Importación cancelada por el usuario.\r\nSe ha deshecho la importación: no se ha grabado ningún dato.");
        QCOMPARE(cajas.Textos().mid(1),
                 (QStringList{CClientesDB::PreguntaAsociar(QStringLiteral("C7"), QStringLiteral("A58818501")), cancelada}));
        QCOMPARE(cajas.cajas.last().icono, QMessageBox::Information);
        QCOMPARE(cajas.cajas.last().titulo, QString::fromUtf8("Importación Secuencial"));
        QCOMPARE(w->Incidencias(), QStringLiteral("Leyendo el fichero...\r\n\r\n") + cancelada + QStringLiteral("\r\n"));
        EnCero();
        QVERIFY(w->cmdAceptar->isEnabled() && w->cmdSalir->isEnabled());
    }

    // "Sí" to emptying DESTINO (a document, its reference and its import log), then a file of
    // one remittance header that its check refuses (a process date that is no date, no creation
    // date): the run imports nothing, so it empties nothing. The clerk answers the real question
    // with the keyboard and is told, in a real box no progress box covers, that the file holds
    // too many errors; DESTINO keeps everything, its name and dates included.
    void unaCabeceraRechazadaNoVaciaLaRemesa() {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe) VALUES (1, ?, "
             "'DESTINO', '2026-12-01', '2026-12-14', 'QVT', 50)",
             {kEmpresa});
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (1, 1, '4201', '9999999', 50, 1)");
        Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (1, 1, 'F1', 'Uno', 50)");
        Exec("INSERT INTO LogImportaciones (FechaImportacion, Orden, Posicion, IdRemesa, idTalon, Descripcion)"
             " VALUES ('2026-12-13', 1, 1, 1, 1, 'Documento importado')");
        Escribir(Ruta("p.sec"), "[LINEAS]\r\nH=H,1,1/Cabecera<5>0\\\r\nD=D,1,1/Linea<0>3\\\r\n[CAMPOS]\r\n[H]\r\n"
                                "Desc=2,10,ALFANUMERICO,[7-Remesas].Descripcion\r\n"
                                "FEmi=12,6,FECHA_DDMMAA,[7-Remesas].FEmision\r\n[D]\r\n"
                                "Num=2,7,NUMERICO,[8-Talones].NumDoc\r\nImp=9,6,NUMERICO,[8-Talones].Importe\r\n"
                                "Cod=15,4,NUMERICO,[8-Talones].CodDoc\r\n");
        Escribir(Ruta("datos.txt"), "HCABECERA  991326\r\n");
        const QString antes = Tablas();
        CajasReales cajas;
        cajas.Tecla(QStringLiteral("La remesa elegida ya existe."), Qt::Key_S);
        Abrir();
        Rellenar("DESTINO");
        w->optQVMenor->click();
        Importar();
        QCOMPARE(cajas.Textos().value(0).left(28), QStringLiteral("La remesa elegida ya existe."));
        QCOMPARE(cajas.Textos().mid(1),
                 QStringList{QString::fromUtf8("El fichero contiene demasiados datos erróneos o un formato incorrecto.")});
        QVERIFY2(cajas.TodasALaVista(), "a box was under the progress box or did not answer to its keys");
        QCOMPARE(Tablas(), antes);
        QCOMPARE(w->LblTalonesImp->text(), QStringLiteral("0"));
        QCOMPARE(w->lblRemesasImp->text(), QStringLiteral("0"));
        QVERIFY(w->cmdAceptar->isEnabled() && w->cmdSalir->isEnabled());
    }

    // Another copy deletes the remittance the clerk chose while the question about it is open
    // (and perhaps stores another under its name), or the session's company as the run begins
    // to write, or it stores a remittance of the name the window found free as the run begins
    // to write, or adds a document to the remittance the clerk agreed to empty, or changes its
    // document, as the run begins to write: the run stores nothing (no document the clerk was
    // not asked about is emptied), the clerk is told once what happened, the incidences end
    // saying nothing was stored, the counters read zero, and the database stays as the other
    // copy left it.
    void loQueOtraCopiaBorraNoRecibeLaImportacion_data() {
        QTest::addColumn<int>("otra");
        QTest::addColumn<int>("respuesta");  // the key that answers the question
        QTest::addColumn<QString>("remesa");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("remesa borrada, No") << int(BorraLaRemesa) << int(Qt::Key_N) << "DESTINO" << "La remesa no existe.";
        QTest::newRow("remesa borrada, Sí") << int(BorraLaRemesa) << int(Qt::Key_S) << "DESTINO" << "La remesa no existe.";
        QTest::newRow("otra remesa con su nombre, Sí")
            << int(LaBorraYCreaOtra) << int(Qt::Key_S) << "DESTINO" << "La remesa no existe.";
        QTest::newRow("empresa borrada") << int(BorraLaEmpresa) << int(Qt::Key_S) << "NUEVA" << "La empresa no existe.";
        QTest::newRow("remesa creada con el nombre libre")
            << int(CreaUnaConSuNombre) << int(Qt::Key_S) << "NUEVA"
            << QString::fromUtf8("Otro usuario acaba de crear la remesa «NUEVA» de este tipo.\r\nNo se ha importado nada: "
                                 "vuelva a importar el fichero.");
        const QString documentos = QString::fromUtf8(
            "Otro usuario acaba de cambiar los documentos de la remesa «DESTINO».\r\nNo se ha importado nada: vuelva a "
            "importar el fichero.");
        QTest::newRow("documento añadido a la remesa, Sí") << int(AnadeUnDocumento) << int(Qt::Key_S) << "DESTINO" << documentos;
        QTest::newRow("documento cambiado en la remesa, Sí") << int(CambiaUnDocumento) << int(Qt::Key_S) << "DESTINO" << documentos;
    }
    void loQueOtraCopiaBorraNoRecibeLaImportacion() {
        QFETCH(int, otra);
        QFETCH(int, respuesta);
        QFETCH(QString, remesa);
        QFETCH(QString, mensaje);
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (1, ?, 'DESTINO', "
             "'2026-12-01', 'OET', 50)",
             {kEmpresa});
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (1, 1, '4201', '9999999', 50, 1)");
        QString despues;
        auto otraCopia = [&] {
            OtraCopia o(gobjConexion().RutaFichero());
            if (otra == BorraLaEmpresa) {
                o.Ejecutar(QStringLiteral("DELETE FROM Ordenantes WHERE Idordenante = ?"), {kEmpresa});
            } else if (otra == AnadeUnDocumento) {
                o.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado)"
                                          " VALUES (2, 1, '4201', '8888888', 7, 1)"));
            } else if (otra == CambiaUnDocumento) {
                o.Ejecutar(QStringLiteral("UPDATE Talones SET Estado = 2 WHERE IdTalon = 1"));
            } else if (otra == CreaUnaConSuNombre) {
                o.Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe)"
                                          " VALUES (2, ?, 'NUEVA', '2026-12-01', 'OET', 7)"),
                           {kEmpresa});
                o.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado)"
                                          " VALUES (2, 2, '4201', '8888888', 7, 1)"));
            } else {
                o.Ejecutar(QStringLiteral("DELETE FROM Talones WHERE IdRemesa = 1"));
                o.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = 1"));
                if (otra == LaBorraYCreaOtra)
                    o.Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe)"
                                              " VALUES (2, ?, 'DESTINO', '2026-12-01', 'OET', 7)"),
                               {kEmpresa});
            }
            despues = Tablas();
        };
        CajasReales cajas;
        const QString pregunta = QStringLiteral("La remesa elegida ya existe.");
        cajas.Tecla(pregunta, Qt::Key(respuesta));
        const bool alEscribir =
            otra == BorraLaEmpresa || otra == CreaUnaConSuNombre || otra == AnadeUnDocumento || otra == CambiaUnDocumento;
        cajas.alAbrirse = [&](const QString& texto) {
            if (!alEscribir && texto.startsWith(pregunta)) otraCopia();
        };
        std::optional<AntesDeEscribir> antes;
        if (alEscribir) antes.emplace(otraCopia);
        Abrir();
        Rellenar(remesa.toLatin1().constData());
        Importar();
        antes.reset();
        QVERIFY(!despues.isEmpty());
        QCOMPARE(Tablas(), despues);
        QStringList esperadas{mensaje};
        if (remesa == QLatin1String("DESTINO"))
            esperadas.prepend(QString::fromUtf8("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?"));
        QCOMPARE(cajas.Textos(), esperadas);
        QCOMPARE(cajas.cajas.last().icono, QMessageBox::Information);
        QCOMPARE(cajas.cajas.last().titulo, QString::fromUtf8("Importación Secuencial"));
        QCOMPARE(w->Incidencias(), QStringLiteral("Leyendo el fichero...\r\n\r\n") + mensaje + QStringLiteral("\r\n") +
                                       QString::fromUtf8("Se ha deshecho la importación: no se ha grabado ningún dato.\r\n"));
        QVERIFY(!QFileInfo::exists(Ruta("datos.err")));
        EnCero();
        QVERIFY(w->cmdAceptar->isEnabled() && w->cmdSalir->isEnabled());
    }

    // ANA imports a file whose header names another company. Whether she may store it (and be
    // linked to it) is her permission to administer companies as it stands when the run begins
    // to write: another copy takes it away, or gives it to her, at that moment. Taken away, the
    // company is refused with its incidence and nothing of it is stored; given, it is stored with
    // its account and linked to her. The documents go into the session's remittance either way.
    void laEmpresaAjenaSeJuzgaConElPermisoAlEscribir_data() {
        QTest::addColumn<bool>("administra");  // her permission when Importar is pressed
        QTest::newRow("permiso quitado") << true;
        QTest::newRow("permiso dado") << false;
    }
    void laEmpresaAjenaSeJuzgaConElPermisoAlEscribir() {
        QFETCH(bool, administra);
        const QString ajena = QStringLiteral("12345678Z");
        const QString cuenta = QStringLiteral("09990001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("0123456789")) +
                               QStringLiteral("0123456789");
        Escribir(Ruta("p.sec"), kPlantillaEmpresa);
        Escribir(Ruta("datos.txt"), (QStringLiteral("H") + ajena + cuenta + QStringLiteral("\r\nD1234567  1,004201\r\n"
                                                                                          "D2345678  2,004201\r\n"))
                                        .toLatin1());
        Exec("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES ('ANA', 'Ana', ?, -1)",
             {administra ? QStringLiteral("0011") : QStringLiteral("0010")});
        const qlonglong ana = Contar("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = 'ANA'");
        Exec("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, ?)", {kEmpresa, ana});
        glngIdUsuario = long(ana);
        AntesDeEscribir otraCopia([&] {
            OtraCopia(gobjConexion().RutaFichero())
                .Ejecutar(QStringLiteral("UPDATE Usuarios SET Permisos = ? WHERE IdUsuario = ?"),
                          {administra ? QStringLiteral("0010") : QStringLiteral("0011"), ana});
        });
        Abrir();
        Rellenar("NUEVA");
        Importar();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        const qlonglong guardada = administra ? 0 : 1;
        QCOMPARE(Contar("SELECT COUNT(*) FROM Ordenantes WHERE Idordenante = ?", {ajena}), guardada);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Cuentas_Ordenantes WHERE Idordenante = ? AND IdCuenta = ?", {ajena, cuenta}), guardada);
        QCOMPARE(Contar("SELECT COUNT(*) FROM ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?", {ajena, ana}), guardada);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Cuentas_ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?", {ajena, ana}),
                 guardada);
        QCOMPARE(w->LblOrdenanteImp->text(), QString::number(guardada));
        QCOMPARE(w->LblOrdenanteError->text(), QString::number(1 - guardada));
        QCOMPARE(w->Incidencias().contains(
                     QString::fromUtf8("Error en el ordenante nº 1 - La empresa no coincide con la de la sesión")),
                 !guardada);
        QCOMPARE(w->LblTalonesImp->text(), QStringLiteral("2"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM Talones T JOIN Remesas R ON R.IdRemesa = T.IdRemesa"
                        " WHERE R.Descripcion = 'NUEVA' AND R.Idordenante = ?",
                        {kEmpresa}),
                 2LL);
    }

    // A run's incidences lie once, in the box's compact store: no text document of the window
    // keeps a copy of them (a long run's text would take some forty bytes a character there).
    void lasIncidenciasSeGuardanUnaVez() {
        Escribir(Ruta("datos.txt"), "D1234567  1,004201\r\nD2345678  2,00\r\n");
        Abrir();
        Rellenar("NUEVA");
        Importar();
        const QString texto = w->Incidencias();
        QVERIFY2(texto.startsWith(QStringLiteral("Leyendo el fichero...\r\n\r\nError en el documento n")), qPrintable(texto));
        QVERIFY(texto.endsWith(QStringLiteral("\r\nLectura de datos completada.\r\n")));
        for (const QTextDocument* d : w->findChildren<QTextDocument*>())
            QVERIFY(!d->toPlainText().contains(QStringLiteral("Error en el documento")));
    }

    // Each way out rebuilds the main tree once.
    void unaRecargaPorCierre_data() {
        QTest::addColumn<QString>("salida");
        QTest::newRow("Salir") << "salir";
        QTest::newRow("close box") << "cierre";
        QTest::newRow("Esc") << "esc";
    }
    void unaRecargaPorCierre() {
        QFETCH(QString, salida);
        Abrir();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (salida == QLatin1String("salir")) {
            w->cmdSalir->click();
        } else if (salida == QLatin1String("cierre")) {
            w->close();
        } else {
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            QTest::keyClick(w.get(), Qt::Key_Escape);
        }
        QVERIFY(!w->isVisible());
        QCOMPARE(recargas, 1);
    }

private:
    // What another copy does to the run's company or remittance.
    enum { BorraLaRemesa, LaBorraYCreaOtra, BorraLaEmpresa, CreaUnaConSuNombre, AnadeUnDocumento, CambiaUnDocumento };
    QString Ruta(const char* nombre) const { return carpeta->filePath(QString::fromLatin1(nombre)); }
    static QString Texto(const char* sql) { return gobjConexion().Scalar(QString::fromUtf8(sql)).toString(); }
    // The template with drawers and accounts, the data file, and client C7 holding account 7.
    void PrepararClientes(const QByteArray& datos) {
        Escribir(Ruta("p.sec"), kPlantillaClientes);
        Escribir(Ruta("datos.txt"), datos);
        Exec("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C7', 'Siete')");
        Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (7, ?, 'C7')", {kCuentaDeC7});
    }
    void Abrir() {
        ConstruirEtiquetasRemesa(true);
        w = std::make_unique<frmImportar>(timer.get(), [this] { ++recargas; });
        w->show();
        Vista(w.get());
        timer->start();
    }
    // Every counter a run writes reads "0".
    void EnCero() {
        for (QLabel* l : {w->lblRemesasImp, w->lblRemesasError, w->LblOrdenanteImp, w->LblOrdenanteError, w->LblClientesImp,
                          w->LblClientesErroneos, w->LblTalonesImp, w->LblTalonesErroneas})
            QVERIFY2(l->text() == QLatin1String("0"), qPrintable(l->objectName()));
    }
    void Rellenar(const char* remesa) {
        w->TxtFichero->setText(Ruta("datos.txt"));
        w->txtPlantilla->setText(Ruta("p.sec"));
        w->txtRemesa->setText(QString::fromLatin1(remesa));
    }
    void Importar() {
        QVERIFY(w->cmdAceptar->isEnabled());
        timer->stop();
        glngContadorInactividad = 3;
        w->cmdAceptar->click();
    }

    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    std::unique_ptr<QTemporaryDir> carpeta;
    std::unique_ptr<QTimer> timer;
    std::unique_ptr<frmImportar> w;
    int recargas = 0;
};

QTEST_MAIN(TstFrmImportar)
#include "tst_frmImportar.moc"
