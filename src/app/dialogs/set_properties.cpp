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
    if (dlg.exec() != QDialog::Accepted) return false;

    // The change is made on a copy, so a failure part way leaves the project
    // as it was; the copy then takes the project's place, and the project as
    // it was becomes the step's undo.
    ruvola::Project changed = doc.GetProject();
    try {
        ruvola::ApplyProperties(changed, dlg.Properties());
    } catch (const ruvola::GenericError& e) {
        ruvola::Ui().ShowMessage(e.Message());
        return false;
    }
    std::swap(doc.GetProject(), changed);
    doc.PushEdit(
        new ProjectSnapshotEdit(doc, QStringLiteral("Set Properties"), std::move(changed)));
    doc.UpdateAllViews(UpdateHint::RefreshAll);
    return true;
}

}  // namespace quarnet
