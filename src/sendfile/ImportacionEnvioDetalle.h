#pragma once
// What the pieces of the send-file import share inside sendfile/: the field cutters of the
// five records, the line reader, and the run helpers. Not for use outside this folder.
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

#include <cstring>
#include <span>

bool EsNumeroEnvio(const QString& texto);

namespace ImportacionEnvioDetalle {

inline const QString kCrLf = QStringLiteral("\r\n");

inline const CampoFijo& Campo(std::span<const CampoFijo> tabla, const char* nombre) {
    for (const CampoFijo& c : tabla)
        if (std::strcmp(c.nombre, nombre) == 0) return c;
    throw AppError(ErrNum::ArgumentoInvalido, QStringLiteral("El registro no tiene el campo %1.").arg(QLatin1String(nombre)),
                   QStringLiteral("CExportImport.LeerImportacion"));
}

// The field as the line holds it: what falls inside the line, untrimmed.
inline QString Corte(const QString& linea, const CampoFijo& c) { return linea.mid(c.inicio - 1, c.longitud); }

// Takes the trimmed field into `destino` when the line reaches its first position; a field the
// line does not reach leaves `destino` as it was.
inline void Tomar(const QString& linea, const CampoFijo& c, QString& destino) {
    if (linea.size() >= c.inicio) destino = Corte(linea, c).trimmed();
}

inline const CampoFijo& C10(const char* n) { return Campo(Envio::kRegistro1056, n); }
inline const CampoFijo& C20(const char* n) { return Campo(Envio::kRegistro2056, n); }
inline const CampoFijo& C25(const char* n) { return Campo(Envio::kRegistro2556, n); }
inline const CampoFijo& C30(const char* n) { return Campo(Envio::kRegistro3056, n); }
inline const CampoFijo& C40(const char* n) { return Campo(Envio::kRegistro4056, n); }

// An amount field in cents: its characters when they form a number, else 0.
inline qint64 ImporteCampo(const QString& campo) {
    if (!EsNumeroEnvio(campo)) return 0;
    return campo.trimmed().toLongLong();
}

// Streams the lines of a file: each line ends at CR LF, CR or LF (the last one may have no
// end). Of each line only its first bytes are kept, enough for any record; its length is
// counted whole.
// Lines of a send file: only the first 160 bytes of a line are kept (a record is 150).
class LectorLineas : public LectorLineasFichero {
public:
    explicit LectorLineas(QIODevice& f) : LectorLineasFichero(f, 160) {}
};

inline const QString kComienzo = QStringLiteral("** COMENZANDO LA IMPORTACIÓN **");
inline const QString kFin = QStringLiteral("** IMPORTACIÓN FINALIZADA **");

// Opens the input; on failure tells the user why through `salida` and answers false.
bool AbrirEntrada(QFile& f, const QString& ruta, SalidaImportacion& salida);

// Runs `leer` inside one transaction of `s`; when it has read the whole file, the run's
// incidences text `incidencias` goes to the err file beside `rutaEntrada` before the commit
// (the file describes the run whether or not it commits). An error, or "Cancelar" pressed
// at any moment of the run (`salida`), undoes it all, writes no err file and is raised again
// saying so.
template <typename F>
void EnTransaccion(ServiciosImportacion& s, SalidaImportacion& salida, const QString& rutaEntrada,
                   const QString& incidencias, F&& leer) {
    try {
        ServiciosImportacion::Transaccion t(s);
        leer();
        SiCancelada(salida, QStringLiteral("CExportImport.LeerImportacion"));
        EscribirFicheroErr(rutaEntrada, incidencias);  // a file that cannot be written is skipped without a word
        t.Confirmar();
    } catch (const AppError& e) {
        throw ImportacionDeshecha(e);
    }
}

}  // namespace ImportacionEnvioDetalle
