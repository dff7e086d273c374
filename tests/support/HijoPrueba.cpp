#include "support/HijoPrueba.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

ResultadoHijo EjecutarHijo(const QString& filtro, const QProcessEnvironment& entorno, qint64 retrasoUs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(entorno);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filtro});
    ResultadoHijo r;
    if (!p.waitForStarted(30000)) {
        r.muerto = true;
        return r;
    }
    QByteArray salida;
    if (retrasoUs >= 0) {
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
    if (!r.muerto) r.duracionUs = salida.mid(fin + 4).trimmed().split('\n').first().toLongLong();
    return r;
}
