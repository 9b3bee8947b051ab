// The system keyring, for real: gnome-keyring's Secret Service on a private
// session bus (support/keyring_session.h), never the user's own keyring.
// Skipped, saying why, where that service cannot be started.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QSpinBox>

#include "dialogs/update_server_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/password_store.h"
#include "support/app_fixture.h"
#include "support/keyring_session.h"
#include "support/update_test_server.h"

namespace quarnet::test {
namespace {

using ruvola::test::UpdateTestServer;

// Stores passwords in a live Secret Service, first through the store alone and then along the path
// a user takes. The second test enters the server's details in the dialog, reads the password back
// under the key built from the saved settings, and runs the update check with it. Each test starts
// or joins the session in SetUp, and a session that cannot be had skips the test rather than
// failing it.
class KeyringStoreTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        const std::string error = StartKeyringSession();
        if (!error.empty()) GTEST_SKIP() << "No keyring service could be started: " << error;
    }
};

TEST_F(KeyringStoreTest, KeepsReplacesAndRemovesAPassword) {
    KeyringPasswordStore keyring;
    // The key is plain text to the store, while the password below has a non-ASCII letter, so a
    // wrong encoding on the way in or out would show.
    const QString key = QStringLiteral("update server tester@127.0.0.1:1");
    EXPECT_EQ(keyring.Write(key, QStringLiteral("first pässword")), QString());
    PasswordStore::Lookup lookup = keyring.Read(key);
    EXPECT_TRUE(lookup.found);
    EXPECT_EQ(lookup.password, QStringLiteral("first pässword"));
    EXPECT_EQ(lookup.error, QString());

    // A second Write under the same key replaces the first value; no Remove is needed in between.
    EXPECT_EQ(keyring.Write(key, QStringLiteral("second")), QString());
    EXPECT_EQ(keyring.Read(key).password, QStringLiteral("second"));

    EXPECT_EQ(keyring.Remove(key), QString());
    lookup = keyring.Read(key);
    EXPECT_FALSE(lookup.found);
    EXPECT_EQ(lookup.error, QString());
    EXPECT_EQ(keyring.Remove(key), QString());  // nothing left to remove is no error
}

TEST_F(KeyringStoreTest, ThePasswordEnteredInTheDialogLogsTheCheckIn) {
    UpdateTestServer server;
    ASSERT_EQ(server.Error(), "");
    ASSERT_EQ(server.SetReleaseVersion("1, 5, 83, 0"), "");
    ASSERT_TRUE(Start());

    UpdateServerDlg dlg(&Frame());
    dlg.HostEdit()->setText(QStringLiteral("127.0.0.1"));
    dlg.PortBox()->setValue(server.Port());
    dlg.AccountEdit()->setText(UpdateTestServer::kAccount);
    dlg.PasswordEdit()->setText(UpdateTestServer::kPassword);
    dlg.SchemaEdit()->setText(UpdateTestServer::kSchema);
    dlg.accept();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    // A fresh store object reads it back, so the value must have come from the keyring. The key is
    // rebuilt from the settings, which accept() must therefore have saved too.
    EXPECT_EQ(KeyringPasswordStore().Read(UpdatePasswordKey(LoadUpdateServerSettings())).password,
              QString::fromUtf8(UpdateTestServer::kPassword));

    ASSERT_TRUE(Frame().RunCommand(cmd::kCheckForUpdates));
    EXPECT_EQ(ui_.messages, std::vector<std::string>{"You have the latest version of the model."});
}

}  // namespace
}  // namespace quarnet::test
