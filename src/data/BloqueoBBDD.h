#pragma once
// Several copies of the program may work on one database file. Each running copy holds a
// shared lock on a lock file beside the database ("<file>.lock"); replacing the file
// (compaction, repair, backup) needs the exclusive lock, which fails while another copy
// has the database open.
//
// The lock file goes with the last copy: a holder of the exclusive lock (no other copy has
// the database open) removes it when it lets go, so an orderly exit leaves no lock file behind.
// A copy that opened the file before it was removed and gets its lock afterwards takes the
// lock again on the file then there (a new one).
//
// The same lock file also keeps the writers' turn: a copy about to start a write
// transaction first takes the turn, so that the copies waiting for the database take it one
// after another instead of one copy that writes without pause winning it again and again.
#include <QByteArray>
#include <QString>

#include <functional>

class BloqueoBBDD {
public:
    BloqueoBBDD() = default;
    ~BloqueoBBDD();
    BloqueoBBDD(const BloqueoBBDD&) = delete;
    BloqueoBBDD& operator=(const BloqueoBBDD&) = delete;

    // Shared lock; waits while another copy replaces the file (EsperaReemplazoMs at most),
    // false when it still holds the exclusive lock then, or when the lock file cannot be
    // opened (CarpetaSinEscritura tells the folder cannot be written).
    bool Compartido(const QString& dbPath);
    // Exclusive lock without waiting; false while any other holder exists.
    bool Exclusivo(const QString& dbPath);
    // The shared lock taken made exclusive, without waiting: true when no other copy holds the
    // lock file. False while another one does; no lock is held then (the shared one goes on the
    // way), and the lock file stays.
    bool PasarAExclusivo();
    // The exclusive lock back to shared, with no moment between them for another copy.
    void PasarACompartido();
    // Lets go of the lock; the exclusive one removes the lock file first.
    void Soltar();
    // The same after an open that did not go through: the lock file goes too when this lock
    // made it and no other copy holds it.
    void SoltarSinRastro();
    bool Tomado() const { return m_fd >= 0; }
    // The last failure came from a lock file that could not be created: the database's
    // folder does not let this user write.
    bool CarpetaSinEscritura() const { return m_sinEscritura; }

    // The writers' turn (needs the shared lock taken). Waits up to `esperaMs`; true when
    // taken (also when the lock file only allows reading: then there is no turn to keep).
    bool TomarTurno(int esperaMs);
    void SoltarTurno();

    // An import holds the write lock for its whole run; while it does, it marks it in the lock
    // file (one more byte), so that a copy waiting to write can tell a long import from a
    // plain busy database. The mark goes with the process when it ends, however it ends.
    void MarcarImportacion();
    void DesmarcarImportacion();
    // Whether another holder marks an import now.
    bool ImportacionAjena() const;

    // How long a start waits for another copy's compaction, repair or backup to end. A
    // compaction of a large database takes seconds; tests shorten it.
    static int EsperaReemplazoMs();
    static void FijarEsperaReemplazoMs(int ms);  // <= 0: the default
    // How long an open that must have the database alone (to bring it to this release's
    // version) tries for it: copies that start at the same moment hold it shared a short
    // while. Tests shorten it.
    static int EsperaASolasMs();
    static void FijarEsperaASolasMs(int ms);  // <= 0: the default
    // Test hook: the next Exclusivo calls it once, before its attempt (none: nothing).
    static void FijarGanchoPruebaExclusivo(std::function<void()> gancho);

private:
    bool Tomar(const QString& dbPath, int operation);
    int m_fd = -1;
    QByteArray m_ruta;  // the lock file
    bool m_exclusivo = false;
    bool m_creado = false;  // the lock file was made by this lock
    bool m_escritura = false;
    bool m_turno = false;
    bool m_importacion = false;
    bool m_sinEscritura = false;
};
