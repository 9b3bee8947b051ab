/*
 * Shows the product picture as a free-standing window and takes it down on a timer or at the first
 * key or mouse press. A guarded pointer holds the one splash and turns null when that window is
 * deleted, after which another may be shown. Both ways of closing meet in HideSplashScreen.
 */
#include "shell/splash_wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "shell/product_art.h"

namespace quarnet {

namespace {
QPointer<CSplashWnd> shownSplash;
}  // namespace

void CSplashWnd::ShowSplashScreen(QWidget* mainWindow) {
    if (shownSplash) return;
    shownSplash = new CSplashWnd(mainWindow);
    shownSplash->show();
    shownSplash->raise();
}

CSplashWnd* CSplashWnd::Current() {
    return shownSplash.data();
}

CSplashWnd::CSplashWnd(QWidget* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(ProductPicture()),
      mainWindow_(mainWindow) {
    // Closing also deletes the window, so nobody has to own it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(picture_.size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a 1920 x 1080 area, (959, 539) less (239, 149) puts the corner of a 480 x 300 picture
        // at (720, 390).
        move(screen->availableGeometry().center() - rect().center());
    }
    // Filtering on the application object catches presses meant for any of its windows.
    qApp->installEventFilter(this);
    timer_.start(kDisplayMilliseconds, this);
}

CSplashWnd::~CSplashWnd() {
    // qApp is null if the application object went first.
    if (qApp) qApp->removeEventFilter(this);
}

void CSplashWnd::HideSplashScreen() {
    // Deletion follows the close with a delay, so a second call may still arrive and must do
    // nothing.
    if (hiding_) return;
    hiding_ = true;
    timer_.stop();
    qApp->removeEventFilter(this);
    close();
    if (mainWindow_) mainWindow_->update();
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claim the key so that no shortcut fires; the key press that
            // follows closes the splash and is swallowed with it.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            HideSplashScreen();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void CSplashWnd::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) {
        HideSplashScreen();
    } else {
        QWidget::timerEvent(event);
    }
}

}  // namespace quarnet
