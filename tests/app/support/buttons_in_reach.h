#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

#include "document/quorrel_view.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"

namespace quarnet::test {

// Shows the main window at `size` with its project window maximized, as a
// small or scaled-up screen does, and checks that every button, radio button
// and check box of `page` (those inside its tables aside) is in the window
// without scrolling.
inline void ExpectButtonsInReach(CMainFrame& main, QWidget& page, QSize size) {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.resize(size);
    CQuorrelView* view = main.ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Frame(), nullptr);
    view->Frame()->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_EQ(main.size(), size);
    const QRect shown = view->viewport()->rect();
    int checked = 0;
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&page)) continue;
        bool inTable = false;
        for (QWidget* w = button->parentWidget(); w && w != &page; w = w->parentWidget())
            inTable = inTable || qobject_cast<QAbstractScrollArea*>(w) != nullptr;
        if (inTable) continue;
        ++checked;
        SCOPED_TRACE(button->text().toStdString());
        const QRect place(button->mapTo(view->viewport(), QPoint()), button->size());
        EXPECT_TRUE(shown.contains(place))
            << place.x() << "," << place.y() << " " << place.width() << " x " << place.height()
            << " in " << shown.width() << " x " << shown.height();
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

}  // namespace quarnet::test
