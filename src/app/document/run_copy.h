#pragma once

#include <QString>

namespace quarnet {

class CQuorrelDoc;

// The project file a model run reads when the user chose not to save the
// changes on screen: a copy of the project as the window shows it, written
// beside the project's own file under a hidden name of its own, so that the
// run computes what the user sees and the user's file stays as it was. The
// copy, its unit response function file and the model output file the run
// writes from it are removed when this goes.
class RunCopy {
  public:
    // Writes the document's project into `folder`, next to the project file
    // named `baseName` (without folder and extension).
    RunCopy(CQuorrelDoc& doc, const QString& folder, const QString& baseName);
    ~RunCopy();
    RunCopy(const RunCopy&) = delete;
    RunCopy& operator=(const RunCopy&) = delete;

    // Empty once the copy is written; otherwise why it could not be.
    const QString& Error() const { return error_; }
    // The copy's name without folder and extension: the run's output file is
    // this name with ".dso".
    const QString& BaseName() const { return baseName_; }

  private:
    QString path_;  // the copy's ".dsi", empty when none was made
    QString baseName_;
    QString error_;
};

}  // namespace quarnet
