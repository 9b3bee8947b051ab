#pragma once

#include <QMap>
#include <QString>

#include "shell/password_store.h"

namespace quarnet::test {

// Keeps passwords in memory in place of the system keyring (which has tests
// of its own, keyring_store_test.cpp). `readError` and `writeError`, when set,
// are the errors reads and changes give, as from a keyring that cannot be
// reached or that refuses.
class MemoryPasswordStore : public PasswordStore {
  public:
    QMap<QString, QString> entries;
    QString readError;
    QString writeError;
    int reads = 0;

    Lookup Read(const QString& key) override {
        ++reads;
        Lookup lookup;
        if (!readError.isEmpty()) {
            lookup.error = readError;
        } else if (entries.contains(key)) {
            lookup.found = true;
            lookup.password = entries.value(key);
        }
        return lookup;
    }
    QString Write(const QString& key, const QString& password) override {
        if (writeError.isEmpty()) entries.insert(key, password);
        return writeError;
    }
    QString Remove(const QString& key) override {
        if (writeError.isEmpty()) entries.remove(key);
        return writeError;
    }
};

}  // namespace quarnet::test
