// The Update Server dialog: the settings it shows and keeps, and the password
// that goes to the keyring (a store in memory here) and nowhere else.
#include "dialogs/update_server_dlg.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "shell/app_settings.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/memory_password_store.h"
#include "support/modal_answerer.h"

namespace quarnet::test {
namespace {

// Drives the Update Server dialog against saved settings and a password store held in memory. The
// fixture starts the application, saves the values built here and files one password under the key
// made from them. The tests edit the dialog's widgets and end it with accept() or reject(). They
// then look at the reloaded settings, the store's entries, the recorded messages or the raw
// settings file. Expected values start from this same function, so a change here moves both the
// starting state and what the tests expect.
UpdateServerSettings Stored() {
    UpdateServerSettings settings;
    settings.host = QStringLiteral("db.example.org");
    settings.port = 3306;
    settings.account = QStringLiteral("reader");
    settings.schema = QStringLiteral("updates");
    settings.homePage = QStringLiteral("https://example.org/ruvola");
    return settings;
}

// Compares all five fields that Stored() fills in. A field added to the settings has to be added
// here as well, or the tests would not notice its loss.
bool operator==(const UpdateServerSettings& a, const UpdateServerSettings& b) {
    return a.host == b.host && a.port == b.port && a.account == b.account && a.schema == b.schema &&
           a.homePage == b.homePage;
}

// Returns the raw bytes of the settings file. sync() comes first because the file is read
// directly, past the settings object and any change it has not yet written. A file that cannot be
// opened gives an empty array, so a check that some text is absent needs a partner that finds text
// which must be present.
QByteArray SettingsFile() {
    const auto settings = OpenSettings();
    settings->sync();
    QFile file(settings->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UpdateServerDlgTest : public AppTest {
  protected:
    // The memory store is installed before Start(), so code run at start-up already finds it. The
    // password is filed under the key of the same settings that are saved, which is how the dialog
    // can find it.
    void SetUp() override {
        AppTest::SetUp();
        SetPasswordStore(&passwords_);
        ASSERT_TRUE(Start());
        SaveUpdateServerSettings(Stored());
        passwords_.entries.insert(UpdatePasswordKey(Stored()), QStringLiteral("old secret"));
    }
    // The global store pointer is cleared only after the base class has torn down, and before
    // passwords_ is destroyed along with the fixture.
    void TearDown() override {
        AppTest::TearDown();
        SetPasswordStore(nullptr);
    }

    MemoryPasswordStore passwords_;
};

TEST_F(UpdateServerDlgTest, TheHelpMenuOpensItWithTheSettingsAndTheStoredPassword) {
    UpdateServerSettings shown;
    QString password;
    bool masked = false;
    QString title;
    // This has to exist before the command runs, because a modal dialog holds RunCommand() until
    // it closes. The lambda copies what it sees into locals for the checks below, and its reject()
    // lets the command return.
    ModalAnswerer<UpdateServerDlg> look([&](UpdateServerDlg& dlg) {
        title = dlg.windowTitle();
        shown = dlg.Settings();
        password = dlg.PasswordEdit()->text();
        masked = dlg.PasswordEdit()->echoMode() == QLineEdit::Password;
        dlg.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(cmd::kUpdateServer));
    EXPECT_EQ(look.Count(), 1);
    EXPECT_EQ(title, QStringLiteral("Update Server"));
    EXPECT_TRUE(shown == Stored());
    EXPECT_EQ(password, QStringLiteral("old secret"));
    EXPECT_TRUE(masked);
}

TEST_F(UpdateServerDlgTest, OkKeepsThePasswordInTheKeyringOnlyAndForTheNewServer) {
    UpdateServerDlg dlg(&Frame());
    // The spaces around the host are deliberate: the saved name is expected without them.
    dlg.HostEdit()->setText(QStringLiteral("  updates.example.net "));
    dlg.PortBox()->setValue(3307);
    dlg.PasswordEdit()->setText(QStringLiteral("new secret"));
    dlg.SchemaEdit()->setText(QStringLiteral("releases"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    UpdateServerSettings expected = Stored();
    expected.host = QStringLiteral("updates.example.net");
    expected.port = 3307;
    expected.schema = QStringLiteral("releases");
    EXPECT_TRUE(LoadUpdateServerSettings() == expected);
    // The old server's entry is gone: a password only goes to its own server.
    EXPECT_EQ(
        passwords_.entries,
        (QMap<QString, QString>{{UpdatePasswordKey(expected), QStringLiteral("new secret")}}));
    const QByteArray file = SettingsFile();
    EXPECT_TRUE(file.contains("updates.example.net"));
    // The word "secret" occurs in both the old and the new password, so this one check covers
    // both.
    EXPECT_FALSE(file.contains("secret"));
}

TEST_F(UpdateServerDlgTest, AnEmptyPasswordRemovesTheStoredOne) {
    UpdateServerDlg dlg(&Frame());
    dlg.PasswordEdit()->clear();
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // An empty password means no entry at all, not an entry with an empty value.
    EXPECT_TRUE(passwords_.entries.isEmpty());
}

TEST_F(UpdateServerDlgTest, APasswordTheKeyringRefusesKeepsTheDialogOpenAndChangesNothing) {
    passwords_.writeError = QStringLiteral("The keyring is locked");
    UpdateServerDlg dlg(&Frame());
    // The dialog must be shown first: isVisible() below would be false for one that never was,
    // whether or not accept() had closed it.
    dlg.show();
    dlg.HostEdit()->setText(QStringLiteral("elsewhere.example.org"));
    dlg.PasswordEdit()->setText(QStringLiteral("new secret"));
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ui_.messages,
              std::vector<std::string>{"The password could not be kept in the system keyring: The "
                                       "keyring is locked\r\nNothing was changed."});
    // The new host is valid by itself, yet it is not kept when its password is refused, so
    // settings and keyring still match.
    EXPECT_TRUE(LoadUpdateServerSettings() == Stored());
    EXPECT_EQ(passwords_.entries.value(UpdatePasswordKey(Stored())), QStringLiteral("old secret"));
}

TEST_F(UpdateServerDlgTest, WithoutAKeyringNoPasswordIsTakenButTheRestIsKept) {
    // The read error is set before the dialog is built, because the password field is already
    // expected to be disabled right after construction.
    passwords_.readError = QStringLiteral("Cannot autolaunch D-Bus without X11 $DISPLAY");
    UpdateServerDlg dlg(&Frame());
    EXPECT_FALSE(dlg.PasswordEdit()->isEnabled());
    EXPECT_TRUE(dlg.KeyringNote()->text().contains(passwords_.readError));
    dlg.AccountEdit()->setText(QStringLiteral("someone"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(LoadUpdateServerSettings().account, QStringLiteral("someone"));
    // The note inside the dialog carries the keyring's error, so OK brings up no message about it.
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace
}  // namespace quarnet::test
