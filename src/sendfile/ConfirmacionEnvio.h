#pragma once
// How a generated send file and its history copy reach their names together with the rows
// that record them, even when the program is killed on the way.
//
//   1. Under the database's write lock (held from the choice of the names to the commit) both
//      files are written as new files under temporary names ("<name>.tmp") in their own
//      folders and synced to the disk.
//   2. In the generation's transaction: the process dates, the history row with its links and
//      a row of EnviosPendientes naming the pair, with the length and CRC-32 of the content.
//      Its commit is the run's one commit point.
//   3. Both temporary files are renamed to their names (never over an existing file) and both
//      folders synced; then the EnviosPendientes row is removed.
//
// Recuperar, at start-up and before each generation, under the write lock, finishes what a
// cut run committed (a pending pair: its files are put under their names, from whichever
// complete copy there is) and removes what it did not (temporary files no pending pair names,
// and the empty files of the day that older versions created to reserve a name). A pending
// pair with no complete copy left is undone: its history row and links go with it.
//
// A name is free when neither it, nor its temporary name, exists and no pending pair holds
// it; the names are chosen under the write lock, so another copy waits for them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

namespace ConfirmacionEnvio {

QString Temporal(const QString& ruta);

// A file created new (never over an existing one) and written in pieces; removed when the
// object goes unless Conservar was called. Every failure raises AppError 75.
class FicheroNuevo {
public:
    FicheroNuevo() = default;
    ~FicheroNuevo();
    FicheroNuevo(const FicheroNuevo&) = delete;
    FicheroNuevo& operator=(const FicheroNuevo&) = delete;

    // `mostrar`: the name the errors give (the file's final name).
    void Crear(const QString& ruta, mode_t modo, const QString& mostrar);
    void Escribir(const QByteArray& datos);
    void Sincronizar();  // to the disk, then closed
    void Conservar() { m_conservar = true; }
    qint64 Longitud() const { return m_longitud; }
    quint32 Crc() const { return m_crc; }
    QString Ruta() const { return m_ruta; }

private:
    int m_fd = -1;
    QString m_ruta;
    QString m_mostrar;
    qint64 m_longitud = 0;
    quint32 m_crc = 0;
    bool m_conservar = false;
};

// Whether the name `ruta` may be given to a new generation (see above).
bool NombreLibre(const QString& ruta);

struct ParPendiente {
    double idHistorico = 0;
    QString envio;      // final names
    QString historico;
    qint64 longitud = 0;
    quint32 crc = 0;
};

// Inside the caller's transaction.
void RegistrarPendiente(const ParPendiente& par);

// Puts the pair's files under their names and forgets the pair, in a transaction of its own.
// `paso` (may be empty) is called after each rename. False when the pair cannot be finished
// (then nothing was changed).
bool Finalizar(const ParPendiente& par, const std::function<void(const char*)>& paso = {});

// See above. `rutaExportacion` and `rutaHistorico`: the folder settings as they stand. Does
// not wait for the write lock when there is nothing to do.
// A database made before version 2 of the schema gets the table of pending pairs (Recuperar
// calls it first).
void PrepararTabla();

void Recuperar(const QString& rutaExportacion, const QString& rutaHistorico);

}  // namespace ConfirmacionEnvio
