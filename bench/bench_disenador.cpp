// Opening a sample file in the template designer against the least work that shows the same.
//
// For each N, a sample of N lines of 150 characters (CR LF) and a copy of the first-run
// database (for the designer's database field tree) are prepared once. Then, each road in a
// process of its own (bench/Banco.h), on the offscreen platform:
//   * designer: the real designer window built over the database's structure and shown, the
//     sample chosen through its "Abrir fichero usuario" command, the grid scrolled to the last
//     line and the whole window painted;
//   * fair: the same file read, its lines counted and its last line decoded, shown in a plain
//     label with its number, and painted.
// Both give back a digest of what they show of the last line: its number and its text.
//
//   bench_disenador [--repeticiones R] [N ...]     (default N: 10000 100000; R: 5)
//   bench_disenador --ver N                          (the designer over a sample, to look at)
#include "app/CodePages.h"
#include "app/Globals.h"
#include "app/MessageService.h"
#include "app/Secretos.h"
#include "app/ui/KitVentana.h"
#include "app/ui/KitVentana.h"
#include "data/cConexion.h"
#include "seqimport/designer/frmCrearPlantilla.h"

#include "Banco.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {
using Reloj = std::chrono::steady_clock;
double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

QString Muestra(const QString& dir) { return QDir(dir).filePath(QStringLiteral("muestra.txt")); }
QString Base(const QString& dir) { return QDir(dir).filePath(QStringLiteral("vtl.mcr")); }

void Preparar(long n, const QString& dir) {
    QFile f(Muestra(dir));
    if (!f.open(QIODevice::WriteOnly)) std::exit(1);
    QByteArray linea(150, ' ');
    for (long i = 1; i <= n; ++i) {
        linea.replace(0, 2, i % 10 == 1 ? "01" : "02");
        linea.replace(2, 9, QByteArray::number(qlonglong(i)).rightJustified(9, '0'));
        for (int k = 11; k < 150; ++k) linea[k] = char('A' + (i + k) % 26);
        f.write(linea);
        f.write("\r\n");
    }
    if (!QFile::copy(QStringLiteral(VENTALIO_BENCH_INICIO), Base(dir))) std::exit(1);
}

// What is shown of the last line: its number and its text.
QByteArray Huella(long numero, const QString& texto) {
    return Banco::Huella(QByteArray::number(qlonglong(numero)) + ':' + texto.toUtf8());
}

// Answers the designer's file box with the sample.
class Servicio final : public MessageService {
public:
    explicit Servicio(QString ruta) : m_ruta(std::move(ruta)) { Install(this); }
    ~Servicio() override { Install(nullptr); }
    MsgAnswer Show(const MsgRequest& r) override {
        std::fprintf(stderr, "%s\n", qPrintable(r.text));
        return MsgAnswer::Ok;
    }
    QString OpenFile(const FileRequest&) override { return m_ruta; }
    QString SaveFile(const FileRequest&) override { return {}; }

private:
    QString m_ruta;
};

Banco::Resultado Disenador(long, const QString& dir, bool ver) {
    gstrPwdBBDD = ClaveBBDDPorDefecto();
    gobjConexion().openConnection(Base(dir), gstrPwdBBDD);
    Servicio servicio(Muestra(dir));
    const auto t = Reloj::now();
    frmCrearPlantilla w(CatalogoEsquema::Leer(gobjConexion()));
    w.show();
    QApplication::processEvents();
    w.cmdAbrirFichero->click();
    w.sprDocumento->scrollToBottom();
    w.repaint();
    const double s = Segundos(t);
    const QAbstractItemModel* m = w.sprDocumento->model();
    const int ultima = m->rowCount() - 1;
    QString texto;
    for (int c = 0; c < m->columnCount(); ++c) texto += m->data(m->index(ultima, c)).toString();
    const long numero = m->headerData(ultima, Qt::Vertical).toLongLong();
    if (ver) w.exec();
    return {s, Huella(numero, texto)};
}

Banco::Resultado Justo(long, const QString& dir) {
    const auto t = Reloj::now();
    QFile f(Muestra(dir));
    if (!f.open(QIODevice::ReadOnly)) std::exit(1);
    const QByteArray bytes = f.readAll();
    // Lines end at CR LF (the sample's own line end).
    qsizetype fin = bytes.size();
    if (bytes.endsWith("\r\n")) fin -= 2;
    const qsizetype inicio = bytes.lastIndexOf('\n', fin - 1) + 1;
    const long lineas = long(bytes.count('\n')) + (bytes.endsWith('\n') ? 0 : 1);
    const QString texto = CodePages::AnsiATexto(bytes.mid(inicio, fin - inicio));
    QLabel vista(QString::number(lineas) + QLatin1Char(' ') + texto);
    vista.show();
    QApplication::processEvents();
    vista.repaint();
    return {Segundos(t), Huella(lineas, texto)};
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", argc >= 3 && std::strcmp(argv[1], "--ver") == 0 ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--ver") == 0) {
        QTemporaryDir dir;
        Preparar(std::atol(argv[2]), dir.path());
        Disenador(0, dir.path(), true);
        return 0;
    }
    Banco::Bench b;
    b.titulo = "template designer: a sample opened";
    b.unidad = "lineas";
    b.tamanos = {10000, 100000};
    b.repeticiones = 5;
    b.preparar = Preparar;
    b.caminos = {{"disenador", [](long n, const QString& dir) { return Disenador(n, dir, false); }},
                 {"justo", Justo}};
    return Banco::Principal(argc, argv, b);
}
