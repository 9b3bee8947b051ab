#include "document/quorrel_sheet.h"

#include "common/user_interface.h"
#include "document/quorrel_doc.h"
#include "pages/sheet_pages.h"
#include "shell/whats_this.h"

namespace quarnet {

QuorrelSheet::QuorrelSheet(CQuorrelDoc& doc, ruvola::DisplayMode mode, QWidget* parent)
    : QTabWidget(parent), doc_(doc), mode_(mode) {
    input_ = CreateInputPage(mode, doc).release();
    output_ = CreateOutputPage(mode, doc).release();
    addTab(input_, input_->Caption());
    addTab(output_, output_->Caption());
    // Shift+F1 and a click anywhere on a page tells what the page is for,
    // unless the control clicked has a text of its own.
    for (SheetPage* page : {input_, output_}) {
        if (page->whatsThis().isEmpty()) page->setWhatsThis(PageWhatsThis(mode, page == output_));
    }
    shownIndex_ = currentIndex();
    FitToShownPage();
    connect(this, &QTabWidget::currentChanged, this, &QuorrelSheet::OnPageChanged);
    // Whether the results belong to the input follows every step done or
    // undone; the undo stack tells its new place only after the step's own
    // refresh, so the label is brought up to date on the state change.
    connect(&doc_, &CQuorrelDoc::StateChanged, output_, &SheetPage::UpdateOutOfSyncLabel);
}

void QuorrelSheet::FitToShownPage() {
    // The sheet needs the room of the page in front, not of the widest or
    // tallest page: a page in the back asks for none, so that a small window
    // scrolls only when the page the user sees does not fit.
    for (SheetPage* page : {input_, output_}) {
        const bool shown = page == currentWidget();
        page->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                            shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    updateGeometry();
}

void QuorrelSheet::ShowPage(int index) {
    programSwitch_ = true;
    setCurrentIndex(index);
    programSwitch_ = false;
}

// The tab bar has already switched when it reports the change; the warning
// comes up over the new page, before the user can do anything on it.
void QuorrelSheet::OnPageChanged(int index) {
    FitToShownPage();
    const int left = shownIndex_;
    shownIndex_ = index;
    if (left != kInputPage || index == kInputPage) return;
    if (!programSwitch_ && doc_.IsOutputStale()) {
        ruvola::Ui().ShowMessage("Warning: input has changed.  The model should be rerun.");
    }
    if (mode_ == ruvola::DisplayMode::Modified) output_->UpdateOutOfSyncLabel();
}

SheetPage* QuorrelSheet::ActivePage() const {
    return qobject_cast<SheetPage*>(currentWidget());
}

void QuorrelSheet::OnUpdate(UpdateHint hint) {
    switch (hint) {
        case UpdateHint::RefreshAll:
            // Taking the focus ends a cell edit in progress, which commits it.
            input_->setFocus();
            input_->Refresh(hint);
            output_->Refresh(hint);
            break;
        case UpdateHint::CommitInput:
            input_->setFocus();
            input_->Refresh(hint);
            break;
        case UpdateHint::ShowOutput:
            output_->Refresh(hint);
            ShowPage(kOutputPage);
            break;
    }
}

}  // namespace quarnet
