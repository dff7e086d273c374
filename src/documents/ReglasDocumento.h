#pragma once
// The rules a document code carries, in one place: which families have a due date, which
// let the user choose the note type, which have an amount limit, which one has the 45-day
// window; the bank's own entity and the code whose number has no check digit. The entry
// checks, the grid edit, the export checks and the send-file imports all ask here.
//
// A document code is four digits; its family is the first two.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace ReglasDocumento {

// The bank's own entity: an account there belongs to the bank's own remittance types.
inline const QString EntidadPropia = QStringLiteral("0999");
// The code whose document number carries no check digit.
inline const QString CodigoSinControlNumero = QStringLiteral("8299");
// The family with a due date at most 45 days before the process date, no note type, and
// refused in the bank's own remittance types.
inline const QString FamiliaPlazo45 = QStringLiteral("77");
// The family whose note type is always "al portador".
inline const QString FamiliaAlPortador = QStringLiteral("90");

// The family of a document code: its first two characters.
inline QString Familia(const QString& codDoc) { return codDoc.left(2); }
inline QStringView Familia(QStringView codDoc) { return codDoc.left(2); }

// Families whose documents carry a due date.
inline const QStringList& FamiliasConVencimiento() {
    static const QStringList f{QStringLiteral("82"), QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("83"),
                               FamiliaPlazo45};
    return f;
}
// Families whose amount must stay below the configured limit (Importe Validacion).
inline const QStringList& FamiliasConLimiteImporte() {
    static const QStringList f{QStringLiteral("43"), QStringLiteral("76"), QStringLiteral("83"), QStringLiteral("91"),
                               FamiliaPlazo45};
    return f;
}

// Whether `familia` is one of `familias` (compared character by character: every document
// of an import asks).
inline bool EsUnaDe(const QStringList& familias, QStringView familia) {
    for (const QString& f : familias)
        if (f.size() == familia.size() && std::equal(f.cbegin(), f.cend(), familia.cbegin())) return true;
    return false;
}
inline bool ConVencimiento(QStringView familia) { return EsUnaDe(FamiliasConVencimiento(), familia); }
inline bool ConLimiteImporte(QStringView familia) { return EsUnaDe(FamiliasConLimiteImporte(), familia); }
// Families with a due date whose documents carry the note type (all but the 45-day one).
inline bool ConCobroTimbre(QStringView familia) { return ConVencimiento(familia) && familia != FamiliaPlazo45; }
inline bool EsPlazo45(QStringView familia) { return familia == FamiliaPlazo45; }

inline bool EsEntidadPropia(QStringView entidad) { return entidad == EntidadPropia; }
// Whether the document number of this code carries a check digit.
inline bool ControlaNumero(QStringView codDoc) { return codDoc != CodigoSinControlNumero; }

}  // namespace ReglasDocumento
