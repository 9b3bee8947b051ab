// Saves a picture of the screen of the display it runs on, or of the part
// of it given as WIDTHxHEIGHT from the top left corner. docs/screenshot.sh
// uses it to remake the pictures in docs/ on a virtual display.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const char* const usage =
        "Usage: screen_grab FILE.png [WIDTHxHEIGHT]\n"
        "Saves a picture of the screen of the display it runs on, or of its top left\n"
        "WIDTHxHEIGHT part.\n"
        "  -h, --help  show this text\n";
    // Help and a wrong command line need no display.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "-h" || word == "--help") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (word.size() > 1 && word[0] == '-') {
            std::fprintf(stderr, "screen_grab: unknown option %s\n%s", argv[i], usage);
            return 2;
        }
    }
    if (argc < 2 || argc > 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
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
