// The run of the sequential import: files, line recognition, field cutting, the hand-over
// of values to the records, the group rules and the flushes. The records themselves are in
// cImportSecuencialRegistros.cpp, the document check in cImportSecuencialValidacion.cpp.
#include "seqimport/cImportSecuencial.h"

#include "app/CodePages.h"
#include "app/LectorLineasFichero.h"
#include "app/Fechas.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "clients/CClientesDB.h"
#include "importacion/FrenteImportacion.h"
#include "seqimport/SustitucionPlantilla.h"

#include <QFile>
#include <QFileInfo>

using namespace Secuencial;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLinea = QStringLiteral("Linea");
const QString kCabecera = QStringLiteral("Cabecera");
const QString kFuente = QStringLiteral("cImportSecuencial.ImportacionSecuencial");

bool Coincide(const QString& linea, int inicio, int longitud, const QString& valor) {
    if (inicio < 1 || inicio > linea.size() || longitud <= 0) return valor.isEmpty();
    return QStringView(linea).mid(inicio - 1, longitud) == valor;
}

}  // namespace

cImportSecuencial::cImportSecuencial(ServiciosImportacion& servicios, SalidaImportacion& salida, ContextoImportacion contexto)
    : m_servicios(servicios), m_salida(salida), m_ctx(std::move(contexto)), m_incidencias(salida) {
    if (!m_ctx.hoy.isValid()) m_ctx.hoy = FechaHoy();
}

DefinicionSecuencial cImportSecuencial::CargarDefinicion(const QString& strPlantilla, const QString& strFicheroOpciones) {
    // The template and its options as one save left them, a save of the pair cut short finished first.
    const SustitucionPlantilla::Par par = SustitucionPlantilla::Leer(strPlantilla, strFicheroOpciones);
    DefinicionSecuencial d;
    if (par.opciones) d.Opciones = LeerOpcionesMotor(*par.opciones, strFicheroOpciones);
    d.Plantilla = LeerPlantillaMotor(par.plantilla, strPlantilla);
    return d;
}

void cImportSecuencial::Anadir(const QString& texto) { m_incidencias.Anadir(texto); }

void cImportSecuencial::ImportacionSecuencial(const DefinicionSecuencial& definicion, const QString& strFichero,
                                              const QString& strTipoProducto, RemesaElegida remesa) {
    mstrTipoRemesa = strTipoProducto;
    m_elegida = remesa;
    m_def = &definicion;
    m_importes.emplace(definicion.Opciones);
    m_txtRemesa = m_salida.TxtRemesa();
    m_remesaObjetivo = NombreRemesaImportacion(m_salida, m_txtRemesa);
    e = Estado{};
    m_incidenciasIniciales = m_salida.Incidencias();
    m_incidencias.Empezar(m_incidenciasIniciales);

    // The stores ask the account question as the records ask theirs, and know the window's filter.
    AjustesImportacion ajustes = AjustesDeLaSalida(m_salida);
    ajustes.asociarCuenta = [this](const QString& titular, const QString& cliente) {
        return Mensaje({CClientesDB::PreguntaAsociar(titular, cliente), MsgButtons::YesNo, MsgIcon::Question,
                        CClientesDB::TituloPreguntaAsociar()}) == MsgAnswer::Yes;
    };
    m_servicios.Ajustar(ajustes);
    m_respuestas.clear();

    // The err file, when the box holds something: it describes the run whether or not the run
    // commits, so it is written before the commit.
    bool errEscrito = false;
    auto escribirErr = [&] {
        errEscrito = m_incidencias.Texto().ConTexto() && m_incidencias.Texto().EscribirErr(strFichero);
    };

    QFile f(strFichero);
    if (!QFileInfo(strFichero).isFile() || !f.open(QIODevice::ReadOnly)) {
        m_salida.Mensaje({CargarRecurso(11087), MsgButtons::Ok, MsgIcon::Information, CargarRecurso(11067)});
        escribirErr();
    } else {
        // A first reading goes without savepoints. When a document fails, the whole run is
        // undone and read again with a savepoint per document, from which the document is
        // tried again; the failures of each document count across both readings.
        m_conPuntos = false;
        m_fallos.clear();
        for (;;) {
            m_flushes = 0;
            try {
                ServiciosImportacion::Transaccion transaccion(m_servicios);
                // The company, the remittance asked about and the documents agreed to empty, as they
                // stand under the write lock.
                ComprobarFrente(m_servicios, m_ctx, m_remesaObjetivo, mstrTipoRemesa, m_elegida);
                LeerFichero(f);
                // "Cancelar" pressed at any moment of the run: neither the err file nor the rows.
                SiCancelada(m_salida, kFuente);
                escribirErr();
                // A run that imports nothing leaves nothing behind, its emptying included.
                if (!NadaImportado()) transaccion.Confirmar();
                break;
            } catch (const LecturaConPuntos&) {
                m_conPuntos = true;
                m_repetidas = 0;
                e = Estado{};
                m_incidencias.Empezar(m_incidenciasIniciales);
                f.seek(0);
            } catch (const AppError& err) {
                m_incidencias.Volcar();
                throw ImportacionDeshecha(err);
            }
        }
        f.close();
        if (NadaImportado()) e.c.RemesasImportadas = 0;  // a refused header's write was undone with the run
        m_salida.PonerContadores(e.c);
    }
    if (NadaImportado())
        m_salida.Mensaje({QStringLiteral("El fichero contiene demasiados datos erróneos o un formato incorrecto."),
                          MsgButtons::Ok, MsgIcon::Information, CargarRecurso(11000)});
    // What the stores gave up on (a key taken by other copies every time).
    for (const Rechazo& r : m_servicios.TomarRechazos()) m_salida.Mensaje({r.texto, MsgButtons::Ok, r.icono, r.titulo});
    if (errEscrito) Anadir(kCrLf + QStringLiteral("Consulte el fichero de log: ") + RutaFicheroErr(strFichero));
    m_incidencias.Volcar();
}

void cImportSecuencial::ImportacionSecuencial(const DefinicionSecuencial& definicion, const QString& strFichero,
                                              const QString& strTipoProducto, double idRemesaVaciar) {
    RemesaElegida remesa{idRemesaVaciar, idRemesaVaciar != 0, std::nullopt};  // nothing asked: nothing to compare
    if (!remesa.vaciar)
        remesa.id = m_servicios.BuscarRemesa(NombreRemesaImportacion(m_salida, m_salida.TxtRemesa()), strTipoProducto);
    ImportacionSecuencial(definicion, strFichero, strTipoProducto, remesa);
}

MsgAnswer cImportSecuencial::Mensaje(const MsgRequest& p) {
    if (m_conPuntos && m_repetidas < m_respuestas.size()) {
        const auto& [ya, respuesta] = m_respuestas[m_repetidas];
        if (ya.text == p.text && ya.title == p.title && ya.buttons == p.buttons && ya.icon == p.icon) {
            ++m_repetidas;
            return respuesta;
        }
        m_respuestas.resize(m_repetidas);  // the readings part here: from now on everything is new
    }
    const MsgAnswer respuesta = m_salida.Mensaje(p);
    SiCancelada(m_salida, kFuente);
    if (!m_conPuntos) m_respuestas.append({p, respuesta});
    return respuesta;
}

bool cImportSecuencial::NadaImportado() const {
    return e.tratados.remesasSinError == 0 && e.tratados.talones == 0 && e.c.OrdenantesImportados == 0 &&
           e.tratados.clientes == 0 && !e.mblnRemesaDescartada;
}

void cImportSecuencial::LeerFichero(QIODevice& fichero) {
    if (!m_def) throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("No hay plantilla."), QStringLiteral("cImportSecuencial"));
    if (!m_importes) m_importes.emplace(m_def->Opciones);
    PrepararCampos();
    LectorLineasFichero lector(fichero);
    const qint64 total = fichero.size();
    QString linea;
    std::vector<Dato> datos;
    qint64 n = 0;
    while (lector.Siguiente(linea)) {
        if (++n % 256 == 0) {
            m_incidencias.Volcar();
            if (!m_salida.Progreso(n, lector.Leidos(), total)) throw ImportacionCancelada(kFuente);
        }
        e.mblnMultireferencia = false;
        const int indice = Reconocer(linea);
        if (indice < 0) continue;
        const LineaMotor& entrada = m_def->Plantilla.Lineas[indice];
        const QString& nombre = entrada.Nombre;
        if (Blanco(nombre)) {
            e.mstrTipoLinea = entrada.Tipo;
            continue;
        }
        if (!lector.ConFinDeLinea() && LineaCortada(indice, linea)) {
            // The file ends inside a line the template reads further: what it holds is half
            // a record, and nothing of it is stored.
            const auto* f = qobject_cast<const QFile*>(&fichero);
            Anadir(kCrLf + QStringLiteral("Error en la línea ") + QString::number(n) + QStringLiteral(" del fichero \"") +
                   (f ? f->fileName() : QString()) +
                   QStringLiteral("\" - El fichero termina en mitad de la línea; no se importará."));
            continue;
        }
        e.mstrTipoLinea = entrada.Tipo;
        e.mblnLineaRepetida = e.mblnCabeceraRepetida = false;
        if (e.mstrTipoLinea == kLinea) {
            if (e.mstrLineasLeidas.contains(nombre)) {
                e.mblnLineaRepetida = true;
                CompruebaUltimaLinea(e.mstrTipoLinea);
                e.mstrLineasLeidas.clear();  // keeps its room
                e.mstrLineasLeidas << nombre;
            } else {
                e.mstrLineasLeidas << nombre;
            }
        } else if (e.mstrTipoLinea == kCabecera) {
            if (e.mstrCabecerasLeidas.contains(nombre)) {
                e.mblnCabeceraRepetida = true;
                CompruebaUltimaLinea(e.mstrTipoLinea);
                e.mstrCabecerasLeidas.clear();
                e.mstrCabecerasLeidas << nombre;
            } else {
                e.mstrCabecerasLeidas << nombre;
            }
        }
        e.mblnLineaRepetida = e.mblnCabeceraRepetida = false;
        if (ConseguirDatos(indice, linea, datos) > 0) {
            GrabarDatos(datos);
            CompruebaUltimaLinea(e.mstrTipoLinea);
        }
    }
    if (!e.mblnRemesaDescartada) {
        Grabarlinea();
        GrabarCabecera();
    }
    if (!m_salida.Progreso(n, lector.Leidos(), total)) throw ImportacionCancelada(kFuente);
}

QString cImportSecuencial::ReconocerLinea(const QString& s) {
    const int i = Reconocer(s);
    if (i < 0) return {};
    const LineaMotor& l = m_def->Plantilla.Lineas[i];
    e.mstrTipoLinea = l.Tipo;
    return l.Nombre;
}

int cImportSecuencial::Reconocer(const QString& s) const {
    if (!m_def) return -1;
    const QList<LineaMotor>& lineas = m_def->Plantilla.Lineas;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const LineaMotor& l = lineas[i];
        if (!Coincide(s, l.Inicio, l.Longitud, l.Valor)) continue;
        if (!l.Valor2.isEmpty() && !Coincide(s, l.Inicio2, l.Longitud2, l.Valor2)) continue;
        return int(i);
    }
    return -1;
}

void cImportSecuencial::PrepararCampos() {
    m_camposLinea.clear();
    for (const LineaMotor& l : m_def->Plantilla.Lineas) {
        std::vector<CampoLinea>& campos = m_camposLinea.emplace_back();
        const auto it = m_def->Plantilla.Campos.constFind(l.Nombre);
        if (it == m_def->Plantilla.Campos.cend()) continue;
        for (const CampoMotor& c : *it) campos.push_back({&c, c.Inicio, c.Longitud, c.Registro, c.Columna, c.EsFecha});
    }
}

bool cImportSecuencial::LineaCortada(int linea, const QString& strLineaFichero) const {
    for (const CampoLinea& c : m_camposLinea[linea])
        if (c.longitud > 0 && qint64(c.inicio) + c.longitud - 1 > strLineaFichero.size()) return true;
    return false;
}

int cImportSecuencial::ConseguirDatos(int linea, const QString& strLineaFichero, std::vector<Dato>& datos) {
    const std::vector<CampoLinea>& campos = m_camposLinea[linea];
    datos.resize(campos.size());  // each value written in its place, not built aside and copied
    for (size_t k = 0; k < campos.size(); ++k) {
        const CampoLinea& c = campos[k];
        Dato& d = datos[k];
        d.campo = &c;
        d.valor = Zona(strLineaFichero, c.inicio, c.longitud);
        d.esFecha = c.esFecha;
        d.fecha = QDate();
        if (c.esFecha) {
            const QString valor = d.valor.toString();
            const QDateTime yaFecha = ConvertirFecha(valor, m_ctx.hoy);
            d.fecha = yaFecha.isValid() ? yaFecha.date() : CambiaFormato(c.campo->Tipo, valor, c.campo->Asociacion);
        }
    }
    return int(datos.size());
}

QDate cImportSecuencial::CambiaFormato(const QString& strTipo, const QString& strValor, const QString& strCampo) {
    const QDate f = FechaDeTipo(strTipo, strValor, m_ctx.hoy);
    if (f.isValid()) return f;
    const QString campo = strCampo.toUpper();
    const QString n = QString::number(e.c.RemesasErroneas + e.tratados.remesas + 1);
    if (campo.contains(QLatin1String("FALTA"))) {
        Anadir(kCrLf + QStringLiteral("Error en la remesa nº ") + n + QStringLiteral(" - ") +
               QStringLiteral("Fecha de Alta erronea, actualizada con la del día"));
        return m_ctx.hoy;
    }
    if (campo.contains(QLatin1String("FEMISION"))) {
        Anadir(kCrLf + QStringLiteral("Error en la remesa nº ") + n + QStringLiteral(" - ") +
               QStringLiteral("Fecha de Emisión erronea, actualizada con la del día"));
        return m_ctx.hoy;
    }
    return {};
}

void cImportSecuencial::GrabarDatos(const std::vector<Dato>& datos) {
    using D = CampoMotor::Destino;
    for (const Dato& d : datos) {
        switch (d.campo->registro) {
        case D::Cliente: AnadirDatoCliente(d.campo->miembro, d.valor); break;
        case D::Ordenante: AnadirDatoordenante(d.campo->miembro, d.valor); break;
        case D::Talon: AnadirDatoTalones(d); break;
        case D::Remesa: AnadirDatoRemesas(d); break;
        case D::Multireferencia:
            AnadirDatoMultireferencia(d);
            e.mblnMultireferencia = true;
            break;
        case D::Ninguno: break;
        }
    }
}

// --- Groups --------------------------------------------------------------------------------
void cImportSecuencial::CompruebaUltimaLinea(const QString& strTipoLinea) {
    if (strTipoLinea == kCabecera) {
        if (e.mblnCabeceraRepetida || e.mlngContCabeceras == m_def->Plantilla.NumCabeceras) {
            ++e.mlngNumRemesa;
            GrabarCabecera();
            e.mlngContCabeceras = 0;
            e.mstrCabecerasLeidas.clear();
            e.mblnCabeceraRepetida = false;
        } else {
            ++e.mlngContCabeceras;
        }
        if (e.mstrTipoLineaAnterior == kLinea) {
            Grabarlinea();
            e.mlngContLineas = 0;
            e.mstrLineasLeidas.clear();
        }
    } else if (strTipoLinea == kLinea) {
        if (e.mblnLineaRepetida || e.mlngContLineas == m_def->Plantilla.NumLineas) {
            Grabarlinea();
            e.mlngContLineas = 0;
            e.mstrLineasLeidas.clear();
        } else {
            ++e.mlngContLineas;
        }
        if (e.mblnMultireferencia) Grabarlinea();
    }
    e.mstrTipoLineaAnterior = strTipoLinea;
}

bool cImportSecuencial::EsDelTipoElegido() const {
    return Blanco(e.tRemesa.IdTipo) || e.tRemesa.IdTipo == mstrTipoRemesa;
}

void cImportSecuencial::LineaOtroTipo() {
    const QString linea = QStringLiteral("Error en la remesa Nº ") + QString::number(e.mlngNumRemesa + 1) +
                          QStringLiteral(" No se importará ni la remesa ni sus Documentos por ser de un tipo distinto al "
                                         "elegido para la importación");
    if (e.lineasOtroTipo.contains(linea)) return;
    e.lineasOtroTipo.insert(linea);
    if (m_incidenciasIniciales.contains(linea)) return;
    Anadir(kCrLf + linea + kCrLf);
}

void cImportSecuencial::GrabarCabecera() {
    if (TypeRemesaRelleno()) {
        if (EsDelTipoElegido()) {
            const long erroneas = e.c.RemesasErroneas;
            if (ComprobarTypeRemesa()) {
                if (e.c.RemesasErroneas == erroneas) ++e.tratados.remesasSinError;
                if (e.mdblIdRemesa == 0) {
                    e.mdblIdRemesa = m_servicios.BuscarRemesa(m_remesaObjetivo, mstrTipoRemesa);
                    e.tRemesa.IdRemesa = e.mdblIdRemesa;
                }
                GrabarRemesa();
                VaciaTypeRemesa();
                e.mblnRemesaDescartada = false;
            }
        } else {
            LineaOtroTipo();
            VaciaTypeRemesa();
            e.mblnRemesaDescartada = true;
        }
    } else if (EsDelTipoElegido()) {
        --e.mlngNumRemesa;
    }
    if (TypeordenanteRelleno()) {
        if (!e.mblnRemesaDescartada && ComprobarTypeordenante()) Grabarordenante();
        VaciaTypeordenante();
    }
}

void cImportSecuencial::Grabarlinea() {
    if (!EsDelTipoElegido()) {
        if (e.tRemesa.FAlta.isValid() || e.tRemesa.FEmision.isValid()) LineaOtroTipo();
        VaciaTypeRemesa();
        VaciaTypeBenef();
        VaciaTypeMultirefer();
        VaciaTypeTalones();
        e.mblnRemesaDescartada = true;
        return;
    }
    e.mblnRemesaDescartada = false;
    const bool hayDocumento = TypeTalonesRelleno() || TypeBenefRelleno();
    const bool hayReferencia = TypeMultireferRelleno();
    if (!hayDocumento && !hayReferencia) return;
    // The flush of one document with its references is tried again from where it started
    // when it fails: the stores roll back to their savepoint and the run state to its copy.
    // The copy serves only a reading with savepoints (without them a failure reads the file again).
    std::optional<Estado> copia;
    if (m_conPuntos) copia = e;
    const qsizetype largo = m_incidencias.Texto().Tamano();
    const bool conTexto = m_incidencias.Texto().ConTexto();
    const long orden = ++m_flushes;
    for (;;) {
        try {
            ServiciosImportacion::Punto punto(m_servicios, m_conPuntos);
            if (!TypeTalonesRelleno() && e.mblnMultireferencia) {
                if (TypeMultireferRelleno()) ReferenciaPendiente();
            } else {
                if (TypeTalonesRelleno() || TypeBenefRelleno()) GrabarDocumento();
                if (!TypeTalonesRelleno() && e.tMultirefer.CodTalon != 0 && TypeMultireferRelleno()) ReferenciaPendiente();
            }
            punto.Liberar();
            return;
        } catch (const AppError& err) {
            // A cancelled run is not tried again: it is undone whole.
            if (m_salida.Cancelada()) throw;
            // The stores are back at the savepoint (when there is one); the run's state goes
            // back to its copy.
            const int fallos = ++m_fallos[orden];
            if (m_conPuntos) {
                e = *copia;
                m_incidencias.Recortar(largo, conTexto);
            }
            if (fallos > kReintentos) throw;
            m_salida.Mensaje({err.Description, MsgButtons::Ok, MsgIcon::Exclamation, CargarRecurso(10057)});
            if (!m_conPuntos) throw LecturaConPuntos{};
        }
    }
}

void cImportSecuencial::ReferenciaPendiente() {
    GrabarMultiRefer();
    ++e.mlngNumReferencias;
    VaciaTypeMultirefer();
}

void cImportSecuencial::VaciarRemesaElegida() {
    const double idVaciar = m_elegida.IdVaciar();
    if (idVaciar == 0 || e.mblnRemesaVaciada) return;
    m_servicios.VaciarRemesa(idVaciar);
    // A declared amount a header of this run wrote (the one already stored) is kept.
    if (e.mImporteDeclarado != 0) m_servicios.SumarImporteRemesa(idVaciar, e.mImporteDeclarado);
    e.mblnRemesaVaciada = true;
}

void cImportSecuencial::GrabarDocumento() {
    // Every document goes into the run's remittance: the one to empty, when there is one. It
    // is emptied before the check, whose duplicate search must not meet the documents it had.
    VaciarRemesaElegida();
    e.tTalon.Estado = 1;
    ComprobarTypeTalones();
    if (e.mdblIdRemesa == 0) {
        const double id = m_servicios.BuscarRemesa(m_remesaObjetivo, mstrTipoRemesa);
        if (id != 0) {
            e.mdblIdRemesa = id;
            e.tRemesa.IdRemesa = id;
            // The documents go into the remittance found even when no header is saved.
            e.tTalon.IdRemesa = e.tRemesa.IdRemesa;
            if (e.tRemesa.FAlta.isValid() || e.tRemesa.FEmision.isValid()) {
                e.tRemesa.Descripcion = m_txtRemesa;
                ++e.mlngNumRemesa;
                GrabarRemesa();
                VaciaTypeRemesa();
                e.mblnRemesaDescartada = false;
            }
        } else {
            if (!e.tRemesa.FAlta.isValid()) e.tRemesa.FAlta = m_ctx.hoy;
            if (!e.tRemesa.FEmision.isValid()) e.tRemesa.FEmision = m_ctx.hoy;
            e.tRemesa.Descripcion = m_txtRemesa;
            ++e.mlngNumRemesa;
            GrabarRemesa();
            VaciaTypeRemesa();
        }
    }
    ++e.tratados.talones;
    e.mlngNumReferencias = 0;
    GrabarCliente();
    ++e.tratados.clientes;
    GrabarTalon();
    VaciaTypeBenef();
    VaciaTypeTalones();
}
