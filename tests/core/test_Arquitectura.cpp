// The house rules of the source tree, read from the files themselves: which folder may include
// which (the README's "What may include what", with its exceptions), and that no core file
// shows a message box or calls the message service (stores, rules and engines answer; windows
// speak).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kFuentes = QStringLiteral(VENTALIO_SOURCE_DIR "/src");

// Each folder and the folders it may include besides its own. Every subsystem folder may also
// include base/, data/ and app/; the folders not named in another's list are not built on it.
const QMap<QString, QStringList>& Capas() {
    static const QStringList kBase = {"base", "data", "app"};
    static const QMap<QString, QStringList> capas = {
        {"base", {}},
        {"data", {"base"}},
        {"app", {"base", "data"}},
        {"logon", kBase},
        {"companies", kBase},
        {"remittances", kBase},
        {"clients", kBase},
        {"documents", kBase + QStringList{"remittances", "clients", "companies"}},
        {"importacion", kBase + QStringList{"remittances", "companies", "clients", "documents"}},
        {"mainwindow", kBase + QStringList{"logon", "companies", "remittances", "documents"}},
        {"entry", kBase + QStringList{"companies", "remittances", "clients", "documents", "mainwindow"}},
        {"sendfile", kBase + QStringList{"logon", "companies", "remittances", "clients", "documents", "importacion"}},
        {"seqimport", kBase + QStringList{"logon", "companies", "remittances", "clients", "documents", "importacion"}},
        {"reports", kBase + QStringList{"companies", "remittances", "sendfile"}},
    };
    return capas;
}

// Files that join the whole program: they may include any folder.
const QStringList kCima = {"programa/", "app/main.cpp"};

// Includes the README names as exceptions, by file and the folder it reaches.
const QMap<QString, QStringList> kExcepcionesInclusion = {
    // The application shell builds the logon and main windows.
    {"app/ui/Aplicacion.cpp", {"logon", "mainwindow"}},
};

// Core files that still show their own boxes, each for the reason the README gives.
const QMap<QString, QString> kExcepcionesMensajes = {
    {"app/MessageService.cpp", "the message service itself"},
    {"app/MessageService.h", "the message service itself"},
    {"app/Ini.cpp", "the settings reader: a missing validation amount ends the program at once, before any "
                    "window can take its message"},
    {"app/CicloBBDD.cpp", "the database life cycle, run with the database closed at start, at exit and by the "
                          "main window's maintenance commands, which tell their own outcome"},
    {"importacion/SalidaImportacion.h", "the import's output port: a run's boxes go by it to the message service "
                                        "unless the window answers them itself"},
};

// Built into the UI library (src/CMakeLists.txt): a window file or a file under a ui/ folder.
bool EsVentana(const QString& ruta) {
    static const QRegularExpression ui(QStringLiteral("(^|/)(ui/[^/]+|[Ff]rm[^/]*)$"));
    return ui.match(ruta).hasMatch();
}

QString Carpeta(const QString& ruta) { return ruta.section(QLatin1Char('/'), 0, 0); }

// The text without comments, string and character literals (their contents become blanks),
// so that a word inside them is not taken for code.
QString SoloCodigo(const QString& texto) {
    QString s = texto;
    enum { Codigo, Linea, Bloque, Cadena, Caracter } estado = Codigo;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const QChar sig = i + 1 < s.size() ? s.at(i + 1) : QChar();
        switch (estado) {
        case Codigo:
            if (c == u'/' && sig == u'/') estado = Linea;
            else if (c == u'/' && sig == u'*') estado = Bloque;
            else if (c == u'"') estado = Cadena;
            else if (c == u'\'' && !(i > 0 && s.at(i - 1).isDigit())) estado = Caracter;  // not 1'000; u'x' is
            continue;
        case Linea:
            if (c == u'\n') estado = Codigo;
            else s[i] = u' ';
            continue;
        case Bloque:
            if (c == u'*' && sig == u'/') {
                s[i] = s[i + 1] = u' ';
                ++i;
                estado = Codigo;
            } else if (c != u'\n') {
                s[i] = u' ';
            }
            continue;
        case Cadena:
        case Caracter:
            if (c == u'\\') {
                s[i] = u' ';
                if (i + 1 < s.size() && s.at(i + 1) != u'\n') s[++i] = u' ';
            } else if (c == (estado == Cadena ? u'"' : u'\'')) {
                estado = Codigo;
            } else if (c != u'\n') {
                s[i] = u' ';
            }
            continue;
        }
    }
    return s;
}

struct Fuente {
    QString ruta;   // under src/
    QString texto;  // as written
};

QList<Fuente> Fuentes() {
    QList<Fuente> fuentes;
    QDirIterator it(kFuentes, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.inc")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        fuentes.append({QDir(kFuentes).relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll())});
    }
    return fuentes;
}

// Every fault of the tree: one line each, naming the file, its line and the rule it breaks.
QStringList Faltas(const QList<Fuente>& fuentes) {
    static const QRegularExpression inclusion(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression mensaje(QStringLiteral(R"re(\bMsgBox\s*\()re"));
    // The message service called straight (MessageService::Instance().Show(...), a file box).
    static const QRegularExpression servicio(QStringLiteral(R"re((\.|->)\s*(Show|OpenFile|SaveFile)\s*\()re"));
    QStringList faltas;
    for (const Fuente& f : fuentes) {
        const auto linea = [&](qsizetype pos) { return f.texto.left(pos).count(QLatin1Char('\n')) + 1; };
        const QString carpeta = Carpeta(f.ruta);
        const bool cima = std::any_of(kCima.begin(), kCima.end(), [&](const QString& c) { return f.ruta.startsWith(c); });
        const QString codigo = SoloCodigo(f.texto);
        for (auto m = inclusion.globalMatch(codigo); m.hasNext();) {
            const QRegularExpressionMatch i = m.next();
            // The path itself was blanked with the literals: it is read from the file as written.
            const QString incluido = f.texto.mid(i.capturedStart(1), i.capturedLength(1));
            const QString destino = Carpeta(incluido);
            if (!incluido.contains(QLatin1Char('/')) || (!Capas().contains(destino) && destino != QLatin1String("programa")))
                continue;  // a header of its own folder, a generated file or another library's
            if (!EsVentana(f.ruta) && !cima && EsVentana(incluido))
                faltas << QStringLiteral("%1:%2: a core file includes the window file %3").arg(f.ruta).arg(linea(i.capturedStart())).arg(incluido);
            if (cima || destino == carpeta) continue;
            if (Capas().value(carpeta).contains(destino)) continue;
            if (kExcepcionesInclusion.value(f.ruta).contains(destino)) continue;
            faltas << QStringLiteral("%1:%2: %3/ may not include %4").arg(f.ruta).arg(linea(i.capturedStart())).arg(carpeta, incluido);
        }
        if (EsVentana(f.ruta) || cima || kExcepcionesMensajes.contains(f.ruta)) continue;
        for (auto m = mensaje.globalMatch(codigo); m.hasNext();)
            faltas << QStringLiteral("%1:%2: a core file shows a message box").arg(f.ruta).arg(linea(m.next().capturedStart()));
        for (auto m = servicio.globalMatch(codigo); m.hasNext();)
            faltas << QStringLiteral("%1:%2: a core file calls the message service").arg(f.ruta).arg(linea(m.next().capturedStart()));
    }
    return faltas;
}

}  // namespace

TEST(Arquitectura, EveryFolderIncludesOnlyWhatItMayAndNoCoreFileShowsABox) {
    const QList<Fuente> fuentes = Fuentes();
    ASSERT_GT(fuentes.size(), 100) << kFuentes.toStdString();
    QSet<QString> carpetas;
    for (const Fuente& f : fuentes) carpetas << Carpeta(f.ruta);
    for (const QString& c : carpetas)
        EXPECT_TRUE(Capas().contains(c) || c == QLatin1String("programa")) << "a folder the table does not know: " << c.toStdString();
    for (const QString& falta : Faltas(fuentes)) ADD_FAILURE() << falta.toStdString();
}

// The rules read code, not what comments and texts say about it.
TEST(Arquitectura, CommentsAndTextsAreNotCode) {
    const QList<Fuente> planta = {
        {QStringLiteral("remittances/CRemesasDB.cpp"),
         QStringLiteral("// MsgBox(\"no\")\n/* #include \"sendfile/CExportImport.h\" */\n"
                        "const char* t = \"MsgBox(\";\nconst char c = '\"'; int n = 1'000;\n")},
        {QStringLiteral("remittances/CRemesasCtrl.cpp"),
         QStringLiteral("#include \"remittances/Remesa.h\"\n#include \"sendfile/CExportImport.h\"\nvoid f() { MsgBox(x); }\n")},
        {QStringLiteral("remittances/ui/FrmRemesa.cpp"),
         QStringLiteral("void f() { MsgBox(x); MessageService::Instance().Show(r); s->SaveFile(q); }\n")},
        {QStringLiteral("remittances/CHistoricosDB.cpp"),
         QStringLiteral("// MessageService::Instance().Show(r)\nvoid f() {\n  MessageService::Instance().Show(r);\n"
                        "  auto& s = MessageService::Instance();\n  s . OpenFile(q);\n  p->SaveFile(q);\n"
                        "  MessageService::Instance().BusyCursor(true);\n}\n")},
    };
    EXPECT_EQ(Faltas(planta), (QStringList{
                                  "remittances/CRemesasCtrl.cpp:2: remittances/ may not include sendfile/CExportImport.h",
                                  "remittances/CRemesasCtrl.cpp:3: a core file shows a message box",
                                  "remittances/CHistoricosDB.cpp:3: a core file calls the message service",
                                  "remittances/CHistoricosDB.cpp:5: a core file calls the message service",
                                  "remittances/CHistoricosDB.cpp:6: a core file calls the message service",
                              }));
}
