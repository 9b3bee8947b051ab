#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace quarnet {

// The splash picture shown while the application starts: a borderless window
// the size of the product picture, centred on the screen. It closes after four
// seconds, or at the first key or mouse button press anywhere in the
// application, which it swallows. At most one is shown at a time.
class CSplashWnd : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kDisplayMilliseconds = 4000;

    // Shows the splash picture over `mainWindow` unless one is showing
    // already. `mainWindow` is redrawn when the splash closes.
    static void ShowSplashScreen(QWidget* mainWindow);

    // The splash window on screen, or null.
    static CSplashWnd* Current();

    // Closes the splash window now.
    void HideSplashScreen();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    explicit CSplashWnd(QWidget* mainWindow);
    ~CSplashWnd() override;

    QPixmap picture_;
    QPointer<QWidget> mainWindow_;
    QBasicTimer timer_;
    bool hiding_ = false;
};

}  // namespace quarnet
