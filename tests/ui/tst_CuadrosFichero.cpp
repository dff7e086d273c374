// Where the program's open and save boxes start: the folder the request names, else the folder
// last chosen for that kind of file, else the user's documents folder, never the folder the
// program was started from. The real boxes of the running program are opened and answered.
#include "app/ui/QtMessageService.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

class TstCuadrosFichero : public QObject {
    Q_OBJECT

    QTemporaryDir m_casa;
    QByteArray m_casaAntes;
    QString m_arranque;

    QString Documentos() const { return m_casa.filePath(QStringLiteral("Documentos")); }

    // Opens the box through the service; `responder` gets it open and answers it. What the box
    // showed when it opened: its folder and the file name typed in it.
    struct Visto {
        QString carpeta;
        QString nombre;
        QString elegido;
    };
    Visto Abrir(bool guardar, const FileRequest& peticion, const std::function<void(QFileDialog&)>& responder) {
        Visto v;
        QTimer::singleShot(0, this, [&] {
            QFileDialog* cuadro = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) cuadro = d;
            QVERIFY(cuadro);
            v.carpeta = cuadro->directory().absolutePath();
            if (auto* e = cuadro->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) v.nombre = e->text();
            responder(*cuadro);
        });
        QtMessageService servicio;
        v.elegido = guardar ? servicio.SaveFile(peticion) : servicio.OpenFile(peticion);
        return v;
    }

private slots:
    void initTestCase() {
        // A home of its own, with its documents folder named by the user's folder settings.
        m_casaAntes = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_casa.path()));
        QDir().mkpath(m_casa.filePath(QStringLiteral(".config")));
        QDir().mkpath(Documentos());
        QFile dirs(m_casa.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_casa.filePath(QStringLiteral(".config"))));
        // The program started from a folder of its own (its source folder, say).
        m_arranque = QDir::currentPath();
        QDir::setCurrent(m_casa.path());
    }
    void cleanupTestCase() {
        QDir::setCurrent(m_arranque);
        qputenv("HOME", m_casaAntes);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The report's "Guardar PDF" and the designer's boxes name no folder: they start in the
    // documents folder with the proposed name; a box that names its folder starts there.
    void aBoxWithoutAFolderStartsInTheDocumentsFolder() {
        FileRequest pdf;
        pdf.title = QStringLiteral("Guardar el informe como PDF");
        pdf.filter = QStringLiteral("Documentos PDF (*.pdf)|*.pdf");
        pdf.fileName = QStringLiteral("informe.pdf");
        const Visto v = Abrir(true, pdf, [](QFileDialog& d) { d.reject(); });
        QCOMPARE(v.carpeta, Documentos());
        QCOMPARE(v.nombre, QStringLiteral("informe.pdf"));
        QCOMPARE(v.elegido, QString());

        FileRequest plantilla;
        plantilla.filter = QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|");
        plantilla.fileName = QStringLiteral("*.sec");
        QCOMPARE(Abrir(false, plantilla, [](QFileDialog& d) { d.reject(); }).carpeta, Documentos());

        QTemporaryDir envios;
        FileRequest importar;
        importar.filter = QStringLiteral("CSB (*.csb)|*.csb");
        importar.initialDir = envios.path();
        QCOMPARE(Abrir(false, importar, [](QFileDialog& d) { d.reject(); }).carpeta, envios.path());
    }

    // A file chosen in a folder brings the next box for that kind of file back there; another
    // kind of file still starts in the documents folder.
    void theNextBoxForTheSameKindStartsWhereTheLastFileWasChosen() {
        QTemporaryDir plantillas;
        const QString elegido = plantillas.filePath(QStringLiteral("cobros.sec"));
        QFile f(elegido);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        FileRequest plantilla;
        plantilla.filter = QStringLiteral("SEC (*.sec *.SEC)|*.sec *.SEC|");
        plantilla.fileName = QStringLiteral("*.sec");
        const Visto primero = Abrir(false, plantilla, [&](QFileDialog& d) {
            d.setDirectory(plantillas.path());
            d.selectFile(elegido);
            static_cast<QDialog&>(d).accept();  // through the dialog, as its Abrir button does
        });
        QCOMPARE(primero.elegido, elegido);

        const Visto guardar = Abrir(true, plantilla, [](QFileDialog& d) { d.reject(); });
        QCOMPARE(guardar.carpeta, plantillas.path());

        FileRequest pdf;
        pdf.filter = QStringLiteral("Documentos PDF (*.pdf)|*.pdf");
        pdf.fileName = QStringLiteral("informe.pdf");
        QCOMPARE(Abrir(true, pdf, [](QFileDialog& d) { d.reject(); }).carpeta, Documentos());
    }
};

QTEST_MAIN(TstCuadrosFichero)
#include "tst_CuadrosFichero.moc"
