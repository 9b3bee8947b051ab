#include "shell/screen_fit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace quarnet {

void ResizeWithinScreen(QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(wanted);
        return;
    }
    const QRect room = screen->availableGeometry();
    // The size is that of the window's inside: leave a tenth of the screen
    // for its frame and title bar.
    const QSize size = wanted.boundedTo(room.size() * 9 / 10).expandedTo(window.minimumSize());
    window.resize(size);
    QRect placed(window.pos(), size);
    if (!room.contains(placed)) {
        placed.moveCenter(room.center());
        window.move(placed.topLeft());
    }
}

}  // namespace quarnet
