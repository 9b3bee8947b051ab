#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "output/cell_target.h"

namespace ruvola {

// Writes cells as tab-separated text lines: a tab before every cell but the
// first of a line, no quoting, no trailing tab, each line ended by CR LF (the
// line end of the export files, whatever the platform). Colours are dropped.
//
// Text is gathered in a buffer and handed to the stream in large pieces and
// at Finish (and at destruction). A stream that failed (a file that could not
// be opened) takes nothing and reports nothing. The stream must outlive the
// target.
class TextStreamTarget : public CellTarget {
  public:
    explicit TextStreamTarget(std::ostream& stream, std::string lineEnd = "\r\n");
    ~TextStreamTarget() override;
    TextStreamTarget(const TextStreamTarget&) = delete;
    TextStreamTarget& operator=(const TextStreamTarget&) = delete;

    bool HasHeaderRow() const override { return false; }
    void Finish(bool autoSize) override;

  protected:
    void PutCell(int row, int column, std::string_view text, std::uint32_t colour) override;
    void EndLine(int row) override;

  private:
    void Flush();

    std::ostream& stream_;
    std::string lineEnd_;
    std::string buffer_;
};

}  // namespace ruvola
