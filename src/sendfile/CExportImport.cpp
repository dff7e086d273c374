#include "sendfile/CExportImport.h"

#include "app/Formato.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "companies/COrdenantesDB.h"
#include "data/ModoFicheros.h"
#include "data/cConexion.h"
#include "documents/CTalonesDB.h"
#include "remittances/CHistoricosDB.h"
#include "remittances/CRemesasDB.h"
#include "sendfile/ComprobacionesExportacion.h"
#include "sendfile/ConfirmacionEnvio.h"
#include "sendfile/RegistrosEnvio.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

const QString kFuente = QStringLiteral("CExportImport");
constexpr long kErrorFichero = 75;      // path/file access error
constexpr long kSinRegistro = 3021;     // no current record
constexpr qsizetype kBufer = 256 * 1024;  // records gathered before each write to the two files

// Thrown out of the reading when the run is refused (m_rechazoRemesa says why).
struct RunRechazado {};


// The first free name of the day under a folder setting (the caller holds the write lock).
QString NombreLibre(const QString& prefijo, const QString& fecha) {
    for (int contador = 0;; ++contador) {
        const QString ruta = prefijo + fecha + (contador == 0 ? QString() : QString::number(contador)) +
                             QStringLiteral(".csb");
        if (ConfirmacionEnvio::NombreLibre(ruta)) return ruta;
    }
}

// The folder a folder setting (a prefix of file names) puts its files in.
QString CarpetaDe(const QString& prefijo) { return QFileInfo(prefijo + QStringLiteral("x")).absolutePath(); }

}  // namespace

CExportImport::CExportImport(AjustesEnvio ajustes) : m_ajustes(std::move(ajustes)) {}

CExportImport::~CExportImport() { Descartar(); }

void CExportImport::Descartar() {
    m_envio.reset();  // a file not kept takes itself away
    m_historico.reset();
    m_transaccion.reset();  // rolled back unless committed
    if (m_clave.isEmpty()) return;
    // Nothing of the run is left: its record goes too (else the next recovery takes it).
    try {
        cTransaccion t(gobjConexion());
        ConfirmacionEnvio::OlvidarEnCurso(m_clave);
        t.Commit();
    } catch (const AppError&) {
    }
    m_clave.clear();
}

Comprobacion CExportImport::ComprobarCarpetas(const QString& rutaExportacion, const QString& rutaHistorico) {
    const QString titulo = QStringLiteral("Cheques Quorvel");
    if (!QFileInfo(rutaExportacion).isDir()) return Rechazo{CargarRecurso(10748), titulo, MsgIcon::Exclamation, {}};
    if (!QFileInfo(rutaHistorico).isDir()) return Rechazo{CargarRecurso(10749), titulo, MsgIcon::Exclamation, {}};
    return std::nullopt;
}

Rechazo CExportImport::RechazoCuentaNoAsociada(const QString& cuenta) {
    return Rechazo{QStringLiteral("La cuenta %1 ya no está asociada a su usuario.\r\nNo se ha generado el fichero ni se ha "
                                  "grabado nada.")
                       .arg(cuenta),
                   CargarRecurso(11265), MsgIcon::Exclamation, {}};
}

bool CExportImport::bBuscarArchivos() {
    if (!m_hoy.isValid()) m_hoy = m_ajustes.hoy();
    m_rechazo = ComprobarCarpetas(m_ajustes.rutaExportacion, m_ajustes.rutaHistorico);
    if (m_rechazo) return false;
    ConfirmacionEnvio::Recuperar(m_ajustes.rutaExportacion, m_ajustes.rutaHistorico);
    const QString fecha = m_hoy.toString(QStringLiteral("ddMMyy"));
    const QStringList carpetas = {CarpetaDe(m_ajustes.rutaExportacion), CarpetaDe(m_ajustes.rutaHistorico)};
    try {
        for (int intento = 1;; ++intento) {
            {
                // The run's key and names, committed before anything is written: what a cut run
                // leaves under them is then provably this database's to remove. The folders stay
                // locked until both temporary files exist: another installation writing into
                // them chooses its names after that, and sees these taken. They are locked
                // before the database: waiting for them holds no other copy of this database.
                ConfirmacionEnvio::CerrojoCarpetas cerrojo(carpetas, m_ajustes.paso);
                if (!cerrojo.SinCerrojo().isEmpty() && !m_avisado && m_ajustes.aviso) {
                    m_avisado = true;
                    m_ajustes.aviso(ConfirmacionEnvio::AvisoSinCerrojo(cerrojo.SinCerrojo()));
                }
                cTransaccion reserva(gobjConexion());
                m_clave = ConfirmacionEnvio::NuevaClave();
                m_rutaEnvio = NombreLibre(m_ajustes.rutaExportacion, fecha);
                m_rutaHistorico = NombreLibre(m_ajustes.rutaHistorico + QStringLiteral("hist"), fecha);
                ConfirmacionEnvio::RegistrarEnCurso(m_clave, m_rutaEnvio, m_rutaHistorico);
                reserva.Commit();
                Paso("nombres_reservados");
                const mode_t modo = ModoFicheros();
                m_envio = std::make_unique<ConfirmacionEnvio::FicheroNuevo>();
                m_envio->Crear(ConfirmacionEnvio::Temporal(m_rutaEnvio, m_clave), modo, m_rutaEnvio);
                m_historico = std::make_unique<ConfirmacionEnvio::FicheroNuevo>();
                // The copy gets the same bytes: the send file's CRC stands for both.
                m_historico->Crear(ConfirmacionEnvio::Temporal(m_rutaHistorico, m_clave), modo, m_rutaHistorico, false);
            }
            Paso("temporales_creados");
            m_transaccion = std::make_unique<cTransaccion>(gobjConexion());
            // Between the two transactions another copy's recovery may have taken the run for a
            // cut one and removed its files: the names are chosen again.
            if (ConfirmacionEnvio::EnCurso(m_clave) && m_envio->Presente() && m_historico->Presente()) return true;
            m_transaccion.reset();
            m_envio.reset();
            m_historico.reset();
            m_clave.clear();
            if (intento == 3)
                throw AppError(kErrorFichero, QStringLiteral("No se pudieron reservar los nombres del fichero de envío."),
                               kFuente);
        }
    } catch (...) {
        Descartar();
        throw;
    }
}

void CExportImport::Rellena_Type_ordenante(const cRecordset& rs) {
    tOrdenante = {};
    tOrdenante.IdOrdenante = rs.Text(QStringLiteral("strIdordenante"));  // normalised by the records, once
    tOrdenante.Nombre = rs.Text(QStringLiteral("strNombre"));
    tOrdenante.Plaza = rs.Text(QStringLiteral("strPlaza"));
    tOrdenante.Numero = rs.Text(QStringLiteral("strNumero"));
    tOrdenante.Localidad = rs.Text(QStringLiteral("strLocalidad"));
    tOrdenante.NombreRepresentante = rs.Text(QStringLiteral("strNombreRepresentante"));
    tOrdenante.DomicilioRepresentante = rs.Text(QStringLiteral("strDomicilioRepresentante"));
    tOrdenante.Importada = rs.Boolean(QStringLiteral("intImportada"));
    tOrdenante.IBAN = rs.Text(QStringLiteral("IBAN"));
    tOrdenante.Descripcion = rs.Text(QStringLiteral("descripcion"));
    tOrdenante.Alias = rs.Text(QStringLiteral("alias"));
    // The account as stored: each header splits it.
    m_cuentaOrdenante = rs.Text(QStringLiteral("IdCuenta")).toUtf8();
}

void CExportImport::Rellena_Type_Remesa(const Remesa& r) {
    tRemesa = {};
    tRemesa.Descripcion = r.descripcion;
    tRemesa.FAlta = r.alta;
    tRemesa.FEmision = r.emision;
    tRemesa.Referencia12 = r.referencia12;
    tRemesa.Referencia16 = r.referencia16;
    tRemesa.Idordenante = r.idOrdenante;
    tRemesa.IdTipo = r.tipo;
    tRemesa.Importe = r.importeCentimos.value_or(0);
}

void CExportImport::RellenaTalon(const FilaExportacion& f) {
    using F = FilaExportacion;
    m_talon = {};
    // The client key stands in every record of the document: kept beyond its first row.
    const QByteArrayView cliente = f.Texto(F::IdCliente);
    m_clienteTalon.resize(cliente.size());
    if (!cliente.isEmpty()) std::memcpy(m_clienteTalon.data(), cliente.data(), size_t(cliente.size()));
    m_talon.codCliente = m_clienteTalon;  // normalised by the records, once
    m_talon.numDoc = f.Texto(F::NumDoc);
    m_talon.chkNumDoc = f.Texto(F::CheckNumDoc);
    m_talon.codDoc = f.Texto(F::TipoDoc);
    m_talon.chkCodDoc = f.Texto(F::CheckTipoDoc);
    m_talon.cobroTimbre = f.Texto(F::IndCobroTimbre);
    m_talon.refTal = f.Texto(F::Referencia12);
    m_talon.iban = f.Texto(F::IBAN);
    m_talon.cuenta = f.Texto(F::CuentaAdeudo);  // split by its record
    m_talon.nombre = f.Texto(F::NombreCli);
    m_talon.telefono = f.Texto(F::Telefono);
    m_talon.movil = f.Texto(F::Movil);
    m_talon.email = f.Texto(F::Email);
    m_talon.importe = f.ImporteCentimos().value_or(0);
    m_talon.fechaVto = f.FecVto();
}

void CExportImport::NoEscribible(const FilaExportacion& f) {
    DocumentoVisto d;
    d.numDoc = QString::fromUtf8(f.Texto(FilaExportacion::NumDoc));
    d.entidad = QString::fromUtf8(f.Texto(FilaExportacion::CuentaAdeudo)).left(4);
    d.conCuenta = f.ConCuenta();
    d.conCliente = f.ConCliente();
    m_rechazoRemesa = RechazoDocumentoNoEscribible(d, tRemesa.Descripcion, CargarRecurso(11265));
    throw RunRechazado{};
}

void CExportImport::Contexto(const AppError& e, QByteArrayView numDoc) const {
    QString donde = QStringLiteral("Remesa «%1» (%2)").arg(tRemesa.Descripcion).arg(m_idRemesa, 0, 'f', 0);
    if (!numDoc.isNull()) donde += QStringLiteral(", documento nº %1").arg(QString::fromUtf8(numDoc.data(), numDoc.size()));
    throw AppError(e.Number, donde + QStringLiteral(": ") + e.Description, kFuente);
}

void CExportImport::Escrito() {
    ++m_registrosBloque;
    if (m_bufer.size() >= kBufer) Volcar();
}

void CExportImport::Volcar() {
    for (ConfirmacionEnvio::FicheroNuevo* f : {m_envio.get(), m_historico.get()})
        if (f) f->Escribir(m_bufer);
    m_bufer.resize(0);  // keeps its room
}

void CExportImport::Rellena_Cabeceras() {
    const QByteArray tipo = tRemesa.IdTipo.toUtf8(), iban = tOrdenante.IBAN.toUtf8(),
                     referencia12 = tRemesa.Referencia12.toUtf8(), referencia16 = tRemesa.Referencia16.toUtf8();
    Envio::CabeceraEnvio cabecera;
    cabecera.tipo = tipo;
    cabecera.fechaGeneracion = m_hoy.isValid() ? m_hoy : m_ajustes.hoy();
    cabecera.fechaProceso = m_fechaProceso;
    cabecera.iban = iban;
    cabecera.cuenta = m_cuentaOrdenante;
    cabecera.referencia12 = referencia12;
    cabecera.referencia16 = referencia16;
    try {
        Envio::AnadirRegistro1056(m_bufer, m_claveOrdenante, cabecera, m_ajustes.filtro);
        Escrito();
    } catch (const AppError& e) {
        Contexto(e);
    }
}

void CExportImport::rellenar_Detalle() {
    try {
        Envio::AnadirRegistro2056(m_bufer, m_claveOrdenante, m_talon, m_ajustes.filtro);
        Escrito();
        ++m_talonesBloque;
        if (Envio::ClienteConDatos(m_talon)) {
            Envio::AnadirRegistro2556(m_bufer, m_claveOrdenante, m_talon, m_ajustes.filtro);
            Escrito();
        }
    } catch (const AppError& e) {
        Contexto(e, m_talon.numDoc.isNull() ? QByteArrayView("") : m_talon.numDoc);
    }
}

void CExportImport::rellenar_MultiRefer(const FilaExportacion& fila) {
    using F = FilaExportacion;
    const Envio::ReferenciaEnvio referencia{fila.Texto(F::NumFact), fila.Texto(F::Concepto),
                                            fila.ImporteReferencia().value_or(0)};
    try {
        Envio::AnadirRegistro3056(m_bufer, m_claveOrdenante, m_clienteTalon, referencia, m_ajustes.filtro);
        Escrito();
    } catch (const AppError& e) {
        // The document's views are its first row's: its number is read again from this one.
        const QByteArrayView numDoc = fila.Texto(F::NumDoc);
        Contexto(e, numDoc.isNull() ? QByteArrayView("") : numDoc);
    }
}

void CExportImport::Rellenar_Pie(qint64 sumaCentimos) {
    try {
        // The footer counts itself.
        Envio::AnadirRegistro4056(m_bufer, m_claveOrdenante, sumaCentimos, m_talonesBloque, m_registrosBloque + 1,
                                  m_ajustes.filtro);
        Escrito();
    } catch (const AppError& e) {
        Contexto(e);
    }
}

std::optional<TotalesExportacion> CExportImport::Exportacion_global(const PeticionEnvio& mColordenante,
                                                                    const QString& strRemesas,
                                                                    const QDate& fechaProceso) {
    QList<double> ids;
    if (!strRemesas.isEmpty())
        for (const QString& texto : strRemesas.left(strRemesas.size() - 1).split(QLatin1Char('~'))) ids << Val(texto);
    return Exportacion_global(mColordenante, ids, fechaProceso);
}

std::optional<TotalesExportacion> CExportImport::Exportacion_global(const PeticionEnvio& mColordenante,
                                                                    const QList<double>& ids,
                                                                    const QDate& fechaProceso) {
    QList<RemesaEnvio> remesas;
    for (const double id : ids) remesas << RemesaEnvio{id, {}, std::nullopt, false};
    return Exportacion_global(mColordenante, remesas, fechaProceso);
}

std::optional<TotalesExportacion> CExportImport::Exportacion_global(const PeticionEnvio& mColordenante,
                                                                    const QList<RemesaEnvio>& elegidas,
                                                                    const QDate& fechaProceso) {
    // Today is read once: both names and every header carry the same date.
    m_hoy = m_ajustes.hoy();
    m_fechaProceso = fechaProceso;

    if (!bBuscarArchivos()) return std::nullopt;

    ConfirmacionEnvio::ParPendiente par;
    TotalesExportacion resultado;
    try {
        // The window checked the process date against the day it read before the clerk's
        // answers; the file names, headers and history entry carry the run's day, which may be
        // the next one by now (a question left open past midnight).
        if (m_hoy > fechaProceso) {
            m_rechazoFecha = RechazoFechaProceso(CargarRecurso(11265));
            Descartar();
            return std::nullopt;
        }
        // What the checks and the clerk's answers rely on holds for what is written, or nothing is:
        // the same remittance with the same documents, and each of them one the file can hold.
        for (const RemesaEnvio& r : elegidas) {
            if (!r.vista) continue;
            const std::optional<EstadoRemesaEnvio> ahora = LeerEstadoRemesaEnvio(r.id);
            if (ahora != r.vista) {
                m_rechazoRemesa = RechazoRemesaCambiada(r.descripcion, CargarRecurso(11265));
            } else if (const DocumentoVisto* d = ahora->DocumentoNoEscribible()) {
                m_rechazoRemesa = RechazoDocumentoNoEscribible(*d, r.descripcion, CargarRecurso(11265));
            } else {
                continue;
            }
            Descartar();
            return std::nullopt;
        }
        {
            COrdenantesDB ordenantes;
            RecordsetPtr rs = ordenantes.Getordenante(mColordenante.IdOrdenante, mColordenante.IdCuenta);
            if (rs->IsEOF())
                throw AppError(kSinRegistro,
                               QStringLiteral("La empresa %1 no tiene la cuenta %2.")
                                   .arg(mColordenante.IdOrdenante, mColordenante.IdCuenta),
                               kFuente);
            // The list offered the user's accounts only: one unlinked from him since (at
            // another workstation) is not his to send with.
            if (!ordenantes.ExisteAsociacionUsuarioCuenta(mColordenante.IdUsuario, rs->Text(QStringLiteral("strIdordenante")),
                                                          rs->Text(QStringLiteral("IdCuenta")))) {
                m_rechazoCuenta = RechazoCuentaNoAsociada(mColordenante.IdCuenta);
                rs.reset();
                Descartar();
                return std::nullopt;
            }
            Rellena_Type_ordenante(*rs);
        }
        m_claveOrdenante = tOrdenante.IdOrdenante.toUtf8();

        TotalesExportacion& totales = resultado;
        CRemesasDB remesas;
        CTalonesDB talones;
        m_bufer.clear();
        m_bufer.reserve(kBufer + 4 * (Envio::kLongitudRegistro + 2));
        int hechas = 0;
        QList<double> escritas;  // the remittances written into the file
        for (const RemesaEnvio& elegida : elegidas) {
            const double id = elegida.id;
            if (m_ajustes.progreso) m_ajustes.progreso(hechas++, int(elegidas.size()));
            m_idRemesa = id;
            std::optional<Remesa> remesa = remesas.LeerRemesa(m_idRemesa);
            // A key that names no remittance of the requesting company (another copy deleted it,
            // perhaps giving the key to another company's) is passed over and left untouched.
            if (!remesa || remesa->idOrdenante.compare(mColordenante.IdOrdenante, Qt::CaseInsensitive) != 0) continue;
            remesas.UpdateFechaRemesa(fechaProceso, m_idRemesa);
            remesa->emision = fechaProceso;
            if (elegida.cuadrar && elegida.vista) {
                remesas.UpdateImporteRemesa(elegida.vista->SumaActivos(), m_idRemesa);
                remesa->importeCentimos = elegida.vista->SumaActivos();
            }
            escritas << id;
            Rellena_Type_Remesa(*remesa);
            m_talonesBloque = 0;
            m_registrosBloque = 0;
            m_sumaBloque = 0;
            Rellena_Cabeceras();

            talones.ParaCadaFilaExportacion(m_idRemesa, [&](const FilaExportacion& fila) {
                if (fila.Estado() != 1) return;
                if (fila.Primera()) {
                    // An active document is written, or the run writes nothing.
                    if (!fila.ConCuenta() || !fila.ConCliente()) NoEscribible(fila);
                    RellenaTalon(fila);
                    m_sumaBloque += m_talon.importe;
                    // The first reference's invoice number stands for the document's own.
                    if (fila.ConReferencia()) m_talon.refTal = fila.Texto(FilaExportacion::NumFact);
                    rellenar_Detalle();
                }
                if (fila.ConReferencia()) rellenar_MultiRefer(fila);
            });
            Rellenar_Pie(m_sumaBloque);
            totales.Talones += m_talonesBloque;
            totales.ImporteCentimos += m_sumaBloque;
            m_talonesBloque = 0;
            m_registrosBloque = 0;
            m_sumaBloque = 0;
            Paso("bloque_escrito");
        }
        if (m_ajustes.progreso) m_ajustes.progreso(hechas, int(elegidas.size()));
        Volcar();
        // A file without a block is nothing to hand to the bank.
        if (m_envio->Longitud() == 0)
            throw AppError(kSinRegistro, QStringLiteral("Ninguna de las remesas indicadas existe: no se genera el fichero."),
                           kFuente);
        m_envio->Sincronizar();
        m_historico->Sincronizar();
        Paso("temporales_escritos");

        // The entry and its links join this run's transaction.
        Historico historico;
        historico.fechaGeneracion = m_hoy;
        historico.descripcion = m_rutaHistorico;
        double idHistorico = 0;
        CHistoricosDB().UpdateHistorico(historico, escritas, &idHistorico);
        if (idHistorico == 0)
            throw AppError(kErrorFichero,
                           QStringLiteral("El Registro de historicos no se pudo grabar por solapamiento con otro "
                                          "usuario que está realizando la misma acción "),
                           kFuente);

        // The commit point: the dates, the history entry and the pending pair together.
        par.idHistorico = idHistorico;
        par.envio = m_rutaEnvio;
        par.historico = m_rutaHistorico;
        par.longitud = m_envio->Longitud();
        par.crc = m_envio->Crc();
        par.clave = m_clave;
        ConfirmacionEnvio::RegistrarPendiente(par);
        ConfirmacionEnvio::OlvidarEnCurso(m_clave);
        Paso("filas_grabadas");
        m_transaccion->Commit();
        m_envio->Conservar();
        m_historico->Conservar();
        m_envio.reset();
        m_historico.reset();
        m_transaccion.reset();
        m_clave.clear();
        Paso("confirmado");
    } catch (const RunRechazado&) {
        Descartar();
        return std::nullopt;
    } catch (...) {
        Descartar();
        throw;
    }

    // Committed: the run has happened. Both files go under their names now; what a failure
    // here leaves is finished by the next generation or the next start.
    bool puestos = false;
    QString detalle;
    try {
        puestos = ConfirmacionEnvio::Finalizar(par, m_ajustes.paso);
    } catch (const AppError& e) {
        detalle = e.Description;
    }
    if (!puestos)
        throw AppError(kErrorFichero,
                       QStringLiteral("Los datos del fichero %1 están grabados, pero el fichero no se pudo colocar "
                                      "con su nombre%2. Se completará al generar el siguiente fichero o al volver a "
                                      "iniciar el programa.")
                           .arg(m_rutaEnvio, detalle.isEmpty() ? QString() : QStringLiteral(" (") + detalle + u')'),
                       kFuente);
    return resultado;
}
