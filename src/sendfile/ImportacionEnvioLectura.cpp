// The line reader of the full send-file import: each line goes to its record's reader, which
// stages its fields; the flush stores what was staged at every record boundary.
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/ImportacionEnvioDetalle.h"


using namespace ImportacionEnvioDetalle;

// ---------------------------------------------------------------------------------------
// The line reader of the full import.
void ImportacionEnvio::LeerImportacion(QIODevice& fichero, const QString& strRemesa, const QString& strTipoProducto) {
    // m_lineasBloque and m_sumaBloque restart with each read, and ComprobarPie zeroes them again
    // at each totals line, so the totals compare against the block in progress.
    m_lineasBloque = 0;
    m_sumaBloque = 0;
    m_saltar = false;
    LectorLineas lector(fichero);
    QByteArrayView bytes;
    qint64 longitud = 0;
    const qint64 total = fichero.size();
    // n is the 1-based line ordinal. Every 512 lines Progreso reports the read so far and may end
    // it by throwing.
    for (int n = 1; lector.SiguienteBytes(bytes, longitud); ++n) {
        Linea linea(bytes);
        ProcesarLinea(linea, longitud, strRemesa, strTipoProducto);
        if (n % 512 == 0) Progreso(n, fichero.pos(), total);
    }
    // If the last record read is not a totals line (kind 40), its document or reference is still
    // staged. It is stored here and the missing totals line is reported. While a block of another
    // type is being skipped, neither step runs.
    if (m_anterior != 40 && !m_saltar) {
        GrabarPendientes(strRemesa, strTipoProducto);
        Anadir(QStringLiteral(" Falta Linea de Totales "));
    }
}

// Pending incidences are written out before the output is asked. A false answer ends the import
// with ImportacionCancelada, which leaves LeerImportacion and its loop through the exception.
void ImportacionEnvio::Progreso(qint64 lineas, qint64 leidos, qint64 total) {
    m_incidencias.Volcar();
    if (!m_salida.Progreso(lineas, leidos, total)) throw ImportacionCancelada(QStringLiteral("CExportImport.LeerImportacion"));
}

void ImportacionEnvio::ProcesarLinea(Linea& linea, qint64 longitud, const QString& strRemesa,
                                     const QString& strTipoProducto) {
    const int tipo = linea.Tipo();
    // After a header of another product type, every line up to the next header (kind 10) is
    // dropped without being counted.
    if (m_saltar && tipo != 10) return;
    // These counters, and the header and document counters below, rise before the length check. An
    // incomplete line therefore still counts toward the totals line's record count.
    ++m_lineasBloque;
    ++m_lineasRun;
    int minimo = -1;
    switch (tipo) {
    case 10:
        ++m_cabeceras;
        minimo = 64;
        break;
    case 20:
        ++m_registros20;
        minimo = 64;
        break;
    case 25: minimo = 15; break;
    case 30: minimo = 90; break;
    case 40: minimo = 52; break;
    default: break;
    }
    // Only kinds 10, 20, 25, 30 and 40 have a minimum length. For example, a document line (20) of
    // 60 characters is reported as incomplete and not read. Lines of unknown kind go on to the
    // blank check.
    if (minimo >= 0 && longitud < minimo) {
        Anadir(QStringLiteral("La linea ") + QString::number(m_lineasRun) +
               QStringLiteral(" es una linea incompleta, le faltan datos obligatorios") + kCrLf);
        return;
    }
    // An empty line of unknown kind is reported as blank, numbered by its place in the block;
    // other lines of unknown kind are ignored.
    if (longitud == 0) {
        Anadir(QStringLiteral("La linea ") + QString::number(m_lineasBloque) + QStringLiteral(" es una linea en blanco") +
               kCrLf);
        return;
    }
    // Each reader stages fields into tRemesa, tOrdenante, tTalon, tBenef or tMultirefer. Where a
    // line starts a new record, the reader first stores the pending one through GrabarPendientes.
    switch (tipo) {
    case 10: LineaCabecera(linea, strTipoProducto); break;
    case 20: LineaDocumento(linea, strRemesa, strTipoProducto); break;
    case 25: LineaCliente(linea, strRemesa, strTipoProducto); break;
    case 30: LineaReferencia(linea, strRemesa, strTipoProducto); break;
    case 40: LineaPie(linea, strRemesa, strTipoProducto); break;
    default: break;
    }
}

void ImportacionEnvio::LineaCabecera(Linea& linea, const QString& strTipoProducto) {
    const CamposImportacion& c = Campos();
    // n is the header ordinal counted by ProcesarLinea and numbers this block's incidences.
    const QString n = QString::number(m_cabeceras);
    Tomar(linea, c.ordenante10, tOrdenante.IdOrdenante);
    QString tipo;
    Tomar(linea, c.tipo10, tipo);
    // A blank type field takes the chosen product type. A given one is upper-cased, so a
    // lower-case type in the file still matches the comparison below.
    tRemesa.IdTipo = tipo.isEmpty() ? strTipoProducto : tipo.toUpper();

    // An invalid date is kept as it is in tRemesa; only the incidence is written.
    const QDate alta = FechaEnvio(linea.Campo(c.fechaGeneracion10), m_ctx.hoy);
    tRemesa.FAlta = alta;
    if (!alta.isValid())
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" Fecha alta errónea, se actualizará con la del día.") + kCrLf);
    const QDate proceso = FechaEnvio(linea.Campo(c.fechaProceso10), m_ctx.hoy);
    tRemesa.FEmision = proceso;
    // The process date is kept apart for ComprobarTypeTalon, which measures each document's due
    // date against it.
    m_fechaProceso = proceso;
    if (!proceso.isValid())
        Anadir(QStringLiteral("Error en la remesa Nº ") + n +
               QStringLiteral(" Fecha proceso errónea, se actualizará con la del día.") + kCrLf);

    QString iban;
    Tomar(linea, c.iban10, iban);
    tOrdenante.IBAN = iban.toUpper();
    Tomar(linea, c.entidad10, tOrdenante.Entidad);
    Tomar(linea, c.oficina10, tOrdenante.Oficina);
    Tomar(linea, c.cuenta10, tOrdenante.Cuenta);
    Tomar(linea, c.dc10, tOrdenante.DC);
    Tomar(linea, c.referencia12_10, tRemesa.Referencia12);
    Tomar(linea, c.referencia16_10, tRemesa.Referencia16);

    // A block of another type is dropped whole. The staged remittance and drawer are emptied and
    // skipping starts. The header's own line is also taken back out of both line counters, so the
    // skipped block leaves no trace in them.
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
    // A drawer key that Buscar_ordenante finds counts as repeated; a new one is remembered for
    // later headers.
    if (Buscar_ordenante(tOrdenante.IdOrdenante)) ++contadores.OrdenantesRepetidos;
    else m_ordenantesVistos.insert(tOrdenante.IdOrdenante);
    // A new block has no document yet: a reference before its first document belongs to
    // none and is reported, never stored under the previous block's last document.
    m_idTalon = 0;
    m_saltar = false;
    // m_anterior holds the kind of the last line read, and the document, client and reference
    // readers check the order against it.
    m_anterior = 10;
}

void ImportacionEnvio::VerCliente(const QString& clave) {
    if (!m_clientesVistos.Anadir(clave)) ++contadores.ClientesRepetidos;
}

void ImportacionEnvio::LineaDocumento(Linea& linea, const QString& strRemesa, const QString& strTipoProducto) {
    // A document may follow a header, document, client or reference line; after any other kind it
    // is out of order. As the first line of a block it also reports a missing header.
    if (m_anterior != 10 && m_anterior != 20 && m_anterior != 25 && m_anterior != 30) {
        if (m_lineasBloque == 1)
            Anadir(QStringLiteral("Falta la cabecera, Se grabará la remesa con valores por defecto ") + kCrLf);
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    }
    m_anterior = 20;
    // The previous document or reference is stored before this line's fields overwrite the staged
    // ones.
    GrabarPendientes(strRemesa, strTipoProducto);

    const CamposImportacion& c = Campos();
    Tomar(linea, c.cliente20, tBenef.CodCliente);
    VerCliente(tBenef.CodCliente);
    tTalon.RefTal.clear();
    Tomar(linea, c.numDoc20, tTalon.NumDoc);
    Tomar(linea, c.chkNumDoc20, tTalon.ChkNumDoc);
    QString iban;
    Tomar(linea, c.iban20, iban);
    tBenef.IBAN = iban.toUpper();
    Tomar(linea, c.entidad20, tBenef.Entidad);
    Tomar(linea, c.oficina20, tBenef.Oficina);
    Tomar(linea, c.cuenta20, tBenef.Cuenta);
    Tomar(linea, c.dc20, tBenef.DC);
    Tomar(linea, c.codDoc20, tTalon.CodDoc);
    Tomar(linea, c.chkCodDoc20, tTalon.ChkCodDoc);
    tTalon.Importe = ImporteCampo(linea.Campo(c.importe20));
    // The block's amount sum feeds the totals check. For example, documents of 1000 and 250 leave
    // 1250 for the totals line's sum field.
    m_sumaBloque += tTalon.Importe;
    tTalon.FechaVto = QDate();
    // The due date is read only from lines of 81 or more characters. A shorter line leaves it
    // invalid, which ComprobarTypeTalon reports for families with a due date.
    if (linea.size() >= 81) tTalon.FechaVto = FechaEnvio(linea.Campo(c.fechaVto20), m_ctx.hoy);
    Tomar(linea, c.cobroTimbre20, tTalon.CobroTimbre);
    Tomar(linea, c.refTal20, tTalon.RefTal);
}

void ImportacionEnvio::LineaCliente(Linea& linea, const QString& strRemesa, const QString& strTipoProducto) {
    // A client line is expected only right after its document. If it opens a block, the remittance
    // is filled with general values through Rellena_tRemesa_Generales.
    if (m_anterior != 20) {
        if (m_lineasBloque == 1) {
            Anadir(QStringLiteral("Falta la cabecera, Se grabará la remesa con valores por defecto ") + kCrLf);
            Rellena_tRemesa_Generales(strRemesa, strTipoProducto);
        }
        Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    }
    m_anterior = 25;
    // The client code from the document line wins; the client line's own code is read only when
    // the document left it blank.
    if (tBenef.CodCliente.isEmpty()) {
        Tomar(linea, Campos().cliente25, tBenef.CodCliente);
        VerCliente(tBenef.CodCliente);
    }
    TomarDatosCliente(linea);
}

void ImportacionEnvio::TomarDatosCliente(Linea& linea) {
    const CamposImportacion& c = Campos();
    Tomar(linea, c.nombre25, tBenef.Nombre);
    Tomar(linea, c.telefono25, tBenef.Telefono);
    Tomar(linea, c.movil25, tBenef.Movil);
    Tomar(linea, c.email25, tBenef.Email);
}

void ImportacionEnvio::LineaReferencia(Linea& linea, const QString& strRemesa, const QString& strTipoProducto) {
    // A reference that opens a block has no document, so it is reported and dropped, and
    // m_anterior is left unchanged.
    if (m_lineasBloque == 1) {
        Anadir(QStringLiteral(" No se grabará la multireferencia por no tener Talon al que asociarla ") + kCrLf);
        return;
    }
    if (m_anterior != 20 && m_anterior != 25 && m_anterior != 30) Anadir(QStringLiteral("Error en secuencia ") + kCrLf);
    m_anterior = 30;
    // Storing the pending record first keeps the document, or the reference before this one, from
    // being overwritten by this line.
    GrabarPendientes(strRemesa, strTipoProducto);
    const CamposImportacion& c = Campos();
    Tomar(linea, c.numFact30, tMultirefer.NumFact);
    Tomar(linea, c.concepto30, tMultirefer.Concepto);
    Tomar(linea, c.signo30, tMultirefer.Signo);
    const qint64 importe = ImporteCampo(linea.Campo(c.importe30));
    // Only a sign of exactly "-" negates the amount. For example, sign "-" with amount 1250 stores
    // -1250; any other sign keeps it positive.
    tMultirefer.Importe = tMultirefer.Signo == QLatin1String("-") ? -importe : importe;
}

void ImportacionEnvio::LineaPie(Linea& linea, const QString& strRemesa, const QString& strTipoProducto) {
    m_anterior = 40;
    // The block's last staged record is stored before the totals are compared, and the comparison
    // then zeroes the block counters for the next block.
    GrabarPendientes(strRemesa, strTipoProducto);
    ComprobarPie(linea, false);
}

void ImportacionEnvio::ComprobarPie(Linea& linea, bool soloCliente) {
    const CamposImportacion& c = Campos();
    // The record count includes the header and the totals line itself. A block with a header, two
    // documents, one client and the totals line makes 5, so the field must read 5.
    const bool registrosMal = ValorContador(linea.Campo(c.registros40)) != m_lineasBloque;
    const bool documentosMal = ValorContador(linea.Campo(c.documentos40)) != m_registros20;
    const bool importeMal = ImporteCampo(linea.Campo(c.suma40)) != m_sumaBloque;
    // soloCliente folds the three mismatches into one message; otherwise each mismatch gets its
    // own.
    if (soloCliente) {
        if (registrosMal || documentosMal || importeMal)
            Anadir(QStringLiteral("Los datos validación de totales son incorrectos") + kCrLf);
    } else {
        if (registrosMal) Anadir(QStringLiteral("El total de registros de la linea de totales no es correcto") + kCrLf);
        if (documentosMal)
            Anadir(QStringLiteral("El numero de registros 2056 de la linea de totales no es correcto") + kCrLf);
        if (importeMal) Anadir(QStringLiteral("La suma total de importes no es correcta") + kCrLf);
    }
    // The counters restart here, so the next block's totals count only its own lines.
    m_lineasBloque = 0;
    m_registros20 = 0;
    m_sumaBloque = 0;
}
