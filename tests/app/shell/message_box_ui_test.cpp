// The app's answer to the core's questions: a choice among items is a dialog
// of its own with the question's title, prompt and choices, and a box put up
// under a wait cursor shows the arrow.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>

#include "project/import/year_type_question.h"
#include "shell/message_box_ui.h"
#include "support/modal_answerer.h"

namespace quarnet::test {
namespace {

using ruvola::YearType;

// Puts the core's questions and messages through the real message box class and checks both the
// box shown and the answer given back. Each call blocks while its box is open, so a ModalAnswerer
// is set up beforehand; its callback notes what the box shows and then closes it. The notes are
// compared after the call has returned, when the box is no longer needed.
TEST(MessageBoxUiTest, TheYearTypeQuestionIsAChoiceDialog) {
    MessageBoxUi ui;
    // AskImportYearType takes no user interface as an argument; the scope makes this one the
    // interface it asks through.
    ruvola::ScopedUserInterface scope(ui);
    struct Case {
        const char* pick;  // nullptr: Cancel
        std::optional<YearType> answer;
    };
    for (const Case& c : {Case{"USGS", YearType::USGS}, Case{"Calendar", YearType::Calendar},
                          Case{nullptr, std::nullopt}}) {
        // A null pick stands for Cancel and must not be turned into a string.
        SCOPED_TRACE(c.pick ? c.pick : "cancel");
        QString title, label, current;
        QStringList items;
        int width = 0;
        ModalAnswerer<QInputDialog> answer([&](QInputDialog& dlg) {
            title = dlg.windowTitle();
            width = dlg.width();
            label = dlg.labelText();
            items = dlg.comboBoxItems();
            current = dlg.textValue();
            if (c.pick) {
                dlg.setTextValue(QString::fromUtf8(c.pick));
                dlg.accept();
            } else {
                dlg.reject();
            }
        });
        // Irrigation is only the suggested choice. No case picks it, so an answer that ignored the
        // user's choice, or a Cancel that returned the suggestion, would be noticed.
        EXPECT_EQ(ruvola::AskImportYearType(YearType::Irrigation), c.answer);
        EXPECT_EQ(answer.Count(), 1);
        EXPECT_EQ(title, QStringLiteral("Text Import Options"));
        EXPECT_EQ(label, QStringLiteral("Year Type:"));
        EXPECT_EQ(items, (QStringList{QStringLiteral("Calendar"), QStringLiteral("Irrigation"),
                                      QStringLiteral("USGS")}));
        EXPECT_EQ(current, QStringLiteral("Irrigation"));
        // Wide enough for its title, and more than the short prompt needs.
        const QFontMetrics titleFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
        // The second check alone could pass with a narrow title bar estimate; this one asks for
        // the title's width plus 100 pixels whatever the estimate.
        EXPECT_GE(width, titleFont.horizontalAdvance(title) + 100);
        EXPECT_GE(width, TitleBarWidth(title));
    }
}

// A problem carries the warning icon, news of a success the information icon.
TEST(MessageBoxUiTest, MessagesAndInformationHaveTheirIcons) {
    MessageBoxUi ui;
    std::vector<QMessageBox::Icon> icons;
    // One answerer serves both calls, and the icons are kept in the order in which the boxes
    // appeared.
    ModalAnswerer<QMessageBox> answer([&](QMessageBox& box) {
        icons.push_back(box.icon());
        box.accept();
    });
    ui.ShowMessage("Unable to save grid list");
    ui.ShowInformation("Return flow iteration complete.");
    EXPECT_EQ(icons,
              (std::vector<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::Information}));
}

TEST(MessageBoxUiTest, BoxesUnderAWaitCursorShowTheArrow) {
    MessageBoxUi ui;
    // Stands for a long operation that has to ask something in the middle of its work.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape shown = Qt::WaitCursor;
    QString text;
    {
        ModalAnswerer<QMessageBox> answer([&](QMessageBox& box) {
            // The cursor is read while the box is open, the only time the arrow is in force.
            shown = QApplication::overrideCursor()->shape();
            text = box.text();
            box.button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(ui.AskYesNo("Expand period of record to include new project?"),
                  ruvola::UserInterface::Answer::Yes);
        EXPECT_EQ(answer.Count(), 1);
    }
    EXPECT_EQ(shown, Qt::ArrowCursor);
    EXPECT_EQ(text, QStringLiteral("Expand period of record to include new project?"));
    // The operation goes on after the answer, so its wait cursor must be back.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    // Override cursors form a stack. One restore for the one set above must empty it; an arrow
    // left behind by the box would still be there.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MessageBoxUiTest, AnOkCancelQuestionHasJustThoseTwoButtons) {
    MessageBoxUi ui;
    for (const QMessageBox::StandardButton click : {QMessageBox::Ok, QMessageBox::Cancel}) {
        QMessageBox::StandardButtons buttons;
        ModalAnswerer<QMessageBox> answer([&](QMessageBox& box) {
            buttons = box.standardButtons();
            box.button(click)->click();
        });
        // The same question is asked twice, and the expected answer is true for the click on OK
        // and false for Cancel.
        EXPECT_EQ(ui.AskOkCancel("A new version is available."), click == QMessageBox::Ok);
        EXPECT_EQ(answer.Count(), 1);
        EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
}

}  // namespace
}  // namespace quarnet::test
