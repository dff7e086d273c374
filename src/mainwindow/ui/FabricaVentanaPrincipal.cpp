/*
 * Keeps a table, shared by the whole process, that maps window names to openers; RegistrarVentana
 * fills it and VentanaRegistrada and AbrirVentana read it. Registering a name again replaces its
 * opener, and an empty opener removes the name.
 */
#include "mainwindow/ui/FabricaVentanaPrincipal.h"

#include <QHash>

namespace {
QHash<QString, AbridorVentana>& Abridores() {
    // A function-local static is created on first use, so a registration made during static
    // initialisation still finds the table.
    static QHash<QString, AbridorVentana> h;
    return h;
}
}  // namespace

void RegistrarVentana(const QString& nombre, AbridorVentana abridor) {
    if (abridor)
        Abridores().insert(nombre, std::move(abridor));
    else
        Abridores().remove(nombre);
}

bool VentanaRegistrada(const QString& nombre) { return Abridores().contains(nombre); }

bool AbrirVentana(const QString& nombre, QWidget* padre, const QVariantMap& argumentos) {
    auto it = Abridores().constFind(nombre);
    if (it == Abridores().constEnd()) return false;
    const AbridorVentana abridor = *it;  // a copy: the opener may register others meanwhile
    abridor(padre, argumentos);
    return true;
}
