/*
 * Shows the help file in a browser widget with navigation buttons. The constructor wires the
 * buttons to the browser, and ShowTopic loads the page and brings the window forward, whether it
 * was hidden, covered or never shown.
 */
#include "shell/help_viewer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/screen_fit.h"

namespace quarnet {

HelpViewer::HelpViewer(const QString& helpPath, QWidget* parent)
    : QWidget(parent, Qt::Window), helpPath_(helpPath) {
    setWindowTitle(QStringLiteral("Quarnet Help"));
    ResizeWithinScreen(*this, QSize(760, 620));

    browser_ = new QTextBrowser(this);
    // Links to web pages open in the user's browser, not in here.
    browser_->setOpenExternalLinks(true);

    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // No history exists yet; the browser's backwardAvailable and forwardAvailable signals switch
    // these two buttons from here on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(QString()); });
    // Closing only hides the window, since WA_DeleteOnClose is not set, so ShowTopic can show it
    // again.
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

void HelpViewer::ShowTopic(const QString& topic) {
    QUrl url = QUrl::fromLocalFile(helpPath_);
    // The topic becomes the URL's fragment: "modified-input" opens the help file at the anchor of
    // that name.
    if (!topic.isEmpty()) url.setFragment(topic);
    browser_->setSource(url);
    if (topic.isEmpty()) browser_->scrollToAnchor(QString());
    show();
    raise();
    activateWindow();
}

}  // namespace quarnet
