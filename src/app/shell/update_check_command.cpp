#include "shell/update_check_command.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>
#include <iostream>
#include <memory>
#include <optional>

#include "common/user_interface.h"
#include "shell/main_frame.h"
#include "shell/password_store.h"
#include "shell/product_art.h"
#include "shell/update_settings.h"
#include "update/update_check.h"

namespace quarnet {

using ruvola::Ui;
using ruvola::UpdateCheckResult;
using ruvola::UpdateOutcome;

namespace {

ruvola::UpdateServer ServerFromSettings(const UpdateServerSettings& settings,
                                        const QString& password) {
    ruvola::UpdateServer server;
    server.host = settings.host.toStdString();
    server.port = settings.port;
    server.account = settings.account.toStdString();
    server.password = password.toStdString();
    server.schema = settings.schema.toStdString();
    return server;
}

// Runs the check on a thread of the application's pool while `busy` is up.
// Empty when the user cancelled first.
std::optional<UpdateCheckResult> RunCheck(const ruvola::UpdateServer& server,
                                          QProgressDialog& busy) {
    auto promise = std::make_shared<QPromise<UpdateCheckResult>>();
    QFutureWatcher<UpdateCheckResult> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QObject::connect(&busy, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    watcher.setFuture(promise->future());
    promise->start();
    // The worker owns copies of all it uses: a cancelled check leaves it to
    // finish alone. The application waits for the pool's threads when it ends.
    QThreadPool::globalInstance()->start(
        [promise, server, version = GetProductVersion().toStdString()] {
            promise->addResult(ruvola::CheckForUpdate(server, version));
            promise->finish();
        });
    loop.exec();
    if (busy.wasCanceled() || !watcher.isFinished()) return std::nullopt;
    return watcher.result();
}

}  // namespace

void CheckForUpdates(CMainFrame& frame) {
    const UpdateServerSettings settings = LoadUpdateServerSettings();
    if (settings.host.trimmed().isEmpty()) {
        // Nothing is built in: without a server there is no one to ask, and the
        // client library's guess at one ends in a connection error that says
        // nothing about what to do.
        Ui().ShowMessage(kNoUpdateServerMessage);
        return;
    }

    QProgressDialog busy(QStringLiteral("Checking for updates..."), QStringLiteral("Cancel"), 0, 0,
                         &frame);
    busy.setWindowTitle(QStringLiteral("Check for Updates"));
    busy.setWindowModality(Qt::WindowModal);
    busy.setMinimumDuration(0);
    busy.setAutoClose(false);
    busy.setAutoReset(false);
    busy.show();

    const PasswordStore::Lookup password = Passwords().Read(UpdatePasswordKey(settings));
    if (busy.wasCanceled()) return;
    if (!password.error.isEmpty()) {
        // The check goes on without a password; the server's refusal says the rest.
        std::cerr << "Check for Updates: no password from the system keyring: "
                  << password.error.toStdString() << std::endl;
    }

    const std::optional<UpdateCheckResult> result =
        RunCheck(ServerFromSettings(settings, password.password), busy);
    busy.hide();
    if (!result) return;

    switch (result->outcome) {
        case UpdateOutcome::Failed:
            Ui().ShowMessage(ruvola::ErrorMessage(result->error));
            ruvola::WriteDiagnostic(std::cout, result->error);
            break;
        case UpdateOutcome::NewerRelease:
            // The application only closes when the user has the page to go to.
            if (Ui().AskOkCancel(ruvola::kNewVersionQuestion) && frame.OpenHomePage())
                QTimer::singleShot(0, &frame, &QWidget::close);
            break;
        case UpdateOutcome::UpToDate:
            Ui().ShowMessage(ruvola::kLatestVersionMessage);
            break;
    }
}

}  // namespace quarnet
