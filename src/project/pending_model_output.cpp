// Stand-in for the model output reader until it is written: reading no
// output is what a project without a run looks like. The reader replaces
// this file.

#include "project/model_output_reader.h"

namespace ruvola {

std::string ReadModelOutput(Project&, const std::string&) {
    return {};
}

}  // namespace ruvola
