#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "grid/table_context_menu.h"
#include "pages/wells_column.h"
#include "project/project_change.h"

class QPoint;
class QWidget;

namespace quarnet {

class CQuorrelDoc;
class CellNotes;
class EditRecorder;
class GridWidget;

// The wells table of an input page, with what both pages do with it alike:
// one row per site (row r shows site r - 1) under a heading row; every cell
// edit and check box stored into the project as one step of the undo stack
// (a paste as one step); the values a site cannot take refused with the
// reason in the status bar; New Well and Delete Wells. The page's layout
// (WellsLayout) says what each column holds, so the edit rules go by
// content, never by position. The page keeps its selected site and is told
// through the hooks what else an edit changes on it.
//
// A number cell takes a whole number only ("abc" and "12,5" are refused). A
// parameter the site's boundary condition uses must be one the physics can
// take (SiteParameterProblem); a parameter it does not use (a grey cell)
// takes any number, which is kept for a later change of condition, and the
// status bar says so. The segment's limits of a condition the partial stream
// does not apply to are taken the same way.
//
// The streambed conductance can also be given as a streambed leakance L
// (feet): the pop-up menu over a conductance cell offers "Streambed
// Leakance...", which asks for L and stores lambda = 2T / L (T in square
// feet per day) in the cell, by the cell's rules, as one step.
class WellsGrid {
  public:
    struct Hooks {
        // A click on a cell of the table.
        std::function<void(int row, int col)> clicked;
        // An edit of site `site`'s row ended, whether or not it changed
        // anything.
        std::function<void(int site)> editEnded;
        // The site's cell in `column` was stored; during a paste for each
        // cell stored.
        std::function<void(int site, const WellsColumn& column)> stored;
        // A paste that stored at least one cell has ended.
        std::function<void()> pasted;
        // The context menu was asked for at `pos` (viewport coordinates).
        std::function<void(const QPoint& pos)> contextMenu;
    };

    // Builds the table (object name "1001") as a child of `parent`.
    WellsGrid(CQuorrelDoc& doc, EditRecorder& recorder, CellNotes& notes, const WellsLayout& layout,
              QWidget* parent, Hooks hooks);

    GridWidget* Table() const { return grid_; }

    // Fills the table from the project again; the focus cell and the scroll
    // position stay where they were.
    void Show();

    // New Well: ends a cell edit in progress, then `add` appends a site in
    // the page's way, as the step "New Well". Returns the new site's index;
    // the page shows the table again and selects the site's row.
    int AddWell(const std::function<std::unique_ptr<ruvola::ProjectChange>(ruvola::Project&)>& add);

    // Selects the row of `site` with its name cell in focus, ready to be typed
    // over, and scrolls it into view.
    void SelectRow(int site);

    // Delete Wells: the user chooses among the sites, the `selected` one
    // chosen already; the chosen ones are removed as one step. Returns where
    // the selected site is afterwards (-1 when it was removed), or nothing
    // when the user chose none; the page then shows the table again.
    std::optional<int> DeleteWells(int selected, QWidget* dialogParent);

    // The pop-up menu's entries for the cell at `pos` (viewport
    // coordinates) beyond the shared commands: "Streambed Leakance..." over
    // a site's streambed conductance.
    std::vector<TableMenuExtra> MenuExtras(const QPoint& pos);

    // Asks for the streambed leakance of site `site` and stores the
    // conductance it gives in the site's cell of `col`; false when the user
    // cancelled or the value was refused (the status bar says why).
    bool EnterLeakance(int site, int col);

  private:
    // The grid's notifications.
    bool OnEndEdit(int row, int col);
    void OnCheckToggled(int row, int col);
    void OnPaste(bool starts);

    // Stores the text of the edited cell; false when it is refused.
    bool StoreEdit(int site, int row, int col, const WellsColumn& column);
    // The change a number cell's text makes, or false when it is refused.
    bool StoreNumber(int site, const WellsColumn& column, double ruvola::Site::*field,
                     const QString& text, ruvola::ProjectChanges& changes, QString& shown);
    // What the status bar says after the site's condition was changed.
    void NoteCondition(const ruvola::Site& site);
    // Whether the cell rules take `value` in `column` of `site`: false
    // refuses it, the status bar saying why and that the cell keeps `kept`;
    // true with `remark` what the status bar says once it is stored (empty:
    // nothing).
    bool CheckNumber(const ruvola::Site& site, const WellsColumn& column, double value,
                     const QString& kept, QString& remark);

    CQuorrelDoc& doc_;
    EditRecorder& recorder_;
    CellNotes& notes_;
    const WellsLayout& layout_;
    Hooks hooks_;
    GridWidget* grid_ = nullptr;
    QString editStartText_;  // the cell's text when its edit began
    bool storedInPaste_ = false;
};

}  // namespace quarnet
