// The clients-only import of a send-format file: only the clients of its documents are
// stored, with the footers checked.
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/ImportacionEnvioDetalle.h"

using namespace ImportacionEnvioDetalle;

void ImportacionEnvio::LeerImportacion_benef(QIODevice& fichero) {
    auto guardar = [this] {
        if (TypeBenefRellenoImportBenef()) GrabarCliente(true);
        VaciaTypeBenef();
    };
    LectorLineas lector(fichero);
    QString linea;
    qint64 longitud = 0;
    const qint64 total = fichero.size();
    for (int n = 1; lector.Siguiente(linea, longitud); ++n) {
        if (n % 512 == 0) Progreso(n, fichero.pos(), total);
        ++m_lineasBloque;
        const QString tipo = linea.left(2);
        if (tipo == QLatin1String("20")) {
            ++m_registros20;
            guardar();
            Tomar(linea, C20("CodCliente"), tBenef.CodCliente);
            Tomar(linea, C20("Entidad"), tBenef.Entidad);
            Tomar(linea, C20("Oficina"), tBenef.Oficina);
            Tomar(linea, C20("Cuenta"), tBenef.Cuenta);
            Tomar(linea, C20("DC"), tBenef.DC);
            if (longitud >= 64) {
                tTalon.Importe = ImporteCampo(Corte(linea, C20("Importe")));
                m_sumaBloque += tTalon.Importe;
            }
        } else if (tipo == QLatin1String("25") && longitud >= 15) {
            Tomar(linea, C25("CodCliente"), tBenef.CodCliente);
            VerCliente(tBenef.CodCliente);
            TomarDatosCliente(linea);
        } else if (tipo == QLatin1String("40")) {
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
    if (!AbrirEntrada(entrada, strFichero, salida)) {
        salida.PonerContadores({});
        return;
    }
    servicios.Ajustar(AjustesDeLaSalida(salida));
    ImportacionEnvio run(servicios, salida, std::move(contexto));
    EnTransaccion(servicios, salida, strFichero, run.txtIncidencias, [&] {
        run.txtIncidencias = kComienzo + kCrLf + kCrLf;
        run.LeerImportacion_benef(entrada);
        run.txtIncidencias += kCrLf + kCrLf + kFin + kCrLf;
    });
    entrada.close();
    run.Terminar();
}
