// The document command "&Add From DB".
#include "dialogs/import_from_db_dlg.h"
#include "document/quorrel_doc.h"

namespace quarnet {

void CQuorrelDoc::AddFromDb() {
    // A cell edit still open belongs to the project before the import.
    UpdateAllViews(UpdateHint::CommitInput);
    ImportFromDbDlg dialog(*this, DialogParent());
    dialog.exec();
}

}  // namespace quarnet
