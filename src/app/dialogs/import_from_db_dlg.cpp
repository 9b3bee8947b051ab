/*
 * Connects to a database, lets the user map its columns and adds its rows to the document's
 * project as sites. SelectAccess and SelectDbase open the connection held in selection_, and both
 * end in AfterSelection, which clears the mapping and enables the two buttons that need a
 * connection. ConfigureColumns then fills mapping_, and BuildInput reads the records with it,
 * changing the project only once the whole read has succeeded. Both of these return at once when
 * nothing is connected.
 */
#include "dialogs/import_from_db_dlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/user_interface.h"
#include "database/site_records.h"
#include "dialogs/configure_db_dlg.h"
#include "dialogs/file_dialogs.h"
#include "document/document_edit.h"
#include "document/quorrel_doc.h"
#include "project/import/add_database_site.h"
#include "shell/file_names.h"
#include "shell/wait_cursor.h"

namespace quarnet {

ImportFromDbDlg::ImportFromDbDlg(CQuorrelDoc& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setWindowTitle(QStringLiteral("Import from Database"));

    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("Current:"), this));
    current_ = new QLabel(QStringLiteral("None Selected"), this);
    current_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    current_->setMinimumWidth(360);
    current->addWidget(current_, 1);

    auto* access = new QPushButton(QStringLiteral("Select Access"), this);
    auto* dbase = new QPushButton(QStringLiteral("Select dBase"), this);
    configure_ = new QPushButton(QStringLiteral("Configure Columns"), this);
    build_ = new QPushButton(QStringLiteral("Build Input"), this);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    // Enter closes the dialog. Closing imports nothing, as each "Build Input" has already changed
    // the project.
    done->setDefault(true);
    connect(access, &QPushButton::clicked, this, &ImportFromDbDlg::SelectAccess);
    connect(dbase, &QPushButton::clicked, this, &ImportFromDbDlg::SelectDbase);
    connect(configure_, &QPushButton::clicked, this, &ImportFromDbDlg::ConfigureColumns);
    connect(build_, &QPushButton::clicked, this, &ImportFromDbDlg::BuildInput);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Nothing to configure or read before a database is connected.
    configure_->setEnabled(false);
    build_->setEnabled(false);

    auto* buttons = new QGridLayout;
    buttons->addWidget(access, 0, 0);
    buttons->addWidget(dbase, 0, 1);
    buttons->addWidget(configure_, 1, 0);
    buttons->addWidget(build_, 1, 1);
    buttons->addWidget(done, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(current);
    layout->addLayout(buttons);
}

ImportFromDbDlg::~ImportFromDbDlg() = default;

// Finds a button by its exact text, so changing a label above also changes what callers must ask
// for. Gives null when no button has the text.
QPushButton* ImportFromDbDlg::Button(const QString& text) const {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

void ImportFromDbDlg::SelectAccess() {
    const QString path =
        Dialogs().GetOpenFileName(this, QStringLiteral("Select Access"),
                                  QStringLiteral("Microsoft Access Driver (*.mdb);;All Files (*)"));
    // Cancelling the file dialog leaves the present connection and its mapping as they are.
    if (path.isEmpty()) return;
    std::string message;
    {
        // The inner block ends the wait cursor before AfterSelection runs, which may open a
        // message box.
        WaitCursor wait;
        message = selection_.SelectAccess(LocalPath(path));
    }
    AfterSelection(message);
}

void ImportFromDbDlg::SelectDbase() {
    const QString folder =
        Dialogs().GetExistingDirectory(this, QStringLiteral("Search for dBase directory"));
    if (folder.isEmpty()) return;
    std::string message;
    {
        WaitCursor wait;
        message = selection_.SelectDbase(LocalPath(folder));
    }
    AfterSelection(message);
}

// Runs after a failed selection as well as a good one. The location and the buttons are brought up
// to date before the message is shown, so the dialog behind it already matches the connection.
void ImportFromDbDlg::AfterSelection(const std::string& message) {
    // The table and columns chosen belong to the database they were chosen
    // in: another one (or none) starts without them.
    mapping_ = ruvola::ColumnMapping();
    current_->setText(QString::fromStdString(selection_.LocationText()));
    configure_->setEnabled(selection_.IsConnected());
    build_->setEnabled(selection_.IsConnected());
    if (!message.empty()) ruvola::Ui().ShowMessage(message);
}

void ImportFromDbDlg::ConfigureColumns() {
    // The disabled button stops a click, but the action is public and can also be called directly.
    if (!selection_.IsConnected()) return;
    ConfigureDbDlg dialog(selection_.Database(), mapping_, this);
    // Cancel keeps the earlier mapping, which is also what the dialog starts from the next time.
    if (dialog.exec() == QDialog::Accepted) mapping_ = dialog.Mapping();
}

void ImportFromDbDlg::BuildInput() {
    if (!selection_.IsConnected()) return;
    ruvola::SiteRecords read;
    {
        WaitCursor wait;
        read = ruvola::ReadSiteRecords(selection_.Database(), mapping_);
    }
    // A read error and an empty result both return before the edit is made, so neither leaves a
    // step to undo.
    if (!read.error.empty()) {
        ruvola::Ui().ShowMessage(read.error);
        return;
    }
    if (read.records.empty()) {
        ruvola::Ui().ShowMessage("Table \"" + mapping_.table +
                                 "\" has no rows; nothing was imported.");
        return;
    }
    // Every row is read before the project changes, so a bad row leaves it
    // as it was; the rows that are read go in as one step.
    auto* edit = new ProjectSnapshotEdit(doc_, QStringLiteral("Add From DB"));
    for (const ruvola::DatabaseSiteRecord& record : read.records)
        ruvola::AddDatabaseSite(doc_.GetProject(), record);
    doc_.PushEdit(edit);
    // One refresh after the loop; the views are not told of each site.
    doc_.UpdateAllViews(UpdateHint::RefreshAll);
}

}  // namespace quarnet
