// Cost of the send-file preview against the import's bare read of the same file.
//
// For each N: a send file of two blocks with N documents in all, each document with a
// client record (2556) and two invoice references (3056):
//   * preview: the file opened and read by the preview reader into its model, the viewer
//     built, filled, its first block chosen, shown and painted once;
//   * bare: the file opened and every line read with the import's line reader, nothing
//     else done with it.
// Median of R runs each.
//
//   bench_preview [--repeticiones R] [--demo] [N ...]   (default: 50000 100000)
// --demo shows the viewer with a small file (for screenshots) instead.
#include "app/DigitosControl.h"
#include "app/Globals.h"
#include "app/ui/QtMessageService.h"
#include "reports/FrmDetalleHistorico.h"
#include <QLabel>
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/PreviewEnvio.h"
#include "sendfile/RegistrosEnvio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
using Reloj = std::chrono::steady_clock;
double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

QString Cuenta(const QString& entOfi, int i) {
    const QString numero = QString::number(i).rightJustified(10, QLatin1Char('0'));
    return entOfi + CalcularDC(entOfi, numero) + numero;
}

const char* const kNombres[] = {"GARCÍA LÓPEZ, MARÍA",   "TALLERES MECÁNICOS DEL NORTE SL", "PEÑA MARTÍN, JOSÉ",
                                "DISTRIBUCIONES IBAÑEZ SA", "FERRETERÍA LA UNIÓN",            "RUIZ CASTRO, ANA"};

QByteArray Fichero(int n) {
    QByteArray f;
    const int bloques = n >= 2 ? 2 : 1;
    int hecho = 0;
    for (int bloque = 1; bloque <= bloques; ++bloque) {
        tOrdenanteImport o;
        o.IdOrdenante = bloque == 1 ? QStringLiteral("B12345674") : QStringLiteral("A58818501");
        Envio::PartirCuentaOrdenante(Cuenta(QStringLiteral("09990001"), 12345678 + bloque), o);
        o.IBAN = CalcularDCIBAN(Cuenta(QStringLiteral("09990001"), 12345678 + bloque));
        tRemesaImport r;
        r.IdTipo = QStringLiteral("QVT");
        f += Envio::LineaEnvio(Envio::Registro1056(o, r, QDate(2026, 12, 10 + bloque), QDate(2026, 12, 15)));
        const int hasta = bloque == bloques ? n : n / 2;
        qint64 suma = 0;
        int docs = 0;
        for (int i = hecho + 1; i <= hasta; ++i, ++docs) {
            const QString cuenta = Cuenta(QStringLiteral("20800123"), i);
            tBenefImport b;
            b.CodCliente = QStringLiteral("C%1").arg(i);
            b.Nombre = QString::fromUtf8(kNombres[i % 6]);
            b.Telefono = QStringLiteral("912345678");
            Envio::PartirCuentaCliente(cuenta, b);
            b.IBAN = CalcularDCIBAN(cuenta);
            tTalonImport t;
            t.NumDoc = QString::number(i % 10000000).rightJustified(7, QLatin1Char('0'));
            t.ChkNumDoc = Mod7Largo(QStringLiteral("4201") + t.NumDoc);
            t.CodDoc = QStringLiteral("4201");
            t.ChkCodDoc = Mod7(QStringLiteral("4201"));
            t.Importe = 1000 + (i * 7919) % 2500000;
            t.FechaVto = QDate(2027, 1, 1).addDays(i % 300);
            f += Envio::LineaEnvio(Envio::Registro2056(o, t, b));
            f += Envio::LineaEnvio(Envio::Registro2556(o, b));
            for (int k = 1; k <= 2; ++k) {
                tMultireferImport m;
                m.NumFact = QStringLiteral("FA%1-%2").arg(i).arg(k);
                m.Concepto = QStringLiteral("Concepto de la factura");
                m.Importe = t.Importe / 2;
                f += Envio::LineaEnvio(Envio::Registro3056(o, b, m));
            }
            suma += t.Importe;
        }
        f += Envio::LineaEnvio(Envio::Registro4056(o, suma, docs, qint64(docs) * 4 + 2));
        hecho = hasta;
    }
    return f;
}

[[gnu::noinline]] double Preview(const QString& ruta, size_t& filas) {
    const auto t0 = Reloj::now();
    ContenidoPreview c;
    QList<Rechazo> mensajes;
    PreviewEnvio::Previsualizar(ruta, QString(), QStringLiteral("QVT"), false, c, mensajes);
    filas = c.filas.size();
    {
        FrmDetalleHistorico w;
        w.LblArchivo->setText(ruta);
        w.Cargar(std::move(c));
        w.show();
        QCoreApplication::processEvents();
        w.repaint();
    }
    return Segundos(t0);
}

[[gnu::noinline]] double Bare(const QString& ruta, long& lineas) {
    const auto t0 = Reloj::now();
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    lineas = 0;
    RecorrerLineasEnvio(f, [&](const QString&, qint64) { ++lineas; });
    return Segundos(t0);
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    bool demo = false;
    int repeticiones = 5;
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--demo")) demo = true;
        else if (!std::strcmp(argv[i], "--repeticiones") && i + 1 < argc) repeticiones = std::max(1, std::atoi(argv[++i]));
        else tamanos << std::atoi(argv[i]);
    }
    if (!demo) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QtMessageService mensajes;
    MessageService::Install(&mensajes);
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    QTemporaryDir dir;

    if (demo) {
        const QString ruta = dir.filePath(QStringLiteral("historico/E20261214.csb"));
        QDir().mkpath(dir.filePath(QStringLiteral("historico")));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(Fichero(14));
        f.close();
        FrmDetalleHistorico::Previsualizar(nullptr, nullptr, ruta, QStringLiteral("QVT"), false,
                                           QStringLiteral("/home/ana/ventalio/historico/E20261214.csb"),
                                           QStringLiteral("Relación de Históricos"));
        return 0;
    }

    if (tamanos.isEmpty()) tamanos = {50000, 100000};
    std::printf("%10s %12s %12s %8s %12s\n", "documentos", "preview", "bare", "ratio", "filas");
    for (int n : tamanos) {
        const QString ruta = dir.filePath(QStringLiteral("envio%1.csb").arg(n));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(Fichero(n));
        f.close();
        std::vector<double> tp, tb;
        size_t filas = 0;
        long lineas = 0;
        for (int r = 0; r < repeticiones; ++r) {
            tb.push_back(Bare(ruta, lineas));
            tp.push_back(Preview(ruta, filas));
        }
        const double p = Mediana(tp), b = Mediana(tb);
        std::printf("%10d %11.3fs %11.3fs %7.2fx %12zu\n", n, p, b, p / b, filas);
    }
    return 0;
}
