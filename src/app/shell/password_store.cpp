/*
 * Turns QtKeychain's asynchronous jobs into blocking calls. Each operation builds a job on its
 * stack, has RunJob drive it to the end and maps the job's error code to its result. Passwords()
 * picks the store anew on each call, so a replacement takes effect from the next call.
 */
#include "shell/password_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace quarnet {

namespace {

const QString kService = QStringLiteral("Quarnet");

// Runs `job` to its end in a local event loop.
void RunJob(QKeychain::Job& job, const QString& key) {
    // The job is a local of the caller, which still reads its error and text after it finishes, so
    // it must not delete itself.
    job.setAutoDelete(false);
    // A keyring that cannot be reached is an error, never a reason to write
    // the password into a plain file instead.
    job.setInsecureFallback(false);
    job.setKey(key);
    bool done = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    job.start();
    // If the job finished inside start(), quit() came before exec() and had no effect; waiting now
    // would never end.
    if (!done) loop.exec();
}

KeyringPasswordStore systemKeyring;
PasswordStore* installed = nullptr;

}  // namespace

PasswordStore::Lookup KeyringPasswordStore::Read(const QString& key) {
    QKeychain::ReadPasswordJob job(kService);
    RunJob(job, key);
    Lookup lookup;
    switch (job.error()) {
        case QKeychain::NoError:
            lookup.found = true;
            lookup.password = job.textData();
            break;
        // A missing entry is an answer, not a failure: found stays false and error empty.
        case QKeychain::EntryNotFound:
            break;
        default:
            lookup.error = job.errorString();
            break;
    }
    return lookup;
}

QString KeyringPasswordStore::Write(const QString& key, const QString& password) {
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(password);
    RunJob(job, key);
    return job.error() == QKeychain::NoError ? QString() : job.errorString();
}

QString KeyringPasswordStore::Remove(const QString& key) {
    QKeychain::DeletePasswordJob job(kService);
    RunJob(job, key);
    const bool gone = job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
    return gone ? QString() : job.errorString();
}

PasswordStore& Passwords() {
    return installed ? *installed : systemKeyring;
}

void SetPasswordStore(PasswordStore* store) {
    // The store must outlive its installation, since only the pointer is kept.
    installed = store;
}

}  // namespace quarnet
