#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quarnet {

// The product version compiled into the application ("1.5.83.0"): four
// dotted numbers.
QString GetProductVersion();

// The product picture of the splash window and the about box, 480 x 300
// pixels, with the product version written in.
QPixmap ProductPicture();

// A toolbar icon drawn from the SVG art ":/icons/<name>.svg", 22 x 15 pixels
// (and twice that for high-density screens).
QIcon CommandIcon(const QString& name);

// The application's icon (also the icon of its project files).
QIcon AppIcon();

}  // namespace quarnet
