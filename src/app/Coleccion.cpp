/*
 * A keyed list of QVariant values kept as key–value pairs in insertion order, searched linearly by
 * IndexOf, which every other method goes through. Keys match without regard to case, so "Clave"
 * and "CLAVE" are one key. Add and Set never create a second entry for a key. Item, Text and
 * IsNull raise on a missing key, while Value falls back to a default.
 */
#include "app/Coleccion.h"

#include "base/AppError.h"

#include <QStringList>

// Linear scan; gives the first case-insensitive match or -1, so each lookup costs one pass over
// the items.
int Coleccion::IndexOf(const QString& key) const {
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Coleccion::Add(const QString& key, const QVariant& value) {
    if (IndexOf(key) >= 0)
        throw AppError(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"),
                       QStringLiteral("Coleccion.Add"));
    m_items.append({key, value});
}

void Coleccion::Set(const QString& key, const QVariant& value) {
    const int i = IndexOf(key);
    // Replacing keeps the item's position and its key as first written.
    if (i >= 0) m_items[i].second = value;
    else m_items.append({key, value});
}

QVariant Coleccion::Item(const QString& key) const {
    const int i = IndexOf(key);
    if (i < 0)
        throw AppError(ErrNum::ArgumentoInvalido,
                       QStringLiteral("Argumento o llamada a procedimiento no válida: falta el elemento \"%1\"").arg(key),
                       QStringLiteral("Coleccion.Item"));
    return m_items[i].second;
}

QString Coleccion::Text(const QString& key) const {
    const QVariant v = Item(key);
    if (!v.isValid() || v.isNull()) return QString();
    return v.toString();
}

QVariant Coleccion::Value(const QString& key, const QVariant& def) const {
    const int i = IndexOf(key);
    return i < 0 ? def : m_items[i].second;
}

bool Coleccion::Exists(const QString& key) const { return IndexOf(key) >= 0; }

bool Coleccion::IsNull(const QString& key) const {
    const QVariant v = Item(key);
    // A null QString does not count as Null here; only an invalid variant or a null of another
    // type does.
    return !v.isValid() || (v.isNull() && v.typeId() != QMetaType::QString);
}

void Coleccion::Remove(const QString& key) {
    const int i = IndexOf(key);
    if (i >= 0) m_items.removeAt(i);
}

QStringList Coleccion::Keys() const {
    QStringList k;
    // Keys come out in insertion order, spelled as they were added.
    for (const auto& p : m_items) k << p.first;
    return k;
}
