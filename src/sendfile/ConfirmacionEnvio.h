#pragma once
// How a generated send file and its history copy reach their names together with the rows
// that record them, even when the program is killed on the way, and even when another
// installation (a database of its own) writes its send files into the same folders.
//
//   1. The run takes a key of its own (random) and, under the lock of both folders
//      (CerrojoCarpetas) and then the database's write lock, the two names of the day; a row
//      of EnviosEnCurso records the key and both names and is committed before anything is
//      written. Still
//      under the folders' lock, both files are created, empty, under temporary names that
//      carry the key (".<name>.<key>.tmp", hidden, in their own folders: no bank program
//      collects them as a send file): another installation choosing its names after that sees
//      them and takes the next counter. The run then takes the write lock again and holds it
//      until its commit.
//   2. Both files are written and synced to the disk.
//   3. In the generation's transaction: the process dates, the history row with its links, a
//      row of EnviosPendientes naming the pair (with the length and CRC-32 of the content and
//      the key), and the EnviosEnCurso row removed. Its commit is the run's one commit point.
//   4. Both temporary files are renamed to their names (never over an existing file) and both
//      folders synced; then the EnviosPendientes row is removed.
//
// Recuperar, at start-up and before each generation, under the write lock, finishes what a
// cut run of this database committed (a pending pair: its files are put under their names,
// from whichever complete copy there is) and removes what one did not commit (the temporary
// files whose key an EnviosEnCurso row of this database holds). It touches no temporary file
// it cannot prove its own: another installation's files carry keys it has never recorded. A
// pending pair whose folders cannot be reached (a share not mounted yet), or whose name another
// file has taken, waits untouched and is reported; a pending pair is undone (its history row
// and links go) only when both folders can be reached and no complete copy of it is left.
//
// A name is free when neither it, nor any temporary name of it, exists and no run or pending
// pair of this database holds it.
#include "base/CerrojoFichero.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <sys/types.h>

namespace ConfirmacionEnvio {

// A new run key: 16 hexadecimal digits from the system's random source.
QString NuevaClave();
// The temporary name of `ruta` for the run `clave`: ".<name>.<clave>.tmp" in the same folder.
// Without a key (a pair recorded by version 2 of the database): "<name>.tmp".
QString Temporal(const QString& ruta, const QString& clave);

// A file created new (never over an existing one) and written in pieces; removed when the
// object goes unless Conservar was called. Every failure raises AppError 75.
class FicheroNuevo {
public:
    FicheroNuevo() = default;
    ~FicheroNuevo();
    FicheroNuevo(const FicheroNuevo&) = delete;
    FicheroNuevo& operator=(const FicheroNuevo&) = delete;

    // `mostrar`: the name the errors give (the file's final name). `conCrc`: whether Crc()
    // is kept (a copy of a file whose CRC is kept needs none of its own).
    void Crear(const QString& ruta, mode_t modo, const QString& mostrar, bool conCrc = true);
    void Escribir(const QByteArray& datos);
    void Escribir(const char* datos, qsizetype n);
    void Sincronizar();  // to the disk, then closed
    void Conservar() { m_conservar = true; }
    // Whether the file created is still there under its name (false once synced).
    bool Presente() const;
    qint64 Longitud() const { return m_longitud; }
    quint32 Crc() const { return m_crc; }  // CRC-32 of what was written (0 without conCrc)
    QString Ruta() const { return m_ruta; }

private:
    int m_fd = -1;
    QString m_ruta;
    QString m_mostrar;
    qint64 m_longitud = 0;
    quint32 m_crc = 0;
    bool m_conCrc = true;
    bool m_conservar = false;
};

// Whether the name `ruta` may be given to a new generation (see above).
bool NombreLibre(const QString& ruta);

// The lock under which a run chooses its names and creates its temporary files, so that no
// other installation (a database of its own) writing into the same folders chooses a name
// between the two: the lock (CerrojoFichero) of the file ".ventalio.lock" of each folder, taken
// for all the folders or for none, and let go (the file removed) when the object goes. The
// kernel lets it go when the process dies; the empty file a killed run leaves is taken over by
// the next one (and removed by the next recovery). Taken before the database's write lock and
// never while it is held, so that a run waiting for another installation's folders keeps no
// other copy of its own database waiting. A folder where the file cannot be made goes unlocked
// (the run's own files then say what fails); so does one where no lock can be taken (a link or
// a folder under that name, never followed, or a file system without locks): SinCerrojo names
// them.
class CerrojoCarpetas {
public:
    // Waits while another process holds a folder's lock (calling `paso` once with
    // "carpeta_ocupada"), up to the database's lock wait; then raises AppError 75.
    CerrojoCarpetas(const QStringList& carpetas, const std::function<void(const char*)>& paso = {});
    ~CerrojoCarpetas();
    CerrojoCarpetas(const CerrojoCarpetas&) = delete;
    CerrojoCarpetas& operator=(const CerrojoCarpetas&) = delete;

    // The folders that go unlocked because no lock can be taken there (see above).
    const QStringList& SinCerrojo() const { return m_sinCerrojo; }

    // The lock file of a folder.
    static QString Ruta(const QString& carpeta);
    // Removes the lock file a killed run left in `carpeta`, unless a process holds it.
    static void QuitarAbandonado(const QString& carpeta);

private:
    std::vector<CerrojoFichero> m_tomados;
    QStringList m_sinCerrojo;
};

// A run that has started: recorded (inside the caller's transaction, which commits it before
// anything is written), asked for, and forgotten.
void RegistrarEnCurso(const QString& clave, const QString& envio, const QString& historico);
bool EnCurso(const QString& clave);
void OlvidarEnCurso(const QString& clave);

struct ParPendiente {
    double idHistorico = 0;
    QString envio;      // final names
    QString historico;
    qint64 longitud = 0;
    quint32 crc = 0;
    QString clave;      // the run's key; empty for a pair of version 2
};

// Inside the caller's transaction.
void RegistrarPendiente(const ParPendiente& par);

// Puts the pair's files under their names and forgets the pair, in a transaction of its own.
// `paso` (may be empty) is called after each rename. False when the pair cannot be finished
// (then nothing was changed).
bool Finalizar(const ParPendiente& par, const std::function<void(const char*)>& paso = {});

// A committed pair that could not be finished now, and why.
struct ParEnEspera {
    ParPendiente par;
    QString motivo;  // as the user reads it
};

// A database made before versions 2 and 3 of the schema gets the tables of runs (Recuperar
// calls it first).
void PrepararTabla();

// See above. `rutaExportacion` and `rutaHistorico`: the folder settings as they stand (where
// the empty files older versions left under a day-name are looked for). Does not wait for the
// write lock when there is nothing to do. Answers the pairs that wait.
QList<ParEnEspera> Recuperar(const QString& rutaExportacion, const QString& rutaHistorico);

// What the user reads about pairs that wait: which send file, where its content lies, and why.
QString AvisoEnEspera(const QList<ParEnEspera>& pares);

// What the user reads about folders that go unlocked (CerrojoCarpetas::SinCerrojo).
QString AvisoSinCerrojo(const QStringList& carpetas);

// The program's start: Recuperar, and the message about the pairs that wait that this run of
// the program has not told yet (empty: nothing to tell).
QString RecuperarAlArrancar(const QString& rutaExportacion, const QString& rutaHistorico);

}  // namespace ConfirmacionEnvio
