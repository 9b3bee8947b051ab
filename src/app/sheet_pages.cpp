/*
 * Creates the input and output pages for a display mode; both factories return a PlaceholderPage,
 * and the mode and kind of page decide only its caption and note.
 */
#include "sheet_pages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quarnet {

using ruvola::DisplayMode;

PlaceholderPage::PlaceholderPage(CQuorrelDoc& doc, const QString& caption, const QString& note)
    : SheetPage(doc, caption) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(note, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
}

// Counts the calls and ignores the hint, as the note never changes.
void PlaceholderPage::Refresh(UpdateHint) {
    ++refreshCount_;
}

// The page is created without a parent widget, so the returned pointer owns it until the caller
// releases it to a widget that adopts it.
std::unique_ptr<SheetPage> CreateInputPage(DisplayMode mode, CQuorrelDoc& doc) {
    if (mode == DisplayMode::Modified) {
        return std::make_unique<PlaceholderPage>(
            doc, QStringLiteral("Input"),
            QStringLiteral("The site input page is not part of this build yet."));
    }
    // Reached for a mode other than Modified.
    return std::make_unique<PlaceholderPage>(
        doc, QStringLiteral("Pumping Record Input"),
        QStringLiteral("The pumping record input page is not part of this build yet."));
}

std::unique_ptr<SheetPage> CreateOutputPage(DisplayMode mode, CQuorrelDoc& doc) {
    const QString note = mode == DisplayMode::Modified
                             ? QStringLiteral(
                                   "The accounting output page is not part of this "
                                   "build yet.")
                             : QStringLiteral(
                                   "The pumping schedule output page is not part of "
                                   "this build yet.");
    return std::make_unique<PlaceholderPage>(doc, QStringLiteral("Output"), note);
}

}  // namespace quarnet
