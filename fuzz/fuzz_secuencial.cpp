// The sequential import over any template, options and data, run as the program runs it: the
// engine opens, commits and undoes its own transaction. Every input must give a run with its
// incidences and counters, or a refusal in Spanish naming the file and the line of the
// malformed entry; never a crash or a hang. A run that is undone (an error, "Cancelar", a run
// that imports nothing) must leave the tables as it found them and no transaction open; after
// every run the harness puts the tables back as they were, so each input finds the same
// database.
//
// Input: the first byte picks the remittance type (bits 0-1), whether the window answers
// "Cancelar" at its first report of progress (bit 2, every 256 lines), whether the store
// fails the first document it inserts, once (bit 3: the run is undone and read again with a
// savepoint per document) and whether the user agreed to empty the run's remittance (bit 4:
// the database holds "REMESA" of type QVT with one document; a run that imports no document
// and leaves that remittance's row as it was must leave its document too); the rest is the template, the options and the data, separated by the
// line "#####". Missing parts take the seed template or options. The data ends as the input
// does, so a file cut inside its last line is tried too.
#include "SoporteFuzz.h"

#include "app/Globals.h"
#include "base/AppError.h"
#include "data/cConexion.h"
#include "importacion/ServiciosImportacionBBDD.h"
#include "seqimport/cImportSecuencial.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

const QByteArray kPlantilla =
    "[LINEAS]\r\nH=H,1,1/Cabecera<2>0\\\r\nD=D,1,1/Linea<0>4\\\r\nR=R,1,1/Linea<0>2\\\r\n[CAMPOS]\r\n[H]\r\n"
    "Desc=2,10,ALFANUMERICO,[7-Remesas].Descripcion\r\nFEmi=12,6,FECHA_DDMMAA,[7-Remesas].FEmision\r\n"
    "[D]\r\nCod=2,4,NUMERICO,[8-Talones].CodDoc\r\nNum=6,7,NUMERICO,[8-Talones].NumDoc\r\n"
    "Imp=13,8,NUMERICO,[8-Talones].Importe\r\nCli=21,9,ALFANUMERICO,[6-Clientes].IdCliente\r\n"
    "[R]\r\nNumFact=2,10,ALFANUMERICO,[10-Multireferencia].NumFact\r\nImp=12,8,NUMERICO,[10-Multireferencia].Importe\r\n";
const QByteArray kOpciones = "Separador Decimal = ,\r\nNumero de decimales = 2\r\n";

// A refusal of the template or the options names its file and line.
void ComprobarRechazo(const AppError& e) {
    if (!e.Description.startsWith(QStringLiteral("Fichero \"")) || !e.Description.contains(QStringLiteral("\", línea ")))
        std::abort();
}

// The window: notes whether the run said it imported nothing.
class Salida : public SalidaImportacionMemoria {
public:
    bool nadaImportado = false;
    MsgAnswer Mensaje(const MsgRequest& p) override {
        if (p.text.startsWith(QStringLiteral("El fichero contiene demasiados datos"))) nadaImportado = true;
        return SalidaImportacionMemoria::Mensaje(p);
    }
};

// The stores, failing the first document they insert when asked to.
class Servicios : public ServiciosImportacionBBDD {
public:
    Servicios(const QString& empresa, bool fallar) : ServiciosImportacionBBDD(empresa, 1), m_fallar(fallar) {}
    double InsertarTalon(const Talon& t) override {
        if (std::exchange(m_fallar, false)) throw AppError(3146, QStringLiteral("Fallo de prueba"), QStringLiteral("fuzz"));
        return ServiciosImportacionBBDD::InsertarTalon(t);
    }

private:
    bool m_fallar;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepararFuzz();
    static const bool preparado = [] {
        gstrIdOrdenante = QStringLiteral("B12345674");
        gstrFicheroTiposDoc = QDir(CarpetaFuzz()).filePath(QStringLiteral("TiposDocumento.ini"));
        QFile f(gstrFicheroTiposDoc);
        if (f.open(QIODevice::WriteOnly)) f.write("[TIPOS]\r\nT1=42\r\nT2=82\r\nT3=77\r\nT4=90\r\n");
        gobjConexion().Execute(QStringLiteral("INSERT INTO Ordenantes (Idordenante, Nombre) VALUES (?, ?)"), false,
                               {gstrIdOrdenante, gstrIdOrdenante});
        gobjConexion().Execute(QStringLiteral("INSERT INTO Remesas (IdRemesa, Idordenante, Descripcion, FAlta, FEmision, "
                                              "IdTipo, Importe) VALUES (1, ?, 'REMESA', '2026-12-01', '2026-12-14', 'QVT', 1.25)"),
                               false, {gstrIdOrdenante});
        gobjConexion().Execute(QStringLiteral("INSERT INTO Talones (IdTalon, IdRemesa, CodDoc, NumDoc, Importe, Estado) "
                                              "VALUES (1, 1, '4201', '9999999', 1.25, 1)"),
                               false);
        return TablasImportacionIntactas();  // the tables as every input finds them
    }();
    (void)preparado;
    static const char* const kTipos[] = {"QVT", "QVN", "OET", "OEN"};
    const int modo = size > 0 ? data[0] : 0;
    const QByteArray entrada(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), int(size > 0 ? size - 1 : 0));
    QList<QByteArray> partes = entrada.split('\n');
    QByteArray trozos[3];
    int k = 0;
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const QByteArray& linea = partes[i];
        if (k < 2 && (linea == "#####" || linea == "#####\r")) {
            ++k;
            continue;
        }
        trozos[k] += linea;
        if (i + 1 < partes.size()) trozos[k] += '\n';  // the input's last line keeps its lack of an end
    }
    if (k < 2) {  // fewer parts: the data alone, or the template and the data
        trozos[2] = trozos[k];
        trozos[k].clear();
        if (k == 0) trozos[0] = kPlantilla;
        trozos[1] = kOpciones;
    }
    const QString plantilla = EscribirEntrada(trozos[0], QStringLiteral("plantilla.sec"));
    const QString opciones = EscribirEntrada(trozos[1], QStringLiteral("plantilla.opc"));
    const QString fichero = EscribirEntrada(trozos[2], QStringLiteral("datos.txt"));

    Secuencial::DefinicionSecuencial def;
    try {
        def = cImportSecuencial::CargarDefinicion(plantilla, opciones);
    } catch (const AppError& e) {
        ComprobarRechazo(e);
        return 0;
    }
    ContextoImportacion ctx;
    ctx.idOrdenanteSesion = gstrIdOrdenante;
    ctx.importeTruncable = 3000;
    ctx.strImporteTruncable = QStringLiteral("3.000");
    ctx.strImporteValidacion = QStringLiteral("3000");
    ctx.familiasValidas = QStringLiteral("42~82~77~90~");
    Salida salida;
    salida.txtRemesa = QStringLiteral("REMESA");
    if (modo & 0x04) salida.progreso = [](qint64, qint64, qint64) { return false; };
    bool deshecha = false;
    // The remittance to empty is the one of the run's name and type: only QVT has one.
    const double vaciar = (modo & 0x10) && (modo & 3) == 0 ? 1 : 0;
    auto filaRemesa = [] {
        return gobjConexion().Scalar(QStringLiteral("SELECT Descripcion || '|' || IFNULL(FEmision, '') || '|' || IdTipo || '|' "
                                                    "|| IFNULL(Referencia12, '') || '|' || IFNULL(Referencia16, '') || '|' || "
                                                    "Importe FROM Remesas WHERE IdRemesa = 1"));
    };
    const QVariant remesaAntes = filaRemesa();
    long talones = 0;
    try {
        Servicios servicios(gstrIdOrdenante, modo & 0x08);
        cImportSecuencial motor(servicios, salida, ctx);
        motor.ImportacionSecuencial(def, fichero, QLatin1String(kTipos[modo & 3]), vaciar);
        talones = motor.Contadores().TalonesImportados;
    } catch (const AppError& e) {
        // A run that ends in error says it was undone.
        if (!e.Description.endsWith(kMsgDeshecha)) std::abort();
        deshecha = true;
    }
    if (gobjConexion().InTransaction()) std::abort();  // the run left its transaction open
    // No document imported and the remittance unchanged: its document was not emptied.
    if (vaciar != 0 && talones == 0 && filaRemesa() == remesaAntes &&
        gobjConexion().Scalar(QStringLiteral("SELECT count(*) FROM Talones WHERE IdTalon = 1")).toLongLong() != 1)
        std::abort();
    const bool intactas = TablasImportacionIntactas();
    if ((deshecha || salida.nadaImportado) && !intactas) std::abort();  // an undone run kept something
    if (!intactas) RestaurarTablasImportacion();
    return 0;
}
