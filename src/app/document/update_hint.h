#pragma once

#include <QMetaType>

namespace quarnet {

// What a document asks its project windows to refresh. The values are fixed:
// callers outside the window classes pass them by number.
enum class UpdateHint : int {
    RefreshAll = 0,   // input page takes the focus and refreshes, then the output page
    CommitInput = 1,  // only the input page takes the focus and refreshes
    ShowOutput = 2,   // only the output page refreshes, then comes to the front
};

}  // namespace quarnet

Q_DECLARE_METATYPE(quarnet::UpdateHint)
