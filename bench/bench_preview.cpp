// Cost of the send-file preview against the least reading that gives the same preview.
//
// For each N: a send file of two blocks with N documents in all, each document with a
// client record (2556) and two invoice references (3056), lines ending in CR LF.
//   * nuestro: the preview as the viewer gets it: the file opened and read by the preview
//     reader into its nodes and rows, the rows handed to the viewer's model and the first
//     block chosen;
//   * justo: the least work giving the same nodes, rows and rows shown: the file read in
//     large blocks with read(2), every line end (CR, LF or CR LF) found with memchr, the
//     record kind from the first two bytes, and only the fields the preview shows decoded
//     (headers, documents and client records; references and footers never decoded), the
//     rows of the first block picked out;
//   * visor: the preview and the viewer itself: built, filled, its first block chosen,
//     shown and painted once.
// Each road runs in a process of its own (bench/Banco.h); all three must give the same
// digest of the nodes, every row and the rows shown.
//
//   bench_preview [--repeticiones R] [N ...]   (default: 100000 300000)
//   bench_preview --demo                       shows the viewer with a small file (screenshots)
#include "Banco.h"

#include "app/CodePages.h"
#include "app/DigitosControl.h"
#include "app/Fechas.h"
#include "app/Globals.h"
#include "app/ui/QtMessageService.h"
#include "reports/FrmDetalleHistorico.h"
#include "reports/ModeloPreview.h"
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/PreviewEnvio.h"
#include "sendfile/RegistrosEnvio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
using Reloj = std::chrono::steady_clock;
double Segundos(Reloj::time_point desde) { return std::chrono::duration<double>(Reloj::now() - desde).count(); }

const QString kTipo = QStringLiteral("QVT");

QString Cuenta(const QString& entOfi, long i) {
    const QString numero = QString::number(i).rightJustified(10, QLatin1Char('0'));
    return entOfi + CalcularDC(entOfi, numero) + numero;
}

const char* const kNombres[] = {"GARCÍA LÓPEZ, MARÍA",   "TALLERES MECÁNICOS DEL NORTE SL", "PEÑA MARTÍN, JOSÉ",
                                "DISTRIBUCIONES IBAÑEZ SA", "FERRETERÍA LA UNIÓN",            "RUIZ CASTRO, ANA"};

// Writes the send file of `n` documents to `ruta`, block by block.
void Fichero(long n, const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(ruta));
        std::exit(1);
    }
    const int bloques = n >= 2 ? 2 : 1;
    long hecho = 0;
    const QByteArray tipo = kTipo.toUtf8(), chkCodDoc = Mod7(QStringLiteral("4201")).toUtf8();
    for (int bloque = 1; bloque <= bloques; ++bloque) {
        const QString cuentaEmpresa = Cuenta(QStringLiteral("09990001"), 12345678 + bloque);
        const QByteArray empresa = bloque == 1 ? "B12345674" : "A58818501", cta = cuentaEmpresa.toUtf8(),
                         iban = CalcularDCIBAN(cuentaEmpresa).toUtf8();
        Envio::CabeceraEnvio cabecera;
        cabecera.tipo = tipo;
        cabecera.fechaGeneracion = QDate(2026, 12, 10 + bloque);
        cabecera.fechaProceso = QDate(2026, 12, 15);
        cabecera.iban = iban;
        cabecera.cuenta = cta;
        QByteArray trozo;
        Envio::AnadirRegistro1056(trozo, empresa, cabecera);
        const long hasta = bloque == bloques ? n : n / 2;
        qint64 suma = 0;
        long docs = 0;
        for (long i = hecho + 1; i <= hasta; ++i, ++docs) {
            const QString cuenta = Cuenta(QStringLiteral("20800123"), i);
            const QString numDoc = QString::number(i % 10000000).rightJustified(7, QLatin1Char('0'));
            const QByteArray cliente = QByteArray("C") + QByteArray::number(qlonglong(i)), cuentaCliente = cuenta.toUtf8(),
                             ibanCliente = CalcularDCIBAN(cuenta).toUtf8(), num = numDoc.toUtf8(),
                             chkNumDoc = Mod7Largo(QStringLiteral("4201") + numDoc).toUtf8();
            const Envio::DocumentoEnvio d{.codCliente = cliente, .numDoc = num, .chkNumDoc = chkNumDoc, .codDoc = "4201",
                                          .chkCodDoc = chkCodDoc, .iban = ibanCliente, .cuenta = cuentaCliente,
                                          .importe = 1000 + (qint64(i) * 7919) % 2500000,
                                          .fechaVto = QDate(2027, 1, 1).addDays(i % 300), .nombre = kNombres[i % 6],
                                          .telefono = "912345678"};
            Envio::AnadirRegistro2056(trozo, empresa, d);
            Envio::AnadirRegistro2556(trozo, empresa, d);
            for (int k = 1; k <= 2; ++k) {
                const QByteArray numFact = "FA" + QByteArray::number(qlonglong(i)) + '-' + QByteArray::number(k);
                Envio::AnadirRegistro3056(trozo, empresa, cliente, {numFact, "Concepto de la factura", d.importe / 2});
            }
            suma += d.importe;
            if (trozo.size() > (1 << 20)) {
                f.write(trozo);
                trozo.clear();
            }
        }
        Envio::AnadirRegistro4056(trozo, empresa, suma, docs, qint64(docs) * 4 + 2);
        f.write(trozo);
        hecho = hasta;
    }
}

QString Ruta(const QString& dir) { return dir + QStringLiteral("/envio.csb"); }

// Digest of what the viewer gets: the nodes, every row, and the rows shown (file order).
QByteArray Huella(const QList<NodoPreview>& nodos, size_t n, const std::function<const FilaPreview&(size_t)>& fila,
                  const std::vector<int>& vista) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const NodoPreview& nodo : nodos)
        h.addData((nodo.etiqueta + QLatin1Char('#') + nodo.clave + QLatin1Char('\n')).toUtf8());
    for (size_t i = 0; i < n; ++i) {
        const FilaPreview& f = fila(i);
        h.addData((f.NumDoc() + QLatin1Char('|') + f.Nombre() + QLatin1Char('|') + f.Cuenta() + QLatin1Char('|') +
                   QString::number(f.importe) + QLatin1Char('|') + f.bloque + QLatin1Char('\n'))
                      .toUtf8());
    }
    for (int i : vista) h.addData(QByteArray::number(i) + ',');
    return h.result().toHex().left(16) + '-' + QByteArray::number(qulonglong(n));
}

QByteArray Huella(const QList<NodoPreview>& nodos, const ModeloPreview& m) {
    std::vector<int> vista;
    for (int i = 0; i < m.rowCount(); ++i) vista.push_back(m.FilaDeVista(i));
    return Huella(nodos, size_t(m.FilasTotales()), [&m](size_t i) -> const FilaPreview& { return m.Fila(int(i)); }, vista);
}

// Ours: the preview reader into the viewer's model, the first block chosen.
Banco::Resultado Nuestro(long, const QString& dir) {
    const auto t0 = Reloj::now();
    ContenidoPreview c;
    QList<Rechazo> mensajes;
    PreviewEnvio::Previsualizar(Ruta(dir), QString(), kTipo, false, c, mensajes);
    ModeloPreview modelo;
    modelo.Cargar(std::move(c.filas));
    if (!c.nodos.isEmpty()) modelo.MostrarBloque(c.nodos[0].etiqueta);
    const double s = Segundos(t0);
    return {s, Huella(c.nodos, modelo)};
}

// Ours with the viewer: built, filled, first block chosen, shown and painted.
Banco::Resultado Visor(long, const QString& dir) {
    const auto t0 = Reloj::now();
    ContenidoPreview c;
    QList<Rechazo> mensajes;
    PreviewEnvio::Previsualizar(Ruta(dir), QString(), kTipo, false, c, mensajes);
    const QList<NodoPreview> nodos = c.nodos;
    FrmDetalleHistorico w;
    w.LblArchivo->setText(Ruta(dir));
    w.Cargar(std::move(c));
    w.show();
    QCoreApplication::processEvents();
    w.repaint();
    const double s = Segundos(t0);
    return {s, Huella(nodos, *w.Modelo())};
}

// --- The fair road --------------------------------------------------------------------------

struct Pos {
    int desde, largo;  // 0-based
};
Pos P(std::span<const CampoFijo> tabla, const char* nombre) {
    for (const CampoFijo& c : tabla)
        if (std::strcmp(c.nombre, nombre) == 0) return {c.inicio - 1, c.longitud};
    std::abort();
}

char16_t g_ansi[256];

// The field's bytes decoded into `d`; the characters written.
int Decodificar(const char* l, int n, Pos p, char16_t* d) {
    const int k = std::max(0, std::min(p.largo, n - p.desde));
    for (int i = 0; i < k; ++i) d[i] = g_ansi[static_cast<unsigned char>(l[p.desde + i])];
    return k;
}

QString Texto(const char* l, int n, Pos p) {
    char16_t d[64];
    return QString(reinterpret_cast<const QChar*>(d), Decodificar(l, n, p, d));
}

bool Blanco(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct Justo {
    const Pos ordenante10 = P(Envio::kRegistro1056, "IdOrdenante"), tipo10 = P(Envio::kRegistro1056, "IdTipo"),
              fecha10 = P(Envio::kRegistro1056, "FechaGeneracion"), entidad10 = P(Envio::kRegistro1056, "Entidad"),
              oficina10 = P(Envio::kRegistro1056, "Oficina"), cuenta10 = P(Envio::kRegistro1056, "Cuenta"),
              dc10 = P(Envio::kRegistro1056, "DC");
    const Pos cliente20 = P(Envio::kRegistro2056, "CodCliente"), numDoc20 = P(Envio::kRegistro2056, "NumDoc"),
              entidad20 = P(Envio::kRegistro2056, "Entidad"), oficina20 = P(Envio::kRegistro2056, "Oficina"),
              cuenta20 = P(Envio::kRegistro2056, "Cuenta"), dc20 = P(Envio::kRegistro2056, "DC"),
              importe20 = P(Envio::kRegistro2056, "Importe");
    const Pos cliente25 = P(Envio::kRegistro2556, "CodCliente"), nombre25 = P(Envio::kRegistro2556, "Nombre");

    const QDate hoy = FechaHoy();
    QList<NodoPreview> nodos;
    std::vector<FilaPreview> filas;
    QString etiqueta;
    bool saltar = false;
    char clave[12];  // the last document's client key, as the file holds it
    int lClave = 0;
    bool cuentaEntera = false;

    void Linea(const char* l, int n) {
        if (n < 2) return;
        if (l[0] == '1' && l[1] == '0') {
            lClave = 0;
            const QString tipo = Texto(l, n, tipo10);
            saltar = !(tipo.trimmed().isEmpty() || tipo == kTipo);
            if (saltar) return;
            NodoPreview nodo;
            nodo.etiqueta = QLatin1Char('R') + QString::number(nodos.size() + 1);
            nodo.ordenante = Texto(l, n, ordenante10).trimmed();
            nodo.cuenta = Texto(l, n, entidad10).trimmed() + QLatin1Char('.') + Texto(l, n, oficina10).trimmed() +
                          QLatin1Char('.') + Texto(l, n, dc10).trimmed() + QLatin1Char('.') + Texto(l, n, cuenta10).trimmed();
            nodo.fechaGeneracion = FechaEnvio(Texto(l, n, fecha10), hoy);
            nodo.fechaTexto = FechaParaMostrar(nodo.fechaGeneracion).trimmed();
            nodo.clave = nodo.etiqueta + QLatin1Char('|') + nodo.ordenante + QLatin1Char('|') + nodo.cuenta +
                         QLatin1Char('|') + nodo.fechaTexto;
            etiqueta = nodo.etiqueta;
            nodos.append(nodo);
            return;
        }
        if (saltar) return;
        if (l[0] == '2' && l[1] == '0') {
            FilaPreview f;
            lClave = std::max(0, std::min(cliente20.largo, n - cliente20.desde));
            std::memcpy(clave, l + cliente20.desde, size_t(lClave));
            char16_t numero[8];
            int k = Decodificar(l, n, numDoc20, numero), a = 0;
            while (a < k && Blanco(char(numero[a]))) ++a;
            while (k > a && Blanco(char(numero[k - 1]))) --k;
            std::memcpy(f.numDoc, numero + a, size_t(k - a) * sizeof(char16_t));
            f.lNumDoc = quint8(k - a);
            char16_t* p = f.cuenta;
            cuentaEntera = true;
            const Pos partes[] = {entidad20, oficina20, dc20, cuenta20};
            for (int i = 0; i < 4; ++i) {
                if (i > 0) *p++ = u'.';
                const int m = Decodificar(l, n, partes[i], p);
                cuentaEntera = cuentaEntera && m > 0;
                p += m;
            }
            f.lCuenta = quint8(p - f.cuenta);
            for (int i = importe20.desde; i < importe20.desde + importe20.largo && i < n; ++i)
                f.importe = f.importe * 10 + (l[i] - '0');
            f.bloque = etiqueta;
            filas.push_back(f);
        } else if (l[0] == '2' && l[1] == '5') {
            const int lOtra = std::max(0, std::min(cliente25.largo, n - cliente25.desde));
            if (lClave > 0 && cuentaEntera && lOtra == lClave && std::memcmp(l + cliente25.desde, clave, size_t(lClave)) == 0)
                filas.back().lNombre = quint8(Decodificar(l, n, nombre25, filas.back().nombre));
        }
    }
};

Banco::Resultado JustoCamino(long, const QString& dir) {
    for (int i = 0; i < 256; ++i) g_ansi[i] = CodePages::AnsiACaracter(static_cast<unsigned char>(i));
    const auto t0 = Reloj::now();
    Justo j;
    const int fd = ::open(QFile::encodeName(Ruta(dir)).constData(), O_RDONLY);
    struct stat st {};
    fstat(fd, &st);
    j.filas.reserve(size_t(st.st_size / 152) + 1);
    std::vector<char> buf(size_t(1) << 20);
    size_t lleno = 0;
    bool crPendiente = false;
    // Offset of the next LF (CR) at or after pos in the buffer; lleno when there is none.
    const auto proximo = [](const char* d, size_t pos, size_t lleno, char c) {
        const void* q = std::memchr(d + pos, c, lleno - pos);
        return q ? size_t(static_cast<const char*>(q) - d) : lleno;
    };
    for (;;) {
        const ssize_t k = ::read(fd, buf.data() + lleno, buf.size() - lleno);
        const bool fin = k <= 0;
        if (!fin) lleno += size_t(k);
        const char* d = buf.data();
        size_t pos = 0;
        if (crPendiente && lleno > 0 && d[0] == '\n') pos = 1;
        crPendiente = false;
        size_t lf = proximo(d, pos, lleno, '\n'), cr = proximo(d, pos, lleno, '\r');
        for (;;) {
            if (lf < pos) lf = proximo(d, pos, lleno, '\n');
            if (cr < pos) cr = proximo(d, pos, lleno, '\r');
            const size_t e = std::min(lf, cr);
            if (e >= lleno) break;
            j.Linea(d + pos, int(std::min<size_t>(e - pos, 160)));
            pos = e + 1;
            if (d[e] == '\r') {
                if (pos < lleno) pos += d[pos] == '\n';
                else crPendiente = true;
            }
        }
        if (fin) {
            if (pos < lleno) j.Linea(d + pos, int(std::min<size_t>(lleno - pos, 160)));
            break;
        }
        std::memmove(buf.data(), d + pos, lleno - pos);
        lleno -= pos;
        if (lleno == buf.size()) buf.resize(buf.size() * 2);
    }
    ::close(fd);
    std::vector<int> vista;
    if (!j.nodos.isEmpty())
        for (size_t i = 0; i < j.filas.size(); ++i)
            if (j.filas[i].bloque == j.nodos[0].etiqueta) vista.push_back(int(i));
    const double s = Segundos(t0);
    return {s, Huella(j.nodos, j.filas.size(), [&j](size_t i) -> const FilaPreview& { return j.filas[i]; }, vista)};
}

}  // namespace

int main(int argc, char** argv) {
    const bool demo = argc > 1 && !std::strcmp(argv[1], "--demo");
    const bool visor = argc > 2 && !std::strcmp(argv[1], "--camino") && !std::strcmp(argv[2], "visor");
    std::unique_ptr<QCoreApplication> app;
    if (demo || visor) {
        if (!demo) {
            // The viewer offscreen, without the platform's notes on every run.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        }
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    gstrFormatoFecha = QStringLiteral("dd/mm/yyyy");
    QtMessageService mensajes;
    MessageService::Install(&mensajes);

    if (demo) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("historico/E20261214.csb"));
        QDir().mkpath(dir.filePath(QStringLiteral("historico")));
        Fichero(14, ruta);
        FrmDetalleHistorico::Previsualizar(nullptr, nullptr, ruta, kTipo, false,
                                           QStringLiteral("/home/ana/ventalio/historico/E20261214.csb"),
                                           QStringLiteral("Relación de Históricos"));
        return 0;
    }

    Banco::Bench b;
    b.titulo = "send-file preview";
    b.unidad = "documentos";
    b.tamanos = {100000, 300000};
    b.preparar = [](long n, const QString& dir) { Fichero(n, Ruta(dir)); };
    b.caminos = {{"nuestro", Nuestro}, {"justo", JustoCamino}, {"visor", Visor}};
    return Banco::Principal(argc, argv, b);
}
