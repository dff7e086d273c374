// The line reader of the full send-file import: each line goes to its record's reader, which
// stages its fields; the flush stores what was staged at every record boundary.
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/ImportacionEnvioDetalle.h"

#include "app/CodePages.h"

#include <QStringList>

using namespace ImportacionEnvioDetalle;

// ---------------------------------------------------------------------------------------
// The line reader of the full import.
void ImportacionEnvio::LeerImportacion(QIODevice& fichero, const QString& strRemesa, const QString& strTipoProducto) {
    m_lineasBloque = 0;
    m_sumaBloque = 0;
    m_saltar = false;
    LectorLineas lector(fichero);
    QString linea;
    qint64 longitud = 0;
    const qint64 total = fichero.size();
    for (int n = 1; lector.Siguiente(linea, longitud); ++n) {
        ProcesarLinea(linea, longitud, strRemesa, strTipoProducto);
        if (n % 512 == 0) Progreso(n, fichero.pos(), total);
    }
    if (m_anterior != QLatin1String("40") && !m_saltar) {
        GrabarPendientes(strRemesa, strTipoProducto);
        Anadir(QStringLiteral(" Falta Linea de Totales "));
    }
}

void ImportacionEnvio::Progreso(qint64 lineas, qint64 leidos, qint64 total) {
    if (!m_salida.Progreso(lineas, leidos, total)) throw ImportacionCancelada(QStringLiteral("CExportImport.LeerImportacion"));
}

void ImportacionEnvio::ProcesarLinea(const QString& linea, qint64 longitud, const QString& strRemesa,
                                     const QString& strTipoProducto) {
    const QString tipo = linea.left(2);
    if (m_saltar && tipo != QLatin1String("10")) return;
    ++m_lineasBloque;
    ++m_lineasRun;
    int minimo = -1;
    if (tipo == QLatin1String("10")) {
        ++m_cabeceras;
        minimo = 64;
    } else if (tipo == QLatin1String("20")) {
        ++m_registros20;
        minimo = 64;
    } else if (tipo == QLatin1String("25")) {
        minimo = 15;
    } else if (tipo == QLatin1String("30")) {
        minimo = 90;
    } else if (tipo == QLatin1String("40")) {
        minimo = 52;
    }
    if (minimo >= 0 && longitud < minimo) {
        Anadir(QStringLiteral("La linea ") + QString::number(m_lineasRun) +
               QStringLiteral(" es una linea incompleta, le faltan datos obligatorios") + kCrLf);
        return;
    }
    if (longitud == 0) {
        Anadir(QStringLiteral("La linea ") + QString::number(m_lineasBloque) + QStringLiteral(" es una linea en blanco") +
               kCrLf);
        return;
    }
    if (minimo < 0) return;
    if (tipo == QLatin1String("10")) LineaCabecera(linea, strTipoProducto);
    else if (tipo == QLatin1String("20")) LineaDocumento(linea, strRemesa, strTipoProducto);
    else if (tipo == QLatin1String("25")) LineaCliente(linea, strRemesa, strTipoProducto);
    else if (tipo == QLatin1String("30")) LineaReferencia(linea, strRemesa, strTipoProducto);
    else LineaPie(linea, strRemesa, strTipoProducto);
}

void ImportacionEnvio::LineaCabecera(const QString& linea, const QString& strTipoProducto) {
    const QString n = QString::number(m_cabeceras);
    Tomar(linea, C10("IdOrdenante"), tOrdenante.IdOrdenante);
    QString tipo;
    Tomar(linea, C10("IdTipo"), tipo);
    tRemesa.IdTipo = tipo.isEmpty() ? strTipoProducto : tipo.toUpper();

    const QDate alta = FechaEnvio(Corte(linea, C10("FechaGeneracion")), m_ctx.hoy);
    tRemesa.FAlta = alta;
    if (!alta.isValid())
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" Fecha alta errónea, se actualizará con la del día.") + kCrLf);
    const QDate proceso = FechaEnvio(Corte(linea, C10("FechaProceso")), m_ctx.hoy);
    tRemesa.FEmision = proceso;
    m_fechaProceso = proceso;
    if (!proceso.isValid())
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" Fecha proceso errónea, se actualizará con la del día.") + kCrLf);

    QString iban;
    Tomar(linea, C10("IBAN"), iban);
    tOrdenante.IBAN = iban.toUpper();
    Tomar(linea, C10("Entidad"), tOrdenante.Entidad);
    Tomar(linea, C10("Oficina"), tOrdenante.Oficina);
    Tomar(linea, C10("Cuenta"), tOrdenante.Cuenta);
    Tomar(linea, C10("DC"), tOrdenante.DC);
    Tomar(linea, C10("Referencia12"), tRemesa.Referencia12);
    Tomar(linea, C10("Referencia16"), tRemesa.Referencia16);

    if (tRemesa.IdTipo != strTipoProducto) {
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" No se importará ni la remesa ni sus Documentos por ser de un tipo distinto al elegido para la importación") +
               kCrLf);
        VaciaTypeRemesa();
        VaciaTypeordenante();
        m_saltar = true;
        --m_lineasBloque;
        --m_lineasRun;
        return;
    }
    if (Buscar_ordenante(tOrdenante.IdOrdenante)) ++contadores.OrdenantesRepetidos;
    else m_ordenantesVistos.insert(tOrdenante.IdOrdenante);
    // A new block has no document yet: a reference before its first document belongs to
    // none and is reported, never stored under the previous block's last document.
    m_idTalon = 0;
    m_saltar = false;
    m_anterior = QStringLiteral("10");
}

void ImportacionEnvio::VerCliente(const QString& clave) {
    if (!m_clientesVistos.Anadir(clave)) ++contadores.ClientesRepetidos;
}

void ImportacionEnvio::LineaDocumento(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    static const QStringList kAntes{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")};
    if (!kAntes.contains(m_anterior)) {
        if (m_lineasBloque == 1)
            Anadir(QStringLiteral("Falta la cabecera, Se grabará la remesa con valores por defecto ") + kCrLf);
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    }
    m_anterior = QStringLiteral("20");
    GrabarPendientes(strRemesa, strTipoProducto);

    Tomar(linea, C20("CodCliente"), tBenef.CodCliente);
    VerCliente(tBenef.CodCliente);
    tTalon.RefTal.clear();
    Tomar(linea, C20("NumDoc"), tTalon.NumDoc);
    Tomar(linea, C20("ChkNumDoc"), tTalon.ChkNumDoc);
    QString iban;
    Tomar(linea, C20("IBAN"), iban);
    tBenef.IBAN = iban.toUpper();
    Tomar(linea, C20("Entidad"), tBenef.Entidad);
    Tomar(linea, C20("Oficina"), tBenef.Oficina);
    Tomar(linea, C20("Cuenta"), tBenef.Cuenta);
    Tomar(linea, C20("DC"), tBenef.DC);
    Tomar(linea, C20("CodDoc"), tTalon.CodDoc);
    Tomar(linea, C20("ChkCodDoc"), tTalon.ChkCodDoc);
    tTalon.Importe = ImporteCampo(Corte(linea, C20("Importe")));
    m_sumaBloque += tTalon.Importe;
    tTalon.FechaVto = QDate();
    if (linea.size() >= 81) tTalon.FechaVto = FechaEnvio(Corte(linea, C20("FechaVto")), m_ctx.hoy);
    Tomar(linea, C20("CobroTimbre"), tTalon.CobroTimbre);
    Tomar(linea, C20("RefTal"), tTalon.RefTal);
}

void ImportacionEnvio::LineaCliente(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    if (m_anterior != QLatin1String("20")) {
        if (m_lineasBloque == 1) {
            Anadir(QStringLiteral("Falta la cabecera, Se grabará la remesa con valores por defecto ") + kCrLf);
            Rellena_tRemesa_Generales(strRemesa, strTipoProducto);
        }
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    }
    m_anterior = QStringLiteral("25");
    if (tBenef.CodCliente.isEmpty()) {
        Tomar(linea, C25("CodCliente"), tBenef.CodCliente);
        VerCliente(tBenef.CodCliente);
    }
    TomarDatosCliente(linea);
}

void ImportacionEnvio::TomarDatosCliente(const QString& linea) {
    Tomar(linea, C25("Nombre"), tBenef.Nombre);
    Tomar(linea, C25("Telefono"), tBenef.Telefono);
    Tomar(linea, C25("Movil"), tBenef.Movil);
    Tomar(linea, C25("Email"), tBenef.Email);
}

void ImportacionEnvio::LineaReferencia(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    if (m_lineasBloque == 1) {
        Anadir(QStringLiteral(" No se grabará la multireferencia por no tener Talon al que asociarla ") + kCrLf);
        return;
    }
    if (m_anterior != QLatin1String("20") && m_anterior != QLatin1String("25") && m_anterior != QLatin1String("30"))
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    m_anterior = QStringLiteral("30");
    GrabarPendientes(strRemesa, strTipoProducto);
    Tomar(linea, C30("NumFact"), tMultirefer.NumFact);
    Tomar(linea, C30("Concepto"), tMultirefer.Concepto);
    Tomar(linea, C30("Signo"), tMultirefer.Signo);
    const qint64 importe = ImporteCampo(Corte(linea, C30("Importe")));
    tMultirefer.Importe = tMultirefer.Signo == QLatin1String("-") ? -importe : importe;
}

void ImportacionEnvio::LineaPie(const QString& linea, const QString& strRemesa, const QString& strTipoProducto) {
    m_anterior = QStringLiteral("40");
    GrabarPendientes(strRemesa, strTipoProducto);
    ComprobarPie(linea, false);
}

void ImportacionEnvio::ComprobarPie(const QString& linea, bool soloCliente) {
    const bool registrosMal = ValorContador(Corte(linea, C40("NumRegistros"))) != m_lineasBloque;
    const bool documentosMal = ValorContador(Corte(linea, C40("NumDocumentos"))) != m_registros20;
    const bool importeMal = ImporteCampo(Corte(linea, C40("SumaImportes"))) != m_sumaBloque;
    if (soloCliente) {
        if (registrosMal || documentosMal || importeMal)
            Anadir(QStringLiteral("Los datos validación de totales son incorrectos") + kCrLf);
    } else {
        if (registrosMal) Anadir(QStringLiteral("El total de registros de la linea de totales no es correcto") + kCrLf);
        if (documentosMal)
            Anadir(QStringLiteral("El numero de registros 2056 de la linea de totales no es correcto") + kCrLf);
        if (importeMal) Anadir(QStringLiteral("La suma total de importes no es correcta") + kCrLf);
    }
    m_lineasBloque = 0;
    m_registros20 = 0;
    m_sumaBloque = 0;
}
