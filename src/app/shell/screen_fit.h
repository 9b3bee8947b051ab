#pragma once

#include <QSize>

class QWidget;

namespace quarnet {

// Gives a top-level window the size `wanted`, or less where the screen it
// opens on has less room (at a high scaling a 1100 x 760 window does not
// fit a 1280 x 800 screen), and keeps it on that screen: no window opens
// larger than the available screen or with its title bar out of reach.
void ResizeWithinScreen(QWidget& window, QSize wanted);

}  // namespace quarnet
