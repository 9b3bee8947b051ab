#include "dialogs/set_properties.h"

#include <utility>

#include "common/user_interface.h"
#include "dialogs/properties_dlg.h"
#include "document/document_edit.h"
#include "document/quorrel_doc.h"
#include "engine/project_properties.h"
#include "timeseries/errors.h"

namespace quarnet {

bool SetProjectProperties(CQuorrelDoc& doc, QWidget* parent) {
    PropertiesDlg dlg(doc.GetProject(), parent);
    // A period reworked without "Modify Forecasting Options" synthesizes the
    // forecasts again: with the precision they were made with, not none.
    dlg.SetPrecision(doc.Settings().forecastPrecision);
    if (dlg.exec() != QDialog::Accepted) return false;

    // The change is made on a copy, so a failure part way leaves the project
    // as it was; the copy then takes the project's place, and the project as
    // it was becomes the step's undo.
    ruvola::Project changed = doc.GetProject();
    std::string note;
    try {
        note = ruvola::ApplyProperties(changed, dlg.Properties());
    } catch (const ruvola::GenericError& e) {
        ruvola::Ui().ShowMessage(e.Message());
        return false;
    }
    std::swap(doc.GetProject(), changed);
    doc.Settings().forecastPrecision = dlg.Properties().precision;
    doc.PushEdit(
        new ProjectSnapshotEdit(doc, QStringLiteral("Set Properties"), std::move(changed)));
    doc.UpdateAllViews(UpdateHint::RefreshAll);
    if (!note.empty()) ruvola::Ui().ShowMessage(note);
    return true;
}

}  // namespace quarnet
