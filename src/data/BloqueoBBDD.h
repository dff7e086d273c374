#pragma once
// Several copies of the program may work on one database file. Each running copy holds a
// shared lock on a lock file beside the database ("<file>.lock"); replacing the file
// (compaction, repair, backup) needs the exclusive lock, which fails while another copy
// has the database open.
#include <QString>

class BloqueoBBDD {
public:
    BloqueoBBDD() = default;
    ~BloqueoBBDD();
    BloqueoBBDD(const BloqueoBBDD&) = delete;
    BloqueoBBDD& operator=(const BloqueoBBDD&) = delete;

    // Shared lock; false when another process holds the exclusive one.
    bool Compartido(const QString& dbPath);
    // Exclusive lock without waiting; false while any other holder exists.
    bool Exclusivo(const QString& dbPath);
    void Soltar();
    bool Tomado() const { return m_fd >= 0; }

private:
    bool Tomar(const QString& dbPath, int operation);
    int m_fd = -1;
};
