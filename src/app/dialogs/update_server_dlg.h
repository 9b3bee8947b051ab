#pragma once

#include <QDialog>

#include "shell/update_settings.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace quarnet {

// "Update Server" (Help menu): where Check for Updates asks for the newest
// release (server, port, account, password, schema) and the home page it
// offers. Opens with the settings and the password stored for them; OK keeps
// the password in the system keyring (Passwords()) and the rest in the
// settings. A password the keyring refuses is reported and the dialog stays
// open, so nothing is half kept; an empty password removes the stored one.
class UpdateServerDlg : public QDialog {
    Q_OBJECT

  public:
    explicit UpdateServerDlg(QWidget* parent = nullptr);

    // What the fields say now.
    UpdateServerSettings Settings() const;

    QLineEdit* HostEdit() const { return host_; }
    QSpinBox* PortBox() const { return port_; }
    QLineEdit* AccountEdit() const { return account_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QLineEdit* SchemaEdit() const { return schema_; }
    QLineEdit* HomePageEdit() const { return homePage_; }
    QLabel* KeyringNote() const { return keyringNote_; }

  public slots:
    void accept() override;

  private:
    // Brings the keyring in line with the fields; empty on success.
    QString StorePassword();

    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* account_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* schema_ = nullptr;
    QLineEdit* homePage_ = nullptr;
    QLabel* keyringNote_ = nullptr;

    // As opened: the settings and whether a password was stored for them.
    UpdateServerSettings opened_;
    QString openedPassword_;
    bool openedFound_ = false;
};

}  // namespace quarnet
