// The sequential import's value readers: dates of the eight field types, amounts with the
// template's options, and the names of the files beside an imported file.
#include "importacion/RunImportacion.h"
#include "seqimport/ValoresSecuencial.h"
#include "support/LocalePrueba.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QDate kHoy(2026, 12, 14);
}

TEST(ImportSecuencial, FechasDeLosTiposDeCampo) {
    struct Caso {
        const char* tipo;
        const char* valor;
        QDate fecha;
    };
    const Caso casos[] = {
        {"FECHA_DDMMAA", "311202", QDate(2002, 12, 31)},
        {"FECHA_DDMMAA", " 311202 ", QDate(2002, 12, 31)},
        {"FECHA_DDMMAA", "310299", QDate()},          // 31 February
        {"FECHA_DDMMAAAA", "29022024", QDate(2024, 2, 29)},
        {"FECHA_DDMMAAAA", "29022023", QDate()},      // not a leap year
        {"FECHA_DDMMAA", "290200", QDate(2000, 2, 29)},
        {"FECHA_MMDDAA", "123102", QDate(2002, 12, 31)},
        {"FECHA_MMDDAAAA", "12312002", QDate(2002, 12, 31)},
        {"FECHA_AAAAMMDD", "20021231", QDate(2002, 12, 31)},
        {"fecha_aammdd", "021231", QDate(2002, 12, 31)},
        {"FECHA_AAMMDD", "991231", QDate(1999, 12, 31)},
        {"FECHA_DDMMAA", "      ", QDate()},
        {"FECHA_DDMMAA", "3112", QDate()},
        {"FECHA_DDMMAA", "31-12-", QDate()},
        {"FECHA_DDMMAA", "001202", QDate()},
        {"FECHA_DDMMAA", "311302", QDate()},
        {"FECHA", "311202", QDate()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FechaDeTipo(c.tipo, c.valor, kHoy), c.fecha) << c.tipo << " " << c.valor;
}

TEST(ImportSecuencial, ImportesConLasOpciones) {
    auto leer = [](const char* sep, const char* dec, const char* texto) {
        OpcionesImportacion o;
        o[OpcionesImportacion::SeparadorDecimal] = QString::fromLatin1(sep);
        o[OpcionesImportacion::NumeroDecimales] = QString::fromLatin1(dec);
        return LectorImportes(o).Leer(QString::fromLatin1(texto));
    };
    for (const QLocale& locale : {kEspanol, kIngles}) {
    LocalePorDefecto guarda(locale);
    EXPECT_EQ(leer(",", "", "12,50"), 1250);
    EXPECT_EQ(leer(",", "", "1.234,5"), 123450);
    EXPECT_EQ(leer(",", "", "-1,005"), -101);
    EXPECT_EQ(leer(",", "", "12.50"), 125000);  // "." groups thousands here
    EXPECT_EQ(leer(".", "", "12.50"), 1250);    // never the locale's separator first
    EXPECT_EQ(leer(".", "", "1,234.5"), 123450);
    EXPECT_EQ(leer(".", "", "  "), 0);
    EXPECT_EQ(leer(".", "", "1.2.3"), std::nullopt);
    EXPECT_EQ(leer(".", "", "abc"), std::nullopt);
    EXPECT_EQ(leer(".", "", "-"), std::nullopt);
    EXPECT_EQ(leer(" ", "2", "00345"), 345);
    EXPECT_EQ(leer(" ", "2", "250"), 250);
    EXPECT_EQ(leer(" ", "0", "250"), 25000);
    EXPECT_EQ(leer(" ", "3", "12345"), 1235);
    EXPECT_EQ(leer(" ", "2", "12,45"), std::nullopt);
    EXPECT_EQ(leer(" ", "2", "9999999999999999"), std::nullopt);
    }
    // A number of decimals that is no number means none.
    {
        LocalePorDefecto espanol(kEspanol);
        EXPECT_EQ(leer(" ", "dos", "12345"), 1234500);
        EXPECT_EQ(leer(" ", "", "250"), 25000);
        EXPECT_EQ(leer(" ", "2,4", "12345"), 12345);
    }
    // Without options: the locale's notation.
    LocalePorDefecto espanol(kEspanol);
    EXPECT_EQ(leer("", "", "12,5"), 1250);
}

// The texts the records of a run keep and put together: the parts of an account add up as
// their texts would (null only when all are), whatever their length; a record's text takes the
// next value in its own room, and never changes a copy someone else holds.
TEST(ImportSecuencial, TextosDeLosRegistros) {
    const QString largo(40, QLatin1Char('9'));
    struct Caso {
        std::initializer_list<QStringView> partes;
        QString suma;
    };
    const Caso casos[] = {
        {{QString(), QString()}, QString()},
        {{QString(), QStringLiteral("")}, QStringLiteral("")},
        {{u"0999", QString(), u"0002"}, QStringLiteral("09990002")},
        {{largo, u"-", largo}, largo + QStringLiteral("-") + largo},  // past the room of Juntos
    };
    for (const Caso& c : casos) {
        const QString suma = Unir(c.partes);
        EXPECT_EQ(suma, c.suma);
        EXPECT_EQ(suma.isNull(), c.suma.isNull());
        const Juntos juntos(c.partes);
        EXPECT_EQ(juntos.Texto(), c.suma);
        EXPECT_EQ(juntos.Texto().isNull(), c.suma.isNull());
    }

    QString campo = QStringLiteral("C1234567");
    campo.detach();
    const QString copia = campo;  // a store's copy of the record
    Poner(campo, u"C7");
    EXPECT_EQ(campo, QStringLiteral("C7"));
    EXPECT_EQ(copia, QStringLiteral("C1234567"));
    const QChar* sitio = campo.constData();
    Vaciar(campo);
    EXPECT_TRUE(campo.isEmpty());
    Poner(campo, u"C8");
    EXPECT_EQ(campo, QStringLiteral("C8"));
    EXPECT_EQ(campo.constData(), sitio);  // the same room, no new text
    const QString otra = campo;
    Vaciar(campo);
    EXPECT_EQ(otra, QStringLiteral("C8"));
    Poner(campo, QStringView());
    EXPECT_TRUE(campo.isNull());
}

TEST(ImportSecuencial, NombreDelFicheroErr) {
    EXPECT_EQ(RutaFicheroErr("/datos/remesa.txt"), "/datos/remesa.err");
    EXPECT_EQ(RutaFicheroErr("/datos/REMESA.TXT"), "/datos/REMESA.err");
    EXPECT_EQ(RutaFicheroErr("/datos.v1/remesa"), "/datos.v1/remesa.err");
    EXPECT_EQ(RutaFicheroErr("/datos/remesa.err"), "/datos/remesa.err.err");
}

// The incidences of a run kept as UTF-8 in blocks: cut back across blocks, handed over from
// any point, and written to the err file as the same windows-1252 bytes as the whole text
// (accented letters, characters outside the code page, texts longer than a block).
TEST(ImportSecuencial, TextoDeIncidenciasEnBloques) {
    QTemporaryDir dir;
    const QString entrada = dir.filePath(QStringLiteral("datos.txt"));
    auto leer = [&] {
        QFile f(RutaFicheroErr(entrada));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QString linea = QString::fromUtf8("\r\nError en el documento nº 7 - El dígito de control ŁÑ€ \xF0\x9F\x98\x80 fin");
    TextoIncidencias t;
    t.Poner(QStringLiteral("Incidencias\r\n"));
    QString esperado = QStringLiteral("Incidencias\r\n");
    for (int i = 0; i < 3000; ++i) {
        t.Anadir(linea);
        esperado += linea;
    }
    const QString largo = QString(70000, QLatin1Char('x'));  // more than a block on its own
    t.Anadir(largo);
    esperado += largo;
    EXPECT_EQ(t.Todo(), esperado);
    EXPECT_TRUE(t.ConTexto());
    ASSERT_TRUE(t.EscribirErr(entrada));
    const QByteArray err = leer();
    ASSERT_TRUE(EscribirFicheroErr(entrada, esperado));
    EXPECT_EQ(err, leer());

    const qsizetype corte = QStringLiteral("Incidencias\r\n").size() + 1000 * linea.toUtf8().size();
    t.Recortar(corte, true);
    EXPECT_EQ(t.Tamano(), corte);
    EXPECT_EQ(t.Todo(), esperado.left(QStringLiteral("Incidencias\r\n").size() + 1000 * linea.size()));
    EXPECT_EQ(t.Desde(corte - linea.toUtf8().size()), linea);
    t.Anadir(QStringLiteral("fin"));
    EXPECT_TRUE(t.Todo().endsWith(linea + QStringLiteral("fin")));

    t.Poner(QStringLiteral(" \r\n"));
    EXPECT_FALSE(t.ConTexto());
    t.Anadir(QStringLiteral("\r\n"));
    EXPECT_FALSE(t.ConTexto());
}

// The box reads the text a few lines at a time: lines end at LF without the CR before it,
// whatever pieces the text came in, and a text ending in a line end has an empty last line.
TEST(ImportSecuencial, LineasDelTextoDeIncidencias) {
    const struct {
        QStringList trozos;
        QStringList lineas;
    } casos[] = {
        {{}, {""}},
        {{"Incidencias\r\n"}, {"Incidencias", ""}},
        {{"Leyendo", " el fichero...\r\n", "\r\nError 1", "\r\nError 2"}, {"Leyendo el fichero...", "", "Error 1", "Error 2"}},
        {{"a\r", "\nb\nc\r\n\r\nd"}, {"a", "b", "c", "", "d"}},
        {{QString::fromUtf8("nº ŁÑ€\r\n\xF0\x9F\x98\x80")}, {QString::fromUtf8("nº ŁÑ€"), QString::fromUtf8("\xF0\x9F\x98\x80")}},
    };
    for (const auto& c : casos) {
        TextoIncidencias t;
        for (const QString& trozo : c.trozos) t.Anadir(trozo);
        EXPECT_EQ(t.Lineas(), c.lineas.size()) << c.trozos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(t.Lineas(0, t.Lineas()), c.lineas) << c.trozos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(t.Lineas(1, 2), c.lineas.mid(1, 2));
        EXPECT_EQ(t.Lineas(t.Lineas(), 3), QStringList());
    }

    // Many blocks, most of them compressed, a line cut across two of them: any stretch of lines
    // reads the same, also after cutting back into a compressed block and going on.
    TextoIncidencias t;
    QStringList lineas{QStringLiteral("Incidencias")};
    t.Poner(QStringLiteral("Incidencias"));
    for (int i = 1; i <= 20000; ++i) {
        const QString linea = QString::fromUtf8("Error en el documento nº %1 - El dígito de control es incorrecto.").arg(i);
        // The line end, then the line in two pieces: blocks end between them.
        t.Anadir(QStringLiteral("\r\n") + linea.left(20));
        t.Anadir(linea.mid(20));
        lineas << linea;
    }
    ASSERT_EQ(t.Lineas(), lineas.size());
    for (const qsizetype desde : {qsizetype(0), qsizetype(1), qsizetype(777), qsizetype(9999), qsizetype(19990)})
        EXPECT_EQ(t.Lineas(desde, 25), lineas.mid(desde, 25)) << desde;
    EXPECT_EQ(t.Lineas(0, t.Lineas()), lineas);
    const qsizetype corte = t.Tamano() / 3;
    const QString todo = t.Todo();
    t.Recortar(corte, true);
    const QString quedan = QString::fromUtf8(todo.toUtf8().left(corte));
    EXPECT_EQ(t.Todo(), quedan);
    t.Anadir(QStringLiteral("\r\nfin"));
    const QStringList esperadas = (quedan + QStringLiteral("\r\nfin")).split(QStringLiteral("\r\n"));
    EXPECT_EQ(t.Lineas(), esperadas.size());
    EXPECT_EQ(t.Lineas(esperadas.size() - 3, 5), esperadas.mid(esperadas.size() - 3));
}
