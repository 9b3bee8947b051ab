#pragma once

#include <QString>

namespace quarnet {

// Where the app keeps passwords: never in the settings file, never in a log
// or a message. The app uses the system keyring; tests may install another
// store. Every call waits for its answer in an event loop of its own, so the
// windows keep painting (a keyring may ask the user to unlock it).
class PasswordStore {
  public:
    struct Lookup {
        QString password;
        bool found = false;
        QString error;  // empty when the store answered (found or not)
    };

    virtual ~PasswordStore() = default;

    virtual Lookup Read(const QString& key) = 0;
    // Empty on success, else why the password could not be kept.
    virtual QString Write(const QString& key, const QString& password) = 0;
    // Empty on success (also when there was nothing to remove).
    virtual QString Remove(const QString& key) = 0;
};

// The system keyring (the Secret Service on Linux, through QtKeychain), the
// entries under the service "Quarnet". Never falls back to a file.
class KeyringPasswordStore : public PasswordStore {
  public:
    Lookup Read(const QString& key) override;
    QString Write(const QString& key, const QString& password) override;
    QString Remove(const QString& key) override;
};

// The process-wide store; never null (the system keyring when none installed).
PasswordStore& Passwords();

// Installs `store` (not owned); nullptr restores the system keyring.
void SetPasswordStore(PasswordStore* store);

}  // namespace quarnet
