/*
 * Builds the input and output tabs of a project window for one display mode and passes update
 * hints on to them.
 */
#include "quorrel_sheet.h"

#include "sheet_pages.h"

namespace quarnet {

QuorrelSheet::QuorrelSheet(CQuorrelDoc& doc, ruvola::DisplayMode mode, QWidget* parent)
    : QTabWidget(parent), mode_(mode) {
    // The sheet owns the pages once addTab has made them its children. Input is added first to
    // match kInputPage.
    input_ = CreateInputPage(mode, doc).release();
    output_ = CreateOutputPage(mode, doc).release();
    addTab(input_, input_->Caption());
    addTab(output_, output_->Caption());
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
            // Refreshed before its tab comes to the front.
            output_->Refresh(hint);
            setCurrentIndex(kOutputPage);
            break;
    }
}

}  // namespace quarnet
