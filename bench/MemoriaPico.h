#pragma once
// Resident memory of the benchmark process (Linux): the high-water mark can be brought back
// to the current size before a stretch of work, so each size reports its own peak.
#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace MemoriaPico {
// kB of a "Vm...:" line of /proc/self/status; -1 when it cannot be read.
inline long LeerKb(const char* campo) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char linea[256];
    long kb = -1;
    const size_t largo = std::strlen(campo);
    while (std::fgets(linea, sizeof linea, f))
        if (std::strncmp(linea, campo, largo) == 0 && linea[largo] == ':') {
            std::sscanf(linea + largo + 1, "%ld", &kb);
            break;
        }
    std::fclose(f);
    return kb;
}
// The peak starts again from the current resident size, after the allocator has given back
// what it holds free (so memory freed by an earlier stretch is not counted as in use).
inline void Reiniciar() {
    malloc_trim(0);
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
inline double ActualMB() { return double(LeerKb("VmRSS")) / 1024.0; }
inline double PicoMB() { return double(LeerKb("VmHWM")) / 1024.0; }
}  // namespace MemoriaPico
