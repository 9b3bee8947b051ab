/*
 * Runs the editing of a wells table: grid callbacks come in, changes to the project go out through
 * the recorder, and messages go to the cell notes. A finished cell edit passes from OnEndEdit to
 * StoreEdit, which turns the text into a ProjectChange, and for numbers through StoreNumber and
 * CheckNumber. Check boxes and the leakance dialog build their changes themselves but finish with
 * the same recorder. The text saved when an edit begins decides whether anything changed and is
 * what a refusal reports as kept. Site indexes are always one less than table rows, because row 0
 * holds the headings.
 */
#include "pages/wells_grid.h"

#include <QInputDialog>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "common/boundary_conditions.h"
#include "dialogs/delete_items_dlg.h"
#include "document/edit_recorder.h"
#include "document/quorrel_doc.h"
#include "document/table_copy_setting.h"
#include "engine/streambed_resistance.h"
#include "grid/cell_input.h"
#include "grid/grid_widget.h"
#include "grid/number_text.h"
#include "grid/table_place.h"
#include "pages/cell_notes.h"
#include "pages/wells_table.h"
#include "project/project.h"
#include "project/site_checks.h"
#include "project/site_edits.h"
#include "project/site_list_edits.h"
#include "project/site_parameter_field.h"
#include "timeseries/unit_constants.h"

namespace quarnet {

using ruvola::Project;
using ruvola::ProjectChange;
using ruvola::ProjectChanges;
using ruvola::Site;
using Kind = WellsColumn::Kind;

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The fallback gives the remarks below a subject for their sentence even when the condition has no
// name in the table.
QString ConditionName(ruvola::BoundaryCondition condition) {
    const QString name = BoundaryConditionName(condition);
    return name.isEmpty() ? QStringLiteral("The boundary condition") : name;
}

}  // namespace

// The document, recorder, notes and layout are held by reference and must outlive this object. The
// grid callbacks capture `this`, so it must also stay at its address and exist for as long as the
// grid can call back.
WellsGrid::WellsGrid(CQuorrelDoc& doc, EditRecorder& recorder, CellNotes& notes,
                     const WellsLayout& layout, QWidget* parent, Hooks hooks)
    : doc_(doc), recorder_(recorder), notes_(notes), layout_(layout), hooks_(std::move(hooks)) {
    grid_ = new GridWidget(parent);
    grid_->setObjectName(QStringLiteral("1001"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    FollowTableCopySetting(*grid_, doc_);
    grid_->SetBeginEditHandler([this](int r, int c) {
        // OnEndEdit compares against this text, and StoreEdit names it as the kept value when it
        // refuses an edit.
        editStartText_ = grid_->CellText(r, c);
        return true;
    });
    grid_->SetEndEditHandler([this](int r, int c) { return OnEndEdit(r, c); });
    grid_->SetClickHandler([this](int r, int c) {
        if (hooks_.clicked) hooks_.clicked(r, c);
    });
    grid_->SetCheckToggleHandler([this](int r, int c) { OnCheckToggled(r, c); });
    grid_->SetPasteHandler([this](bool starts) { OnPaste(starts); });
    QObject::connect(grid_, &QWidget::customContextMenuRequested, grid_, [this](const QPoint& pos) {
        if (hooks_.contextMenu) hooks_.contextMenu(pos);
    });
}

void WellsGrid::Show() {
    // The user goes on where the table was: same cell, same scroll.
    const TablePlace place = TablePlace::Of(*grid_);
    layout_.fill(*grid_, doc_.GetProject());
    place.RestoreTo(*grid_);
}

// ---- cells -----------------------------------------------------------------

bool WellsGrid::OnEndEdit(int row, int col) {
    const Project& p = doc_.GetProject();
    const int site = row - 1;
    // The heading row gives site -1. Returning true lets such an edit end without touching the
    // project.
    if (site < 0 || site >= static_cast<int>(p.sites.size())) return true;
    if (hooks_.editEnded) hooks_.editEnded(site);
    // The comparison comes after the editEnded hook, which wants unchanged edits too, but before
    // any parsing, so opening and leaving a cell adds no undo step and writes nothing back.
    if (grid_->CellText(row, col) == editStartText_) return true;
    const WellsColumn column = layout_.column(p, col);
    if (!StoreEdit(site, row, col, column)) return false;
    // Set only once the store has succeeded, so a paste whose cells were all refused does not fire
    // the pasted hook.
    if (recorder_.Pasting()) storedInPaste_ = true;
    if (hooks_.stored) hooks_.stored(site, column);
    return true;
}

// Each kind of column adds its change to `changes` and puts the text the cell ends up with in
// `shown`; the common tail then writes the cell, records the step and recolours the row. A refusal
// returns before that tail, so nothing is recorded.
bool WellsGrid::StoreEdit(int site, int row, int col, const WellsColumn& column) {
    Project& p = doc_.GetProject();
    Site& s = p.sites[static_cast<size_t>(site)];
    const QString text = grid_->CellText(row, col);
    ProjectChanges changes;
    QString shown = text;
    switch (column.kind) {
        case Kind::Name:
            changes.push_back(ruvola::ChangeSiteField(p, site, &Site::name, SingleLineText(text)));
            // Read after the change was made, so the cell shows the name as the site now holds it
            // rather than the raw text typed.
            shown = QString::fromStdString(s.name);
            break;
        case Kind::Description:
            changes.push_back(
                ruvola::ChangeSiteField(p, site, &Site::description, SingleLineText(text)));
            shown = QString::fromStdString(s.description);
            break;
        case Kind::Type: {
            // A text not in the list falls back to the list's first entry.
            const int index = std::max<int>(SiteTypeNames().indexOf(text), 0);
            // The cast relies on SiteTypeNames listing the types in the order of the PumpingType
            // values.
            const auto type = static_cast<ruvola::PumpingType>(index);
            shown = SiteTypeNames()[index];
            // Converting the site's records can fail, so it is tried only when the type really
            // differs.
            if (s.pumpingType != type) {
                try {
                    changes.push_back(ruvola::ChangePumpingType(p, site, type));
                } catch (const std::exception&) {
                    notes_.Refused(
                        QStringLiteral("the site's records cannot be made %1 records").arg(shown),
                        editStartText_);
                    return false;
                }
            }
            break;
        }
        case Kind::Boundary: {
            // A text not in the list falls back to the list's first entry.
            const ruvola::BoundaryCondition condition = BoundaryConditionFromName(text);
            shown = BoundaryConditionName(condition);
            changes.push_back(
                ruvola::ChangeSiteField(p, site, &Site::boundaryCondition, condition));
            break;
        }
        case Kind::Parameter:
        case Kind::SegmentStart:
        case Kind::SegmentEnd: {
            // StoreNumber sets the status bar itself, with a refusal, a remark or a plain
            // acceptance. That is why the number kinds are left out of the Taken call at the end.
            if (!StoreNumber(site, column, NumberField(column), text, changes, shown)) return false;
            break;
        }
        case Kind::PartialStream:
            // Text can reach this column as well as a check box toggle; exactly "yes" turns the
            // flag on and anything else turns it off.
            changes.push_back(ruvola::ChangeSiteField(p, site, &Site::useStreamSegment,
                                                      text == QStringLiteral("yes")));
            break;
        case Kind::Output:
            changes.push_back(
                ruvola::ChangeOutputFlag(p, site, column.output, text == QStringLiteral("yes")));
            break;
        case Kind::None:
            return true;
    }
    grid_->SetCellText(row, col, shown);
    // The step is named after the column's heading. Trimming matters because a heading may be
    // padded to widen its column: "Type" followed by blanks still gives "Edit Type".
    recorder_.Record(QStringLiteral("Edit ") + grid_->CellText(0, col).trimmed(),
                     std::move(changes));
    grid_->AutoSizeColumn(col);
    // The whole row is recoloured, not just this cell, since a new condition or partial stream
    // setting changes which other cells count as used.
    layout_.colourRow(*grid_, p, row);
    if (column.kind == Kind::Boundary) {
        NoteCondition(s);
    } else if (column.kind != Kind::Parameter && column.kind != Kind::SegmentStart &&
               column.kind != Kind::SegmentEnd) {
        notes_.Taken();
    }
    return true;
}

// Works in two stages: the text must read as a number, then CheckNumber must accept that number
// for this site. The change is made only after both, so a refused value never reaches the site.
bool WellsGrid::StoreNumber(int site, const WellsColumn& column, double Site::*field,
                            const QString& text, ProjectChanges& changes, QString& shown) {
    Project& p = doc_.GetProject();
    const CellNumber number = ReadWholeNumber(text);
    if (!number.value) {
        notes_.Refused(number.problem, editStartText_);
        return false;
    }
    const double value = *number.value;
    QString remark;
    if (!CheckNumber(p.sites[static_cast<size_t>(site)], column, value, editStartText_, remark))
        return false;
    // The cell gets the number's standard text, not the spelling the user typed.
    shown = NumberCellText(value);
    changes.push_back(ruvola::ChangeSiteField(p, site, field, value));
    if (remark.isEmpty()) {
        notes_.Taken();
    } else {
        notes_.Remark(remark);
    }
    return true;
}

// Handles number columns only, so whatever is not a parameter here is a limit of the stream
// segment. Such a limit is never refused, only remarked on when it has no effect at present.
bool WellsGrid::CheckNumber(const Site& s, const WellsColumn& column, double value,
                            const QString& kept, QString& remark) {
    const QString shown = NumberCellText(value);
    if (column.kind == Kind::Parameter) {
        // The current site goes along with the value, because whether a parameter is acceptable
        // depends on the site's boundary condition.
        const std::string problem = ruvola::SiteParameterEditProblem(s, column.parameter, value);
        if (!problem.empty()) {
            notes_.Refused(QString::fromStdString(problem), kept);
            return false;
        }
        // Reached only for accepted values, so this remark explains a stored number that has no
        // effect rather than a refusal.
        if (!ruvola::UsesParameter(s.boundaryCondition, column.parameter)) {
            remark = QStringLiteral(
                         "%1 does not use the %2; %3 is kept for a later change of "
                         "condition.")
                         .arg(ConditionName(s.boundaryCondition),
                              Text(ruvola::SiteParameterName(column.parameter)), shown);
        }
    } else if (!StreamSegmentApplies(s.boundaryCondition)) {
        // Tested before useStreamSegment because the condition overrides the switch: turning the
        // partial stream on would not make the limits count here.
        remark = QStringLiteral(
                     "%1 takes the whole stream, so the segment's limits are not used; %2 is "
                     "kept for a later change of condition.")
                     .arg(ConditionName(s.boundaryCondition), shown);
    } else if (!s.useStreamSegment) {
        remark = QStringLiteral(
                     "The partial stream is off, so the segment's limits are not used; "
                     "%1 is kept for when it is on.")
                     .arg(shown);
    }
    return true;
}

std::vector<TableMenuExtra> WellsGrid::MenuExtras(const QPoint& pos) {
    const CellPos cell = grid_->CellAt(pos);
    const Project& p = doc_.GetProject();
    const int site = cell.row - 1;
    if (site < 0 || site >= static_cast<int>(p.sites.size())) return {};
    const WellsColumn column = layout_.column(p, cell.col);
    // Decided by what the column holds, so the entry follows the conductance column wherever a
    // page's layout puts it.
    if (column.kind != Kind::Parameter || column.parameter != ruvola::SiteParameter::Lambda)
        return {};
    const int col = cell.col;
    // The site and column are captured by value, since the entry runs after this method has
    // returned.
    return {{0, QStringLiteral("Streambed &Leakance..."),
             [this, site, col] { EnterLeakance(site, col); }}};
}

bool WellsGrid::EnterLeakance(int site, int col) {
    // Ending the edit in progress comes first, so that the transmissivity and the kept text below
    // are read after it has been stored or refused.
    grid_->EndEditing();
    Project& p = doc_.GetProject();
    if (site < 0 || site >= static_cast<int>(p.sites.size())) return false;
    const Site& s = p.sites[static_cast<size_t>(site)];
    const WellsColumn column = layout_.column(p, col);
    const int row = site + 1;
    const QString kept = grid_->CellText(row, col);
    // The leakance form is lambda = 2T / L with T in square feet per day.
    const double tr = s.transmissivity / ruvola::kGallonsPerCubicFoot;
    // Checked before the dialog opens, so the user is not asked for a leakance that could not be
    // converted.
    if (const std::string problem =
            ruvola::SiteParameterProblem(ruvola::SiteParameter::T, s.transmissivity);
        !problem.empty()) {
        notes_.Refused(
            QStringLiteral("a leakance gives a conductance only with the site's transmissivity: %1")
                .arg(QString::fromStdString(problem)),
            kept);
        return false;
    }

    QInputDialog dialog(grid_->window());
    dialog.setWindowTitle(QStringLiteral("Streambed Leakance"));
    dialog.setLabelText(
        QStringLiteral(
            "Streambed leakance L (feet) of %1:\n"
            "the streambed conductance becomes 2T / L, with T = %2 gpd/ft (%3 ft\u00b2/day).")
            .arg(QString::fromStdString(s.name), NumberCellText(s.transmissivity),
                 NumberCellText(tr)));
    dialog.setInputMode(QInputDialog::TextInput);
    // The field starts with the leakance that matches the present conductance, the same formula
    // solved for L: a T of 1000 and a conductance of 50 give 40. A zero, negative or non-finite
    // conductance has no such leakance, so the field then starts empty.
    if (s.streambedConductance > 0 && std::isfinite(s.streambedConductance))
        dialog.setTextValue(NumberCellText(2 * tr / s.streambedConductance));
    if (dialog.exec() != QDialog::Accepted) return false;

    const CellNumber number = ReadWholeNumber(dialog.textValue());
    if (!number.value) {
        notes_.Refused(number.problem, kept);
        return false;
    }
    const double leakance = *number.value;
    // Written as a negation so that a NaN is refused as well; `leakance <= 0` would let it
    // through.
    if (!(leakance > 0)) {
        notes_.Refused(QStringLiteral("the streambed leakance (L) must be greater than 0, not %1")
                           .arg(NumberCellText(leakance)),
                       kept);
        return false;
    }
    const double conductance = ruvola::ConductanceFromLeakance(tr, leakance);
    // A positive leakance can still be so small that the division overflows: with T at 1000, an L
    // of 1e-306 would need 2e309, beyond the range of a double.
    if (!std::isfinite(conductance)) {
        notes_.Refused(QStringLiteral("a streambed leakance (L) of %1 feet gives no finite "
                                      "conductance")
                           .arg(NumberCellText(leakance)),
                       kept);
        return false;
    }
    QString remark;
    // The result must pass the same rules as a typed conductance, and all refusals lie above the
    // Record call, so a refused leakance leaves the project as it was.
    if (!CheckNumber(s, column, conductance, kept, remark)) return false;
    recorder_.Record(QStringLiteral("Streambed Leakance"),
                     ruvola::ChangeSiteField(p, site, ruvola::SiteParameterField(column.parameter),
                                             conductance));
    grid_->SetCellText(row, col, NumberCellText(conductance));
    grid_->AutoSizeColumn(col);
    layout_.colourRow(*grid_, p, row);
    // A remark from CheckNumber, that the condition does not use the conductance, takes precedence
    // over the confirmation of the conversion.
    if (remark.isEmpty()) {
        remark = QStringLiteral(
                     "A streambed leakance of %1 feet gives a streambed conductance of "
                     "%2 ft/day.")
                     .arg(NumberCellText(leakance), NumberCellText(conductance));
    }
    notes_.Remark(remark);
    if (hooks_.stored) hooks_.stored(site, column);
    return true;
}

void WellsGrid::NoteCondition(const Site& site) {
    // The condition is taken as chosen; a value it now reads that the
    // physics cannot take is said at once rather than only by the run.
    const std::string problem = ruvola::CheckSiteParameters(site);
    // The new condition is already stored by now; a problem only changes the message and does not
    // undo the choice.
    if (problem.empty()) {
        notes_.Taken();
        return;
    }
    notes_.Remark(QStringLiteral("%1 uses values this site does not have yet; a model run stops "
                                 "with \"%2\"")
                      .arg(ConditionName(site.boundaryCondition), QString::fromStdString(problem)));
}

void WellsGrid::OnCheckToggled(int row, int col) {
    Project& p = doc_.GetProject();
    const int site = row - 1;
    if (site < 0 || site >= static_cast<int>(p.sites.size())) return;
    const WellsColumn column = layout_.column(p, col);
    // The box has already changed when this runs, so its state is read from the grid and copied to
    // the project.
    const bool on = grid_->IsChecked(row, col);
    const QString step = QStringLiteral("Edit ") + grid_->CellText(0, col).trimmed();
    if (column.kind == Kind::PartialStream) {
        recorder_.Record(step, ruvola::ChangeSiteField(p, site, &Site::useStreamSegment, on));
        // The segment limit cells turn white or grey with this flag, so the row needs its colours
        // again.
        layout_.colourRow(*grid_, p, row);
        const Site& s = p.sites[static_cast<size_t>(site)];
        if (!StreamSegmentApplies(s.boundaryCondition)) {
            notes_.Remark(QStringLiteral("%1 takes the whole stream, so the partial stream is not "
                                         "used; it is kept for a later change of condition.")
                              .arg(ConditionName(s.boundaryCondition)));
        }
    } else if (column.kind == Kind::Output) {
        recorder_.Record(step, ruvola::ChangeOutputFlag(p, site, column.output, on));
    }
}

// Brackets a paste: the cells stored between the two calls go through OnEndEdit as usual, while
// the recorder and the notes treat them as one group. The flag is cleared at the start so that an
// earlier paste cannot count for this one.
void WellsGrid::OnPaste(bool starts) {
    if (starts) {
        recorder_.BeginPaste();
        notes_.Paste(true);
        storedInPaste_ = false;
        return;
    }
    recorder_.EndPaste();
    notes_.Paste(false);
    // The exchange reads and clears the flag in one go. The hook comes after EndPaste, so the page
    // reacts when the paste's step is complete.
    if (std::exchange(storedInPaste_, false) && hooks_.pasted) hooks_.pasted();
}

// ---- wells -----------------------------------------------------------------

int WellsGrid::AddWell(const std::function<std::unique_ptr<ProjectChange>(Project&)>& add) {
    grid_->EndEditing();
    // `add` changes the project itself and returns the change to record. The new site is at the
    // end of the list, hence size minus one.
    recorder_.Record(QStringLiteral("New Well"), add(doc_.GetProject()));
    return static_cast<int>(doc_.GetProject().sites.size()) - 1;
}

void WellsGrid::SelectRow(int site) {
    const int row = site + 1;
    // A site added since the last Show has no row yet, so the table must be filled again before
    // its row can be selected.
    if (site < 0 || row >= grid_->RowCount()) return;
    grid_->SetSelectedRange({row, 0, row, grid_->ColumnCount() - 1});
    grid_->SetFocusCell(row, 0);
    grid_->scrollTo(grid_->Model().ViewIndex(row, 0));
}

std::optional<int> WellsGrid::DeleteWells(int selected, QWidget* dialogParent) {
    grid_->EndEditing();
    Project& p = doc_.GetProject();
    const std::vector<int> chosen = DeleteItemsDlg::ChooseSites(p, selected, dialogParent);
    if (chosen.empty()) return std::nullopt;
    ProjectChanges changes;
    // Going from the highest index down keeps the remaining indexes valid. With sites 4 and 1
    // chosen and 3 selected, removing 4 leaves the selection at 3 and removing 1 moves it to 2;
    // removing 1 first would have turned site 4 into site 3.
    for (int index : chosen) {  // highest first
        changes.push_back(ruvola::RemoveSite(p, index));
        // The selected site keeps its selection while it is there.
        if (index == selected) {
            // Once at -1 the selection stays there, as neither branch can match for the indexes
            // still to come.
            selected = -1;
        } else if (selected > index) {
            --selected;
        }
    }
    recorder_.Record(QStringLiteral("Delete Wells"), std::move(changes));
    return selected;
}

}  // namespace quarnet
