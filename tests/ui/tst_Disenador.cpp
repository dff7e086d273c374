// The template designer window: a sample in the grid, lines and fields through their
// dialogs, associations, options, saving and opening again in a fresh designer; the grid's
// clicks, blocks and keys; the closing question; opening and saving over templates, also over
// one another copy saves meanwhile.
#include "support/DisenadorVentanaPrueba.h"

using namespace DisenadorVentanaPrueba;

// A Qt Test class: each private slot is one test, run by QTEST_MAIN, and init and cleanup wrap
// every one of them. The shared window `w` is replaced by `Nuevo()` wherever a test needs a fresh
// designer.
class TstDisenador : public PruebaDisenador {
    Q_OBJECT

private slots:
    // Runs before every test slot, so each test starts from what Preparar sets up.
    void init() { Preparar(); }
    // Runs after every test slot and is paired with Preparar.
    void cleanup() { Terminar(); }

    void idaYVuelta();
    void rejillaClicsBloquesYTeclas();
    void preguntaAlCerrar();
    void abrirUnaPlantillaIlegibleNoCambiaNada();
    void abrirTerminaUnGuardadoCortado();
    void guardarPreguntaAntesDeReemplazar();
    void guardarSobreLoQueOtraCopiaGuardoPreguntaOtraVez();
    void guardarProponeLaPlantillaAbierta();
    void cienMilLineas();
    void ventanasDeTamanoFijo();

private:
    // A new designer with one line (CAB) and new working options, to be saved over the
    // template `nombre` ("vieja") and its options T.opc ("opciones viejas"): its path.
    QString DisenoSobrePlantilla(const char* nombre);
};

// The full round trip. Three lines and ten fields are built by hand and the options are set. The
// template is saved, then reopened in a fresh designer, and finally run through the import engine
// against a golden dump.
void TstDisenador::idaYVuelta() {
    // "Elaborar Plantilla" opens the designer.
    RegistrarVentanasPrincipal();
    QVERIFY(VentanaRegistrada(QStringLiteral("frmCrearPlantilla")));
    // The hook runs on the dialog as it opens, and here it only checks that the opened window is
    // the designer and that it is modal.
    AlAbrirse([](QDialog* dlg) {
        QVERIFY(qobject_cast<frmCrearPlantilla*>(dlg));
        QVERIFY(dlg->isModal());
    });
    QVERIFY(AbrirVentana(QStringLiteral("frmCrearPlantilla"), nullptr));
    Vaciar();

    w = Nuevo();
    QCOMPARE(w->windowTitle(), QStringLiteral("Definir Plantilla de Importación Secuencial"));
    // Until a sample is loaded there is no grid zone to take a line from, so "Nueva línea" stays
    // disabled.
    QVERIFY(!w->cmdNuevaLinea->isEnabled());
    AbrirMuestra(w.get());
    QCOMPARE(w->lblPath->text(), QStringLiteral("Archivo : ") + Ruta("muestra.txt"));
    QVERIFY(w->cmdNuevaLinea->isEnabled() && w->cmdGuardarPlantilla->isEnabled() && w->cmdOpcionesPlantilla->isEnabled());
    // The grid is at least 150 columns wide even for a short sample. cienMilLineas shows that it
    // widens past that for a longer line.
    QVERIFY(w->sprDocumento->model()->columnCount() >= 150);

    // Marks row 1 from position 1 with size 2. The labels read back the 1-based start and the
    // size, and the marked zone becomes the key of the next line.
    Marcar(w.get(), 1, 1, 2);
    QCOMPARE(w->lbldesde->text(), QStringLiteral("1"));
    QCOMPARE(w->lblTamanoLinea->text(), QStringLiteral("2"));
    // Line CAB is recognised by the value "01" in the zone just marked. DET and REF follow the
    // same pattern on rows 2 and 3.
    NuevaLinea(w.get(), "CAB", "01");
    Marcar(w.get(), 2, 1, 2);
    NuevaLinea(w.get(), "DET", "02");
    Marcar(w.get(), 3, 1, 2);
    NuevaLinea(w.get(), "REF", "03");
    QCOMPARE(w->trwLineas->topLevelItemCount(), 3);
    // Adding lines alone is enough to mark the design as changed.
    QVERIFY(w->Disenador().mblnCambios);

    // The arguments are the line, the sample row, the start, the size, the description, the type
    // and the key of the database field the new field is associated with.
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
    // In these dumps the field count sits inside the angle brackets for the Cabecera line and
    // after them for the Linea lines. CAB has 3 fields, giving <3>0, while DET has 4, giving <0>4.
    QCOMPARE(Volcado(w->Disenador().astrTiposLinea), QStringLiteral("CAB/Cabecera<3>0\nDET/Linea<0>4\nREF/Linea<0>3\n"));
    // Once associated, the database field node is renamed "* TIPO REMESA : Tipo" and gets an icon.
    QCOMPARE(Item(w->trwCampos, "* TIPO REMESA : Tipo")->icon(0).isNull(), false);

    // Saving needs the options first.
    Mensajes().shown.clear();
    // Clearing both logs means LastText and the emptiness check below refer to this click only.
    Mensajes().fileRequests.clear();
    w->cmdGuardarPlantilla->click();
    QCOMPARE(Mensajes().LastText(), QStringLiteral("No puede guardar la plantilla si no se han definido sus opciones."));
    // The refusal comes before any file box is requested.
    QVERIFY(Mensajes().fileRequests.isEmpty());

    // Fills every box of the options dialog.
    AlAbrirse([&](QDialog* dlg) {
        auto* o = qobject_cast<frmOpcImport*>(dlg);
        QVERIFY(o);
        QVERIFY(!o->txtNumDec->isVisible());
        // Index 2 is what makes the decimals box appear, which is why its visibility is checked
        // before and after.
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
    // Accepting the options writes the working options file under the configuration folder, and
    // not yet beside any template.
    QVERIFY(QFile::exists(ArchivosPlantilla::RutaOpcionesTrabajo()));
    QVERIFY(ArchivosPlantilla::RutaOpcionesTrabajo().startsWith(config->path()));

    // The save: warnings for the required fields left free, then the box (a new name).
    Mensajes().shown.clear();
    // The next file box answers "nueva". The save adds the ".sec" extension and writes "nueva.opc"
    // beside it.
    Mensajes().files.enqueue(Ruta("nueva"));
    w->cmdGuardarPlantilla->click();
    // A warning is given for each required field left free. Tipo de Remesa gets none because the
    // field Tipo was associated with it above.
    QVERIFY(Mensajes().Texts().contains(QStringLiteral("Es necesario asociar el campo Entidad_Adeudo de la cuenta de Cliente.")));
    QVERIFY(!Mensajes().Texts().contains(QStringLiteral("Es necesario asociar el campo Tipo de Remesa.")));
    // The filter is passed as description|pattern pairs, each ending with '|'.
    QCOMPARE(Mensajes().fileRequests.last().filter, QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|"));
    const QString sec = Ruta("nueva.sec");
    QVERIFY(QFile::exists(sec));
    // The options saved with the template are a byte copy of the working options.
    QCOMPARE(Leer(Ruta("nueva.opc")), Leer(ArchivosPlantilla::RutaOpcionesTrabajo()));
    QCOMPARE(w->lblPlantilla->text(), QStringLiteral("Plantilla : ") + sec);
    // A successful save clears the changed flag, so closing would not ask.
    QVERIFY(!w->Disenador().mblnCambios);
    // Each entry under [LINEAS] reads description=value,start,size/type, ends with a backslash and
    // uses CRLF line endings.
    QVERIFY(Leer(sec).startsWith("[LINEAS]\r\nCAB=01,1,2/Cabecera<3>0\\\r\nDET=02,1,2/Linea<0>4\\\r\n"));

    // A fresh designer finds the same trees and line-type table.
    const QString lineas = VolcadoArbol(w->Disenador().trwLineas).replace(QRegularExpression("\\|\\d+/"), "|/");
    const QString campos = VolcadoArbol(w->Disenador().trwCampos);
    const QString tabla = Volcado(w->Disenador().astrTiposLinea);
    // The first designer is destroyed first. The working options are removed so that only the
    // template opening can bring them back, as checked after the reopen.
    w.reset();
    QFile::remove(ArchivosPlantilla::RutaOpcionesTrabajo());
    w = Nuevo();
    AbrirMuestra(w.get());
    Mensajes().files.enqueue(sec);
    w->cmdAbrirPlantilla->click();
    QCOMPARE(VolcadoArbol(w->Disenador().trwLineas), lineas);
    QCOMPARE(VolcadoArbol(w->Disenador().trwCampos), campos);
    QCOMPARE(Volcado(w->Disenador().astrTiposLinea), tabla);
    QVERIFY(QFile::exists(ArchivosPlantilla::RutaOpcionesTrabajo()));
    // Right after the reopen no node is current, so Borrar and Asociar stay disabled.
    QVERIFY(!w->cmdBorrar->isEnabled() && !w->cmdAsociar->isEnabled());
    // Opening a template does not count as a change.
    QVERIFY(!w->Disenador().mblnCambios);

    // The sample through the import engine with the saved template and options.
    const QString empresa = QStringLiteral("B12345674");
    // The company the Empresa field maps to must exist in Ordenantes for the import to take it.
    gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false,
                           {empresa, empresa});
    gstrIdOrdenante = empresa;
    // A fixed date, fixed limits and fixed families keep the engine's output the same on every
    // run, so it can be compared with the golden file.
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
    // The engine reads its definition from the saved .sec and .opc, not from the window, so this
    // checks what was written to disk.
    motor.ImportacionSecuencial(cImportSecuencial::CargarDefinicion(sec, Ruta("nueva.opc")), Ruta("muestra.txt"),
                                QStringLiteral("QVT"));
    const QString dorado = QStringLiteral(VENTALIO_SOURCE_DIR "/tests/data/disenador/importacion.txt");
    // With VENTALIO_REGENERAR set, the golden file is rewritten from the current output, and the
    // comparison that follows then holds by construction.
    if (qEnvironmentVariableIsSet("VENTALIO_REGENERAR")) Escribir(dorado, VolcadoBBDD().toUtf8());
    QCOMPARE(VolcadoBBDD(), QString::fromUtf8(Leer(dorado)));
    QCOMPARE(salida.contadores.TalonesErroneos, 2L);  // no account: stored as erroneous
    // Clears the global company so that later tests do not see it.
    gstrIdOrdenante.clear();

    // With VENTALIO_CAPTURA set, the window is left open modally with the Importe field current,
    // for a look by hand.
    if (qEnvironmentVariableIsSet("VENTALIO_CAPTURA")) {
        ClicLinea(w.get(), Item(w->trwLineas, "Importe"));
        w->exec();
    }
}

void TstDisenador::rejillaClicsBloquesYTeclas() {
    // 60 lines, the last one 200 long: every line and position has a cell.
    QByteArray b;
    // Row i is filled with the letter 'A' + i % 26. Row 60 is 'A' + 8 = 'I', repeated 200 times,
    // and every other row is 20 long.
    for (int i = 1; i <= 60; ++i) b += QByteArray(i == 60 ? 200 : 20, char('A' + i % 26)) + "\n";
    Escribir(Ruta("larga.txt"), b);
    w = Nuevo();
    Mensajes().files.enqueue(Ruta("larga.txt"));
    w->cmdAbrirFichero->click();
    QCOMPARE(Mensajes().fileRequests.last().filter, QStringLiteral("Todos los Archivos (*.*)|*.*|TXT (*.txt)|*.txt|"));
    QCOMPARE(Mensajes().fileRequests.last().fileName, QStringLiteral("*.*"));
    QAbstractItemModel* m = w->sprDocumento->model();
    QCOMPARE(m->rowCount(), 60);
    // The width follows the longest line, here 200.
    QCOMPARE(m->columnCount(), 200);
    QCOMPARE(m->data(m->index(59, 199)).toString(), QString(QChar('A' + 60 % 26)));
    // Column headers are 1-based, so column index 2 shows 3.
    QCOMPARE(m->headerData(2, Qt::Horizontal).toInt(), 3);
    const QModelIndex celda = m->index(2, 11);
    QTest::mouseClick(w->sprDocumento->viewport(), Qt::LeftButton, {}, w->sprDocumento->visualRect(celda).center());
    QCOMPARE(w->lblLinea->text(), QStringLiteral("3"));
    QCOMPARE(w->lbldesde->text(), QStringLiteral("12"));
    QCOMPARE(w->lblTamanoLinea->text(), QStringLiteral("1"));
    // Selecting columns 11 to 18 of one row gives a start of 12 and a size of 18 − 11 + 1 = 8.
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
    // The grid is read-only: a typed key leaves the cell's text unchanged, and the cell lacks the
    // editable flag.
    Teclear(w->sprDocumento, "x");
    QCOMPARE(m->data(celda).toString(), antes);
    QVERIFY(!(m->flags(celda) & Qt::ItemIsEditable));
    // A file that cannot be read: the message, and the grid as it was.
    Mensajes().shown.clear();
    // A missing file gives the error message, and the previous grid and path both stay as they
    // were.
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
    // With no change made, closing asks nothing.
    w->cmdCerrar->click();
    QVERIFY(!w->isVisible());
    QVERIFY(Mensajes().shown.isEmpty());
    // Changed (a cancelled dialog counts): No keeps it open, Yes closes.
    w = Nuevo();
    AbrirMuestra(w.get());
    // The hook rejects the line dialog as soon as it opens.
    AlAbrirse([](QDialog* dlg) { dlg->reject(); });
    w->cmdNuevaLinea->click();
    Vaciar();
    Mensajes().shown.clear();
    Mensajes().answers.enqueue(MsgAnswer::No);
    w->cmdCerrar->click();
    QVERIFY(w->isVisible());
    QCOMPARE(Mensajes().LastText(), pregunta);
    // The question carries the program's own title, not the window's.
    QCOMPARE(Mensajes().shown.last().title, QStringLiteral("Zidurad ed Izedire Quorvel"));
    // Esc goes through the same question.
    Mensajes().shown.clear();
    Mensajes().answers.enqueue(MsgAnswer::No);
    // Esc is sent to the line tree and not to the window, and it still reaches the same close
    // path.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->trwLineas, &esc);
    QVERIFY(w->isVisible());
    QCOMPARE(Mensajes().LastText(), pregunta);
    Mensajes().answers.enqueue(MsgAnswer::Yes);
    w->cmdCerrar->click();
    QVERIFY(!w->isVisible());
    // The inactivity countdown ran out: closes without asking.
    w = Nuevo();
    // The changed flag is forced on directly, and a counter of -1 stands for an inactivity
    // countdown that has run out.
    w->Disenador().mblnCambios = true;
    glngContadorInactividad = -1;
    Mensajes().shown.clear();
    w->cmdCerrar->click();
    QVERIFY(!w->isVisible());
    QVERIFY(Mensajes().shown.isEmpty());
    // Resets the global counter so that later tests close normally.
    glngContadorInactividad = 0;
}

void TstDisenador::abrirUnaPlantillaIlegibleNoCambiaNada() {
    w = Nuevo();
    AbrirMuestra(w.get());
    Marcar(w.get(), 1, 1, 2);
    NuevaLinea(w.get(), "MIA", "01");
    // Working options are written first, so that a failed open can be checked to leave them
    // untouched.
    Escribir(ArchivosPlantilla::RutaOpcionesTrabajo(), "mis opciones\r\n");
    // The third line of this file, "B=1,1,1 sin tipo", lacks the "/type" part, and the error
    // message names "línea 3".
    Escribir(Ruta("rota.sec"), "[LINEAS]\r\nA=1,1,1/Linea<0>1\\\r\nB=1,1,1 sin tipo\r\n[CAMPOS]\r\n");
    Escribir(Ruta("rota.opc"), "otras\r\n");
    // A snapshot of both trees, taken so the failed open can be compared against it.
    const QString antes = VolcadoArbol(w->Disenador().trwLineas) + VolcadoArbol(w->Disenador().trwCampos);
    Mensajes().shown.clear();
    Mensajes().files.enqueue(Ruta("rota.sec"));
    w->cmdAbrirPlantilla->click();
    QVERIFY(Mensajes().LastText().startsWith(QStringLiteral("Se produjo el siguiente error: Error 5 Descripción: ")));
    QVERIFY2(Mensajes().LastText().contains(QStringLiteral("línea 3")), qPrintable(Mensajes().LastText()));
    QCOMPARE(VolcadoArbol(w->Disenador().trwLineas) + VolcadoArbol(w->Disenador().trwCampos), antes);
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
    // A local type thrown from the step callback. It cuts Guardar just after its "confirmado"
    // step, leaving a save that was committed but not finished.
    struct Corte {};
    try {
        SustitucionPlantilla::Guardar(sec, "[LINEAS]\r\nNUEVA=02,1,2/Nula<0>0\\\r\n[CAMPOS]\r\n[NUEVA]\r\n", "nuevas\r\n",
                                      [](const char* paso) {
                                          if (qstrcmp(paso, "confirmado") == 0) throw Corte{};
                                      });
    } catch (const Corte&) {
    }
    // After the cut, the template on disk is still the old one.
    QVERIFY(Leer(sec).contains("VIEJA"));
    w = Nuevo();
    AbrirMuestra(w.get());
    Mensajes().files.enqueue(sec);
    // Opening finishes the cut save. The tree shows NUEVA, the working options take "nuevas", and
    // the old template is kept as C.bak.
    w->cmdAbrirPlantilla->click();
    QCOMPARE(w->trwLineas->topLevelItemCount(), 1);
    QCOMPARE(w->trwLineas->topLevelItem(0)->text(0), QStringLiteral("NUEVA"));
    QCOMPARE(Leer(ArchivosPlantilla::RutaOpcionesTrabajo()), QByteArray("nuevas\r\n"));
    QVERIFY(Leer(Ruta("C.bak")).contains("VIEJA"));
}

QString TstDisenador::DisenoSobrePlantilla(const char* nombre) {
    w = Nuevo();
    AbrirMuestra(w.get());
    Marcar(w.get(), 1, 1, 2);
    NuevaLinea(w.get(), "CAB", "01");
    // These working options are what a save would copy to T.opc, which starts out as "opciones
    // viejas".
    Escribir(ArchivosPlantilla::RutaOpcionesTrabajo(), "opciones nuevas\r\n");
    // The name is used with its case as given: "T.SEC" in one caller and "T.sec" in the other.
    const QString sec = Ruta(QString::fromLatin1(nombre));
    Escribir(sec, "vieja\r\n");
    Escribir(Ruta("T.opc"), "opciones viejas\r\n");
    return sec;
}

void TstDisenador::guardarPreguntaAntesDeReemplazar() {
    const QString sec = DisenoSobrePlantilla("T.SEC");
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
    // Refusing the replacement leaves the design unsaved.
    QVERIFY(w->Disenador().mblnCambios);
    // Yes, the name chosen in the program's own file box, which does not ask itself whether
    // to replace the file: one question. The old template becomes T.bak; "T.SEC" keeps its name.
    Mensajes().shown.clear();
    for (int i = 0; i < avisos; ++i) Mensajes().answers.enqueue(MsgAnswer::Ok);
    Mensajes().answers.enqueue(MsgAnswer::Yes);
    QStringList preguntasDeLaCaja;
    {
        // Within this block the save goes through a real QFileDialog, which the cast below
        // requires.
        CajaGuardarReal caja(Mensajes());
        // A zero timer fires once the file box's own modal loop is running.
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
            // If the accept did not close the box, it is rejected so that the click returns.
            if (dlg->isVisible()) dlg->reject();
        });
        w->cmdGuardarPlantilla->click();
    }
    QVERIFY2(preguntasDeLaCaja.isEmpty(), qPrintable(preguntasDeLaCaja.join(QLatin1Char('|'))));
    // The request asks the file box not to confirm overwriting itself, leaving the program's own
    // question as the only one.
    QCOMPARE(Mensajes().fileRequests.last().confirmOverwrite, false);
    // The text has two spaces before "ya".
    const QString pregunta = QStringLiteral("El archivo ") + sec + QStringLiteral("  ya existe.\r\n¿Desea sobreescribirlo?");
    QCOMPARE(Mensajes().Texts().count(pregunta), 1);
    // The warnings plus a single replace question, and nothing else.
    QCOMPARE(Mensajes().Texts().size(), avisos + 1);
    // The old template moves to T.bak, the new one is written under the same name "T.SEC", and
    // T.opc takes the working options.
    QCOMPARE(Leer(Ruta("T.bak")), QByteArray("vieja\r\n"));
    QVERIFY(Leer(sec).startsWith("[LINEAS]\r\nCAB=01,1,2/Nula<0>0\\\r\n"));
    QCOMPARE(Leer(Ruta("T.opc")), QByteArray("opciones nuevas\r\n"));
    QVERIFY(!w->Disenador().mblnCambios);
}

// Another copy saves the template while the question about replacing it is open: the "Sí"
// given to the template that was there replaces nothing; the question is asked again about the
// template there now, and "No" keeps that copy's template and options as it saved them.
void TstDisenador::guardarSobreLoQueOtraCopiaGuardoPreguntaOtraVez() {
    const QString sec = DisenoSobrePlantilla("T.sec");
    const QString pregunta = QStringLiteral("El archivo ") + sec + QStringLiteral("  ya existe.\r\n¿Desea sobreescribirlo?");
    Mensajes().files.enqueue(sec);
    // One Ok for each warning, then Yes to the first replace question and No to the second.
    for (int i = 0; i < int(w->Disenador().AvisosObligatorios().size()); ++i) Mensajes().answers.enqueue(MsgAnswer::Ok);
    Mensajes().answers.enqueue(MsgAnswer::Yes);
    Mensajes().answers.enqueue(MsgAnswer::No);
    bool guardada = false;
    // Runs whenever a message is shown. On the first replace question, another save replaces the
    // template while the question is open. `guardada` keeps it from happening again on the
    // repeated question.
    Mensajes().alMostrar = [&](const MsgRequest& m) {
        if (m.text != pregunta || guardada) return;
        SustitucionPlantilla::Guardar(sec, "de la otra copia\r\n", "sus opciones\r\n");
        guardada = true;
    };
    w->cmdGuardarPlantilla->click();
    Mensajes().alMostrar = {};
    // The Yes applied to a template that had since changed, so the question was asked again.
    QCOMPARE(Mensajes().Texts().count(pregunta), 2);
    QCOMPARE(Leer(sec), QByteArray("de la otra copia\r\n"));
    QCOMPARE(Leer(Ruta("T.opc")), QByteArray("sus opciones\r\n"));
    // T.bak holds the template from before both saves.
    QCOMPARE(Leer(Ruta("T.bak")), QByteArray("vieja\r\n"));
    // The No leaves this design unsaved.
    QVERIFY(w->Disenador().mblnCambios);
}

// The save box proposes the template last opened or saved in the window ("*.sec" before any,
// which, accepted as it is, names no file).
void TstDisenador::guardarProponeLaPlantillaAbierta() {
    w = Nuevo();
    AbrirMuestra(w.get());
    Escribir(ArchivosPlantilla::RutaOpcionesTrabajo(), "opciones\r\n");
    // Cancels the save box and returns the name that box proposed.
    auto propuesto = [&] {
        Mensajes().files.enqueue(QString());  // cancelled
        w->cmdGuardarPlantilla->click();
        return Mensajes().fileRequests.last().fileName;
    };
    QCOMPARE(propuesto(), QStringLiteral("*.sec"));
    Mensajes().shown.clear();
    // Accepting the proposal "*.sec" as it stands is refused. No file is created, and the label
    // stays "Plantilla :".
    Mensajes().files.enqueue(Ruta("*.sec"));
    w->cmdGuardarPlantilla->click();
    QCOMPARE(Mensajes().LastText(), QStringLiteral("No puede guardar la plantilla.\r\nNo ha definido un archivo válido."));
    QVERIFY(!QFile::exists(Ruta("*.sec")));
    QCOMPARE(w->lblPlantilla->text(), QStringLiteral("Plantilla :"));
    const QString abierta = Ruta("P.sec");
    // A minimal template with one line of type Nula and no fields.
    Escribir(abierta, "[LINEAS]\r\nCAB=01,1,2/Nula<0>0\\\r\n[CAMPOS]\r\n[CAB]\r\n");
    Mensajes().files.enqueue(abierta);
    w->cmdAbrirPlantilla->click();
    QCOMPARE(w->trwLineas->topLevelItemCount(), 1);
    QCOMPARE(propuesto(), abierta);
    // "Q" gets the ".sec" extension, and the next proposal is that saved path.
    Mensajes().files.enqueue(Ruta("Q"));
    w->cmdGuardarPlantilla->click();
    QVERIFY(QFile::exists(Ruta("Q.sec")));
    QCOMPARE(propuesto(), Ruta("Q.sec"));
}

void TstDisenador::cienMilLineas() {
    QByteArray b;
    // Each detail line is 2 + 8 + 28 + 2 = 40 bytes, so 100000 lines take 4,000,000 bytes.
    b.reserve(100000 * 40);
    for (int i = 1; i <= 100000; ++i) b += "02" + QByteArray::number(i).rightJustified(8, '0') + QByteArray(28, 'x') + "\r\n";
    // The trailer is 2 + 170 + 3 = 175 characters long, which makes 175 columns in 100001 rows.
    b += "99" + QByteArray(170, 'T') + "FIN\r\n";  // a trailer past column 150
    Escribir(Ruta("grande.txt"), b);
    w = Nuevo();
    Mensajes().files.enqueue(Ruta("grande.txt"));
    w->cmdAbrirFichero->click();
    QAbstractItemModel* m = w->sprDocumento->model();
    QCOMPARE(m->rowCount(), 100001);
    QCOMPARE(m->columnCount(), 175);
    // Scrolls down to the last row and across to its last column, so the cell has a rectangle
    // inside the viewport.
    w->sprDocumento->scrollToBottom();
    const QModelIndex fin = m->index(100000, 174);
    w->sprDocumento->scrollTo(fin);
    Vaciar();
    const QRect r = w->sprDocumento->visualRect(fin);
    QVERIFY(w->sprDocumento->viewport()->rect().contains(r.center()));
    QTest::mouseClick(w->sprDocumento->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(w->lblLinea->text(), QStringLiteral("100001"));
    QCOMPARE(w->lbldesde->text(), QStringLiteral("175"));
    // Column 175 of the trailer is the 'N' of "FIN".
    QCOMPARE(m->data(fin).toString(), QStringLiteral("N"));
}

void TstDisenador::ventanasDeTamanoFijo() {
    w = Nuevo();
    // The line and field dialogs take the designer as their parent. The options dialog is built
    // without one.
    frmLineas lineas(w.get());
    frmCampo campo(w.get());
    frmOpcImport opciones;
    // Each window must have a fixed size, room for its layout's minimum and no minimise or
    // maximise button. The object name tells which window failed.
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
    // Walks the focus chain from cmdAbrirFichero, keeping only widgets that take Tab focus. The
    // cap of 40 ends the walk if the chain never comes back.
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
    // Hides the three dialogs shown in the loop before they are destroyed at the end of the
    // function.
    lineas.reject();
    campo.reject();
    opciones.reject();
}

// Generates main() for this class. The .moc include is needed because Q_OBJECT is declared in this
// .cpp file.
QTEST_MAIN(TstDisenador)
#include "tst_Disenador.moc"
