/*
 * Fills a test database with one company, its account, one client and two remittances, then runs
 * the send-file generation in a child copy of this test program. The folders and step names go to
 * the child through environment variables. Hijo reads the child's output for "listo" and "fin
 * <microseconds>", to time a kill and to tell whether the child ended. TrasElArranque runs the
 * start-up recovery and accepts only two outcomes: nothing of the generation left, or both files
 * and all rows whole. Limpiar resets files and rows between runs within one test.
 */
#pragma once
// The fixture of the send-file generation run in a child process (killed, stopped or let go)
// and of the installations sharing its folders: a database with one company, two remittances
// of 40 documents each, and the export and history folders. The child is the disabled test
// CorteGeneracionHijo.DISABLED_Hijo of this same program (test_CorteGeneracion.cpp).
#include "app/Secretos.h"
#include "data/Consultas.h"
#include "data/cConexion.h"
#include "sendfile/CExportImport.h"
#include "sendfile/ConfirmacionEnvio.h"
#include "support/ScriptedMessages.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// The expected names 141226.csb and hist141226.csb carry this day as ddMMyy.
inline const QDate kHoy(2026, 12, 14);
inline const QDate kProceso(2026, 12, 15);
// Remittance ids 1 and 2, each followed by '~', the two that SetUp inserts.
inline const QString kRemesas = QStringLiteral("1~2~");
inline constexpr int kDocumentos = 40;  // per remittance

inline QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    // A missing or unreadable file reads as empty, which ComprobarFichero's first assertion
    // rejects.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline AjustesEnvio AjustesCorte(const QString& exp, const QString& hist) {
    AjustesEnvio a;
    a.rutaExportacion = exp;
    a.rutaHistorico = hist;
    // Returns kHoy on every call, whatever the real date.
    a.hoy = [] { return kHoy; };
    return a;
}

// The account as the list of user 1 offers it.
inline PeticionEnvio Peticion() { return {QStringLiteral("B12345674"), QString::fromUtf8("0999·0001·12·1234567890"), 1}; }

class CorteGeneracion : public ::testing::Test {
protected:
    void SetUp() override {
        // Both folders must exist before any run, and a failure aborts SetUp.
        ASSERT_TRUE(QDir().mkpath(Exp()));
        ASSERT_TRUE(QDir().mkpath(Hist()));
        auto sql = [](const char* s, const Params& p) { gobjConexion().Execute(QString::fromUtf8(s), false, p); };
        sql("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)", {"B12345674", "EMPRESA"});
        sql("INSERT INTO Cuentas_Ordenantes (IdCuenta, IdOrdenante, IBAN) VALUES (?, ?, ?)",
            {"09990001121234567890", "B12345674", "ES12"});
        sql("INSERT INTO Cuentas_ordenantes_Usuarios (IdUsuario, Idordenante, IdCuenta) VALUES (1, ?, ?)",
            {"B12345674", "09990001121234567890"});
        sql("INSERT INTO Clientes (IdCliente, Nombre, Telefono) VALUES ('CLI', 'Cliente', '911')", {});
        sql("INSERT INTO Cuentas_Cliente (IdCuentaCliente, Cuenta, IdCliente, IBAN) VALUES (7, '00111234561234567890', "
            "'CLI', 'ES34')",
            {});
        // Document ids are r*1000+d: remittance 1 gets 1000..1039 and remittance 2 gets
        // 2000..2039, so ids do not clash while kDocumentos stays below 1000.
        for (int r = 1; r <= 2; ++r) {
            sql("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, IdTipo, Importe) VALUES (?, 'B12345674', "
                "?, '2026-12-01', 'OET', 0)",
                {r, QStringLiteral("Remesa %1").arg(r)});
            for (int d = 0; d < kDocumentos; ++d) {
                const int id = r * 1000 + d;
                sql("INSERT INTO Talones (IdTalon, IdRemesa, IdCuentaCliente, CodDoc, CCDoc, Importe, RefTal, NumDoc, "
                    "ChkDoc, Estado) VALUES (?, ?, 7, '8201', '3', ?, 'REF', ?, '1', 1)",
                    {id, r, 1.25 * (d + 1), QString::number(id)});
                // Documents d = 0, 5 … 35, eight per remittance, get one multi-reference row each.
                if (d % 5 == 0)
                    sql("INSERT INTO Multireferencia (IdTalon, Posicion, NumFact, Concepto, Importe) VALUES (?, 1, 'F', "
                        "'C', 1)",
                        {id});
            }
        }
    }

    QString Exp() const { return dir.path() + QStringLiteral("/exp/"); }
    QString Hist() const { return dir.path() + QStringLiteral("/hist/"); }
    // Hidden files are listed too, so dot-named temporaries count as leftovers.
    static QStringList Ficheros(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files | QDir::Hidden); }
    static qlonglong Cuenta(const QString& sql) { return gobjConexion().Scalar(sql).toLongLong(); }

    struct Resultado {
        bool muerto = false;       // killed before it ended
        // Stays -1 when the output holds no "fin " line.
        qint64 duracionUs = -1;    // the generation's own time, when it ended
    };

    // `pausa`: the step it stops at (SIGSTOP) the first time, saying "pausa"; `aviso`: the step
    // it says "aviso" at, going on.
    void Arrancar(QProcess& p, const QByteArray& parada, const QByteArray& pausa = {}, const QByteArray& aviso = {}) {
        // The child inherits the rest of this environment and receives the database path, folders
        // and step names only through these variables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VENTALIO_HIJO_BBDD"), db.Path());
        env.insert(QStringLiteral("VENTALIO_HIJO_EXP"), Exp());
        env.insert(QStringLiteral("VENTALIO_HIJO_HIST"), Hist());
        env.insert(QStringLiteral("VENTALIO_HIJO_PARADA"), QString::fromLatin1(parada));
        env.insert(QStringLiteral("VENTALIO_HIJO_PAUSA"), QString::fromLatin1(pausa));
        env.insert(QStringLiteral("VENTALIO_HIJO_AVISO"), QString::fromLatin1(aviso));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        // The child is this same executable, filtered to the disabled child test, which gtest runs
        // only because of --gtest_also_run_disabled_tests.
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=CorteGeneracionHijo.DISABLED_Hijo")});
        EXPECT_TRUE(p.waitForStarted(30000));
    }

    // Polls stdout in 100 ms waits until the line appears or the child stops running. Everything
    // read is returned, so the caller keeps scanning it for "fin ".
    static QByteArray Esperar(QProcess& p, const QByteArray& linea) {
        QByteArray salida;
        while (!salida.contains(linea) && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            salida += p.readAllStandardOutput();
        }
        return salida;
    }

    // Runs the child; `parada`: the step it dies at; `retrasoUs` >= 0: killed that long after it
    // starts the generation.
    Resultado Hijo(const QByteArray& parada, qint64 retrasoUs = -1) {
        QProcess p;
        Arrancar(p, parada);
        QByteArray salida;
        // The delay is timed from the child's "listo" line, so process start-up does not shift the
        // kill point.
        if (retrasoUs >= 0) {
            salida = Esperar(p, "listo\n");
            QThread::usleep(ulong(retrasoUs));
            p.kill();
        }
        EXPECT_TRUE(p.waitForFinished(60000));
        salida += p.readAllStandardOutput();
        Resultado r;
        // Example: output "listo\nfin 12345\n" gives duracionUs 12345. A child killed before
        // printing "fin " counts as muerto.
        const qsizetype fin = salida.indexOf("fin ");
        r.muerto = fin < 0;
        if (!r.muerto) r.duracionUs = salida.mid(fin + 4).trimmed().split('\n').first().toLongLong();
        // Only a run with neither a stop step nor a kill must end. On failure, the last 3000 bytes
        // of stderr are shown.
        if (parada.isEmpty() && retrasoUs < 0)
            EXPECT_FALSE(r.muerto) << p.readAllStandardError().right(3000).constData();
        return r;
    }

    // What the program's start does for the send files, with these folders in the settings.
    QString Arranque() { return ConfirmacionEnvio::RecuperarAlArrancar(Exp(), Hist()); }

    // The next start, then the check. True when the generation is there whole.
    bool TrasElArranque(const std::string& caso) {
        // The start must report nothing before the folders and tables are checked.
        EXPECT_EQ(Arranque(), QString());
        SCOPED_TRACE(caso);
        const QStringList exp = Ficheros(Exp());
        const QStringList hist = Ficheros(Hist());
        const qlonglong fechas = Cuenta(QStringLiteral("SELECT COUNT(*) FROM Remesas WHERE FEmision IS NOT NULL"));
        const qlonglong historicos = Cuenta(QStringLiteral("SELECT COUNT(*) FROM Historicos"));
        const qlonglong enlaces = Cuenta(QStringLiteral("SELECT COUNT(*) FROM Remesas_Historico"));
        // Both bookkeeping tables must be empty after the start, whether or not the generation
        // ended.
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosPendientes")), 0);
        EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM EnviosEnCurso")), 0);
        // With both folders empty, no trace of the generation may remain: no emission date,
        // history row or link.
        if (exp.isEmpty() && hist.isEmpty()) {
            EXPECT_EQ(fechas, 0);
            EXPECT_EQ(historicos, 0);
            EXPECT_EQ(enlaces, 0);
            return false;
        }
        // Whole: each file alone and the two together.
        EXPECT_EQ(exp, QStringList{QStringLiteral("141226.csb")});
        EXPECT_EQ(hist, QStringList{QStringLiteral("hist141226.csb")});
        const QByteArray envio = Leer(Exp() + QStringLiteral("141226.csb"));
        const QByteArray copia = Leer(Hist() + QStringLiteral("hist141226.csb"));
        ComprobarFichero(envio);
        ComprobarFichero(copia);
        EXPECT_EQ(envio, copia);
        // Both remittances are dated and one history row is linked to both; its Descripcion is the
        // history file's full path.
        EXPECT_EQ(fechas, 2);
        EXPECT_EQ(historicos, 1);
        EXPECT_EQ(enlaces, 2);
        EXPECT_EQ(gobjConexion().Scalar(QStringLiteral("SELECT Descripcion FROM Historicos")).toString(),
                  Hist() + QStringLiteral("hist141226.csb"));
        return true;
    }

    // 150 bytes and CR LF a record; each block's footer counts its documents, records and sum.
    static void ComprobarFichero(const QByteArray& f) {
        ASSERT_FALSE(f.isEmpty());
        // Each record is 152 bytes with its CR LF, so a truncated last record fails here.
        ASSERT_EQ(f.size() % 152, 0);
        int bloques = 0;
        qint64 documentos = 0, registros = 0, suma = 0;
        for (qsizetype i = 0; i < f.size(); i += 152) {
            const QByteArray r = f.mid(i, 150);
            ASSERT_EQ(f.mid(i + 150, 2), QByteArray("\r\n"));
            ++registros;
            const QByteArray tipo = r.left(4);
            if (tipo == "1056") {
                documentos = 0;
                // Registros restarts at 1 because the header record itself counts.
                registros = 1;
                suma = 0;
            } else if (tipo == "2056") {
                ++documentos;
                // Offset 63, 13 digits: the document's amount.
                suma += r.mid(63, 13).toLongLong();
            } else if (tipo == "4056") {
                ++bloques;
                // The footer's amount total is at offset 26 (15 digits), its documents at 41 and
                // its records at 51. Registros already includes the footer, since it was
                // incremented at the top of the loop.
                EXPECT_EQ(r.mid(26, 15).toLongLong(), suma);
                EXPECT_EQ(r.mid(41, 10).toLongLong(), documentos);
                EXPECT_EQ(r.mid(51, 10).toLongLong(), registros);
            }
        }
        // Exactly two blocks must appear in the file.
        EXPECT_EQ(bloques, 2);
    }

    void Limpiar() {
        for (const QString& c : {Exp(), Hist()})
            for (const QString& f : Ficheros(c)) QFile::remove(c + f);
        LimpiarFilas();
    }
    static void LimpiarFilas() {
        cConexion& c = gobjConexion();
        // Only rows a generation writes are undone; the companies, remittances and documents from
        // SetUp stay.
        c.Execute(QStringLiteral("UPDATE Remesas SET FEmision = NULL"), false);
        c.Execute(QStringLiteral("DELETE FROM Remesas_Historico"), false);
        c.Execute(QStringLiteral("DELETE FROM Historicos"), false);
        c.Execute(QStringLiteral("DELETE FROM EnviosPendientes"), false);
        c.Execute(QStringLiteral("DELETE FROM EnviosEnCurso"), false);
    }

    // The run's temporary file of a final name (the run's key is not known here).
    static QString TemporalDe(const QString& carpeta, const QString& nombre) {
        // For nombre "141226.csb" the pattern is ".141226.csb.*.tmp". None or several matches give
        // an empty string.
        const QStringList t = QDir(carpeta).entryList({QLatin1Char('.') + nombre + QStringLiteral(".*.tmp")},
                                                      QDir::Files | QDir::Hidden);
        return t.size() == 1 ? carpeta + t.first() : QString();
    }

    // Its Path() is the database the child opens through VENTALIO_HIJO_BBDD.
    TestDb db;
    QTemporaryDir dir;
    ScriptedMessages mensajes;
};
