// The template designer's dialogs (options, field, line) and its trees from the keyboard:
// every command acts on the highlighted node, folding a node takes the selection to it, and
// a template drawn with the keyboard alone.
#include "support/DisenadorVentanaPrueba.h"

using namespace DisenadorVentanaPrueba;

class TstDisenadorDialogosYTeclado : public PruebaDisenador {
    Q_OBJECT

private slots:
    void init() { Preparar(); }
    void cleanup() { Terminar(); }

    void dialogoDeOpciones();
    void dialogoDeCampoYDeLinea();
    void plegarUnNodoLeDaLaSeleccion();
    void ordenesSobreElNodoResaltadoConElTeclado();
    void unaPlantillaDibujadaSoloConElTeclado();
};

void TstDisenadorDialogosYTeclado::dialogoDeOpciones() {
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

void TstDisenadorDialogosYTeclado::dialogoDeCampoYDeLinea() {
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

void TstDisenadorDialogosYTeclado::plegarUnNodoLeDaLaSeleccion() {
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

void TstDisenadorDialogosYTeclado::ordenesSobreElNodoResaltadoConElTeclado() {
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
    QCOMPARE(VolcadoArbol(d.trwLineas), QStringLiteral("PRIMERA=01,1,2 | PRIMERA | 1\n  PRIMERA|1/Tipo=3,3,ALFANUMERICO | Tipo | 2\n"));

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

void TstDisenadorDialogosYTeclado::unaPlantillaDibujadaSoloConElTeclado() {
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
    QCOMPARE(VolcadoArbol(w->Disenador().trwLineas).replace(QRegularExpression("\\|\\d+/"), "|/"),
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

QTEST_MAIN(TstDisenadorDialogosYTeclado)
#include "tst_DisenadorDialogosYTeclado.moc"
