#pragma once

#include <QTabWidget>

#include "common/enums.h"
#include "document/update_hint.h"

namespace quarnet {

class CQuorrelDoc;
class SheetPage;

// The tabbed sheet of a project window: the input page (0) and the output page
// (1) of the mode the project had when the sheet was built. When the user
// leaves the input page while the results may not match the input, the sheet
// warns that the model should be rerun.
class QuorrelSheet : public QTabWidget {
    Q_OBJECT

  public:
    static constexpr int kInputPage = 0;
    static constexpr int kOutputPage = 1;

    QuorrelSheet(CQuorrelDoc& doc, ruvola::DisplayMode mode, QWidget* parent = nullptr);

    ruvola::DisplayMode Mode() const { return mode_; }
    SheetPage* InputPage() const { return input_; }
    SheetPage* OutputPage() const { return output_; }
    SheetPage* ActivePage() const;

    // Carries out a document's update hint.
    void OnUpdate(UpdateHint hint);

    // Brings page `index` to the front for the program (not the user): no
    // warning about a stale output.
    void ShowPage(int index);

  private:
    void OnPageChanged(int index);
    void FitToShownPage();

    CQuorrelDoc& doc_;
    ruvola::DisplayMode mode_;
    int shownIndex_ = kInputPage;  // the page in front before the latest switch
    bool programSwitch_ = false;
    SheetPage* input_ = nullptr;
    SheetPage* output_ = nullptr;
};

}  // namespace quarnet
