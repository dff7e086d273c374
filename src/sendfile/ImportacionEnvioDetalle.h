#pragma once
// What the pieces of the send-file import share inside sendfile/: the field cutters of the
// five records, the line reader, and the run helpers. Not for use outside this folder.
#include "app/CodePages.h"
#include "app/LectorLineasFichero.h"
#include "app/RegistroFijo.h"
#include "app/Rechazo.h"
#include "base/AppError.h"
#include "documents/ReglasDocumento.h"
#include "sendfile/RegistrosEnvio.h"
#include "importacion/RunImportacion.h"
#include "importacion/SalidaImportacion.h"
#include "importacion/ServiciosImportacion.h"

#include <QFile>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstring>
#include <span>

bool EsNumeroEnvio(QStringView texto);

namespace ImportacionEnvioDetalle {

inline const QString kCrLf = QStringLiteral("\r\n");

inline const CampoFijo& Campo(std::span<const CampoFijo> tabla, const char* nombre) {
    for (const CampoFijo& c : tabla)
        if (std::strcmp(c.nombre, nombre) == 0) return c;
    throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El registro no tiene el campo %1.").arg(QLatin1String(nombre)),
                   QStringLiteral("CExportImport.LeerImportacion"));
}

// Of each line of a send file only its first bytes are kept: a record is 150.
constexpr qsizetype kBytesGuardados = 160;

// Decodes the bytes [desde, hasta) of a line into `destino`; the characters written.
inline qsizetype Decodificar(const char* linea, qsizetype desde, qsizetype hasta, char16_t* destino) {
    const char16_t* tabla = CodePages::CaracteresAnsi();
    const auto* b = reinterpret_cast<const unsigned char*>(linea);
    for (qsizetype i = desde; i < hasta; ++i) *destino++ = tabla[b[i]];
    return hasta > desde ? hasta - desde : 0;
}

// Decodes the field as the line holds it (what of it falls inside the line, untrimmed) into
// `destino`, which has room for the whole field; the characters written.
inline qsizetype Decodificar(QByteArrayView linea, const CampoFijo& c, char16_t* destino) {
    const qsizetype desde = c.inicio - 1;
    if (desde >= linea.size()) return 0;
    return Decodificar(linea.data(), desde, std::min<qsizetype>(desde + c.longitud, linea.size()), destino);
}

// A line of a send file as its kept bytes (windows-1252, one character a byte). Its fields
// are decoded one at a time, only those the run takes: never the whole line.
class Linea {
public:
    explicit Linea(QByteArrayView bytes) : m_bytes(bytes.first(std::min(bytes.size(), kBytesGuardados))) {}
    // Characters of the line that were kept.
    qsizetype size() const { return m_bytes.size(); }
    // The record kind: its first two characters as a number ("20" -> 20); -1 when they are not
    // two digits.
    int Tipo() const {
        auto digito = [](char c) { return c >= '0' && c <= '9'; };
        if (m_bytes.size() < 2 || !digito(m_bytes[0]) || !digito(m_bytes[1])) return -1;
        return (m_bytes[0] - '0') * 10 + (m_bytes[1] - '0');
    }
    // Whether the line reaches the field's first position.
    bool Alcanza(const CampoFijo& c) const { return m_bytes.size() >= c.inicio; }
    // The field as the line holds it: what falls inside the line, untrimmed. Valid until the
    // next field of this line is taken.
    QStringView Campo(const CampoFijo& c);
    // Campo(c).trimmed(), the blanks around skipped on the bytes: only what stays is decoded.
    QStringView Recortado(const CampoFijo& c);

private:
    // Whether the byte decodes to a blank, as QChar::isSpace tells.
    static bool EsBlanco(unsigned char b) {
        if (b > ' ' && b < 0x80) return false;
        return QChar::isSpace(CodePages::CaracteresAnsi()[b]);
    }

    QByteArrayView m_bytes;
    char16_t m_campo[kBytesGuardados];
};

// Whether the text holds nothing but blanks: `trimmed().isEmpty()` without a copy.
inline bool EnBlanco(QStringView texto) {
    for (QChar c : texto)
        if (!c.isSpace()) return false;
    return true;
}

inline const CampoFijo& C10(const char* n) { return Campo(Envio::kRegistro1056, n); }
inline const CampoFijo& C20(const char* n) { return Campo(Envio::kRegistro2056, n); }
inline const CampoFijo& C25(const char* n) { return Campo(Envio::kRegistro2556, n); }
inline const CampoFijo& C30(const char* n) { return Campo(Envio::kRegistro3056, n); }
inline const CampoFijo& C40(const char* n) { return Campo(Envio::kRegistro4056, n); }

// The fields the import takes, found once in the record layouts.
struct CamposImportacion {
    const CampoFijo& ordenante10 = C10("IdOrdenante");
    const CampoFijo& tipo10 = C10("IdTipo");
    const CampoFijo& fechaGeneracion10 = C10("FechaGeneracion");
    const CampoFijo& fechaProceso10 = C10("FechaProceso");
    const CampoFijo& iban10 = C10("IBAN");
    const CampoFijo& entidad10 = C10("Entidad");
    const CampoFijo& oficina10 = C10("Oficina");
    const CampoFijo& cuenta10 = C10("Cuenta");
    const CampoFijo& dc10 = C10("DC");
    const CampoFijo& referencia12_10 = C10("Referencia12");
    const CampoFijo& referencia16_10 = C10("Referencia16");
    const CampoFijo& cliente20 = C20("CodCliente");
    const CampoFijo& numDoc20 = C20("NumDoc");
    const CampoFijo& chkNumDoc20 = C20("ChkNumDoc");
    const CampoFijo& iban20 = C20("IBAN");
    const CampoFijo& entidad20 = C20("Entidad");
    const CampoFijo& oficina20 = C20("Oficina");
    const CampoFijo& cuenta20 = C20("Cuenta");
    const CampoFijo& dc20 = C20("DC");
    const CampoFijo& codDoc20 = C20("CodDoc");
    const CampoFijo& chkCodDoc20 = C20("ChkCodDoc");
    const CampoFijo& importe20 = C20("Importe");
    const CampoFijo& fechaVto20 = C20("FechaVto");
    const CampoFijo& cobroTimbre20 = C20("CobroTimbre");
    const CampoFijo& refTal20 = C20("RefTal");
    const CampoFijo& cliente25 = C25("CodCliente");
    const CampoFijo& nombre25 = C25("Nombre");
    const CampoFijo& telefono25 = C25("Telefono");
    const CampoFijo& movil25 = C25("Movil");
    const CampoFijo& email25 = C25("Email");
    const CampoFijo& numFact30 = C30("NumFact");
    const CampoFijo& concepto30 = C30("Concepto");
    const CampoFijo& signo30 = C30("Signo");
    const CampoFijo& importe30 = C30("Importe");
    const CampoFijo& registros40 = C40("NumRegistros");
    const CampoFijo& documentos40 = C40("NumDocumentos");
    const CampoFijo& suma40 = C40("SumaImportes");
};
inline const CamposImportacion& Campos() {
    static const CamposImportacion campos;
    return campos;
}

// An amount field in cents: its characters when they form a number, else 0.
qint64 ImporteCampo(QStringView campo);

// Streams the lines of a send file: each line ends at CR LF, CR or LF (the last one may have
// no end). Of each line only its first kBytesGuardados bytes are kept; its length is counted
// whole.
class LectorLineas : public LectorLineasFichero {
public:
    explicit LectorLineas(QIODevice& f) : LectorLineasFichero(f, kBytesGuardados) {}
};

inline const QString kComienzo = QStringLiteral("** COMENZANDO LA IMPORTACIÓN **");
inline const QString kFin = QStringLiteral("** IMPORTACIÓN FINALIZADA **");

// Opens the input; on failure tells the user why through `salida` and answers false.
bool AbrirEntrada(QFile& f, const QString& ruta, SalidaImportacion& salida);

// Runs `leer` inside one transaction of `s`; when it has read the whole file, the run's
// incidences text `incidencias` goes to the err file beside `rutaEntrada` before the commit
// (the file describes the run whether or not it commits). An error, or "Cancelar" pressed
// at any moment of the run (`salida`), undoes it all, writes no err file and is raised again
// saying so, the window handed the incidences so far.
template <typename F>
void EnTransaccion(ServiciosImportacion& s, SalidaImportacion& salida, const QString& rutaEntrada,
                   IncidenciasRun& incidencias, F&& leer) {
    try {
        ServiciosImportacion::Transaccion t(s);
        leer();
        SiCancelada(salida, QStringLiteral("CExportImport.LeerImportacion"));
        incidencias.Texto().EscribirErr(rutaEntrada);  // a file that cannot be written is skipped without a word
        t.Confirmar();
    } catch (const AppError& e) {
        incidencias.Volcar();
        throw ImportacionDeshecha(e);
    }
}

}  // namespace ImportacionEnvioDetalle
