// Rich-text tool tips from the tips' small markup.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>

#include "support/qt_printers.h"

#include "shell/tip_manager.h"

namespace quarnet {
namespace {

// Tag names match in either case, so an upper-case BR comes out as a lower-case br, while a b tag
// is escaped and shown as typed. Empty markup still gets the qt wrapper.
TEST(RichTipTextTest, KeepsLineBreaksAndItalicsAndShowsEverythingElseAsIs) {
    const struct {
        const char* markup;
        const char* html;
    } cases[] = {
        {"plain", "<qt>plain</qt>"},
        {"first<br>second", "<qt>first<br>second</qt>"},
        {"see <i>Set URFs</i>", "<qt>see <i>Set URFs</i></qt>"},
        {"SDF < 10 & T > 0", "<qt>SDF &lt; 10 &amp; T &gt; 0</qt>"},
        {"<b>bold</b>", "<qt>&lt;b&gt;bold&lt;/b&gt;</qt>"},
        {"<BR>", "<qt><br></qt>"},
        {"", "<qt></qt>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(RichTipText(QString::fromUtf8(c.markup)), QString::fromUtf8(c.html));
    }
}

TEST(TipManagerTest, TipsGoOnNamedControlsAndTheLatestWins) {
    QWidget window;
    auto* button = new QPushButton(&window);
    button->setObjectName(QStringLiteral("1072"));
    TipManager tips(&window);

    tips.AddTip(QStringLiteral("1072"), QStringLiteral("old"));
    // The second call for the same object name replaces the first tip instead of adding to it.
    tips.AddTip(QStringLiteral("1072"), QStringLiteral("new<br>note"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("<qt>new<br>note</qt>"));
    // Qt renders a tip as rich text only when this check holds; otherwise the tags would show as
    // plain characters.
    EXPECT_TRUE(Qt::mightBeRichText(button->toolTip()));

    // A control that is not there is no error: the window works without it.
    tips.AddTip(QStringLiteral("9999"), QStringLiteral("lost"));
    // The cast selects the overload that takes a widget. Neither of these last calls has an
    // expectation: they pass by returning.
    tips.AddTip(static_cast<QWidget*>(nullptr), QStringLiteral("lost"));
}

}  // namespace
}  // namespace quarnet
