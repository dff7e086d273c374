#pragma once
// Readable texts in GoogleTest failure messages: a QString is printed as its text in quotes.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
