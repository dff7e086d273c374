/*
 * Builds a preview of a send file. Each accepted header becomes a node in ContenidoPreview, each
 * document line a row tied to the current node's label, and a matching client line right behind a
 * document adds that row's name. Previsualizar opens the file, reports an unusable path through
 * Rechazo messages and hands the open device to a temporary reader. LeerImportacionPreview
 * reserves rows and feeds each line to LeerLinea, which dispatches on the first two characters.
 * State carries from line to line: the skip flag, the current label, the last document's client
 * key and account flag, and one row buffer copied into the list per document.
 */
#include "sendfile/PreviewEnvio.h"

#include "app/Fechas.h"
#include "app/Recursos.h"
#include "base/AppError.h"
#include "sendfile/ImportacionEnvio.h"
#include "sendfile/ImportacionEnvioDetalle.h"
#include "sendfile/RegistrosEnvio.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

using ImportacionEnvioDetalle::Campo;
using ImportacionEnvioDetalle::Decodificar;

// The fields the preview takes, found once in the send-file layouts.
struct Campos {
    // Each reference is bound once to its layout field, looked up by record and name through
    // Campo.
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
    // The function-local static builds the lookups on the first call, thread-safely under C++11,
    // and later calls reuse them.
    static const Campos campos;
    return campos;
}

// A field of a line decoded into room of its own.
class Corte {
public:
    Corte(QByteArrayView linea, const CampoFijo& c) {
        // The buffer holds 35 characters. The assertion checks this only in debug builds, so every
        // field taken must fit.
        Q_ASSERT(c.longitud <= kMaximo);
        m_n = Decodificar(linea, c, m_texto);
    }
    // The view points into this object, so a temporary Corte's text must be copied with toString
    // or compared within the same full expression, as the reader does.
    QStringView Texto() const { return QStringView(m_texto, m_n); }

private:
    static constexpr int kMaximo = 35;  // the longest field the preview takes: the client name
    char16_t m_texto[kMaximo];
    qsizetype m_n = 0;
};

// An amount field in cents: its characters when they form a number (digits with blanks
// around them, as the import reads it), else 0.
qint64 Importe(QStringView campo) {
    // For example, " 001250 " gives 1250, while "12.50" or "-5" give 0.
    campo = campo.trimmed();
    if (campo.isEmpty()) return 0;
    qint64 v = 0;
    for (QChar ch : campo) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return 0;
        v = v * 10 + (ch.unicode() - '0');
    }
    return v;
}

QString Puntos(QStringView entidad, QStringView oficina, QStringView dc, QStringView cuenta) {
    QString s;
    // For example, parts "A", "B", "C" and "D" give "A.B.C.D"; blank parts still leave their dots.
    s.reserve(entidad.size() + oficina.size() + dc.size() + cuenta.size() + 3);
    s.append(entidad).append(QLatin1Char('.')).append(oficina).append(QLatin1Char('.')).append(dc).append(QLatin1Char('.'))
        .append(cuenta);
    return s;
}

// Copies `texto` (at most `capacidad` characters, which its field guarantees) into a row's
// buffer.
template <int N>
void Copiar(QStringView texto, char16_t (&destino)[N], quint8& longitud) {
    // Text longer than the buffer is cut to N characters.
    const qsizetype n = std::min<qsizetype>(texto.size(), N);
    if (n > 0) std::memcpy(destino, texto.utf16(), size_t(n) * sizeof(char16_t));
    longitud = quint8(n);
}

}  // namespace

PreviewEnvio::PreviewEnvio(ContenidoPreview& destino, const QDate& hoy)
    : m_destino(destino), m_hoy(hoy.isValid() ? hoy : FechaHoy()) {}

bool PreviewEnvio::Previsualizar(const QString& strFichero, const QString& strRemesa, const QString& strTipoProducto,
                                 bool blnprevBenef, ContenidoPreview& destino, QList<Rechazo>& mensajes) {
    // The destination is emptied first, so a file that cannot be opened leaves an empty preview.
    destino = {};
    QFile entrada;
    bool abierto = false;
    if (!strFichero.isEmpty() && QFileInfo(strFichero).isFile()) {
        entrada.setFileName(strFichero);
        abierto = entrada.open(QIODevice::ReadOnly);
        // A file that exists but will not open gets its own message as well as the general one
        // below. A blank or missing path gets only the general one.
        if (!abierto)
            mensajes << Rechazo{QStringLiteral("Ruta de archivo Histórico incorrecta."), CargarRecurso(10561),
                                MsgIcon::Information, {}};
    }
    if (!abierto) {
        mensajes << Rechazo{CargarRecurso(11261) + QStringLiteral("\r\n") + CargarRecurso(11262), CargarRecurso(10561),
                            MsgIcon::Information, {}};
        return false;
    }
    // Success is reported once the file is open, whatever its lines hold.
    PreviewEnvio(destino).LeerImportacionPreview(entrada, strFichero, strRemesa, strTipoProducto, blnprevBenef);
    return true;
}

void PreviewEnvio::LeerImportacionPreview(QIODevice& fichero, const QString& strFichero, const QString& strRemesa,
                                          const QString& strTipoProducto, bool blnprevBenef) {
    (void)strFichero;
    (void)strRemesa;
    m_tipo = strTipoProducto;
    m_todos = blnprevBenef;
    // Room for a row per line of a full-length record: no row is moved while reading.
    const qint64 tamano = fichero.size();
    // Each full record takes kLongitudRegistro plus two bytes. A file of exactly 10 such lines
    // reserves room for 11 more rows.
    if (tamano > 0) m_destino.filas.reserve(m_destino.filas.size() + size_t(tamano / (Envio::kLongitudRegistro + 2)) + 1);
    ImportacionEnvioDetalle::LectorLineas lector(fichero);
    QByteArrayView linea;
    qint64 longitud = 0;
    while (lector.SiguienteBytes(linea, longitud)) LeerLinea(linea);
}

void PreviewEnvio::LeerLinea(QByteArrayView linea) {
    // m_lineas counts every line, short or skipped, so the m_lineas == 1 tests below hold only for
    // the file's first line.
    ++m_lineas;
    // The record kind: the first two characters.
    const char c0 = linea.size() >= 2 ? linea[0] : 0, c1 = linea.size() >= 2 ? linea[1] : 0;
    const bool cabecera = c0 == '1' && c1 == '0';
    if (m_saltar && !cabecera) return;
    const Campos& c = C();
    if (cabecera) {
        // A header clears the drawer, the client key and the account flag, so no client line can
        // match a document of the previous block.
        tOrdenante = {};
        m_lClave = 0;
        m_cuentaCliente = false;
        ++m_cabeceras;
        m_etiqueta = QLatin1Char('R') + QString::number(m_cabeceras);
        tOrdenante.IdOrdenante = Corte(linea, c.ordenante10).Texto().trimmed().toString();
        // The two-digit year as the import reads it; a date that is none stays no date.
        fechaGeneracion = FechaEnvio(Corte(linea, c.fecha10).Texto(), m_hoy);
        tOrdenante.Entidad = Corte(linea, c.entidad10).Texto().trimmed().toString();
        tOrdenante.Oficina = Corte(linea, c.oficina10).Texto().trimmed().toString();
        tOrdenante.Cuenta = Corte(linea, c.cuenta10).Texto().trimmed().toString();
        tOrdenante.DC = Corte(linea, c.dc10).Texto().trimmed().toString();
        const Corte tipo(linea, c.tipo10);
        // A header is shown when all types are asked for, when its type is blank, or when its
        // untrimmed type equals the chosen one exactly; otherwise its block is skipped.
        if (m_todos || tipo.Texto().trimmed().isEmpty() || tipo.Texto() == m_tipo) {
            m_etiqueta = add_Remesa_trw();
            m_saltar = false;
        } else {
            m_saltar = true;
        }
    } else if (c0 == '2' && c1 == '0') {
        // A document that is the file's first line gets a node with an empty drawer so its row has
        // a label.
        if (m_lineas == 1) m_etiqueta = add_Remesa_trw();
        // The document and its drawer, untrimmed as the file holds them.
        m_lClave = int(Decodificar(linea, c.cliente20, m_clave));
        // The name length is reset so the pushed row carries no name until a matching client line
        // supplies one.
        m_fila.lNumDoc = m_fila.lNombre = 0;
        if (linea.size() > 26) Copiar(Corte(linea, c.numDoc20).Texto().trimmed(), m_fila.numDoc, m_fila.lNumDoc);
        // entity "." office "." check digits "." number
        char16_t* p = m_fila.cuenta;
        m_cuentaCliente = true;
        // The four parts are written straight into the row's buffer with dots between them.
        // m_cuentaCliente stays true only if every part decoded some characters.
        for (const CampoFijo* parte : {&c.entidad20, &c.oficina20, &c.dc20, &c.cuenta20}) {
            if (parte != &c.entidad20) *p++ = u'.';
            const qsizetype n = Decodificar(linea, *parte, p);
            m_cuentaCliente = m_cuentaCliente && n > 0;
            p += n;
        }
        m_fila.lCuenta = quint8(p - m_fila.cuenta);
        m_fila.importe = Importe(Corte(linea, c.importe20).Texto());
        add_Talon_spr(m_etiqueta);
    } else if (c0 == '2' && c1 == '5') {
        if (m_lineas == 1) m_etiqueta = add_Remesa_trw();
        // A client line's name is added only when its untrimmed code equals the stripped key
        // exactly and that document's account was complete.
        if (m_lClave > 0 && m_cuentaCliente && Corte(linea, c.cliente25).Texto() == QStringView(m_clave, m_lClave)) {
            m_fila.lNombre = quint8(Decodificar(linea, c.nombre25, m_fila.nombre));
            add_Nombre_spr();
        }
    }
}

QString PreviewEnvio::add_Remesa_trw() {
    // Labels follow the node count: the fourth node is "R4", whatever header ordinal it came from.
    const QString etiqueta = QLatin1Char('R') + QString::number(m_destino.nodos.size() + 1);
    NodoPreview n;
    n.etiqueta = etiqueta;
    n.ordenante = tOrdenante.IdOrdenante.trimmed();
    n.cuenta = Puntos(tOrdenante.Entidad, tOrdenante.Oficina, tOrdenante.DC, tOrdenante.Cuenta);
    n.fechaGeneracion = fechaGeneracion;
    n.fechaTexto = FechaParaMostrar(fechaGeneracion).trimmed();
    // The key joins label, drawer, account and shown date with "|".
    n.clave = etiqueta + QLatin1Char('|') + n.ordenante + QLatin1Char('|') + n.cuenta + QLatin1Char('|') + n.fechaTexto;
    m_destino.nodos.append(n);
    // This equals the node's own label, since the count has just grown by one.
    return QLatin1Char('R') + QString::number(m_destino.nodos.size());
}

void PreviewEnvio::add_Talon_spr(const QString& strRemesaAct) {
    // The key a following client-data record is compared with: without "-".
    int n = 0;
    // Hyphens are squeezed out in place: "12-34" becomes "1234" with length 4.
    for (int i = 0; i < m_lClave; ++i)
        if (m_clave[i] != u'-') m_clave[n++] = m_clave[i];
    m_lClave = n;
    m_fila.bloque = strRemesaAct;
    // The row is copied by value, so m_fila can be reused for the next document.
    m_destino.filas.push_back(m_fila);
}

void PreviewEnvio::add_Nombre_spr() {
    // With no row yet, the name is dropped.
    if (m_destino.filas.empty()) return;
    FilaPreview& ultima = m_destino.filas.back();
    // The name goes into the last row, the one pushed for the most recent document.
    if (m_fila.lNombre > 0) std::memcpy(ultima.nombre, m_fila.nombre, size_t(m_fila.lNombre) * sizeof(char16_t));
    ultima.lNombre = m_fila.lNombre;
}
