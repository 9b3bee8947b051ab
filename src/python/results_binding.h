#pragma once

#include <pybind11/pybind11.h>

// ruvola.run, ruvola.read_results and ruvola.Results: a model run's results
// as numpy arrays.

namespace ruvola::python {

void BindResults(pybind11::module_& m);

}  // namespace ruvola::python
