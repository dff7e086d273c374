/*
 * Runs test work in other processes: either a disabled GoogleTest case of this same executable,
 * started through QProcess and watched for its "listo" and "fin <µs>" lines, or a function run in
 * forked copies that answer through a pipe. EnOtroProceso returns one child's bytes; CopiasALaVez
 * holds several children at a shared pipe gate and collects their exit codes.
 */
#include "support/HijoPrueba.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// The child gets the parent's environment with `entorno`'s entries laid over it;
// --gtest_also_run_disabled_tests lets the filter select a DISABLED_ test.
void Arrancar(QProcess& p, const QString& filtro, const QProcessEnvironment& entorno) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(entorno);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filtro});
}
}  // namespace

ResultadoHijo EjecutarHijo(const QString& filtro, const QProcessEnvironment& entorno, qint64 retrasoUs) {
    QProcess p;
    Arrancar(p, filtro, entorno);
    ResultadoHijo r;
    if (!p.waitForStarted(30000)) {
        r.muerto = true;
        return r;
    }
    QByteArray salida;
    if (retrasoUs >= 0) {
        // Reads until "listo" appears or the child stops, so the kill delay counts from the start
        // of the work to be cut.
        while (!salida.contains("listo\n") && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            salida += p.readAllStandardOutput();
        }
        QThread::usleep(ulong(retrasoUs));
        p.kill();
    }
    p.waitForFinished(60000);
    salida += p.readAllStandardOutput();
    const qsizetype fin = salida.indexOf("fin ");
    r.muerto = fin < 0;
    // Takes the number after "fin " up to the line end: "fin 1250\nok" gives 1250.
    if (!r.muerto) r.duracionUs = salida.mid(fin + 4).trimmed().split('\n').first().toLongLong();
    return r;
}

HijoEnMarcha::HijoEnMarcha(const QString& filtro, const QProcessEnvironment& entorno) {
    Arrancar(m_p, filtro, entorno);
    if (!m_p.waitForStarted(30000)) return;
    while (!m_salida.contains("listo\n") && m_p.state() == QProcess::Running) {
        m_p.waitForReadyRead(100);
        m_salida += m_p.readAllStandardOutput();
    }
}

HijoEnMarcha::~HijoEnMarcha() { Esperar(); }

bool HijoEnMarcha::Terminado() { return m_p.state() == QProcess::NotRunning || m_p.waitForFinished(0); }

QByteArray HijoEnMarcha::Esperar() {
    if (m_p.state() != QProcess::NotRunning && !m_p.waitForFinished(60000)) {
        m_p.kill();
        m_p.waitForFinished();
        return {};
    }
    m_salida += m_p.readAllStandardOutput();
    const qsizetype listo = m_salida.indexOf("listo\n");
    // Skips "listo\n" (six bytes); a crash or kill gives an empty text even when "listo" was seen.
    return m_p.exitStatus() == QProcess::NormalExit && listo >= 0 ? m_salida.mid(listo + 6) : QByteArray();
}

QByteArray EnOtroProceso(const std::function<QByteArray()>& cuerpo) {
    int tubo[2];
    if (::pipe(tubo) != 0) return "sin tubo";
    const pid_t hijo = ::fork();
    if (hijo < 0) return "sin proceso";
    if (hijo == 0) {
        ::close(tubo[0]);
        const QByteArray salida = cuerpo();
        // _exit skips the destructors and exit handlers copied from the parent; status 2 marks a
        // short write.
        const bool ok = ::write(tubo[1], salida.constData(), size_t(salida.size())) == salida.size();
        ::_exit(ok ? 0 : 2);
    }
    ::close(tubo[1]);
    QByteArray leido;
    char buf[512];
    // End of file comes only when both write ends are closed: the parent's, closed right after the
    // fork, and the child's, closed when it exits.
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;) leido.append(buf, n);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    return leido;
}

std::vector<int> CopiasALaVez(int copias, const std::function<int(int copia, const std::function<void()>& puerta)>& cuerpo) {
    int puerta[2];  // the copies go on together when its writing end closes
    if (::pipe(puerta) != 0) return std::vector<int>(size_t(copias), -1);
    std::vector<pid_t> hijos;
    for (int c = 0; c < copias; ++c) {
        const pid_t hijo = ::fork();
        if (hijo == 0) {
            ::close(puerta[1]);
            const auto esperar = [&] {
                char b;
                // read returns 0 only once every write end is closed; each child closes its own,
                // and the parent closes its copy only after forking all of them, so no copy passes
                // the gate before the last one exists.
                while (::read(puerta[0], &b, 1) > 0) {
                }
            };
            ::_exit(cuerpo(c, esperar));
        }
        hijos.push_back(hijo);
    }
    ::close(puerta[0]);
    ::close(puerta[1]);
    std::vector<int> estados;
    for (const pid_t hijo : hijos) {
        int estado = 0;
        // A failed fork (pid -1) or a child ended by a signal gives -1.
        const bool acabado = hijo > 0 && ::waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado);
        estados.push_back(acabado ? WEXITSTATUS(estado) : -1);
    }
    return estados;
}
