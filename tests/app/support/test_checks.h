#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

#include "document/update_hint.h"
#include "project/project.h"

// Small checks several test files make. They live here once: the test
// program is compiled a batch of files at a time, where two files' own
// copies would collide.

namespace quarnet::test {

// The whole file, or nothing when it cannot be read.
inline QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The project's site names in order.
inline std::vector<std::string> Names(const ruvola::Project& p) {
    std::vector<std::string> names;
    for (const ruvola::Site& s : p.sites)
        names.push_back(s.name);
    return names;
}

// Whether a spy on a document's update signal saw `hint`.
inline bool HasHint(const QSignalSpy& spy, UpdateHint hint) {
    for (const QList<QVariant>& args : spy) {
        if (args.at(0).value<UpdateHint>() == hint) return true;
    }
    return false;
}

}  // namespace quarnet::test
