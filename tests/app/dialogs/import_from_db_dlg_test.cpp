// "Add From DB": the "Import from Database" and "Configure DB" dialogs on a
// real dBase folder and Access file, and what the import does to the
// document's project and undo stack.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <optional>

#include "database/dbase_files.h"
#include "database/odbc_fixture.h"
#include "dialogs/configure_db_dlg.h"
#include "dialogs/import_from_db_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"
#include "support/modal_answerer.h"
#include "support/test_checks.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;
using ruvola::SiteField;
using ruvola::test::DbfField;

// Returns the texts in display order, so the comparisons below check the order of the entries as
// well as their content.
QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int k = 0; k < box.count(); ++k)
        items << box.itemText(k);
    return items;
}

// Each test starts with a document holding one site, W1, and a dBase folder with two tables. W1
// also occurs in WELLS, so an import has one site to update and one, W9, to add.
class ImportFromDbTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        // Built here and not as a plain member because its folder lies under dir_. It must be in
        // place before a dialog opens a database.
        odbc_.emplace(std::filesystem::path(dir_.filePath(QStringLiteral("odbc")).toStdString()));
        ASSERT_TRUE(odbc_->DriversInstalled()) << ruvola::test::kNoDrivers;

        doc_ = app_->NewDocument(DisplayMode::Modified);
        ASSERT_NE(doc_, nullptr);
        ruvola::Project& p = doc_->GetProject();
        ruvola::Site& w1 = p.sites[static_cast<size_t>(p.AddSite("W1", "mine"))];
        // The three values differ from those in WELLS, so a test can tell whether an import
        // replaced or kept each one.
        w1.distanceToStream = 10;
        w1.effectiveSdf = 20;
        w1.transmissivity = 30;

        folder_ = dir_.filePath(QStringLiteral("dbase"));
        std::filesystem::create_directories(folder_.toStdString());
        WriteWells("5");
        // A second table, whose name contains a space, so that the list of tables has a name that
        // must be shown in brackets.
        ruvola::test::WriteDbf(folder_.toStdString() + "/pond data.dbf", {{"ID", FTInteger, 4}},
                               {{"1"}});
    }

    // WELLS: W1 (100 m from the river, an SDF of 0) and W9, with the
    // transmissivity `trans` for W9.
    void WriteWells(const std::string& trans) {
        // Values are passed as text, which lets a test put something that is not a number, such as
        // "abc", into a numeric column.
        ruvola::test::WriteDbf(folder_.toStdString() + "/WELLS.dbf",
                               {{"NAME", FTString, 10},
                                {"RIVERDIST", FTDouble, 12, 2},
                                {"TRANS", FTDouble, 12, 2},
                                {"SDF", FTDouble, 12, 2}},
                               {{"W1", "100", "5", "0"}, {"W9", "50", trans, "40"}});
    }

    // Selects the dBase folder and maps WELLS with the usual names, the
    // distances in meters.
    void SelectAndConfigure(ImportFromDbDlg& dlg) {
        // The answer for the folder dialog has to be set before SelectDbase asks for it.
        dialogs_.answers = {folder_};
        dlg.SelectDbase();
        // Must exist before ConfigureColumns is called: that call opens a modal dialog, which
        // would otherwise wait for a user.
        ModalAnswerer<ConfigureDbDlg> configure([](ConfigureDbDlg& c) {
            c.TableBox()->setCurrentIndex(c.TableBox()->findText(QStringLiteral("WELLS")));
            c.MetersBox()->setChecked(true);
            c.OkButton()->click();
        });
        dlg.ConfigureColumns();
        // Confirms that the dialog really opened and was answered; otherwise the caller would go
        // on without a mapping.
        ASSERT_EQ(configure.Count(), 1);
    }

    std::optional<ruvola::test::ScopedOdbcConfig> odbc_;
    CQuorrelDoc* doc_ = nullptr;
    QString folder_;
};

TEST_F(ImportFromDbTest, TheCommandOpensTheDialogAndDoneAloneChangesNothing) {
    // Counts the calls of the handler. Without it the test would pass even if the command opened
    // no dialog, because the expectations inside would not run.
    int shown = 0;
    ModalAnswerer<ImportFromDbDlg> done([&](ImportFromDbDlg& dlg) {
        ++shown;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import from Database"));
        EXPECT_EQ(dlg.CurrentText()->text(), QStringLiteral("None Selected"));
        for (const char* text : {"Select Access", "Select dBase", "Done"})
            EXPECT_TRUE(dlg.Button(QString::fromLatin1(text))->isEnabled()) << text;
        // Nothing to configure or read before a database is selected.
        EXPECT_FALSE(dlg.Button(QStringLiteral("Configure Columns"))->isEnabled());
        EXPECT_FALSE(dlg.Button(QStringLiteral("Build Input"))->isEnabled());
        dlg.Button(QStringLiteral("Done"))->click();
    });
    ASSERT_TRUE(Frame().RunCommand(cmd::kAddFromDb));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Names(doc_->GetProject()), std::vector<std::string>{"W1"});
    EXPECT_FALSE(doc_->IsModified());
    // Opening and closing the dialog must not leave an empty undo step either.
    EXPECT_EQ(doc_->UndoStack().count(), 0);
}

TEST_F(ImportFromDbTest, ConfigureDbListsTablesAndPreselectsColumnsByName) {
    ImportFromDbDlg dlg(*doc_);
    dialogs_.answers = {folder_};
    dlg.SelectDbase();
    EXPECT_EQ(dialogs_.titles, QStringList{QStringLiteral("Search for dBase directory")});
    EXPECT_EQ(dlg.CurrentText()->text(), QStringLiteral("Database location: ") + folder_);
    EXPECT_TRUE(dlg.Button(QStringLiteral("Configure Columns"))->isEnabled());
    EXPECT_TRUE(dlg.Button(QStringLiteral("Build Input"))->isEnabled());
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();

    int shown = 0;
    {
        // Lives in its own block so that it is gone before the second answerer below is created,
        // and each opening is handled by the intended one.
        ModalAnswerer<ConfigureDbDlg> first([&](ConfigureDbDlg& c) {
            ++shown;
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Configure DB"));
            // A name with a space is shown in brackets.
            EXPECT_EQ(Items(*c.TableBox()),
                      (QStringList{QStringLiteral("WELLS"), QStringLiteral("[pond data]")}));
            EXPECT_EQ(c.TableBox()->currentText(), QStringLiteral("WELLS"));
            EXPECT_EQ(Items(*c.ColumnBox(SiteField::Name)),
                      (QStringList{QStringLiteral("<skip>"), QStringLiteral("NAME"),
                                   QStringLiteral("RIVERDIST"), QStringLiteral("TRANS"),
                                   QStringLiteral("SDF")}));
            EXPECT_EQ(c.ColumnBox(SiteField::Name)->currentText(), QStringLiteral("NAME"));
            // No column begins with DESCRIP: nothing is selected.
            EXPECT_EQ(c.ColumnBox(SiteField::Description)->currentIndex(), -1);
            // The preselected column need not carry the field's own name: RIVERDIST is matched to
            // the distance to the stream.
            EXPECT_EQ(c.ColumnBox(SiteField::DistanceToStream)->currentText(),
                      QStringLiteral("RIVERDIST"));
            EXPECT_EQ(c.ColumnBox(SiteField::Transmissivity)->currentText(),
                      QStringLiteral("TRANS"));
            EXPECT_EQ(c.ColumnBox(SiteField::Sdf)->currentText(), QStringLiteral("SDF"));
            EXPECT_FALSE(c.MetersBox()->isChecked());
            c.ColumnBox(SiteField::Sdf)->setCurrentIndex(0);  // <skip>
            c.MetersBox()->setChecked(true);
            c.OkButton()->click();
        });
        dlg.ConfigureColumns();
    }
    EXPECT_EQ(shown, 1);
    const ruvola::ColumnMapping& mapping = dlg.Mapping();
    EXPECT_EQ(mapping.table, "WELLS");
    EXPECT_EQ(mapping.Column(SiteField::Name), "NAME");
    // Two kinds of "not mapped" are kept apart: a box with nothing selected gives an empty name,
    // while an explicit choice of the first entry gives "<skip>".
    EXPECT_EQ(mapping.Column(SiteField::Description), "");
    EXPECT_EQ(mapping.Column(SiteField::Sdf), "<skip>");
    EXPECT_TRUE(mapping.distancesInMeters);

    // Opened again, it shows the choice made; choosing the other table
    // lists its columns (the real name, not the label, is kept).
    ModalAnswerer<ConfigureDbDlg> again([&](ConfigureDbDlg& c) {
        EXPECT_EQ(c.ColumnBox(SiteField::Sdf)->currentText(), QStringLiteral("<skip>"));
        EXPECT_TRUE(c.MetersBox()->isChecked());
        // Index 1 is the table shown as "[pond data]". Changing the table refills the column
        // boxes, and since its only column, ID, does not match the name field, nothing is selected
        // there.
        c.TableBox()->setCurrentIndex(1);
        EXPECT_EQ(Items(*c.ColumnBox(SiteField::Name)),
                  (QStringList{QStringLiteral("<skip>"), QStringLiteral("ID")}));
        EXPECT_EQ(c.ColumnBox(SiteField::Name)->currentIndex(), -1);
        c.OkButton()->click();
    });
    dlg.ConfigureColumns();
    EXPECT_EQ(dlg.Mapping().table, "pond data");
}

TEST_F(ImportFromDbTest, BuildInputAddsAndUpdatesSitesAsOneUndoStep) {
    ImportFromDbDlg dlg(*doc_);
    SelectAndConfigure(dlg);
    // A full copy, taken before the import, to compare the values after the undo with.
    const ruvola::Project before = doc_->GetProject();
    // Cleared so that IsModified() below reports the import alone, not the changes made while the
    // test was set up.
    doc_->SetModifiedFlag(false);

    dlg.BuildInput();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    // A reference, not a copy: the checks after undo() and redo() read the document's current
    // state through it.
    const ruvola::Project& p = doc_->GetProject();
    ASSERT_EQ(Names(p), (std::vector<std::string>{"W1", "W9"}));
    // W1 takes the positive values only: the SDF of 0 leaves its own.
    EXPECT_EQ(p.sites[0].description, "mine");
    // The factor is 3.2808399 feet per meter. Dividing by 0.3048 would give about 328.0839895,
    // which EXPECT_DOUBLE_EQ would not accept as equal.
    EXPECT_DOUBLE_EQ(p.sites[0].distanceToStream, 328.08399);  // 100 m in feet
    EXPECT_EQ(p.sites[0].transmissivity, 5000);                // times 1000
    EXPECT_EQ(p.sites[0].effectiveSdf, 20);
    // W9 is new.
    EXPECT_EQ(p.sites[1].description, "imported from DB");
    EXPECT_EQ(p.sites[1].effectiveSdf, 40);
    // W9 came with an SDF of 40, and the new site uses the boundary condition that works with it.
    EXPECT_EQ(p.sites[1].boundaryCondition, ruvola::BoundaryCondition::EffectiveSdf);
    EXPECT_EQ(p.sites[1].specificYield, -1);  // not mapped

    EXPECT_TRUE(doc_->IsModified());
    // The update of W1 and the addition of W9 form a single step, so one undo takes back both.
    ASSERT_EQ(doc_->UndoStack().count(), 1);
    EXPECT_EQ(doc_->UndoStack().undoText(), QStringLiteral("Add From DB"));
    doc_->UndoStack().undo();
    EXPECT_EQ(Names(p), std::vector<std::string>{"W1"});
    EXPECT_EQ(p.sites[0].distanceToStream, before.sites[0].distanceToStream);
    EXPECT_EQ(p.sites[0].transmissivity, before.sites[0].transmissivity);
    // Undoing returns to the state in which the flag was cleared, so the document counts as
    // unmodified again.
    EXPECT_FALSE(doc_->IsModified());
    doc_->UndoStack().redo();
    EXPECT_EQ(Names(p), (std::vector<std::string>{"W1", "W9"}));
}

TEST_F(ImportFromDbTest, BadInputIsNamedAndLeavesTheProjectAlone) {
    // Rewrites the table made in SetUp before the dialog opens the folder. Only the second row,
    // W9, is bad; the row for W1 stays valid.
    WriteWells("abc");
    ImportFromDbDlg dlg(*doc_);
    SelectAndConfigure(dlg);
    doc_->SetModifiedFlag(false);
    dlg.BuildInput();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0],
              "Table \"WELLS\", column \"TRANS\": \"abc\" (site \"W9\") is not a number.\n"
              "Nothing was imported.");
    EXPECT_EQ(Names(doc_->GetProject()), std::vector<std::string>{"W1"});
    // If rows were applied as they are read, W1 would already have 5 * 1000 = 5000 here.
    EXPECT_EQ(doc_->GetProject().sites[0].transmissivity, 30);  // W1 came first, and stays
    EXPECT_FALSE(doc_->IsModified());
    EXPECT_EQ(doc_->UndoStack().count(), 0);

    // A file that is no Access database: nothing stays connected.
    dialogs_.answers = {MakeFile(QStringLiteral("notes.mdb"), "just text\n")};
    dlg.SelectAccess();
    EXPECT_EQ(dialogs_.filters.back(),
              QStringLiteral("Microsoft Access Driver (*.mdb);;All Files (*)"));
    ASSERT_EQ(ui_.messages.size(), 2u);
    // rfind with position 0 matches only at the start of the text, so this checks the beginning of
    // the message and leaves the rest open.
    EXPECT_EQ(ui_.messages[1].rfind("Unable to open database.  Is Access open?", 0), 0u)
        << ui_.messages[1];
    // The dBase folder was connected until now, so the failed selection has also dropped the
    // earlier database instead of falling back to it.
    EXPECT_EQ(dlg.CurrentText()->text(), QStringLiteral("<No Database Selected>"));
    EXPECT_FALSE(dlg.Button(QStringLiteral("Build Input"))->isEnabled());
}

// A damaged Access file is refused with the driver's reason, and a new
// selection forgets the table and columns chosen for the one before: Build
// Input never reads a table of another database.
TEST_F(ImportFromDbTest, ADamagedAccessFileIsRefusedAndTheColumnsOfTheOldOneAreForgotten) {
    if (!QFile::exists(QStringLiteral(RUVOLA_ACCESS_FIXTURE))) {
        GTEST_SKIP() << "the Access fixture " << RUVOLA_ACCESS_FIXTURE
                     << " is not there (../shared is absent beside the checkout)";
    }
    QFile whole(QStringLiteral(RUVOLA_ACCESS_FIXTURE));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Only the first 4096 bytes are kept: the file begins like a real Access file, but the data
    // after that are gone. This is a different failure from the plain text file in the test above.
    const QString cut = MakeFile(QStringLiteral("cut.mdb"), whole.read(4096));

    ImportFromDbDlg dlg(*doc_);
    // Gives the dialog a working database and a mapping first, so that there is something to
    // forget when the damaged file is selected.
    SelectAndConfigure(dlg);
    ASSERT_EQ(dlg.Mapping().table, "WELLS");
    dialogs_.answers = {cut};
    dlg.SelectAccess();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].rfind("Unable to open database.  Is Access open?\n\nThe file " +
                                        cut.toStdString() + " cannot be read as a database:",
                                    0),
              0u)
        << ui_.messages[0];
    // MSysObjects is the Access catalog of tables, so the driver's own reason reaches the user and
    // not just the general sentence.
    EXPECT_NE(ui_.messages[0].find("Unable to read table MSysObjects"), std::string::npos);
    EXPECT_EQ(dlg.CurrentText()->text(), QStringLiteral("<No Database Selected>"));
    EXPECT_FALSE(dlg.Button(QStringLiteral("Configure Columns"))->isEnabled());
    EXPECT_FALSE(dlg.Button(QStringLiteral("Build Input"))->isEnabled());
    EXPECT_EQ(dlg.Mapping().table, "");
    EXPECT_EQ(dlg.Mapping().Column(SiteField::Name), "");

    // Another database selected after the first: nothing of WELLS is kept.
    const QString mdb = dir_.filePath(QStringLiteral("wells.mdb"));
    // The test works on a copy, which leaves the shared fixture untouched.
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUVOLA_ACCESS_FIXTURE), mdb));
    SelectAndConfigure(dlg);
    ASSERT_EQ(dlg.Mapping().table, "WELLS");
    dialogs_.answers = {mdb};
    dlg.SelectAccess();
    EXPECT_EQ(dlg.Mapping().table, "");
    // Removes the message about the damaged file, so that the count below covers BuildInput alone.
    ui_.messages.clear();
    dlg.BuildInput();
    ASSERT_EQ(ui_.messages.size(), 1u);
    // The message must not name the old table: that would mean that the mapping for the dBase
    // folder was still used on the Access file.
    EXPECT_EQ(ui_.messages[0].find("WELLS"), std::string::npos) << ui_.messages[0];
    EXPECT_EQ(Names(doc_->GetProject()), std::vector<std::string>{"W1"});
}

TEST_F(ImportFromDbTest, SelectAccessReadsAnAccessFile) {
    if (!QFile::exists(QStringLiteral(RUVOLA_ACCESS_FIXTURE))) {
        GTEST_SKIP() << "the Access fixture " << RUVOLA_ACCESS_FIXTURE
                     << " is not there (../shared is absent beside the checkout)";
    }
    const QString mdb = dir_.filePath(QStringLiteral("wells.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUVOLA_ACCESS_FIXTURE), mdb));
    ImportFromDbDlg dlg(*doc_);
    dialogs_.answers = {mdb};
    dlg.SelectAccess();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    EXPECT_EQ(dlg.CurrentText()->text(), QStringLiteral("Database location: ") + mdb);

    ModalAnswerer<ConfigureDbDlg> configure([](ConfigureDbDlg& c) {
        // The system tables, such as MSysObjects, are not offered; only the four user tables are.
        EXPECT_EQ(Items(*c.TableBox()),
                  (QStringList{QStringLiteral("Table1"), QStringLiteral("Table2"),
                               QStringLiteral("Table3"), QStringLiteral("Table4")}));
        // Picks both columns by their text and leaves the table box as it is, so the import reads
        // the table that was preselected.
        c.ColumnBox(SiteField::Name)->setCurrentText(QStringLiteral("A"));
        c.ColumnBox(SiteField::Sdf)->setCurrentText(QStringLiteral("F"));
        c.OkButton()->click();
    });
    dlg.ConfigureColumns();
    dlg.BuildInput();
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.front();
    const ruvola::Project& p = doc_->GetProject();
    // No imported name equals W1, so that site stays first and the two new ones follow it.
    ASSERT_EQ(Names(p), (std::vector<std::string>{"W1", "abcdefg", "a"}));
    EXPECT_EQ(p.sites[1].effectiveSdf, 444.555);
    EXPECT_EQ(doc_->UndoStack().count(), 1);
}

}  // namespace
}  // namespace quarnet::test
