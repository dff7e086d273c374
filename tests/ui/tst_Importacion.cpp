// Import window: loading and enabling, the stops before a run with their texts and nothing
// stored, a run end to end into a new or an existing remittance, a failing run, the run's
// questions answered from the keyboard with its progress box up, Cancelar undoing the whole
// run, the clients-only mode, the keys, and every way out leaving the inactivity timer
// running and the main window's tree rebuilt.
#include "app/Arranque.h"
#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/Recursos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/Spread.h"
#include "data/cConexion.h"
#include "mainwindow/frmVTL.h"
#include "mainwindow/ui/FabricaVentanaPrincipal.h"
#include "programa/ui/RegistroVentanas.h"
#include "sendfile/CExportImport.h"
#include "sendfile/FrmImportacion.h"
#include "support/AntesDeEscribir.h"
#include "support/CajasReales.h"
#include "support/LocalePrueba.h"
#include "support/OtraCopia.h"
#include "support/SesionPrueba.h"
#include "support/VolcadosPrueba.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include "importacion/ui/CajaIncidencias.h"
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

const QString kEmpresa = QStringLiteral("B12345674");
const QDate kHoy(2026, 12, 14);
const QString kNoEncontrado = QStringLiteral("No se importará porque el fichero no se ha encontrado en la ubicación indicada");
const QString kPreguntaCuenta =
    QStringLiteral("La cuenta leída está asociada a cliente 'C7' , ¿desea asociarla al cliente 'A58818501'?");
const QString kCancelada =
    QStringLiteral("Importación cancelada por el usuario.\r\nSe ha deshecho la importación: no se ha grabado ningún dato.");
const QString kTextoRun = QStringLiteral("** COMENZANDO LA IMPORTACIÓN **\n\n\n\n** IMPORTACIÓN FINALIZADA **\n");

void Exec(const char* sql, const Params& p = {}) { gobjConexion().Execute(QString::fromUtf8(sql), false, p); }
qlonglong Contar(const char* sql, const Params& p = {}) {
    return gobjConexion().Scalar(QString::fromUtf8(sql), p).toLongLong();
}
void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QString CuentaEmpresa() {
    return QStringLiteral("09990001") + CalcularDC(QStringLiteral("09990001"), QStringLiteral("0123456789")) +
           QStringLiteral("0123456789");
}
QString CuentaCliente(const QString& numero) {
    return QStringLiteral("09990002") + CalcularDC(QStringLiteral("09990002"), numero) + numero;
}

// Rows of every table an import writes to: equal before and after means nothing was stored.
QString Huella() {
    QStringList l;
    for (const char* t : {"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                          "Cuentas_Ordenantes", "LogImportaciones"})
        l << QString::number(gobjConexion().Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toLongLong());
    return l.join(QLatin1Char('/'));
}

// Every row of every table a run writes.
QString Tablas() {
    return VolcadoTablas({"Remesas", "Talones", "Multireferencia", "Clientes", "Cuentas_Cliente", "Ordenantes",
                          "Cuentas_Ordenantes", "LogImportaciones"});
}

// What a previous run left in the counters.
const ContadoresImportacion kVezAnterior{60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000};

QStringList Textos(std::initializer_list<QLabel*> etiquetas) {
    QStringList l;
    for (QLabel* e : etiquetas) l << e->text();
    return l;
}

}  // namespace

class TstImportacion : public QObject {
    Q_OBJECT
private slots:
    void init() {
        locale = std::make_unique<LocalePorDefecto>(kEspanol);
        sesion = std::make_unique<SesionPrueba>();
        carpeta = std::make_unique<QTemporaryDir>();
        EstablecerRelojFechas([] { return kHoy; });
        gstrFicheroFiltro = Ruta("filtro.txt");
        Escribir(gstrFicheroFiltro, "FILTRO CARACTERES\r\n164=n\r\n");
        gstrFicheroCuentas = Ruta("CuentasValidas.ini");
        Escribir(gstrFicheroCuentas, "[CUENTAS VALIDAS]\r\nPrefijo1=012\r\nPrefijo2=999\r\n");
        gstrFicheroTiposDoc = Ruta("TiposDocumento.ini");
        Escribir(gstrFicheroTiposDoc, "[TIPOS]\r\nT1=42\r\nT2=82\r\n[TIPOS VISIBLES]\r\n4201=Cheque\r\n");
        gstrImporteTruncable = QStringLiteral("3.000");
        glngImporteTruncable = 3000;
        gstrImporteValidacion = QStringLiteral("6000");
        gstrIdOrdenante = kEmpresa;
        glngIdUsuario = sesion->admin;
        glngInactividad = 5;
        glngContadorInactividad = 3;
        Exec("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, 'EMPRESA')", {kEmpresa});
        Exec("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES (?, ?, ?)",
             {CuentaEmpresa(), kEmpresa, CalcularDCIBAN(CuentaEmpresa())});
        timer = std::make_unique<QTimer>();
        timer->setInterval(100000);
    }
    void cleanup() {
        w.reset();
        timer.reset();
        carpeta.reset();
        sesion.reset();
        locale.reset();
        EstablecerRelojFechas({});
        gstrFicheroCuentas.clear();
        gstrFicheroTiposDoc.clear();
        glngInactividad = 0;
    }

    // Loading, the enabling of Importar and Previsualizar by the two boxes, a change
    // resetting the incidences and the counters, and a missing character filter.
    void cargaYHabilitacion() {
        Abrir(0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Importar Corvanta"));
        QCOMPARE(w->lblFichero->text(), QStringLiteral("Fichero a Importar:"));
        QCOMPARE(w->optOtrasEntMenor->text(), QString::fromUtf8("Otras Entidades <= 3.000 €"));
        QCOMPARE(w->optQVMayor->text(), QString::fromUtf8("Corvanta > 3.000 €"));
        QVERIFY(w->optOtrasEntMenor->isChecked());
        QVERIFY(Visible(w->FraRemesa) && Visible(w->FraProducto) && Visible(w->LblTalonesImp));
        QVERIFY(!Visible(w->FraImportacion) && !Visible(w->SprRemesas));
        QCOMPARE(w->txtIncidencias->toPlainText(), QStringLiteral("Incidencias\n"));
        QVERIFY(sesion->mensajes.shown.isEmpty());

        const struct {
            const char* fichero;
            const char* remesa;
            bool activo;
        } casos[] = {{"", "", false},          {"a.csb", "", false},    {"", "DESTINO", false},
                     {"a.csb", "   ", false},  {"  ", "DESTINO", false}, {"a.csb", "DESTINO", true},
                     {" a.csb ", " D ", true}};
        for (const auto& c : casos) {
            w->TxtFichero->setText(QString::fromLatin1(c.fichero));
            w->txtRemesa->setText(QString::fromLatin1(c.remesa));
            QVERIFY2(w->cmdAceptar->isEnabled() == c.activo, c.fichero);
            QCOMPARE(w->cmdPreview->isEnabled(), c.activo);
        }
        w->PonerIncidencias(QStringLiteral("texto anterior"));
        w->LblClientesImp->setText(QStringLiteral("7"));
        w->txtRemesa->setText(QStringLiteral("OTRA"));
        QCOMPARE(w->txtIncidencias->toPlainText(), QStringLiteral("Incidencias\n"));
        QCOMPARE(w->LblClientesImp->text(), QStringLiteral("0"));

        // Without the filter file the window says so and still opens.
        w.reset();
        QFile::remove(gstrFicheroFiltro);
        Abrir(0);
        QCOMPARE(sesion->mensajes.Texts(),
                 (QStringList{QStringLiteral("Error al abrir los ficheros"),
                              QStringLiteral("No se ha encontrado el fichero de filtro de caracteres, no se aplicará dicho filtro")}));
        QCOMPARE(sesion->mensajes.shown.last().title, QStringLiteral("Importar Corvanta"));
    }

    // The remittance chosen from the list of the checked type.
    void eligeRemesaDeLaLista() {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES"
             " (1, ?, 'Beta', '2026-12-01', 'QVT', 0), (2, ?, 'Alfa', '2026-12-01', 'QVT', 0),"
             " (3, ?, 'Otra', '2026-12-01', 'OET', 0)",
             {kEmpresa, kEmpresa, kEmpresa});
        Abrir(0);
        w->optQVMenor->click();
        w->cmdBuscarRemesa->click();
        QVERIFY(Visible(w->SprRemesas) && Visible(w->cmdAddRemesa) && !Visible(w->txtIncidencias));
        QCOMPARE(w->SprRemesas->model()->rowCount(), 2);
        w->SprRemesas->selectionModel()->setCurrentIndex(w->SprRemesas->model()->index(1, 1),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        w->cmdAddRemesa->click();
        QCOMPARE(w->txtRemesa->text(), QStringLiteral("Beta"));
        QVERIFY(!Visible(w->SprRemesas) && Visible(w->txtIncidencias));
        w->cmdBuscarRemesa->click();
        w->optOtrasEntMenor->click();  // another type lists its own; the name stays
        QCOMPARE(w->SprRemesas->model()->rowCount(), 1);
        w->cmdCancelar->click();
        QCOMPARE(w->txtRemesa->text(), QStringLiteral("Beta"));
        QVERIFY(Visible(w->txtIncidencias));
    }

    // What stops a run before it stores anything: the text shown, nothing written, no counter
    // of the previous run left, the buttons and the inactivity timer back.
    void paradasAntesDeImportar_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("missing file") << "inexistente" << kNoEncontrado << "Importación";
        QTest::newRow("a folder") << "carpeta" << kNoEncontrado << "Importación";
        QTest::newRow("no valid-accounts file")
            << "sincuentas" << "No se ha definido un ini para la comprobación de cuentas Validas" << "Validación de cuenta";
    }
    void paradasAntesDeImportar() {
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QString fichero = GenerarFichero();
        if (caso == QLatin1String("inexistente")) fichero = Ruta("no.csb");
        if (caso == QLatin1String("carpeta")) fichero = carpeta->path();
        if (caso == QLatin1String("sincuentas")) QFile::remove(gstrFicheroCuentas);
        const QString antes = Huella();
        Abrir(0);
        w->TxtFichero->setText(fichero);
        w->txtRemesa->setText(QStringLiteral("DESTINO"));
        w->PonerContadores(kVezAnterior);
        Importar();
        QCOMPARE(sesion->mensajes.Texts(), QStringList{texto});
        QCOMPARE(sesion->mensajes.shown.last().title, titulo);
        QCOMPARE(Huella(), antes);
        QVERIFY(!QFileInfo::exists(Ruta("entrada.err")));
        EnCero();
        Salidas();
    }

    // A run end to end into a new remittance, or into an existing one whose documents are
    // deleted or kept as answered; kept ones make the same numbers come in erroneous. The
    // counters count what was stored: the second run finds the company and the drawers as the
    // file gives them.
    void importaEnLaRemesa_data() {
        QTest::addColumn<int>("previa");  // 0: no remittance yet; else the answer to the question
        QTest::addColumn<qlonglong>("documentos");
        QTest::addColumn<QString>("erroneos");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("empresas");  // companies and clients imported
        QTest::addColumn<QString>("clientes");
        const QString duplicados = QStringLiteral(
            "** COMENZANDO LA IMPORTACIÓN **\n\n"
            "Error en el documento nº 1 - El Número de Documento ya existe para la Entidad.\n"
            "Error en el documento nº 2 - El Número de Documento ya existe para la Entidad.\n"
            "\n\n** IMPORTACIÓN FINALIZADA **\n");
        QTest::newRow("new remittance") << 0 << 2LL << "0" << kTextoRun << "1" << "2";
        QTest::newRow("existing, delete its documents") << int(MsgAnswer::Yes) << 2LL << "0" << kTextoRun << "0" << "0";
        QTest::newRow("existing, keep them") << int(MsgAnswer::No) << 4LL << "2" << duplicados << "0" << "0";
    }
    void importaEnLaRemesa() {
        QFETCH(int, previa);
        QFETCH(qlonglong, documentos);
        QFETCH(QString, erroneos);
        QFETCH(QString, texto);
        QFETCH(QString, empresas);
        QFETCH(QString, clientes);
        const QString fichero = GenerarFichero();
        Abrir(0);
        w->optQVMenor->click();
        w->TxtFichero->setText(fichero);
        w->txtRemesa->setText(QStringLiteral("DESTINO"));
        if (previa) {
            Importar();
            sesion->mensajes.shown.clear();
            sesion->mensajes.answers.enqueue(MsgAnswer(previa));
        }
        Importar();
        if (previa) {
            QCOMPARE(sesion->mensajes.Texts(),
                     QStringList{QStringLiteral("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?")});
            QCOMPARE(sesion->mensajes.shown.last().buttons, MsgButtons::YesNo);
        } else {
            QVERIFY2(sesion->mensajes.shown.isEmpty(), qPrintable(sesion->mensajes.Texts().join(u'|')));
        }
        QCOMPARE(w->txtIncidencias->toPlainText(), texto);
        QCOMPARE(Textos({w->LblOrdenanteImp, w->LblOrdenanteRepetido, w->LblOrdenanteError}), (QStringList{empresas, "0", "0"}));
        QCOMPARE(Textos({w->LblClientesImp, w->LblClientesRepetidos, w->LblClientesErroneos}), (QStringList{clientes, "0", "0"}));
        QCOMPARE(Textos({w->LblTalonesImp, w->LblTalonesRepe, w->LblTalonesErroneas}), (QStringList{"2", "0", erroneos}));
        QCOMPARE(Contar("SELECT COUNT(*) FROM Remesas WHERE Descripcion = 'DESTINO' AND IdTipo = 'QVT' AND Idordenante = ?",
                        {kEmpresa}),
                 1LL);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Talones T JOIN Remesas R ON R.IdRemesa = T.IdRemesa"
                        " WHERE R.Descripcion = 'DESTINO'"),
                 documentos);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Talones WHERE Estado = 3"), erroneos.toLongLong());
        QCOMPARE(Contar("SELECT COUNT(*) FROM Multireferencia"), documentos);  // two for each copy of the first
        QCOMPARE(Contar("SELECT COUNT(*) FROM Clientes"), 2LL);
        QVERIFY(QFileInfo::exists(Ruta("entrada.err")));
        QCOMPARE(w->TxtFichero->text(), fichero);  // the boxes stay as they were
        Salidas();
    }

    // An error in the middle of a run: its text under the program's title, nothing kept, the
    // counters at zero (not the previous run's).
    void errorEnLaImportacion() {
        const QString fichero = GenerarFichero();
        const QString antes = Huella();
        Abrir(0);
        w->optQVMenor->click();
        w->TxtFichero->setText(fichero);
        w->txtRemesa->setText(QStringLiteral("DESTINO"));
        w->PonerContadores(kVezAnterior);
        Exec("ALTER TABLE Multireferencia RENAME TO MultireferenciaFuera");
        Importar();
        Exec("ALTER TABLE MultireferenciaFuera RENAME TO Multireferencia");
        QCOMPARE(sesion->mensajes.shown.size(), 1);
        const QString texto = sesion->mensajes.LastText();
        QVERIFY2(texto.startsWith(QStringLiteral("Error ")) &&
                     texto.endsWith(QStringLiteral("Se ha deshecho la importación: no se ha grabado ningún dato.")),
                 qPrintable(texto));
        QCOMPARE(sesion->mensajes.shown.last().title, TituloPrograma());
        QCOMPARE(sesion->mensajes.shown.last().icon, MsgIcon::None);
        QCOMPARE(Huella(), antes);
        EnCero();
        Salidas();
    }

    // A question of the run (the account of another client, emptying the existing
    // remittance) is the active modal window even though the run's progress box is due: no
    // progress box over it, Alt and its access key answer it, and the run goes on.
    void preguntasALaVista_data() {
        QTest::addColumn<bool>("existente");  // DESTINO already there
        QTest::addColumn<QString>("pregunta");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("titular");  // of account 7 after the run
        QTest::newRow("la cuenta de otro cliente, No") << false << kPreguntaCuenta << int(Qt::Key_N) << "C7";
        QTest::newRow("la cuenta de otro cliente, Sí") << false << kPreguntaCuenta << int(Qt::Key_S) << "A58818501";
        QTest::newRow("la remesa ya existe")
            << true << QStringLiteral("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?")
            << int(Qt::Key_S) << "";
    }
    void preguntasALaVista() {
        QFETCH(bool, existente);
        QFETCH(QString, pregunta);
        QFETCH(int, tecla);
        QFETCH(QString, titular);
        const QString fichero = GenerarFichero();
        if (existente)
            Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES"
                 " (5, ?, 'DESTINO', '2026-12-01', 'QVT', 0)",
                 {kEmpresa});
        else
            CuentaDeC7();
        CajasReales cajas;
        cajas.Tecla(pregunta, Qt::Key(tecla));
        AbrirImportacion(fichero);
        Importar();
        QCOMPARE(cajas.Textos(), QStringList{pregunta});
        QVERIFY2(cajas.TodasALaVista(), "the question was under the progress box or did not answer to its keys");
        QCOMPARE(gobjConexion().Scalar(QStringLiteral("SELECT IdCliente FROM Cuentas_Cliente WHERE IdCuentaCliente = 7")).toString(),
                 titular);
        QCOMPARE(Textos({w->LblTalonesImp, w->LblTalonesErroneas}), (QStringList{"2", "0"}));
        QCOMPARE(w->txtIncidencias->toPlainText(), kTextoRun);
        Salidas();
    }

    // Another copy deletes the remittance the clerk chose while its question is open (perhaps
    // storing another under its name), or stores one under the name the window found free as
    // the run begins to write, or adds a document to the remittance the clerk agreed to empty,
    // or changes one of its documents, as the run begins to write, with the real boxes: the run
    // stores nothing (no document the clerk was not asked about is emptied), the clerk is told
    // once what happened as information, the incidences end saying nothing was stored, the
    // counters read zero (not the previous run's), and the database is as the other copy left it.
    void laRemesaQueCambiaAntesDeLaRunNoRecibeNada_data() {
        QTest::addColumn<int>("otra");
        QTest::addColumn<QString>("mensaje");
        const QString documentos = QString::fromUtf8(
            "Otro usuario acaba de cambiar los documentos de la remesa «DESTINO».\r\nNo se ha importado nada: vuelva a "
            "importar el fichero.");
        QTest::newRow("borrada") << int(BorraLaRemesa) << "La remesa no existe.";
        QTest::newRow("borrada y otra con su nombre") << int(LaBorraYCreaOtra) << "La remesa no existe.";
        QTest::newRow("creada con el nombre libre")
            << int(CreaUnaConSuNombre)
            << QString::fromUtf8("Otro usuario acaba de crear la remesa «DESTINO» de este tipo.\r\nNo se ha importado "
                                 "nada: vuelva a importar el fichero.");
        QTest::newRow("un documento añadido a la remesa que se vacía") << int(AnadeUnDocumento) << documentos;
        QTest::newRow("un documento cambiado en la remesa que se vacía") << int(CambiaUnDocumento) << documentos;
    }
    void laRemesaQueCambiaAntesDeLaRunNoRecibeNada() {
        QFETCH(int, otra);
        QFETCH(QString, mensaje);
        const QString fichero = GenerarFichero();
        const bool susDocumentos = otra == AnadeUnDocumento || otra == CambiaUnDocumento;
        if (otra != CreaUnaConSuNombre)
            Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES"
                 " (5, ?, 'DESTINO', '2026-12-01', 'QVT', 0)",
                 {kEmpresa});
        if (susDocumentos)
            Exec("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) VALUES (5, 5, '4201', '7777777', 5, 1)");
        const bool alEscribir = otra == CreaUnaConSuNombre || susDocumentos;
        const QString pregunta = QStringLiteral("La remesa elegida ya existe.\r\n¿Desea eliminar sus Documentos actuales?");
        QString despues;
        auto otraCopia = [&] {
            OtraCopia o(gobjConexion().RutaFichero());
            if (otra == AnadeUnDocumento)
                o.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado)"
                                          " VALUES (6, 5, '4201', '8888888', 7, 1)"));
            if (otra == CambiaUnDocumento) o.Ejecutar(QStringLiteral("UPDATE Talones SET Importe = 9 WHERE IdTalon = 5"));
            if (otra == BorraLaRemesa || otra == LaBorraYCreaOtra)
                o.Ejecutar(QStringLiteral("DELETE FROM Remesas WHERE IdRemesa = 5"));
            if (otra == LaBorraYCreaOtra || otra == CreaUnaConSuNombre) {
                o.Ejecutar(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe)"
                                          " VALUES (6, ?, 'DESTINO', '2026-12-01', 'QVT', 7)"),
                           {kEmpresa});
                o.Ejecutar(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado)"
                                          " VALUES (6, 6, '4201', '8888888', 7, 1)"));
            }
            despues = Tablas();
        };
        CajasReales cajas;
        cajas.Tecla(pregunta, Qt::Key_S);
        cajas.alAbrirse = [&](const QString& texto) {
            if (!alEscribir && texto.startsWith(pregunta)) otraCopia();
        };
        std::optional<AntesDeEscribir> antes;
        if (alEscribir) antes.emplace(otraCopia);
        AbrirImportacion(fichero);
        w->PonerContadores(kVezAnterior);
        Importar();
        antes.reset();
        QVERIFY(!despues.isEmpty());
        QCOMPARE(Tablas(), despues);
        QStringList esperadas{mensaje};
        if (otra != CreaUnaConSuNombre) esperadas.prepend(pregunta);
        QCOMPARE(cajas.Textos(), esperadas);
        QVERIFY2(cajas.TodasALaVista(), "a box was under the progress box or did not answer to its keys");
        QCOMPARE(cajas.cajas.last().icono, QMessageBox::Information);
        QCOMPARE(cajas.cajas.last().titulo, QStringLiteral("Importar Corvanta"));
        QVERIFY(!QFileInfo::exists(Ruta("entrada.err")));
        const QString texto = w->txtIncidencias->toPlainText();
        QString final = mensaje;
        final.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QVERIFY2(texto.endsWith(QLatin1Char('\n') + final +
                                QStringLiteral("\nSe ha deshecho la importación: no se ha grabado ningún dato.\n")) &&
                     !texto.contains(QStringLiteral("FINALIZADA")),
                 qPrintable(texto));
        EnCero();
        Salidas();
    }

    // ANA imports a file whose headers name another company. Whether she may store it (and be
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
        const QString fichero = FicheroDeOtraEmpresa(ajena);
        const long ana = UsuarioAna(administra);
        glngIdUsuario = ana;
        AntesDeEscribir otraCopia([&] {
            OtraCopia(gobjConexion().RutaFichero())
                .Ejecutar(QStringLiteral("UPDATE Usuarios SET Permisos = ? WHERE IdUsuario = ?"),
                          {administra ? QStringLiteral("0010") : QStringLiteral("0011"), qlonglong(ana)});
        });
        AbrirImportacion(fichero);
        Importar();
        QVERIFY2(otraCopia.Hecho(), qPrintable(otraCopia.Error()));
        const bool guardada = !administra;
        QCOMPARE(Contar("SELECT COUNT(*) FROM Ordenantes WHERE Idordenante = ?", {ajena}), guardada ? 1LL : 0LL);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Cuentas_Ordenantes WHERE Idordenante = ?", {ajena}), guardada ? 1LL : 0LL);
        QCOMPARE(Contar("SELECT COUNT(*) FROM ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?", {ajena, qlonglong(ana)}),
                 guardada ? 1LL : 0LL);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Cuentas_ordenantes_Usuarios WHERE Idordenante = ? AND IdUsuario = ?",
                        {ajena, qlonglong(ana)}),
                 guardada ? 1LL : 0LL);
        QCOMPARE(Textos({w->LblOrdenanteImp, w->LblOrdenanteError}),
                 guardada ? (QStringList{"1", "0"}) : (QStringList{"0", "1"}));
        const QString incidencia =
            QString::fromUtf8("Error en el ordenante nº 1 - La empresa no coincide con la de la sesión");
        QCOMPARE(w->txtIncidencias->toPlainText().contains(incidencia), !guardada);
        QCOMPARE(Textos({w->LblTalonesImp, w->LblTalonesErroneas}), (QStringList{"2", "0"}));
        QCOMPARE(Contar("SELECT COUNT(*) FROM Remesas WHERE Descripcion = 'DESTINO' AND Idordenante = ?", {kEmpresa}), 1LL);
        Salidas();
    }

    // "Cancelar" on the progress box, pressed once the account question was answered, undoes
    // the whole run: nothing stored, no err file, the counters at zero (not the previous
    // run's). The clerk's own cancel is no error: it is told as information, without an error
    // number, and the incidences say it too.
    void cancelarDeshaceElRun() {
        const QString fichero = GenerarFichero(260);  // past the first report of progress (512 lines)
        CuentaDeC7();
        const QString antes = Tablas();
        CajasReales cajas;
        cajas.Tecla(kPreguntaCuenta, Qt::Key_N);
        cajas.cancelarProgreso = true;
        AbrirImportacion(fichero);
        w->PonerContadores(kVezAnterior);
        Importar();
        QVERIFY(cajas.progresoCancelado);
        QCOMPARE(Tablas(), antes);
        QVERIFY(!QFileInfo::exists(Ruta("entrada.err")));
        QCOMPARE(cajas.Textos(), (QStringList{kPreguntaCuenta, kCancelada}));
        QCOMPARE(cajas.cajas.last().icono, QMessageBox::Information);
        QCOMPARE(cajas.cajas.last().titulo, QStringLiteral("Importar Corvanta"));
        const QString texto = w->txtIncidencias->toPlainText();
        QVERIFY2(texto.startsWith(QStringLiteral("** COMENZANDO LA IMPORTACIÓN **\n")) &&
                     texto.endsWith(QStringLiteral("\n") + QString(kCancelada).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                                    QStringLiteral("\n")) &&
                     !texto.contains(QStringLiteral("FINALIZADA")),
                 qPrintable(texto));
        EnCero();
        Salidas();
    }

    // A re-import of a larger file (one "ya existe" line per document): the box gets the
    // lines as they are read, keeps them once and compact (no text document of the window
    // holds a copy), and shows what the err file holds.
    void lasIncidenciasLleganAlLeerYSeGuardanUnaVez() {
        const QString fichero = GenerarFichero(1200);
        AbrirImportacion(fichero);
        Importar();
        sesion->mensajes.answers.enqueue(MsgAnswer::No);  // keep its documents: each comes again
        qsizetype durante = 0;                            // lines in the box while the run reads
        QTimer mirar;
        connect(&mirar, &QTimer::timeout, [&] {
            if (!w->CmdSalir->isEnabled()) durante = std::max(durante, w->Incidencias().count(QLatin1Char('\n')));
        });
        mirar.start(0);
        Importar();
        mirar.stop();
        const QString texto = w->Incidencias();
        QCOMPARE(texto.count(QStringLiteral("ya existe para la Entidad")), 1202);
        QVERIFY2(durante > 500, qPrintable(QString::number(durante)));
        QVERIFY(qobject_cast<CajaIncidencias*>(w->findChild<QWidget*>(QStringLiteral("txtIncidencias"))));
        for (const QTextDocument* d : w->findChildren<QTextDocument*>())
            QVERIFY(!d->toPlainText().contains(QStringLiteral("ya existe")));
        QFile err(Ruta("entrada.err"));
        QVERIFY(err.open(QIODevice::ReadOnly));
        QCOMPARE(CodePages::AnsiATexto(err.readAll()), texto + QStringLiteral("\r\n"));
        Salidas();
    }

    // Clients only: the remittance, type, Empresas and Talones rows hidden, a file alone
    // enables Importar, and only the clients are stored.
    void soloClientes() {
        const QString fichero = GenerarFichero();
        Abrir(1);
        QVERIFY(w->optImportacion1->isChecked());
        QVERIFY(!Visible(w->FraRemesa) && !Visible(w->FraProducto));
        QVERIFY(!Visible(w->LblOrdenanteImp) && !Visible(w->LblTalonesImp) && Visible(w->LblClientesImp));
        w->TxtFichero->setText(fichero);
        QVERIFY(w->cmdAceptar->isEnabled());
        Importar();
        QVERIFY2(sesion->mensajes.shown.isEmpty(), qPrintable(sesion->mensajes.Texts().join(u'|')));
        QCOMPARE(w->txtIncidencias->toPlainText(), kTextoRun);
        QCOMPARE(Textos({w->LblClientesImp, w->LblClientesRepetidos, w->LblClientesErroneos}), (QStringList{"2", "0", "0"}));
        QCOMPARE(Textos({w->LblTalonesImp, w->LblOrdenanteImp}), (QStringList{"0", "0"}));
        QCOMPARE(Contar("SELECT COUNT(*) FROM Clientes"), 2LL);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Cuentas_Cliente"), 2LL);
        QCOMPARE(Contar("SELECT COUNT(*) FROM Remesas") + Contar("SELECT COUNT(*) FROM Talones") +
                     Contar("SELECT COUNT(*) FROM Multireferencia"),
                 0LL);
        Salidas();
    }

    // Keys: the tab order, Enter on a focused Importar runs it, Esc closes only while no
    // control has the focus.
    void teclado() {
        Abrir(0);
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->TxtFichero->setFocus();
        w->TxtFichero->setText(Ruta("no.csb"));
        w->txtRemesa->setText(QStringLiteral("DESTINO"));
        QStringList orden;
        for (int i = 0; i < 9; ++i) {
            orden << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(orden, (QStringList{"TxtFichero", "CmdBuscarFichero", "optOtrasEntMenor", "txtRemesa", "cmdBuscarRemesa",
                                     "txtIncidencias", "cmdAceptar", "cmdPreview", "CmdSalir"}));

        w->cmdAceptar->setFocus();
        QTest::keyClick(w->cmdAceptar, Qt::Key_Space);  // the space bar does not press a button
        QVERIFY(sesion->mensajes.shown.isEmpty());
        w->CmdBuscarFichero->setFocus();
        QTest::keyClick(w->CmdBuscarFichero, Qt::Key_Space);  // nor the file button
        QVERIFY(sesion->mensajes.fileRequests.isEmpty());
        w->cmdBuscarRemesa->setFocus();
        QTest::keyClick(w->cmdBuscarRemesa, Qt::Key_Space);  // nor the remittance search
        QVERIFY(w->txtIncidencias->isVisible());
        // The file box opens in the export folder, where the send files are.
        gstrRutaExportacion = Ruta("exportacion") + QLatin1Char('/');
        sesion->mensajes.files.enqueue(Ruta("elegido.csb"));
        w->CmdBuscarFichero->click();
        QCOMPARE(sesion->mensajes.fileRequests.size(), 1);
        QCOMPARE(sesion->mensajes.fileRequests.last().initialDir, gstrRutaExportacion);
        QCOMPARE(sesion->mensajes.fileRequests.last().title, QStringLiteral("Seleccione el fichero a importar"));
        QCOMPARE(w->TxtFichero->text(), Ruta("elegido.csb"));
        gstrRutaExportacion.clear();
        w->TxtFichero->setText(Ruta("no.csb"));
        w->txtRemesa->setText(QStringLiteral("DESTINO"));
        QTest::keyClick(w->cmdAceptar, Qt::Key_Return);
        QTRY_COMPARE(sesion->mensajes.LastText(), kNoEncontrado);
        Salidas();

        QSignalSpy cerrada(w.get(), &QDialog::finished);
        w->TxtFichero->setFocus();
        QTest::keyClick(w->TxtFichero, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(cerrada.count(), 0);
        QApplication::focusWidget()->clearFocus();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(cerrada.count(), 1);
    }

    // Opened from the main window: whichever way it closes, the main window's tree shows
    // what was imported and its inactivity timer runs.
    void cierresDesdeLaVentanaPrincipal_data() {
        QTest::addColumn<QString>("salida");
        QTest::newRow("Salir") << "salir";
        QTest::newRow("close box") << "cierre";
        QTest::newRow("Esc") << "esc";
    }
    void cierresDesdeLaVentanaPrincipal() {
        QFETCH(QString, salida);
        ConstruirEtiquetasRemesa(true);
        RegistrarVentanasPrincipal();
        auto* v = new frmVTL;
        v->show();
        v->TmrInactividad->start();
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<FrmImportacion*>(QApplication::activeModalWidget());
            QVERIFY(d);
            visto = true;
            Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe)"
                 " VALUES (1, ?, 'NUEVA', '2026-12-14', 'QVT', 0)",
                 {kEmpresa});
            if (salida == QLatin1String("salir")) {
                d->CmdSalir->click();
            } else if (salida == QLatin1String("cierre")) {
                d->close();
            } else {
                if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
                QTest::keyClick(d, Qt::Key_Escape);
            }
        });
        v->mnuArchivo_Importar_CSB->trigger();
        QVERIFY(visto);
        QTreeWidgetItem* qvt = nullptr;
        for (int i = 0; i < v->tvwDatos->topLevelItemCount(); ++i)
            if (v->tvwDatos->topLevelItem(i)->text(0) == gstrEtiquetaQVT) qvt = v->tvwDatos->topLevelItem(i);
        QVERIFY(qvt);
        QCOMPARE(qvt->childCount(), 1);
        QCOMPARE(qvt->child(0)->text(0), QStringLiteral("NUEVA"));
        QVERIFY(v->TmrInactividad->isActive());
        v->Descargar();
        for (const char* n : {"FrmImportacion", "FrmMtoClientes", "FrmExportacion"}) RegistrarVentana(QString::fromLatin1(n), {});
    }

    // Not a check: shows the window when VENTALIO_VER is set (screenshots).
    void mostrarVentana() {
        if (qEnvironmentVariableIsEmpty("VENTALIO_VER")) QSKIP("VENTALIO_VER not set");
        Abrir(0);
        w->TxtFichero->setText(QStringLiteral("/home/ana/exportacion/envio-diciembre.csb"));
        w->txtRemesa->setText(QStringLiteral("REMESA DE DICIEMBRE"));
        w->show();
        QTest::qWait(qEnvironmentVariableIntValue("VENTALIO_VER_SEGUNDOS") * 1000);
    }

private:
    // What another copy does to the run's remittance.
    enum { BorraLaRemesa, LaBorraYCreaOtra, CreaUnaConSuNombre, AnadeUnDocumento, CambiaUnDocumento };
    bool Visible(QWidget* c) const { return c->isVisibleTo(w.get()); }
    QString Ruta(const char* nombre) const { return carpeta->filePath(QString::fromLatin1(nombre)); }

    void Abrir(int tipo) {
        w = std::make_unique<FrmImportacion>(tipo, timer.get());
        timer->start();
    }
    // The window shown, ready to import the file into QVT "DESTINO".
    void AbrirImportacion(const QString& fichero) {
        Abrir(0);
        w->show();
        w->optQVMenor->click();
        w->TxtFichero->setText(fichero);
        w->txtRemesa->setText(QStringLiteral("DESTINO"));
    }
    // Client C7 holds the account of the file's first document, as account 7.
    static void CuentaDeC7() {
        Exec("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('C7', 'Siete')");
        Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente) VALUES (7, ?, 'C7')",
             {CuentaCliente(QStringLiteral("0000000001"))});
    }
    // Importar pressed with the timer off, as the main window may hold it: it runs again.
    void Importar() {
        QVERIFY(w->cmdAceptar->isEnabled());
        timer->stop();
        glngContadorInactividad = 3;
        w->cmdAceptar->click();
    }
    // Every counter shown reads "0".
    void EnCero() {
        QCOMPARE(Textos({w->LblOrdenanteImp, w->LblOrdenanteRepetido, w->LblOrdenanteError, w->LblClientesImp,
                         w->LblClientesRepetidos, w->LblClientesErroneos, w->LblTalonesImp, w->LblTalonesRepe,
                         w->LblTalonesErroneas}),
                 QStringList(9, QStringLiteral("0")));
    }
    void Salidas() {
        QVERIFY(timer->isActive());
        QCOMPARE(glngContadorInactividad, 0L);
        QVERIFY(w->cmdAceptar->isEnabled());
        QVERIFY(w->CmdSalir->isEnabled());
        QVERIFY(w->cmdPreview->isEnabled());
    }

    // The file of GenerarFichero with `empresa` as the company key of every record.
    QString FicheroDeOtraEmpresa(const QString& empresa) {
        const QString fichero = GenerarFichero();
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> lineas = f.readAll().split('\n');
        f.close();
        for (QByteArray& l : lineas)
            if (l.mid(4, kEmpresa.size()) == kEmpresa.toLatin1()) l.replace(4, kEmpresa.size(), empresa.toLatin1());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write(lineas.join('\n'));
        return fichero;
    }
    // User ANA, of the session's company, who may administer companies or not.
    static long UsuarioAna(bool administra) {
        Exec("INSERT INTO Usuarios (CodUsuario, Nombre, Permisos, Activo) VALUES ('ANA', 'Ana', ?, -1)",
             {administra ? QStringLiteral("0011") : QStringLiteral("0010")});
        const long ana = long(gobjConexion().Scalar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE CodUsuario = 'ANA'")).toLongLong());
        Exec("INSERT INTO ordenantes_Usuarios (Idordenante, IdUsuario) VALUES (?, ?)", {kEmpresa, qlonglong(ana)});
        return ana;
    }

    // A QVT remittance of two documents (one with two invoice references), and `mas` more of
    // the second client, generated as a send file; the database is then left with only the
    // company, its account and the user.
    QString GenerarFichero(int mas = 0) {
        Exec("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, IdTipo, Importe)"
             " VALUES (1, ?, 'ORIGEN', '2026-12-01', '2026-12-14', 'QVT', 0)",
             {kEmpresa});
        Exec("INSERT INTO Clientes (IdCliente, Nombre) VALUES ('A58818501', 'ANA PEÑA'), ('CLI2', 'LUIS')");
        const QString c1 = CuentaCliente(QStringLiteral("0000000001")), c2 = CuentaCliente(QStringLiteral("0000000002"));
        Exec("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (1, ?, 'A58818501', ?),"
             " (2, ?, 'CLI2', ?)",
             {c1, CalcularDCIBAN(c1), c2, CalcularDCIBAN(c2)});
        const QString n1 = QStringLiteral("1234567"), n2 = QStringLiteral("7654321");
        Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc, ChkDoc, Estado)"
             " VALUES (1, 1, 1, '4201', ?, 125.30, ?, ?, 1), (2, 1, 2, '4201', ?, 8.40, ?, ?, 1)",
             {Mod7(QStringLiteral("4201")), n1, Mod7Largo(QStringLiteral("4201") + n1), Mod7(QStringLiteral("4201")), n2,
              Mod7Largo(QStringLiteral("4201") + n2)});
        Exec("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES"
             " (1, 1, 'F1', 'Uno', 100), (1, 2, 'F2', 'Dos', 25.30)");
        cTransaccion documentos(gobjConexion());
        for (int i = 0; i < mas; ++i) {
            const QString n = QString::number(2000000 + i);
            Exec("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, NumDoc, ChkDoc, Estado)"
                 " VALUES (?, 1, 2, '4201', ?, 1, ?, ?, 1)",
                 {3 + i, Mod7(QStringLiteral("4201")), n, Mod7Largo(QStringLiteral("4201") + n)});
        }
        documentos.Commit();
        QDir().mkpath(Ruta("exp"));
        QDir().mkpath(Ruta("hist"));
        AjustesEnvio a;
        a.rutaExportacion = Ruta("exp/");
        a.rutaHistorico = Ruta("hist/");
        a.hoy = [] { return kHoy; };
        CExportImport exp(a);
        const QString mostrada = CuentaConPuntos(CuentaEmpresa());  // as the export window's list shows it
        Exec("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (?, ?, ?)",
             {qlonglong(sesion->admin), kEmpresa, CuentaEmpresa()});
        if (!exp.Exportacion_global({kEmpresa, mostrada, sesion->admin}, QStringLiteral("1~"), kHoy)) return {};
        const QString fichero = Ruta("entrada.csb");
        if (!QFile::copy(exp.RutaEnvio(), fichero)) return {};
        for (const char* t : {"Multireferencia", "Talones", "Remesas", "Cuentas_Cliente", "Clientes", "Historicos",
                              "Remesas_Historico", "Cuentas_ordenantes_Usuarios"})
            gobjConexion().Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t), false, {});
        return fichero;
    }

    std::unique_ptr<LocalePorDefecto> locale;
    std::unique_ptr<SesionPrueba> sesion;
    std::unique_ptr<QTimer> timer;
    std::unique_ptr<FrmImportacion> w;
    std::unique_ptr<QTemporaryDir> carpeta;
};

QTEST_MAIN(TstImportacion)
#include "tst_Importacion.moc"
