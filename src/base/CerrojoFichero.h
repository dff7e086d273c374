#pragma once
// An exclusive lock on a file, of the kind the kernel lets go when its holder ends however it
// ends (a kill included): a lock whose holder is gone is taken over at once, whatever the file
// holds. The holder removes the file as it lets go, while it still holds it; a lock counts only
// on the file that still bears the name, so one taken on a file removed meanwhile is taken again
// on the one there now. The name is never followed through a symbolic link: a link there (or a
// folder) is no lock.
#include <QString>

#include <functional>
#include <sys/types.h>

class CerrojoFichero {
public:
    enum class Toma {
        Tomado,
        Ocupado,     // another holder has it
        SinPermiso,  // the file can be neither made nor opened here (a folder this user cannot write to)
        SinCerrojo,  // there is no lock to take: the name is a link, a folder or another such thing, or
                     // the file system offers no locks
    };

    CerrojoFichero() = default;
    ~CerrojoFichero() { Soltar(); }
    CerrojoFichero(CerrojoFichero&& otro) noexcept;
    CerrojoFichero& operator=(CerrojoFichero&& otro) noexcept;
    CerrojoFichero(const CerrojoFichero&) = delete;
    CerrojoFichero& operator=(const CerrojoFichero&) = delete;

    // One attempt, without waiting, at the lock of `ruta`, made (empty) when it is missing.
    Toma Intentar(const QString& ruta);
    // The same, tried again every `pausaMs` while another holder has it, for `esperaMs` at most.
    Toma Esperar(const QString& ruta, int esperaMs, int pausaMs);
    // A file made new under `ruta` (never over one there) with the mode `modo` (less the umask),
    // locked from the start: a file its writer is still writing, which QuitarSiLibre leaves.
    // False (errno set) when it cannot be made; EEXIST when the name is taken, also when another
    // process got at the new file before its lock (it takes it for a file left and removes it).
    // When the lock fails for any other reason the new file is removed and errno is that reason.
    bool Nuevo(const QString& ruta, mode_t modo);

    bool Tomado() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Lets go, removing the file first when it still bears the name.
    void Soltar();

    // Removes the plain file `ruta` unless a process holds its lock: what a holder that ended
    // without letting go left. Never a link, a folder or a file it cannot lock.
    static void QuitarSiLibre(const QString& ruta);

    // Test hook: Nuevo calls it with the name between the file's making and its lock (none: nothing).
    static void FijarGanchoPruebaNuevo(std::function<void(const QString&)> gancho);
    // Test hook: Nuevo asks it first for the lock of the file it made; an error it answers (not 0)
    // stands for flock's (none: flock alone).
    static void FijarFlockPruebaNuevo(std::function<int(int)> flock);
    // Test hook: the next Esperar calls it once with the name, before its first attempt.
    static void FijarGanchoPruebaEsperar(std::function<void(const QString&)> gancho);

private:
    int m_fd = -1;
    QString m_ruta;
};
