#pragma once
// The bench: each road (ours and the fair baseline) runs in a process of its own, so its
// peak memory is its own; the roads are interleaved, each run several times, at each size;
// what each road gives back (a digest of its result) must be the same, or the bench fails.
//
// A bench program builds its application object, names its roads and calls Principal:
//
//   int main(int argc, char** argv) {
//       QCoreApplication app(argc, argv);
//       Banco::Bench b;
//       b.titulo = "send-file import";
//       b.unidad = "documentos";
//       b.tamanos = {10000, 100000};
//       b.preparar = [](long n, const QString& dir) { ... writes the inputs of size n into dir };
//       b.caminos = {{"nuestro", [](long n, const QString& dir) { ...; return Banco::Resultado{s, huella}; }},
//                    {"justo",   [](long n, const QString& dir) { ... }}};
//       return Banco::Principal(argc, argv, b);
//   }
//
// Command line: [--repeticiones R] [N ...]. The parent prepares the inputs of each size once in
// a temporary folder, then starts the program again as
//   <program> --camino <road> <N> <folder>
// for each road and each repetition; that child runs the road, prints its seconds and digest
// on one line and leaves. The child reports its own peak resident memory (VmHWM): the one
// wait4 gives counts the parent's too, since a spawned child starts on the parent's memory
// until its exec, and Linux keeps that high-water mark across the exec.
// The first road is ours, the second the baseline; further roads are printed beside them.
#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Banco {

struct Resultado {
    double segundos = 0;   // the road's own work, without preparing its inputs
    QByteArray huella;     // a digest of what the road produced (same for every road)
};

struct Camino {
    std::string nombre;
    std::function<Resultado(long n, const QString& dir)> correr;
};

struct Bench {
    std::string titulo;
    std::string unidad = "filas";
    std::vector<long> tamanos;
    int repeticiones = 3;
    // Writes the inputs of size n into dir (run once per size, in the parent).
    std::function<void(long n, const QString& dir)> preparar;
    std::vector<Camino> caminos;
};

// Digest of a byte string (for roads whose result is bytes: a file, a text, a dump).
inline QByteArray Huella(const QByteArray& datos) {
    return QCryptographicHash::hash(datos, QCryptographicHash::Sha1).toHex().left(16);
}

struct Medida {
    double segundos = 0;
    double picoMB = 0;
    QByteArray huella;
};

namespace detalle {

inline int Hijo(const Bench& b, const char* camino, long n, const QString& dir) {
    for (const Camino& c : b.caminos)
        if (c.nombre == camino) {
            const Resultado r = c.correr(n, dir);
            long picoKb = -1;
            if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
                char linea[256];
                while (std::fgets(linea, sizeof linea, f))
                    if (std::strncmp(linea, "VmHWM:", 6) == 0) std::sscanf(linea + 6, "%ld", &picoKb);
                std::fclose(f);
            }
            std::printf("RESULTADO %.9f %s %ld\n", r.segundos, r.huella.isEmpty() ? "-" : r.huella.constData(), picoKb);
            std::fflush(stdout);
            return 0;
        }
    std::fprintf(stderr, "camino desconocido: %s\n", camino);
    return 2;
}

// Runs `<self> --camino <nombre> <n> <dir>` and reads back its line and its peak memory.
inline bool Medir(const std::string& nombre, long n, const QString& dir, Medida& m) {
    int tubo[2];
    if (pipe(tubo) != 0) return false;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    const std::string tam = std::to_string(n);
    const QByteArray carpeta = dir.toLocal8Bit();
    char self[] = "/proc/self/exe";
    std::vector<char*> args = {self, const_cast<char*>("--camino"), const_cast<char*>(nombre.c_str()),
                               const_cast<char*>(tam.c_str()), const_cast<char*>(carpeta.constData()), nullptr};
    pid_t pid = 0;
    const int e = posix_spawn(&pid, "/proc/self/exe", &acciones, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    close(tubo[1]);
    if (e != 0) {
        close(tubo[0]);
        return false;
    }
    QByteArray salida;
    char buf[4096];
    for (;;) {
        const ssize_t k = read(tubo[0], buf, sizeof buf);
        if (k > 0) salida.append(buf, k);
        else if (k < 0 && errno == EINTR) continue;
        else break;
    }
    close(tubo[0]);
    int estado = 0;
    struct rusage uso {};
    while (wait4(pid, &estado, 0, &uso) < 0 && errno == EINTR) {}
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "el camino %s (%ld) terminó mal\n", nombre.c_str(), n);
        return false;
    }
    const int p = salida.lastIndexOf("RESULTADO ");
    if (p < 0) return false;
    const QList<QByteArray> partes = salida.mid(p).trimmed().split(' ');
    if (partes.size() < 3) return false;
    m.segundos = partes[1].toDouble();
    m.huella = partes[2];
    const long picoKb = partes.size() > 3 ? partes[3].toLong() : -1;
    m.picoMB = double(picoKb > 0 ? picoKb : uso.ru_maxrss) / 1024.0;
    return true;
}

inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace detalle

// Runs the bench (parent) or one road (child); the program's exit code.
inline int Principal(int argc, char** argv, Bench b) {
    if (argc >= 5 && std::strcmp(argv[1], "--camino") == 0)
        return detalle::Hijo(b, argv[2], std::atol(argv[3]), QString::fromLocal8Bit(argv[4]));

    std::vector<long> tamanos;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeticiones") == 0 && i + 1 < argc) b.repeticiones = std::max(1, std::atoi(argv[++i]));
        else if (std::atol(argv[i]) > 0) tamanos.push_back(std::atol(argv[i]));
    }
    if (!tamanos.empty()) b.tamanos = tamanos;
    if (b.caminos.size() < 2) {
        std::fprintf(stderr, "un banco necesita dos caminos\n");
        return 2;
    }

    double carga[3] = {0, 0, 0};
    if (getloadavg(carga, 3) < 1) carga[0] = -1;
    std::printf("%s: mediana de %d ejecuciones, cada camino en su propio proceso (carga %.1f)\n", b.titulo.c_str(),
                b.repeticiones, carga[0]);
    std::printf("%12s", b.unidad.c_str());
    for (const Camino& c : b.caminos) std::printf(" %16s %11s", (c.nombre + " (s)").c_str(), (c.nombre + " MB").c_str());
    std::printf(" %8s %8s\n", "tiempo", "memoria");

    int fallo = 0;
    for (long n : b.tamanos) {
        QTemporaryDir dir;
        if (b.preparar) b.preparar(n, dir.path());
        std::vector<std::vector<double>> tiempos(b.caminos.size());
        std::vector<double> picos(b.caminos.size(), 0);
        std::vector<QByteArray> huellas(b.caminos.size());
        for (int r = 0; r < b.repeticiones; ++r)
            for (size_t k = 0; k < b.caminos.size(); ++k) {
                // Interleaved, and the order turned every other repetition.
                const size_t i = (r % 2) ? b.caminos.size() - 1 - k : k;
                Medida m;
                if (!detalle::Medir(b.caminos[i].nombre, n, dir.path(), m)) return 1;
                tiempos[i].push_back(m.segundos);
                picos[i] = std::max(picos[i], m.picoMB);
                if (huellas[i].isEmpty()) huellas[i] = m.huella;
                else if (huellas[i] != m.huella) {
                    std::fprintf(stderr, "%s (%ld): el resultado cambia entre ejecuciones\n", b.caminos[i].nombre.c_str(), n);
                    fallo = 1;
                }
            }
        std::printf("%12ld", n);
        std::vector<double> med(b.caminos.size());
        for (size_t i = 0; i < b.caminos.size(); ++i) {
            med[i] = detalle::Mediana(tiempos[i]);
            std::printf(" %16.4f %11.1f", med[i], picos[i]);
        }
        std::printf(" %7.2fx %7.2fx\n", med[1] > 0 ? med[0] / med[1] : 0.0, picos[1] > 0 ? picos[0] / picos[1] : 0.0);
        for (size_t i = 1; i < b.caminos.size(); ++i)
            if (huellas[i] != huellas[0]) {
                std::fprintf(stderr, "%ld: %s da %s y %s da %s\n", n, b.caminos[0].nombre.c_str(), huellas[0].constData(),
                             b.caminos[i].nombre.c_str(), huellas[i].constData());
                fallo = 1;
            }
        std::fflush(stdout);
    }
    if (fallo) std::fprintf(stderr, "los caminos no dan el mismo resultado\n");
    return fallo;
}

}  // namespace Banco
