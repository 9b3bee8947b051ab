// The document's undo stack: steps undone and redone through the Edit menu,
// the modified flag following the saved step, and changes the stack cannot
// be undone across.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenuBar>

#include "document/document_edit.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;

class UndoStackTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        doc_ = app_->NewDocument(DisplayMode::Modified);
        ASSERT_NE(doc_, nullptr);
        for (const char* name : {"c", "a", "b"})
            doc_->GetProject().AddSite(name, "");
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ruvola::Site& site : doc_->GetProject().sites)
            names.push_back(site.name);
        return names;
    }

    QString MenuText(int id) {
        Frame().UpdateCommandUi();
        for (QAction* menu : Frame().menuBar()->actions()) {
            if (!menu->menu()) continue;
            for (QAction* item : menu->menu()->actions()) {
                if (item->data().toInt() == id) return item->text();
            }
        }
        return QStringLiteral("<none>");
    }

    CQuorrelDoc* doc_ = nullptr;
};

TEST_F(UndoStackTest, EditMenuUndoesAndRedoesNamedSteps) {
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("&Undo\tCtrl+Z"));
    EXPECT_FALSE(Frame().RunCommand(cmd::kEditUndo));  // nothing to undo: disabled

    ASSERT_TRUE(Frame().RunCommand(cmd::kSortSites));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(MenuText(cmd::kEditUndo), QStringLiteral("&Undo Sort Sites\tCtrl+Z"));

    ASSERT_TRUE(Frame().RunCommand(cmd::kEditUndo));
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(MenuText(cmd::kEditRedo), QStringLiteral("&Redo Sort Sites\tCtrl+Y"));

    ASSERT_TRUE(Frame().RunCommand(cmd::kEditRedo));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(UndoStackTest, ModifiedFlagFollowsTheSavedStep) {
    doc_->SetModifiedFlag(false);  // as after a save
    ASSERT_TRUE(Frame().RunCommand(cmd::kSortSites));
    EXPECT_TRUE(doc_->IsModified());
    doc_->UndoStack().undo();
    EXPECT_FALSE(doc_->IsModified());  // back at the saved state
    doc_->UndoStack().redo();
    EXPECT_TRUE(doc_->IsModified());

    doc_->SetModifiedFlag(false);  // saved after the sort
    doc_->UndoStack().undo();
    EXPECT_TRUE(doc_->IsModified());  // the saved file is sorted, the project is not

    // A change made outside the stack keeps the project changed whatever is
    // undone, until the next save.
    doc_->UndoStack().redo();
    EXPECT_FALSE(doc_->IsModified());
    doc_->SetModifiedFlag(true);
    ASSERT_TRUE(Frame().RunCommand(cmd::kShowAllWells));
    doc_->UndoStack().undo();
    EXPECT_TRUE(doc_->IsModified());
}

TEST_F(UndoStackTest, ClearingTheStackKeepsUnsavedChangesUnsaved) {
    doc_->SetModifiedFlag(false);
    ASSERT_TRUE(Frame().RunCommand(cmd::kSortSites));
    doc_->ClearUndo();
    EXPECT_FALSE(doc_->UndoStack().canUndo());
    EXPECT_TRUE(doc_->IsModified());
    doc_->SetModifiedFlag(false);
    EXPECT_FALSE(doc_->IsModified());
}

TEST_F(UndoStackTest, ShowAllWellsUndoRestoresEachFlag) {
    ruvola::Project& p = doc_->GetProject();
    p.sites[0].showInOutput = {false};
    p.sites[1].showInOutput = {true};
    p.sites[2].showInOutput = {};
    ASSERT_TRUE(Frame().RunCommand(cmd::kShowAllWells));
    EXPECT_TRUE(p.sites[0].showInOutput[0]);
    doc_->UndoStack().undo();
    EXPECT_EQ(p.sites[0].showInOutput, std::vector<bool>{false});
    EXPECT_EQ(p.sites[1].showInOutput, std::vector<bool>{true});
    EXPECT_TRUE(p.sites[2].showInOutput.empty());
}

// The coarse edit keeps the project as it was and swaps it back on undo;
// the project's file name is not part of the change.
TEST_F(UndoStackTest, SnapshotEditSwapsTheWholeProjectButItsName) {
    ruvola::Project& p = doc_->GetProject();
    p.name = "/data/before";
    auto* edit = new ProjectSnapshotEdit(*doc_, QStringLiteral("Set Properties"));
    p.sites.pop_back();
    p.startYear = 1990;
    doc_->PushEdit(edit);
    EXPECT_EQ(p.sites.size(), 2u);  // pushing did not undo the change

    p.name = "/data/saved-as";
    doc_->UndoStack().undo();
    EXPECT_EQ(doc_->GetProject().sites.size(), 3u);
    EXPECT_EQ(doc_->GetProject().startYear, 0);
    EXPECT_EQ(doc_->GetProject().name, "/data/saved-as");
    doc_->UndoStack().redo();
    EXPECT_EQ(doc_->GetProject().sites.size(), 2u);
    EXPECT_EQ(doc_->GetProject().startYear, 1990);
}

}  // namespace
}  // namespace quarnet::test
