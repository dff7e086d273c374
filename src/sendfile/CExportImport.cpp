#include "sendfile/CExportImport.h"

#include "app/Formato.h"
#include "app/MessageService.h"
#include "app/Numeros.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "companies/COrdenantesDB.h"
#include "data/cConexion.h"
#include "documents/CTalonesDB.h"
#include "remittances/CHistoricosDB.h"
#include "remittances/CRemesasDB.h"
#include "sendfile/RegistrosEnvio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kFuente = QStringLiteral("CExportImport");
constexpr long kErrorFichero = 75;      // path/file access error
constexpr long kSinRegistro = 3021;     // no current record
constexpr qsizetype kBufer = 256 * 1024;  // records gathered before each write to the two files

AppError ErrorFichero(const QString& ruta, const QString& detalle) {
    return AppError(kErrorFichero, QStringLiteral("No se pudo escribir el fichero %1: %2").arg(ruta, detalle), kFuente);
}

// Reserves `ruta` by creating it empty; false when a file of that name already exists.
bool Reservar(const QString& ruta) {
    if (QFileInfo::exists(ruta) || QFileInfo(ruta).isSymLink()) return false;
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        f.close();
        return true;
    }
    if (QFileInfo::exists(ruta)) return false;  // taken by another copy meanwhile
    throw AppError(kErrorFichero, QStringLiteral("No se pudo crear el fichero %1: %2").arg(ruta, f.errorString()),
                   kFuente);
}

// The first free name of the day in a folder, reserved.
QString ReservarNombre(const QString& prefijo, const QString& fecha) {
    for (int contador = 0;; ++contador) {
        const QString ruta = prefijo + fecha + (contador == 0 ? QString() : QString::number(contador)) +
                             QStringLiteral(".csb");
        if (Reservar(ruta)) return ruta;
    }
}

}  // namespace

CExportImport::CExportImport(AjustesEnvio ajustes) : m_ajustes(std::move(ajustes)) {}

CExportImport::~CExportImport() { Descartar(); }

void CExportImport::Descartar() {
    m_envio.reset();       // an uncommitted save file takes its temporary file with it
    m_historico.reset();
    if (m_reservados) {
        if (!m_rutaEnvio.isEmpty()) QFile::remove(m_rutaEnvio);
        if (!m_rutaHistorico.isEmpty()) QFile::remove(m_rutaHistorico);
        m_reservados = false;
    }
}

bool CExportImport::bBuscarArchivos() {
    if (!m_hoy.isValid()) m_hoy = m_ajustes.hoy();
    const QString titulo = QStringLiteral("Cheques Quorvel");
    if (!QFileInfo(m_ajustes.rutaExportacion).isDir()) {
        MsgBox(CargarRecurso(10748), MsgButtons::Ok, MsgIcon::Exclamation, titulo);
        return false;
    }
    if (!QFileInfo(m_ajustes.rutaHistorico).isDir()) {
        MsgBox(CargarRecurso(10749), MsgButtons::Ok, MsgIcon::Exclamation, titulo);
        return false;
    }
    const QString fecha = m_hoy.toString(QStringLiteral("ddMMyy"));
    m_rutaEnvio = ReservarNombre(m_ajustes.rutaExportacion, fecha);
    m_reservados = true;
    m_rutaHistorico.clear();
    try {
        m_rutaHistorico = ReservarNombre(m_ajustes.rutaHistorico + QStringLiteral("hist"), fecha);
    } catch (const AppError&) {
        Descartar();
        throw;
    }
    return true;
}

void CExportImport::Rellena_Type_ordenante(const cRecordset& rs) {
    tOrdenante = {};
    tOrdenante.IdOrdenante = Envio::NormalizarClaveOrdenante(rs.Text(QStringLiteral("strIdordenante")));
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
    Envio::PartirCuentaOrdenante(rs.Text(QStringLiteral("IdCuenta")), tOrdenante);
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

void CExportImport::RellenaTalon(const TalonExportacion& f) {
    tTalon = {};
    tBenef = {};
    tTalon.IdTalon = f.idTalon;
    tTalon.IdRemesa = QString::number(f.idRemesa, 'f', 0);
    tTalon.IdCtaCliente = QString::number(f.idCuenta, 'f', 0);
    tTalon.FechaVto = f.fecVto;
    tTalon.RefTal = f.referencia12;
    tTalon.Estado = f.estado;
    tTalon.CodDoc = f.tipoDoc;
    tTalon.ChkCodDoc = f.checkTipoDoc;
    tTalon.NumDoc = f.numDoc;
    tTalon.ChkNumDoc = f.checkNumDoc;
    tTalon.Importe = f.importeCentimos.value_or(0);
    tTalon.CobroTimbre = f.indCobroTimbre;
    tBenef.CodCliente = Envio::NormalizarClaveCliente(f.idCliente);
    tBenef.Nombre = f.nombreCli;
    tBenef.Telefono = f.telefono;
    tBenef.Email = f.email;
    tBenef.Movil = f.movil;
    tBenef.Referencia = f.refCli;
    tBenef.IBAN = f.iban;
    Envio::PartirCuentaCliente(f.cuentaAdeudo, tBenef);
}

void CExportImport::Contexto(const AppError& e, bool conDocumento) const {
    QString donde = QStringLiteral("Remesa «%1» (%2)").arg(tRemesa.Descripcion).arg(m_idRemesa, 0, 'f', 0);
    if (conDocumento) donde += QStringLiteral(", documento nº %1").arg(tTalon.NumDoc);
    throw AppError(e.Number, donde + QStringLiteral(": ") + e.Description, kFuente);
}

void CExportImport::Escribir(const QString& registro) {
    Envio::AnadirLineaEnvio(registro, m_bufer);
    ++m_registrosBloque;
    if (m_bufer.size() >= kBufer) Volcar();
}

void CExportImport::Volcar() {
    for (QSaveFile* f : {m_envio.get(), m_historico.get()}) {
        if (!f) continue;
        if (f->write(m_bufer) != m_bufer.size()) throw ErrorFichero(f->fileName(), f->errorString());
    }
    m_bufer.clear();
}

void CExportImport::Rellena_Cabeceras() {
    try {
        Escribir(Envio::Registro1056(tOrdenante, tRemesa, m_hoy.isValid() ? m_hoy : m_ajustes.hoy(), m_fechaProceso,
                                     m_ajustes.filtro));
    } catch (const AppError& e) {
        Contexto(e, false);
    }
}

void CExportImport::rellenar_Detalle() {
    try {
        Escribir(Envio::Registro2056(tOrdenante, tTalon, tBenef, m_ajustes.filtro));
        ++m_talonesBloque;
        if (Envio::ClienteConDatos(tBenef)) Escribir(Envio::Registro2556(tOrdenante, tBenef, m_ajustes.filtro));
    } catch (const AppError& e) {
        Contexto(e, true);
    }
}

void CExportImport::rellenar_MultiRefer() {
    try {
        Escribir(Envio::Registro3056(tOrdenante, tBenef, tMultirefer, m_ajustes.filtro));
    } catch (const AppError& e) {
        Contexto(e, true);
    }
}

void CExportImport::Rellenar_Pie(qint64 sumaCentimos) {
    try {
        // The footer counts itself.
        Escribir(Envio::Registro4056(tOrdenante, sumaCentimos, m_talonesBloque, m_registrosBloque + 1,
                                     m_ajustes.filtro));
    } catch (const AppError& e) {
        Contexto(e, false);
    }
}

std::optional<TotalesExportacion> CExportImport::Exportacion_global(const PeticionEnvio& mColordenante,
                                                                    const QString& strRemesas,
                                                                    const QDate& fechaProceso) {
    // Today is read once: both names and every header carry the same date.
    m_hoy = m_ajustes.hoy();
    m_fechaProceso = fechaProceso;
    QStringList ids = strRemesas.left(strRemesas.size() - 1).split(QLatin1Char('~'));
    if (strRemesas.isEmpty()) ids.clear();

    if (!bBuscarArchivos()) return std::nullopt;

    try {
        m_envio = std::make_unique<QSaveFile>(m_rutaEnvio);
        m_historico = std::make_unique<QSaveFile>(m_rutaHistorico);
        for (QSaveFile* f : {m_envio.get(), m_historico.get()})
            if (!f->open(QIODevice::WriteOnly)) throw ErrorFichero(f->fileName(), f->errorString());

        cTransaccion transaccion(gobjConexion());

        {
            RecordsetPtr rs = COrdenantesDB().Getordenante(mColordenante.IdOrdenante, mColordenante.IdCuenta);
            if (rs->IsEOF())
                throw AppError(kSinRegistro,
                               QStringLiteral("La empresa %1 no tiene la cuenta %2.")
                                   .arg(mColordenante.IdOrdenante, mColordenante.IdCuenta),
                               kFuente);
            Rellena_Type_ordenante(*rs);
        }

        TotalesExportacion totales;
        CRemesasDB remesas;
        CTalonesDB talones;
        m_bufer.clear();
        m_bufer.reserve(kBufer + 4 * (Envio::kLongitudRegistro + 2));
        int hechas = 0;
        QList<double> idsRemesa;
        for (const QString& idTexto : ids) {
            if (m_ajustes.progreso) m_ajustes.progreso(hechas++, int(ids.size()));
            m_idRemesa = Val(idTexto);
            idsRemesa << idTexto.trimmed().toDouble();
            remesas.UpdateFechaRemesa(fechaProceso, m_idRemesa);
            const std::optional<Remesa> remesa = remesas.LeerRemesa(m_idRemesa);
            if (!remesa) continue;
            Rellena_Type_Remesa(*remesa);
            m_talonesBloque = 0;
            m_registrosBloque = 0;
            m_sumaBloque = 0;
            Rellena_Cabeceras();

            const QHash<double, QList<Referencia>> referencias = talones.LeerReferenciasRemesa(m_idRemesa);
            for (const TalonExportacion& fila : talones.LeerTalonesExportacion(m_idRemesa)) {
                if (fila.estado != 1) continue;
                RellenaTalon(fila);
                m_sumaBloque += tTalon.Importe;

                const auto refs = referencias.constFind(tTalon.IdTalon);
                const bool conReferencias = refs != referencias.cend() && !refs->isEmpty();
                if (conReferencias) tTalon.RefTal = refs->first().numFact;
                rellenar_Detalle();
                if (!conReferencias) continue;
                for (const Referencia& r : *refs) {
                    tMultirefer = {};
                    tMultirefer.CodTalon = tTalon.IdTalon;
                    tMultirefer.Posicion = r.posicion;
                    tMultirefer.NumFact = r.numFact;
                    tMultirefer.Concepto = r.concepto;
                    tMultirefer.Importe = r.importeCentimos.value_or(0);
                    rellenar_MultiRefer();
                }
            }
            Rellenar_Pie(m_sumaBloque);
            totales.Talones += m_talonesBloque;
            totales.ImporteCentimos += m_sumaBloque;
            m_talonesBloque = 0;
            m_registrosBloque = 0;
            m_sumaBloque = 0;
        }
        if (m_ajustes.progreso) m_ajustes.progreso(hechas, int(ids.size()));
        Volcar();

        // The entry and its links join this run's transaction.
        Historico historico;
        historico.fechaGeneracion = m_hoy;
        historico.descripcion = m_rutaHistorico;
        double idHistorico = 0;
        CHistoricosDB().UpdateHistorico(historico, idsRemesa, &idHistorico);
        if (idHistorico == 0)
            throw AppError(kErrorFichero,
                           QStringLiteral("El Registro de historicos no se pudo grabar por solapamiento con otro "
                                          "usuario que está realizando la misma acción "),
                           kFuente);

        // Both files in place, then the dates and the history entry.
        if (!m_envio->commit()) throw ErrorFichero(m_rutaEnvio, m_envio->errorString());
        if (!m_historico->commit()) throw ErrorFichero(m_rutaHistorico, m_historico->errorString());
        transaccion.Commit();
        m_envio.reset();
        m_historico.reset();
        m_reservados = false;
        return totales;
    } catch (...) {
        Descartar();
        throw;
    }
}
