// Text dumps that tests compare whole: every row of some tables, and a key tree of the
// template designer.
#pragma once

#include "data/Consultas.h"
#include "data/cRecordset.h"
#include "seqimport/designer/ArbolClaves.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// Every row of `tablas` (names written in the test), one text line per row, "~" for Null.
inline QString VolcadoTablas(std::initializer_list<const char*> tablas) {
    QString out;
    for (const char* t : tablas) {
        out += QLatin1String(t) + QLatin1String(":\n");
        ParaCadaFila(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)), {}, [&](cRecordset& rs) {
            QStringList campos;
            for (int i = 0; i < rs.FieldCount(); ++i) campos << (rs.IsNull(i) ? QStringLiteral("~") : rs.Text(i));
            out += QStringLiteral("  ") + campos.join(QLatin1Char('|')) + QLatin1Char('\n');
        });
    }
    return out;
}

// One line per node of a designer tree: its key, text and picture, children indented.
inline QString VolcadoArbol(const ArbolClaves& a) {
    QString s;
    for (int id : a.Ids()) {
        const auto& n = a.N(id);
        s += (n.padre < 0 ? QString() : QStringLiteral("  ")) + n.clave + QStringLiteral(" | ") + n.texto +
             QStringLiteral(" | ") + QString::number(n.imagen) + QLatin1Char('\n');
    }
    return s;
}
