/*
 * Maps resource numbers to texts: the entries compiled in from the included tables become, on
 * first use, one hash that every lookup shares. Recurso adds the session language times 10000 to a
 * four-digit code.
 */
#include "app/Recursos.h"

#include "base/AppError.h"
#include "app/Globals.h"

#include <QHash>

namespace {
struct Entry {
    long number;
    const char16_t* text;
};

constexpr Entry kTabla[] = {
#include "app/RecursosTabla.inc"
// Each subsystem keeps the strings it adds in a table of its own folder (the build lists them).
#include "RecursosSubsistemas.inc"
};

const QHash<long, QString>& Tabla() {
    static const QHash<long, QString> tabla = [] {
        QHash<long, QString> t;
        t.reserve(int(std::size(kTabla)));
        // A number listed twice keeps the text of its later entry.
        for (const Entry& e : kTabla) t.insert(e.number, QString::fromUtf16(e.text));
        return t;
    }();
    return tabla;
}
}  // namespace

QString CargarRecurso(long number) {
    auto it = Tabla().constFind(number);
    if (it == Tabla().constEnd())
        throw AppError(326, QStringLiteral("No se encuentra el recurso %1").arg(number), QStringLiteral("LoadResString"));
    return *it;
}

// With gintIdioma 1, code 675 gives 10675.
QString Recurso(int code) { return CargarRecurso(long(gintIdioma) * 10000 + code); }

bool ExisteRecurso(long number) { return Tabla().contains(number); }

QString TituloPrograma() { return CargarRecurso(10675); }
