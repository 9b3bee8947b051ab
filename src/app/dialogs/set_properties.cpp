#include "dialogs/set_properties.h"

#include "common/user_interface.h"

namespace quarnet {

bool SetProjectProperties(CQuorrelDoc& /*doc*/, QWidget* /*parent*/) {
    // The dialog itself comes with its own change; until then the command
    // says so rather than doing nothing.
    ruvola::Ui().ShowMessage("The project properties dialog is not part of this build yet.");
    return false;
}

}  // namespace quarnet
