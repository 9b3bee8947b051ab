#pragma once

#include <QTabWidget>

#include "project/enums.h"
#include "update_hint.h"

namespace quarnet {

class CQuorrelDoc;
class SheetPage;

// The tabbed sheet of a project window: the input page (0) and the output page
// (1) of the mode the project had when the sheet was built.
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

  private:
    ruvola::DisplayMode mode_;
    SheetPage* input_ = nullptr;
    SheetPage* output_ = nullptr;
};

}  // namespace quarnet
