// The clients-only import of a send-format file: only the clients of its documents are
// stored, with the footers checked.
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/ImportacionEnvioDetalle.h"

using namespace ImportacionEnvioDetalle;

// Each 20 record stores the client staged so far and stages the next one; a 25 record adds its
// client's key and contact data to the staged client; a 40 footer stores the pending client and
// checks the footer in clients-only mode.
void ImportacionEnvio::LeerImportacion_benef(QIODevice& fichero) {
    auto guardar = [this] {
        if (TypeBenefRellenoImportBenef()) GrabarCliente(true);
        VaciaTypeBenef();
    };
    const CamposImportacion& c = Campos();
    LectorLineas lector(fichero);
    QByteArrayView bytes;
    qint64 longitud = 0;
    const qint64 total = fichero.size();
    for (int n = 1; lector.SiguienteBytes(bytes, longitud); ++n) {
        if (n % 512 == 0) Progreso(n, fichero.pos(), total);
        ++m_lineasBloque;
        Linea linea(bytes);
        const int tipo = linea.Tipo();
        if (tipo == 20) {
            ++m_registros20;
            // The previous client must be stored before this record's fields overwrite the staged
            // ones.
            guardar();
            Tomar(linea, c.cliente20, tBenef.CodCliente);
            Tomar(linea, c.entidad20, tBenef.Entidad);
            Tomar(linea, c.oficina20, tBenef.Oficina);
            Tomar(linea, c.cuenta20, tBenef.Cuenta);
            Tomar(linea, c.dc20, tBenef.DC);
            // `longitud` is the whole line's length, not just its kept bytes; shorter lines leave
            // the amount and the block sum untouched.
            if (longitud >= 64) {
                tTalon.Importe = ImporteCampo(linea.Campo(c.importe20));
                m_sumaBloque += tTalon.Importe;
            }
        } else if (tipo == 25 && longitud >= 15) {
            Tomar(linea, c.cliente25, tBenef.CodCliente);
            VerCliente(tBenef.CodCliente);
            TomarDatosCliente(linea);
        } else if (tipo == 40) {
            guardar();
            ComprobarPie(linea, true);
        }
    }
    // A client staged after the last footer (a file without its last footer) is stored too.
    guardar();
}

void ImportacionEnvio::Importacion_Benef(ServiciosImportacion& servicios, SalidaImportacion& salida,
                                         ContextoImportacion contexto, const QString& strFichero) {
    QFile entrada;
    // A file that cannot be opened zeroes the window's counters and opens no transaction.
    if (!AbrirEntrada(entrada, strFichero, salida)) {
        salida.PonerContadores({});
        return;
    }
    servicios.Ajustar(AjustesDeLaSalida(salida));
    ImportacionEnvio run(servicios, salida, std::move(contexto));
    EnTransaccion(servicios, salida, strFichero, run.m_incidencias, [&] {
        run.m_incidencias.Empezar(kComienzo + kCrLf + kCrLf);
        run.LeerImportacion_benef(entrada);
        run.Anadir(kCrLf + kCrLf + kFin + kCrLf);
    });
    entrada.close();
    // An error raised by EnTransaccion propagates past this call, so only a completed run reaches
    // it.
    run.Terminar();
}
