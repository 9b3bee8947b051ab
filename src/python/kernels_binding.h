#pragma once

#include <pybind11/pybind11.h>

// ruvola.kernels (the unit stream responses at times of the caller's
// choosing) and ruvola.depletion (one well's depletion by the engine's fast
// superposition).

namespace ruvola::python {

void BindKernels(pybind11::module_& m);

}  // namespace ruvola::python
