#pragma once

#include <QPushButton>
#include <QString>

namespace quarnet {

// A page's push button, named by its resource id (tests and What's This find
// controls by that name). Enter in a table or a box never presses it.
inline QPushButton* NewButton(const QString& text, const char* id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(id));
    button->setAutoDefault(false);
    return button;
}

}  // namespace quarnet
