// The preview of a send file: blocks as nodes with their keys, documents as rows tagged with
// their block, the names of the client-data records, and the cases the reader meets (skipped
// types, documents before any header, keys with "-", short and damaged lines, dates).
#include "app/Globals.h"
#include "sendfile/PreviewEnvio.h"
#include "support/EnvioPrueba.h"
#include "support/ScriptedMessages.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace EnvioPrueba;

namespace {

const QDate kHoy(2026, 12, 14);

ContenidoPreview Leer(const QByteArray& datos, const QString& tipo = QStringLiteral("QVT"), bool todos = false) {
    ContenidoPreview c;
    QBuffer b;
    b.setData(datos);
    b.open(QIODevice::ReadOnly);
    PreviewEnvio(c, kHoy).LeerImportacionPreview(b, QString(), QString(), tipo, todos);
    return c;
}

QStringList Etiquetas(const ContenidoPreview& c) {
    QStringList l;
    for (const NodoPreview& n : c.nodos) l << n.etiqueta;
    return l;
}

QStringList Bloques(const ContenidoPreview& c) {
    QStringList l;
    for (const FilaPreview& f : c.filas) l << f.NumDoc() + QLatin1Char('@') + f.bloque;
    return l;
}

}  // namespace

// A generated file of two blocks reads back node by node and row by row, with the fields the
// preview leaves untrimmed as the file holds them; references and footers never show.
TEST(PreviewEnvio, FicheroGeneradoDeDosBloques) {
    const ClientePrueba ana = Cliente(QStringLiteral("CLI1"), QStringLiteral("ANA"));
    const ClientePrueba luis = Cliente(QStringLiteral("CLI2"));
    const EmpresaPrueba otra = Ordenante(QStringLiteral("A58818501"));
    const ContenidoPreview c = Leer(Fichero({Cabecera(QStringLiteral("QVT")), Documento(QStringLiteral("12"), 12550, ana),
                                             DatosCliente(ana), Referencia(ana), Documento(QStringLiteral("13"), 840, luis),
                                             Pie(13390, 2, 5), Cabecera(QStringLiteral("QVT"), QDate(2026, 1, 2), otra),
                                             Documento(QStringLiteral("7"), 100, luis, otra), Pie(100, 1, 3, otra)}));
    ASSERT_EQ(c.nodos.size(), 2);
    EXPECT_EQ(c.nodos[0].etiqueta, QStringLiteral("R1"));
    EXPECT_EQ(c.nodos[0].clave, QStringLiteral("R1|B12345674|0999.0001.47.0123456789|14/12/2026"));
    EXPECT_EQ(c.nodos[1].clave, QStringLiteral("R2|A58818501|0999.0001.47.0123456789|02/01/2026"));
    EXPECT_EQ(c.nodos[1].fechaGeneracion, QDate(2026, 1, 2));
    ASSERT_EQ(c.filas.size(), 3u);
    EXPECT_EQ(Bloques(c), (QStringList{"0000012@R1", "0000013@R1", "0000007@R2"}));
    EXPECT_EQ(c.filas[0].Nombre(), QStringLiteral("ANA").leftJustified(35));
    EXPECT_EQ(c.filas[1].Nombre(), QString());
    EXPECT_EQ(c.filas[0].Cuenta(), QStringLiteral("0999.0002.11.9876543210"));
    EXPECT_EQ(c.filas[0].importe, 12550);
    EXPECT_EQ(c.filas[1].importe, 840);
}

// Blocks of another type are left out whole, labels going on from the last node; a blank
// type shows whatever type was asked for; the clients preview shows every block.
TEST(PreviewEnvio, TiposSaltadosYEnBlanco) {
    const ClientePrueba ana = Cliente(QStringLiteral("CLI1"), QStringLiteral("ANA"));
    const QByteArray f = Fichero({Cabecera(QStringLiteral("QVT")), Documento(QStringLiteral("1"), 100, ana), Pie(100, 1, 3),
                                  Cabecera(QStringLiteral("OET")), Documento(QStringLiteral("2"), 100, ana),
                                  DatosCliente(ana), Pie(100, 1, 4), Cabecera(QString()),
                                  Documento(QStringLiteral("3"), 100, ana), Pie(100, 1, 3)});
    ContenidoPreview c = Leer(f);
    EXPECT_EQ(Etiquetas(c), (QStringList{"R1", "R2"}));
    EXPECT_EQ(Bloques(c), (QStringList{"0000001@R1", "0000003@R2"}));
    c = Leer(f, QStringLiteral("OET"));
    EXPECT_EQ(Bloques(c), (QStringList{"0000002@R1", "0000003@R2"}));
    EXPECT_EQ(c.filas[0].Nombre().trimmed(), QStringLiteral("ANA"));
    c = Leer(f, QStringLiteral("QVN"), true);
    EXPECT_EQ(Etiquetas(c), (QStringList{"R1", "R2", "R3"}));
    EXPECT_EQ(c.filas.size(), 3u);
}

// A document on the first line opens a node of its own with an empty company, the account's
// points only and no date; documents before any header elsewhere carry no label.
TEST(PreviewEnvio, DocumentosAntesDeLaCabecera) {
    const ClientePrueba ana = Cliente(QStringLiteral("CLI1"), QStringLiteral("ANA"));
    ContenidoPreview c = Leer(Fichero({Documento(QStringLiteral("1"), 100, ana), DatosCliente(ana),
                                       Cabecera(QStringLiteral("QVT")), Documento(QStringLiteral("2"), 100, ana)}));
    ASSERT_EQ(c.nodos.size(), 2);
    EXPECT_EQ(c.nodos[0].clave, QStringLiteral("R1||...|"));
    EXPECT_EQ(c.nodos[0].fechaTexto, QString());
    EXPECT_EQ(Bloques(c), (QStringList{"0000001@R1", "0000002@R2"}));
    EXPECT_EQ(c.filas[0].Nombre().trimmed(), QStringLiteral("ANA"));

    c = Leer(Fichero({QStringLiteral("99 otra cosa"), Documento(QStringLiteral("1"), 100, ana)}));
    EXPECT_TRUE(c.nodos.isEmpty());
    EXPECT_EQ(Bloques(c), (QStringList{"0000001@"}));
}

// The name is taken only after a document with the same key (a key with "-" no longer
// matches once stripped), never right after a header; a second record overwrites it.
TEST(PreviewEnvio, NombresDelCliente) {
    const ClientePrueba guion = Cliente(QStringLiteral("A-1"), QStringLiteral("CON GUION"));
    const ClientePrueba ana = Cliente(QStringLiteral("CLI1"), QStringLiteral("ANA"));
    const ClientePrueba otro = Cliente(QStringLiteral("CLI9"), QStringLiteral("OTRO"));
    const ClientePrueba ana2 = Cliente(QStringLiteral("CLI1"), QStringLiteral("ANA SEGUNDA"));
    const ContenidoPreview c =
        Leer(Fichero({Cabecera(QStringLiteral("QVT")), DatosCliente(ana), Documento(QStringLiteral("1"), 100, guion),
                      DatosCliente(guion), Documento(QStringLiteral("2"), 100, ana), DatosCliente(otro),
                      Documento(QStringLiteral("3"), 100, ana), DatosCliente(ana), DatosCliente(ana2)}));
    ASSERT_EQ(c.filas.size(), 3u);
    EXPECT_EQ(c.filas[0].Nombre(), QString());
    EXPECT_EQ(c.filas[1].Nombre(), QString());
    EXPECT_EQ(c.filas[2].Nombre().trimmed(), QStringLiteral("ANA SEGUNDA"));
}

// Damaged lines: short documents, amounts that are no number, dates that are no date, blank
// account parts, and every line end the import accepts.
TEST(PreviewEnvio, LineasDanadas) {
    const QString cab = Cabecera(QStringLiteral("QVT"));
    QString fechaMala = cab;
    fechaMala.replace(29, 6, QStringLiteral("310226"));  // 31 February
    QString importeMalo = Documento(QStringLiteral("5"), 100, Cliente(QStringLiteral("C")));
    importeMalo.replace(63, 13, QStringLiteral("00000000001x0"));
    const QByteArray datos = (fechaMala + QStringLiteral("\r2012345678901234567890123\n") + importeMalo +
                              QStringLiteral("\r\n20") + QStringLiteral("\n"))
                                 .toLatin1();
    const ContenidoPreview c = Leer(datos);
    ASSERT_EQ(c.nodos.size(), 1);
    EXPECT_EQ(c.nodos[0].clave, QStringLiteral("R1|B12345674|0999.0001.47.0123456789|"));
    EXPECT_FALSE(c.nodos[0].fechaGeneracion.isValid());
    ASSERT_EQ(c.filas.size(), 3u);
    EXPECT_EQ(c.filas[0].NumDoc(), QString());  // 25 characters: no number
    EXPECT_EQ(c.filas[0].importe, 0);
    EXPECT_EQ(c.filas[1].NumDoc(), QStringLiteral("0000005"));
    EXPECT_EQ(c.filas[1].importe, 0);
    EXPECT_EQ(c.filas[2].Cuenta(), QStringLiteral("..."));
}

// The preview mode's opening: a missing file gives false and what to tell; a file is read whole.
TEST(PreviewEnvio, Previsualizar) {
    ScriptedMessages mostrados;
    QTemporaryDir dir;
    ContenidoPreview c;
    QList<Rechazo> mensajes;
    EXPECT_FALSE(PreviewEnvio::Previsualizar(dir.filePath(QStringLiteral("no.csb")), QString(), QStringLiteral("QVT"),
                                             false, c, mensajes));
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].texto,
              QStringLiteral("La ruta del Archivo Histórico no es correcta.\r\nNo se puede mostrar el fichero."));
    EXPECT_EQ(mensajes[0].titulo, QStringLiteral("Relación de Históricos"));
    EXPECT_EQ(mensajes[0].icono, MsgIcon::Information);
    EXPECT_TRUE(mostrados.shown.isEmpty());

    const QString ruta = dir.filePath(QStringLiteral("envio.csb"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Fichero({Cabecera(QStringLiteral("QVT")), Documento(QStringLiteral("1"), 100, Cliente(QStringLiteral("C")))}));
    f.close();
    mensajes.clear();
    EXPECT_TRUE(PreviewEnvio::Previsualizar(ruta, QString(), QStringLiteral("QVT"), false, c, mensajes));
    EXPECT_EQ(c.nodos.size(), 1);
    EXPECT_EQ(c.filas.size(), 1u);
    EXPECT_TRUE(mensajes.isEmpty());
}
