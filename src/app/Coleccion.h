#pragma once
// A small keyed collection of values, in the order they were added. Keys compare without
// regard to case; reading a key that is not there raises error 5.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Coleccion {
public:
    Coleccion() = default;

    // Adds `value` under `key`. A key already present raises error 457.
    void Add(const QString& key, const QVariant& value);
    // Adds or replaces.
    void Set(const QString& key, const QVariant& value);
    // The value under `key`; raises AppError 5 when the key is missing.
    QVariant Item(const QString& key) const;
    // The value as text (Null reads as the empty text); raises when the key is missing.
    QString Text(const QString& key) const;
    // The value under `key`, or `def` when missing.
    QVariant Value(const QString& key, const QVariant& def = {}) const;
    bool Exists(const QString& key) const;
    bool IsNull(const QString& key) const;  // missing keys raise
    void Remove(const QString& key);
    int Count() const { return int(m_items.size()); }
    QStringList Keys() const;

private:
    int IndexOf(const QString& key) const;
    QList<QPair<QString, QVariant>> m_items;
};
