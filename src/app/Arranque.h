#pragma once
// Program start: the one-copy-per-user lock and the four remittance type captions.
#include "app/Rechazo.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

// Keeps the program to one running copy per user: a lock file in the user's runtime folder.
// A copy that crashed leaves a stale lock, which the next start takes over.
class InstanciaUnica {
public:
    // `carpeta` empty: the runtime folder (QStandardPaths::RuntimeLocation, /tmp when none).
    explicit InstanciaUnica(QString carpeta = {});
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // True when this process now holds the lock (or held it already); false when another
    // running copy holds it.
    bool Adquirir();
    void Soltar();
    QString Ruta() const { return m_ruta; }

    // The per-user lock file name inside `carpeta`.
    static QString RutaBloqueo(const QString& carpeta = {});

private:
    QString m_ruta;
    std::unique_ptr<QLockFile> m_lock;
};

// Whether the ANSI code page can represent the euro sign: "€" to its ANSI code and back.
bool EuroEnCodigoAnsi();

// Builds gstrEtiquetaQVT, gstrEtiquetaQVN, gstrEtiquetaOET and gstrEtiquetaOEN from
// gstrImporteTruncable: prefix, threshold, a blank, and "€" when `conEuro`.
void ConstruirEtiquetasRemesa(bool conEuro);
void ConstruirEtiquetasRemesa();  // with EuroEnCodigoAnsi()

// --- the start-up step -------------------------------------------------------------------
// What the start-up step answers; the logon window shows it.
enum class EstadoArranque {
    Correcto,      // settings read, database ready and open
    Detenido,      // a settings check failed (its message, if any, in `rechazo`): the start stops
    FinInmediato,  // "Importe Validacion" missing or not a number: end at once, no orderly exit
    SinBBDD,       // neither the database file nor its first-run template is there
    NoAbre,        // the database would not open (messages 603 and 604)
    Error,         // an error while reading the key or opening: `strError` holds its text
};

struct ResultadoArranque {
    EstadoArranque estado = EstadoArranque::Detenido;
    QString strUltimoUsuario;   // registry value "Usuario"
    QString strUltimaEmpresa;   // registry value "Empresa"
    QString strError;
    QList<Rechazo> avisos;  // what the work done once the database was open has to tell
    std::optional<Rechazo> rechazo;  // Detenido: the settings check that failed (none: nothing to show)
};

// Settings (registry and INI file, into gAjustes), the database key, the first-run database
// and the open of the connection, as one step. The key in force before is kept when the
// start stops before opening.
ResultadoArranque PrepararArranque();

// Work to do once the database is open at start (set up once by the program's composition;
// empty: none); it answers what the user is to be told. An error it raises does not stop the
// start.
void RegistrarAlAbrirBBDD(std::function<QList<Rechazo>()> trabajo);
