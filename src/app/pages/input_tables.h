#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "document/edit_recorder.h"
#include "grid/grid_widget.h"
#include "grid/table_context_menu.h"
#include "pages/cell_notes.h"
#include "pages/wells_grid.h"

class QPoint;
class QWidget;

namespace quarnet {

class CQuorrelDoc;

// The two tables of an input page and what both pages do with them alike:
// the page's changes as steps of the undo stack, what the status bar says
// about cells, the wells table (WellsGrid), and the records table's
// plumbing (its resource id "1005", the project's copy setting, the text a
// cell had when its edit began, a paste as one step and one note) and the
// pop-up menu over both tables. The page says how its records are stored.
class InputTables {
  public:
    // `leftOut`: the pop-up menu's commands the page does without.
    InputTables(CQuorrelDoc& doc, QWidget& page, std::vector<TableCommand> leftOut = {});
    ~InputTables();
    InputTables(const InputTables&) = delete;
    InputTables& operator=(const InputTables&) = delete;

    // Builds the wells table in `parent`.
    WellsGrid& BuildWells(const WellsLayout& layout, QWidget* parent, WellsGrid::Hooks hooks);
    // Builds the records table in `parent`; `endEdit` stores an edited cell
    // (false refuses it, and the cell keeps its text).
    GridWidget* BuildRecords(QWidget* parent, GridWidget::EditHandler endEdit);

    EditRecorder& Recorder() { return recorder_; }
    CellNotes& Notes() { return notes_; }
    WellsGrid& Wells() const { return *wells_; }
    GridWidget* Records() const { return records_; }

    // The records cell's text when its edit began.
    const QString& RecordsEditStart() const { return recordsEditStart_; }
    // Refuses the records cell being edited: the status bar says why, and
    // that the cell keeps the text it had.
    void RefuseRecord(const QString& why) { notes_.Refused(why, recordsEditStart_); }

    // Ends a cell edit in progress in either table, storing it.
    void EndEditing();

  private:
    void ShowMenu(GridWidget* grid, const QPoint& pos);

    CQuorrelDoc& doc_;
    QWidget& page_;
    std::vector<TableCommand> leftOut_;
    EditRecorder recorder_;
    CellNotes notes_;
    std::unique_ptr<WellsGrid> wells_;
    GridWidget* records_ = nullptr;
    QString recordsEditStart_;
};

}  // namespace quarnet
