/*
 * Edits the update server's settings together with the password held for them in the keyring. The
 * constructor loads both and remembers them as opened, so that StorePassword() can later tell what
 * changed. On OK, accept() brings the keyring in line first and saves the settings only if that
 * succeeds. When the keyring cannot be read at opening, the password field is disabled and OK
 * saves the settings alone.
 */
#include "dialogs/update_server_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/user_interface.h"
#include "shell/password_store.h"

namespace quarnet {

namespace {

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(260);
    return edit;
}

}  // namespace

UpdateServerDlg::UpdateServerDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Update Server"));
    opened_ = LoadUpdateServerSettings();
    const PasswordStore::Lookup stored = Passwords().Read(UpdatePasswordKey(opened_));
    openedPassword_ = stored.password;
    openedFound_ = stored.found;

    host_ = MakeEdit(this, QStringLiteral("host"), opened_.host);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("port"));
    // The range must come before the value: a spin box starts with 0 to 99, so a stored port of
    // 8080 would be cut to 99.
    port_->setRange(1, 65535);
    port_->setValue(opened_.port);
    account_ = MakeEdit(this, QStringLiteral("account"), opened_.account);
    password_ = MakeEdit(this, QStringLiteral("password"), openedPassword_);
    password_->setEchoMode(QLineEdit::Password);
    schema_ = MakeEdit(this, QStringLiteral("schema"), opened_.schema);
    homePage_ = MakeEdit(this, QStringLiteral("homePage"), opened_.homePage);

    keyringNote_ = new QLabel(this);
    keyringNote_->setWordWrap(true);
    if (stored.error.isEmpty()) {
        keyringNote_->setText(QStringLiteral(
            "The password is kept in the system keyring, never in the settings file."));
    } else {
        // Without a keyring there is nowhere safe to keep a password.
        password_->setEnabled(false);
        keyringNote_->setText(
            QStringLiteral("The system keyring cannot be reached (%1), so no password can be "
                           "kept. The other entries are kept as usual.")
                .arg(stored.error));
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Server:"), host_);
    form->addRow(QStringLiteral("&Port:"), port_);
    form->addRow(QStringLiteral("&Account:"), account_);
    form->addRow(QStringLiteral("Pass&word:"), password_);
    form->addRow(QStringLiteral("S&chema:"), schema_);
    form->addRow(QStringLiteral("&Home Page:"), homePage_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &UpdateServerDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(keyringNote_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

UpdateServerSettings UpdateServerDlg::Settings() const {
    UpdateServerSettings settings;
    // Spaces around the host and home page are dropped, while the account and schema are taken
    // exactly as typed.
    settings.host = host_->text().trimmed();
    settings.port = port_->value();
    settings.account = account_->text();
    settings.schema = schema_->text();
    settings.homePage = homePage_->text().trimmed();
    return settings;
}

void UpdateServerDlg::accept() {
    // The field is disabled only when the keyring failed at opening, and then the keyring is left
    // alone.
    if (password_->isEnabled()) {
        const QString error = StorePassword();
        if (!error.isEmpty()) {
            ruvola::Ui().ShowMessage("The password could not be kept in the system keyring: " +
                                     error.toStdString() + "\r\nNothing was changed.");
            return;
        }
    }
    // Saved after the password, so a refused write returns above with the old settings still in
    // place.
    SaveUpdateServerSettings(Settings());
    QDialog::accept();
}

QString UpdateServerDlg::StorePassword() {
    const QString oldKey = UpdatePasswordKey(opened_);
    // The key is derived from the settings, so edited fields can move the password to another key.
    const QString newKey = UpdatePasswordKey(Settings());
    const QString password = password_->text();
    if (newKey == oldKey && password == openedPassword_) return QString();
    if (!password.isEmpty()) {
        // The new entry is written before the old one is removed, so a failed write leaves the old
        // password stored.
        const QString error = Passwords().Write(newKey, password);
        if (!error.isEmpty()) return error;
    }
    // The entry of the server as opened goes when it is no longer wanted:
    // another server, or no password.
    if (openedFound_ && (newKey != oldKey || password.isEmpty())) {
        const QString error = Passwords().Remove(oldKey);
        // Under an unchanged key a failed removal means the cleared password is still stored, so
        // it is reported. Under a new key it only leaves the former entry behind, and OK goes on.
        if (!error.isEmpty() && newKey == oldKey) return error;
    }
    return QString();
}

}  // namespace quarnet
