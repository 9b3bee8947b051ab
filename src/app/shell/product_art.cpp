/*
 * Draws the application's pictures and icons from SVG art held in its resources. Each public
 * drawing function reads one file as bytes and rasterises it at fixed sizes on a transparent
 * ground. The first read registers the resources, so callers need no set-up call. Art that cannot
 * be read gives empty bytes and, in the end, a fully transparent pixmap rather than an error.
 */
#include "shell/product_art.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The art is compiled into the app library; a static library's resources
// must be registered by hand before first use.
static void RegisterArt() {
    // The macro declares a global function, so this wrapper must stay outside the namespace.
    Q_INIT_RESOURCE(quarnet);
}

namespace quarnet {

namespace {

QByteArray ReadArt(const QString& path);

QPixmap Render(const QByteArray& svg, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QByteArray ReadArt(const QString& path) {
    // A function-local static runs its initialiser once, at the first read.
    static const bool registered = (RegisterArt(), true);
    Q_UNUSED(registered);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

}  // namespace

QString GetProductVersion() {
    return QStringLiteral(QUARNET_VERSION);
}

QPixmap ProductPicture() {
    QByteArray svg = ReadArt(QStringLiteral(":/art/product.svg"));
    // Done on the SVG text, before rendering turns it into pixels.
    svg.replace("@QUARNET_VERSION@", GetProductVersion().toUtf8());
    return Render(svg, QSize(480, 300));
}

QIcon CommandIcon(const QString& name) {
    const QByteArray svg = ReadArt(QStringLiteral(":/icons/%1.svg").arg(name));
    QIcon icon;
    icon.addPixmap(Render(svg, QSize(22, 15)));
    icon.addPixmap(Render(svg, QSize(44, 30)));
    return icon;
}

QIcon AppIcon() {
    const QByteArray svg = ReadArt(QStringLiteral(":/art/quarnet.svg"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(Render(svg, QSize(size, size)));
    return icon;
}

}  // namespace quarnet
