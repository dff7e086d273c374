// Cost of opening a sample file in the template designer's grid against a bare read of it.
//
// A file of N lines of 150 characters (CR LF) is written to a temporary folder. Then:
//   * bare read: the whole file read and cut into lines (QFile::readAll, split at LF);
//   * designer: the file read into a DocumentoUsuario (bytes and line offsets), shown through
//     ModeloDocumentoUsuario in a table view on screen (offscreen platform) with the grid's
//     fixed row and column sizes, scrolled to the last line and painted once.
// Each is run R times and the best time kept.
//
//   bench_disenador [--repeticiones R] [N ...]     (default N: 10000 100000; R: 3)
#include "seqimport/designer/DocumentoUsuario.h"
#include "seqimport/designer/ModeloDocumentoUsuario.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {
using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

void Crear(const QString& ruta, int n) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) std::exit(1);
    QByteArray linea(150, ' ');
    for (int i = 1; i <= n; ++i) {
        const QByteArray num = QByteArray::number(i).rightJustified(9, '0');
        linea.replace(0, 2, i % 10 == 1 ? "01" : "02");
        linea.replace(2, 9, num);
        for (int k = 11; k < 150; ++k) linea[k] = char('A' + (i + k) % 26);
        f.write(linea);
        f.write("\r\n");
    }
}

double Desnudo(const QString& ruta, qsizetype& lineas) {
    const auto t = Reloj::now();
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    const QList<QByteArray> l = f.readAll().split('\n');
    lineas = l.size();
    return Segundos(t);
}

double Disenador(const QString& ruta, QTableView& vista, ModeloDocumentoUsuario& modelo, QString& ultima) {
    const auto t = Reloj::now();
    DocumentoUsuario doc;
    QString error;
    if (!doc.Cargar(ruta, error)) std::exit(1);
    modelo.Mostrar(std::move(doc));
    vista.scrollToBottom();
    vista.viewport()->repaint();
    const double s = Segundos(t);
    ultima = modelo.data(modelo.index(modelo.Documento().Lineas() - 1, 2)).toString();
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeticiones = 3;
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--repeticiones" && i + 1 < argc) repeticiones = std::atoi(argv[++i]);
        else tamanos << std::atoi(argv[i]);
    }
    if (tamanos.isEmpty()) tamanos = {10000, 100000};

    QTableView vista;
    ModeloDocumentoUsuario modelo;
    vista.setModel(&modelo);
    vista.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista.horizontalHeader()->setDefaultSectionSize(22);
    vista.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vista.verticalHeader()->setDefaultSectionSize(18);
    vista.resize(1000, 400);
    vista.show();

    QTemporaryDir dir;
    std::printf("%10s %14s %14s %8s\n", "lineas", "designer (s)", "lectura (s)", "ratio");
    for (int n : tamanos) {
        const QString ruta = dir.filePath(QStringLiteral("muestra_%1.txt").arg(n));
        Crear(ruta, n);
        double mejorD = 1e9, mejorB = 1e9;
        QString ultima;
        qsizetype lineas = 0;
        for (int r = 0; r < repeticiones; ++r) {
            mejorB = std::min(mejorB, Desnudo(ruta, lineas));
            mejorD = std::min(mejorD, Disenador(ruta, vista, modelo, ultima));
        }
        if (modelo.Documento().Lineas() != n || ultima != QString::number(n).rightJustified(9, QLatin1Char('0')).left(1)) {
            std::fprintf(stderr, "the last line is not the one written\n");
            return 1;
        }
        std::printf("%10d %14.4f %14.4f %8.2f\n", n, mejorD, mejorB, mejorD / mejorB);
    }
    return 0;
}
