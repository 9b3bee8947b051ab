// Project windows: the title marks unsaved changes (in the project window
// and in the main window's title while it is maximized), and cascading
// keeps the windows a usable size.
#include <gtest/gtest.h>
#include <QMdiArea>
#include <QWindow>

#include "shell/child_frame.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "support/app_fixture.h"

namespace quarnet::test {
namespace {

using ruvola::DisplayMode;

class ChildFrameTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
    }

    // What the main window's title bar shows.
    QString MainTitleShown() {
        ProcessEvents();
        return Frame().windowHandle() ? Frame().windowHandle()->title() : QString();
    }
};

TEST_F(ChildFrameTest, UnsavedChangesAreMarkedInBothTitles) {
    const QString path = MakeFile(QStringLiteral("wells.dsi"));
    CQuorrelDoc* doc = app_->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    for (const char* name : {"b", "a"})
        doc->GetProject().AddSite(name, "");
    CChildFrame* frame = Frame().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    const QString title = CMainFrame::kTitle + QStringLiteral(" - [") + path;
    auto expectMarked = [&](bool marked) {
        EXPECT_EQ(frame->isWindowModified(), marked);
        EXPECT_EQ(frame->ShownTitle(), marked ? path + "*" : path);
        EXPECT_EQ(Frame().isWindowModified(), marked);
        EXPECT_EQ(MainTitleShown(), title + (marked ? "*]" : "]"));
    };
    EXPECT_EQ(frame->windowTitle(), path + "[*]");
    expectMarked(false);

    // A step on the undo stack, undone, redone and saved.
    ASSERT_TRUE(Frame().RunCommand(cmd::kSortSites));
    expectMarked(true);
    ASSERT_TRUE(Frame().RunCommand(cmd::kEditUndo));
    expectMarked(false);
    ASSERT_TRUE(Frame().RunCommand(cmd::kEditRedo));
    expectMarked(true);
    ASSERT_TRUE(Frame().RunCommand(cmd::kFileSave));
    expectMarked(false);
    // A change outside the stack (an import, a merge).
    doc->SetModifiedFlag(true);
    expectMarked(true);

    // A second window of the same project is numbered and marked too; the
    // main window follows the project in front.
    ASSERT_TRUE(Frame().RunCommand(cmd::kWindowNew));
    CChildFrame* second = Frame().ActiveFrame();
    ASSERT_NE(second, frame);
    EXPECT_EQ(second->ShownTitle(), path + ":2*");
    EXPECT_EQ(frame->ShownTitle(), path + ":1*");
    CQuorrelDoc* other = app_->NewDocument(DisplayMode::Modified);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(Frame().isWindowModified());
    EXPECT_EQ(MainTitleShown(), CMainFrame::kTitle + " - [" + other->Title() + "]");
}

TEST_F(ChildFrameTest, CascadedWindowsKeepAUsableSize) {
    ASSERT_NE(app_->OpenDocumentFile(MakeFile(QStringLiteral("wells.dsi"))), nullptr);
    QMdiArea* area = Frame().MdiArea();
    const QSize room = area->viewport()->size();
    for (int windows = 1; windows <= 2; ++windows) {
        SCOPED_TRACE(windows);
        if (windows == 2) {
            ASSERT_NE(app_->NewDocument(DisplayMode::Modified), nullptr);
        }
        ASSERT_TRUE(Frame().RunCommand(cmd::kWindowCascade));
        ProcessEvents();
        const QList<QMdiSubWindow*> frames = area->subWindowList();
        ASSERT_EQ(frames.size(), windows);
        for (QMdiSubWindow* frame : frames) {
            EXPECT_FALSE(frame->isMaximized());
            EXPECT_GE(frame->width(), room.width() * 3 / 4 - 1);
            EXPECT_GE(frame->height(), room.height() * 3 / 4 - 1);
            EXPECT_LE(frame->width(), room.width());
            EXPECT_LE(frame->height(), room.height());
        }
    }
}

}  // namespace
}  // namespace quarnet::test
