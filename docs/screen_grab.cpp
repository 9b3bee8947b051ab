// Saves a picture of the screen of the display it runs on, or of the part
// of it given as WIDTHxHEIGHT from the top left corner. docs/screenshot.sh
// uses it to remake the pictures in docs/ on a virtual display.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: screen_grab FILE.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "screen_grab: no screen\n");
        return 1;
    }
    int width = -1;
    int height = -1;
    if (args.size() > 2) {
        const QStringList size = args[2].split(QLatin1Char('x'));
        if (size.size() == 2) {
            width = size[0].toInt();
            height = size[1].toInt();
        }
    }
    if (!screen->grabWindow(0, 0, 0, width, height).save(args[1])) {
        std::fprintf(stderr, "screen_grab: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
