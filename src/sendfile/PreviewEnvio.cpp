#include "sendfile/PreviewEnvio.h"

#include "app/Fechas.h"
#include "app/MessageService.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/RegistrosEnvio.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

const CampoFijo& Campo(std::span<const CampoFijo> tabla, const char* nombre) {
    for (const CampoFijo& c : tabla)
        if (std::strcmp(c.nombre, nombre) == 0) return c;
    throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El registro no tiene el campo %1.").arg(QLatin1String(nombre)),
                   QStringLiteral("CExportImport.LeerImportacionPreview"));
}

// The fields the preview takes, found once in the send-file layouts.
struct Campos {
    const CampoFijo& ordenante10 = Campo(Envio::kRegistro1056, "IdOrdenante");
    const CampoFijo& tipo10 = Campo(Envio::kRegistro1056, "IdTipo");
    const CampoFijo& fecha10 = Campo(Envio::kRegistro1056, "FechaGeneracion");
    const CampoFijo& entidad10 = Campo(Envio::kRegistro1056, "Entidad");
    const CampoFijo& oficina10 = Campo(Envio::kRegistro1056, "Oficina");
    const CampoFijo& cuenta10 = Campo(Envio::kRegistro1056, "Cuenta");
    const CampoFijo& dc10 = Campo(Envio::kRegistro1056, "DC");
    const CampoFijo& cliente20 = Campo(Envio::kRegistro2056, "CodCliente");
    const CampoFijo& numDoc20 = Campo(Envio::kRegistro2056, "NumDoc");
    const CampoFijo& entidad20 = Campo(Envio::kRegistro2056, "Entidad");
    const CampoFijo& oficina20 = Campo(Envio::kRegistro2056, "Oficina");
    const CampoFijo& cuenta20 = Campo(Envio::kRegistro2056, "Cuenta");
    const CampoFijo& dc20 = Campo(Envio::kRegistro2056, "DC");
    const CampoFijo& importe20 = Campo(Envio::kRegistro2056, "Importe");
    const CampoFijo& cliente25 = Campo(Envio::kRegistro2556, "CodCliente");
    const CampoFijo& nombre25 = Campo(Envio::kRegistro2556, "Nombre");
};

const Campos& C() {
    static const Campos campos;
    return campos;
}

// The field as the line holds it: what falls inside the line, untrimmed.
QString Corte(const QString& linea, const CampoFijo& c) { return linea.mid(c.inicio - 1, c.longitud); }

QString Puntos(const QString& entidad, const QString& oficina, const QString& dc, const QString& cuenta) {
    return entidad + QLatin1Char('.') + oficina + QLatin1Char('.') + dc + QLatin1Char('.') + cuenta;
}

}  // namespace

PreviewEnvio::PreviewEnvio(ContenidoPreview& destino, const QDate& hoy)
    : m_destino(destino), m_hoy(hoy.isValid() ? hoy : FechaHoy()) {}

bool PreviewEnvio::Previsualizar(const QString& strFichero, const QString& strRemesa, const QString& strTipoProducto,
                                 bool blnprevBenef, ContenidoPreview& destino) {
    destino = {};
    QFile entrada;
    bool abierto = false;
    if (!strFichero.isEmpty() && QFileInfo(strFichero).isFile()) {
        entrada.setFileName(strFichero);
        abierto = entrada.open(QIODevice::ReadOnly);
        if (!abierto)
            MsgBox(QStringLiteral("Ruta de archivo Histórico incorrecta."), MsgButtons::Ok, MsgIcon::Information,
                   CargarRecurso(10561));
    }
    if (!abierto) {
        MsgBox(CargarRecurso(11261) + QStringLiteral("\r\n") + CargarRecurso(11262), MsgButtons::Ok,
               MsgIcon::Information, CargarRecurso(10561));
        return false;
    }
    PreviewEnvio(destino).LeerImportacionPreview(entrada, strFichero, strRemesa, strTipoProducto, blnprevBenef);
    return true;
}

void PreviewEnvio::LeerImportacionPreview(QIODevice& fichero, const QString& strFichero, const QString& strRemesa,
                                          const QString& strTipoProducto, bool blnprevBenef) {
    (void)strFichero;
    (void)strRemesa;
    m_tipo = strTipoProducto;
    m_todos = blnprevBenef;
    RecorrerLineasEnvio(fichero, [this](const QString& linea, qint64) { LeerLinea(linea); });
}

void PreviewEnvio::LeerLinea(const QString& linea) {
    ++m_lineas;
    const bool cabecera = linea.startsWith(QLatin1String("10"));
    if (m_saltar && !cabecera) return;
    const Campos& c = C();
    if (cabecera) {
        tOrdenante = {};
        tBenef = {};
        tTalon = {};
        fechaGeneracion = {};
        ++m_cabeceras;
        m_etiqueta = QLatin1Char('R') + QString::number(m_cabeceras);
        tOrdenante.IdOrdenante = Corte(linea, c.ordenante10).trimmed();
        // The two-digit year as the import reads it; a date that is none stays no date.
        fechaGeneracion = FechaEnvio(Corte(linea, c.fecha10), m_hoy);
        tOrdenante.Entidad = Corte(linea, c.entidad10).trimmed();
        tOrdenante.Oficina = Corte(linea, c.oficina10).trimmed();
        tOrdenante.Cuenta = Corte(linea, c.cuenta10).trimmed();
        tOrdenante.DC = Corte(linea, c.dc10).trimmed();
        const QString tipo = Corte(linea, c.tipo10);
        if (m_todos || tipo.trimmed().isEmpty() || tipo == m_tipo) {
            m_etiqueta = add_Remesa_trw();
            m_saltar = false;
        } else {
            m_saltar = true;
        }
    } else if (linea.startsWith(QLatin1String("20"))) {
        if (m_lineas == 1) m_etiqueta = add_Remesa_trw();
        tBenef = {};
        tTalon = {};
        tBenef.CodCliente = Corte(linea, c.cliente20);
        if (linea.size() > 26) tTalon.NumDoc = Corte(linea, c.numDoc20).trimmed();
        tBenef.Entidad = Corte(linea, c.entidad20);
        tBenef.Oficina = Corte(linea, c.oficina20);
        tBenef.Cuenta = Corte(linea, c.cuenta20);
        tBenef.DC = Corte(linea, c.dc20);
        const QString importe = Corte(linea, c.importe20);
        tTalon.Importe = EsNumeroEnvio(importe) ? importe.trimmed().toLongLong() : 0;
        add_Talon_spr(m_etiqueta);
    } else if (linea.startsWith(QLatin1String("25"))) {
        if (m_lineas == 1) m_etiqueta = add_Remesa_trw();
        if (!tBenef.CodCliente.isEmpty() && !tBenef.Entidad.isEmpty() && !tBenef.Oficina.isEmpty() &&
            !tBenef.Cuenta.isEmpty() && !tBenef.DC.isEmpty() && Corte(linea, c.cliente25) == tBenef.CodCliente) {
            tBenef.Nombre = Corte(linea, c.nombre25);
            add_Nombre_spr();
        }
    }
}

QString PreviewEnvio::add_Remesa_trw() {
    const QString etiqueta = QLatin1Char('R') + QString::number(m_destino.nodos.size() + 1);
    NodoPreview n;
    n.etiqueta = etiqueta;
    n.ordenante = tOrdenante.IdOrdenante.trimmed();
    n.cuenta = Puntos(tOrdenante.Entidad, tOrdenante.Oficina, tOrdenante.DC, tOrdenante.Cuenta);
    n.fechaGeneracion = fechaGeneracion;
    n.fechaTexto = FechaParaMostrar(fechaGeneracion).trimmed();
    n.clave = etiqueta + QLatin1Char('|') + n.ordenante + QLatin1Char('|') + n.cuenta + QLatin1Char('|') + n.fechaTexto;
    m_destino.nodos.append(n);
    return QLatin1Char('R') + QString::number(m_destino.nodos.size());
}

void PreviewEnvio::add_Talon_spr(const QString& strRemesaAct) {
    tBenef.CodCliente.remove(QLatin1Char('-'));
    FilaPreview f;
    f.numDoc = tTalon.NumDoc;
    f.cuenta = Puntos(tBenef.Entidad, tBenef.Oficina, tBenef.DC, tBenef.Cuenta);
    f.importe = tTalon.Importe;
    f.bloque = strRemesaAct;
    m_destino.filas.push_back(std::move(f));
}

void PreviewEnvio::add_Nombre_spr() {
    if (!m_destino.filas.empty()) m_destino.filas.back().nombre = tBenef.Nombre;
}
