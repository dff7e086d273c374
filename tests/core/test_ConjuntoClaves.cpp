// The set of keys the send-file import keeps to count repeated clients: it must answer exactly
// as a QSet<QString> would, with every key in memory and with most of them in its file, and
// leave no file behind.
#include "sendfile/ConjuntoClaves.h"

#include <QDir>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {
qsizetype FicherosTemporales() {
    return QDir(QDir::tempPath()).entryList({QStringLiteral("ventalio-claves-*")}, QDir::Files).size();
}

// Keys that differ only in case, in a character above Latin-1, in trailing blanks, the empty
// key, and many more drawn at random from a small alphabet (repeats are many, and the table
// grows several times).
QStringList Claves() {
    QStringList claves{QString(), QStringLiteral("C1"), QStringLiteral("c1"), QStringLiteral("C1 "),
                       QString::fromUtf8("Ñ1"), QString::fromUtf8("€1"), QString(QChar(0x0100)),
                       QString(QChar(0x0001)) + QChar(0x0000), QString(QChar(0x0001))};
    std::mt19937 azar(22);
    const QString alfabeto = QString::fromUtf8("AB1é€ ");
    for (int i = 0; i < 60000; ++i) {
        QString k;
        for (int n = int(azar() % 7); n > 0; --n) k += alfabeto.at(int(azar() % alfabeto.size()));
        claves << k;
    }
    return claves;
}
}  // namespace

TEST(ConjuntoClaves, AnswersAsASetOfTextsDoes) {
    // A temporary folder of the test's own: other tests and programs running meanwhile make
    // and remove such files in the system's.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(carpeta.path()));
    struct Restaurar {
        QByteArray valor;
        ~Restaurar() { valor.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", valor); }
    } restaurar{tmpdir};
    ASSERT_EQ(QDir::tempPath(), QDir(carpeta.path()).canonicalPath());
    const QStringList claves = Claves();
    const qsizetype antes = FicherosTemporales();
    for (const qsizetype enMemoria : {ConjuntoClaves::kEnMemoria, qsizetype(300)}) {
        ConjuntoClaves conjunto(enMemoria);
        QSet<QString> referencia;
        for (const QString& k : claves) {
            const bool nueva = !referencia.contains(k);
            EXPECT_EQ(conjunto.Contiene(k), !nueva) << qPrintable(k);
            EXPECT_EQ(conjunto.Anadir(k), nueva) << qPrintable(k);
            referencia.insert(k);
            EXPECT_TRUE(conjunto.Contiene(k));
        }
        EXPECT_FALSE(conjunto.Contiene(QStringLiteral("no está")));
    }
    EXPECT_EQ(FicherosTemporales(), antes);
}
