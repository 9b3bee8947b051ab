// The Python module `ruvola`: the engine's projects, model runs, kernels and
// superposition for Python scripts, on the same core as the commands.
//
//   project = ruvola.read_project("wells.dsi")
//   results = ruvola.run(project)
//   results.depletion("Well 1")        # numpy array, acre-feet per step

#include <pybind11/pybind11.h>

#include "kernels_binding.h"
#include "project_binding.h"
#include "python_calls.h"
#include "results_binding.h"

PYBIND11_MODULE(ruvola, m) {
    m.doc() =
        "Quarnet's stream depletion engine from Python: project files, model runs in memory "
        "with their results as numpy arrays, the stream response kernels and one well's "
        "depletion by the engine's fast superposition.";
    m.attr("__version__") = RUVOLA_VERSION;
    ruvola::python::RegisterErrors(m);
    ruvola::python::BindProject(m);
    ruvola::python::BindResults(m);
    ruvola::python::BindKernels(m);
}
