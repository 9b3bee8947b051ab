/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stay in the global
 * namespace, where Qt declares its types.
 */
#pragma once

// Readable Qt values in GoogleTest failure messages.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    // Index 0 gets no separator: a, b prints {"a", "b"}, an empty list {}.
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << '}';
}

inline void PrintTo(const QUrl& url, std::ostream* os) {
    *os << url.toString().toStdString();
}
