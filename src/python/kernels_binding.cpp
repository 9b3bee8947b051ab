/*
 * Exposes the stream response kernels to Python, along with a function that runs a whole pumping
 * schedule. Evaluate broadcasts and checks the kernel arguments with the interpreter's lock held,
 * computes without it, and raises a failure kept from the computation once the lock is back. The
 * leaky aquitard is computed in groups of points that share an aquifer, the other kernels point by
 * point through ResponseAt. Depletion instead builds one aquifer from keywords and superposes its
 * response on the rates. BindKernels registers all of them, and its argument lists must agree in
 * order with the code that reads the values by index.
 */
#include "kernels_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/boundary_conditions.h"
#include "common/site_parameters.h"
#include "engine/erfc_pair.h"
#include "engine/leaky_aquitard.h"
#include "engine/response_parts.h"
#include "engine/responses.h"
#include "engine/responses_fast.h"
#include "engine/site_limits.h"
#include "engine/streambed_resistance.h"
#include "engine/superposition_fast.h"

namespace py = pybind11;

namespace ruvola::python {

namespace {

using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Transmissivity comes in square feet per day; the engine keeps gallons per
// day per foot.
double EngineTransmissivity(double squareFeetPerDay) {
    // With the factor given in the kernel note, a T of 1000 square feet per day becomes 7480.51945
    // gallons per day per foot.
    return squareFeetPerDay * responses::kGallonsPerCubicFoot;
}

// A kernel argument after broadcasting: its values, one per point.
struct Argument {
    // Used in error texts. The pointer is not owned; the bindings pass string literals.
    const char* name;
    // Empty for a time, which Broadcast then checks for being finite and not negative.
    std::optional<SiteParameter> parameter;  // the range it must lie in, if any
    // Empty until Broadcast fills it. It owns the data behind the raw pointers that the
    // computation reads without the lock.
    Array values;
};

// Broadcasts the arguments against each other as numpy does (a scalar goes
// with any array; arrays must have the same length or shape), checks every
// value and returns the common shape.
std::vector<py::ssize_t> Broadcast(std::vector<Argument>& arguments, const py::tuple& given) {
    const py::module_ numpy = py::module_::import("numpy");
    py::list views;
    try {
        views = numpy.attr("broadcast_arrays")(*given);
    } catch (py::error_already_set& e) {
        // numpy raises ValueError for shapes that do not fit together; that one is reworded with
        // the argument names, and other errors pass through unchanged.
        if (!e.matches(PyExc_ValueError)) throw;
        std::string shapes;
        // Pairs names with values by position, so `arguments` and `given` must have the same
        // length and order.
        for (std::size_t k = 0; k < arguments.size(); ++k) {
            const py::object shape = numpy.attr("shape")(given[k]);
            shapes += std::string(k == 0 ? "" : ", ") + arguments[k].name + " " +
                      py::str(shape).cast<std::string>();
        }
        throw py::value_error("the arrays have different lengths (" + shapes +
                              "): give each as one value or as an array as long as t");
    }
    std::vector<py::ssize_t> shape;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        Argument& a = arguments[k];
        // A broadcast view may repeat one value through a stride of 0. The array flags make ensure
        // copy such a view into dense C order, which the plain v[i] below relies on. When the
        // conversion fails, ensure returns an empty handle and clears the Python error, hence the
        // test that follows.
        a.values = Array::ensure(views[k]);
        if (!a.values)
            throw py::type_error(std::string(a.name) + " must be a number or an array of numbers");
        // After broadcasting the views share one shape, so the first one gives it. If the
        // arguments are all scalars it is empty, with one value to compute.
        if (k == 0) shape.assign(a.values.shape(), a.values.shape() + a.values.ndim());
        const double* v = a.values.data();
        for (py::ssize_t i = 0; i < a.values.size(); ++i) {
            std::string problem;
            // Parameters have their own range test. For a time, finiteness is tested as well as
            // the sign because NaN < 0 is false and would let NaN through.
            if (a.parameter) {
                problem = SiteParameterProblem(*a.parameter, v[i]);
            } else if (!std::isfinite(v[i]) || v[i] < 0) {
                problem = std::string(a.name) + " must be a time of 0 days or more, not " +
                          py::str(py::float_(v[i])).cast<std::string>();
            }
            if (!problem.empty()) {
                // The index is flat, in C order over the broadcast values: in a 2 x 3 array, row
                // 1, column 0 is index 3. A scalar spread over many points is reported at index 0.
                if (a.values.size() > 1) problem += " (at index " + std::to_string(i) + ")";
                throw py::value_error(problem);
            }
        }
    }
    return shape;
}

// The kernel variant: the continued fraction ("use new error function") is
// accurate in the far tail, where the series gives 0.
ErfcPair Kernel(bool newErrorFunction) {
    return SelectErfcPair(newErrorFunction);
}

// The unit responses of `aquifer` after t days: ComputeResponses for one
// step of t days, so each value is the engine's own (a daily site's entry i
// is the value at t = i + 1). Nothing has reached the stream at t = 0.
ErfcValues ResponseAt(const AquiferInputs& aquifer, double t, ErfcPair kernel) {
    if (t == 0) return {0.0, 0.0};
    double rate = 0.0;
    double volume = 0.0;
    StepTiming timing;
    // A step is a whole number of units, so a fractional time goes into the length of the unit: t
    // = 7.5 is one step of one unit that lasts 7.5 days. The spans of length 1 ask for that step
    // alone.
    timing.stepLength = 1;
    timing.days.unitDays = t;
    ComputeResponses(aquifer, timing, kernel, std::span<double>(&rate, 1),
                     std::span<double>(&volume, 1));
    return {rate, volume};
}

// Evaluates the kernel at every point of the broadcast arguments: `compute`
// is given their values (one pointer per argument, in the order the kernel
// takes them), the number of points and where the fractions go, and runs
// without the interpreter's lock.
template <class Compute>
py::object Evaluate(std::vector<Argument> arguments, const py::tuple& given, bool volume,
                    Compute compute) {
    // Comes before the lock is released, because it calls numpy and creates Python objects.
    const std::vector<py::ssize_t> shape = Broadcast(arguments, given);
    py::array_t<double> out(shape);
    // Takes the engine's message out of the block below, so that the Python exception is raised
    // with the lock held again.
    std::string failure;
    {
        // Until this scope closes, the code may use plain C++ data but must not call into Python.
        // The pointers collected here stay valid because `arguments` and `out` outlive the block.
        const py::gil_scoped_release release;
        std::vector<const double*> values;
        for (const Argument& a : arguments)
            values.push_back(a.values.data());
        try {
            compute(values, static_cast<std::size_t>(out.size()), volume, out.mutable_data());
        } catch (const SiteComputationError& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) throw py::value_error(failure);
    // Scalars in, scalar out: the caller gets a Python float and not a zero-dimensional array.
    if (shape.empty()) return py::float_(*out.data());
    return out;
}

// A kernel of the classic conditions: fills the aquifer of each point from
// the arguments and takes the engine's responses one point at a time.
template <class Fill>
auto PointByPoint(bool newErrorFunction, Fill fill) {
    // Returns a callable with the signature Evaluate expects. The error function variant is
    // selected once, when the callable is made, and both it and `fill` are captured by value, so
    // the callable does not depend on this call's locals.
    return [kernel = Kernel(newErrorFunction), fill](const std::vector<const double*>& values,
                                                     std::size_t n, bool volume, double* result) {
        // One buffer reused for all points. Entry 0 is the time, so the bindings must list Time()
        // first and their callbacks read the parameters from p[1] on.
        std::vector<double> point(values.size());
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < values.size(); ++k)
                point[k] = values[k][i];
            // `fill` runs without the interpreter's lock and must not touch Python objects. It can
            // refuse a point by throwing SiteComputationError, which Evaluate catches; one refused
            // point fails the whole call.
            const ErfcValues v = ResponseAt(fill(point), point[0], kernel);
            result[i] = volume ? v.volume : v.rate;
        }
    };
}

// The extra newErrorFunction argument tells this overload from the general one. It wraps `fill`
// into a loop over the points and leaves broadcasting, checking and locking to the general
// Evaluate.
template <class Fill>
py::object Evaluate(std::vector<Argument> arguments, const py::tuple& given, bool volume,
                    bool newErrorFunction, Fill fill) {
    return Evaluate(std::move(arguments), given, volume, PointByPoint(newErrorFunction, fill));
}

// The leaky aquitard's fractions at every point. Its kernel fits the rate
// over all the times it is given at once (a few hundred integrations
// whatever their number), so the points are taken together by their
// aquifer: the times of one aquifer get the fractions a run computes for a
// site with those step ends.
void LeakyAquitardPoints(const std::vector<const double*>& values, std::size_t n, bool volume,
                         double* result) {
    // Maps the eight values after the time to the indices of the points that have them. The
    // comparison is exact, so two aquifers that differ in the last bit of one value form two
    // groups and are integrated separately. Times 1, 2, 3 with scalar parameters give a single
    // group with the points 0, 1, 2.
    std::map<std::array<double, 8>, std::vector<std::size_t>> byAquifer;
    for (std::size_t i = 0; i < n; ++i) {
        // Argument 0 is the time, which is why the loop reads values[k + 1]. The size 8 must match
        // the number of parameters in the leaky_aquitard binding.
        std::array<double, 8> aquifer{};
        for (std::size_t k = 0; k < aquifer.size(); ++k)
            aquifer[k] = values[k + 1][i];
        byAquifer[aquifer].push_back(i);
    }
    std::vector<double> times, rate, volumes;
    for (const auto& [p, points] : byAquifer) {
        // T as a site keeps it and the engine reads it back.
        const double transmissivity = EngineTransmissivity(p[0]) / responses::kGallonsPerCubicFoot;
        // Filled by position: p holds T, S, d, kprime, bprime, bdouble, sigma and width, in the
        // order in which the binding lists them. Reordering either side would mix up the
        // parameters without a compile error, since they are all doubles.
        const LeakyAquitardAquifer aquifer{transmissivity, p[1], p[2], p[3],
                                           p[4],           p[5], p[6], p[7]};
        times.resize(points.size());
        rate.resize(points.size());
        volumes.resize(points.size());
        // Gathers the group's times in the caller's order, and the loop after the computation
        // scatters the results back the same way. If the group holds points 0 and 2, times[1] is
        // the time of point 2 and entry 1 of the result goes to result[2].
        for (std::size_t j = 0; j < points.size(); ++j)
            times[j] = values[0][points[j]];
        LeakyAquitardFractions(aquifer, times, rate, volumes);
        for (std::size_t j = 0; j < points.size(); ++j)
            result[points[j]] = volume ? volumes[j] : rate[j];
    }
}

// Having no parameter is what makes Broadcast apply the time check to this argument.
Argument Time() {
    return {"t", std::nullopt, {}};
}

Argument Parameter(const char* name, SiteParameter parameter) {
    return {name, parameter, {}};
}

const char* const kKernelNote =
    " t: elapsed days since pumping at a constant rate began (0 or more); T: transmissivity, "
    "square feet per day; S: specific yield; distances in feet. Each argument is a number or "
    "a numpy array; arrays broadcast against each other. Returns the rate fraction, the share "
    "of the pumping rate the stream loses at t, or with volume=True the volume fraction, the "
    "average of that share since pumping began, as the engine computes them for a daily site "
    "(T x 7.48051945 gallons per day per foot).";

// The classic conditions' erfc comes in two forms; the streambed kernels have
// one, accurate throughout.
const char* const kErrorFunctionNote =
    " new_error_function chooses the continued fraction of erfc, accurate in the far tail (the "
    "project setting \"use new error function\"); False gives the power series, 0 beyond u = "
    "3.9.";

// ---- ruvola.depletion

std::string LowerCase(std::string text) {
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF, which a plain char outside ASCII can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Finds a condition by its exchange word or its name, ignoring the case of the input. The exchange
// word is compared as it stands against the lowered input, so a word with a capital letter in the
// table would not match.
const BoundaryConditionInfo& AnalyticConditionNamed(const std::string& name) {
    const std::string lower = LowerCase(name);
    for (const BoundaryConditionInfo& info : BoundaryConditions()) {
        if (lower == info.exchangeWord || lower == LowerCase(std::string(info.name))) {
            // The condition is recognised before it is refused, so the user learns why it cannot
            // be used here and is not told that the name is unknown.
            if (info.condition == BoundaryCondition::Urf) {
                throw py::value_error(
                    "a unit response function site is convolved with its own table; "
                    "ruvola.depletion takes the analytic conditions");
            }
            return info;
        }
    }
    // Lists what would have been accepted, leaving out the condition that is refused above.
    std::string known;
    for (const BoundaryConditionInfo& info : BoundaryConditions()) {
        if (info.condition == BoundaryCondition::Urf) continue;
        known +=
            std::string(known.empty() ? "" : ", ") + "\"" + std::string(info.exchangeWord) + "\"";
    }
    throw py::value_error("unknown condition \"" + name + "\"; one of " + known);
}

// The keyword a parameter goes by, and where the aquifer keeps it.
struct ParameterWord {
    SiteParameter parameter;
    const char* word;
    double AquiferInputs::*field;
};

// DepletionAquifer goes through this table in order, so the order decides which missing or
// superfluous parameter is reported first. T, S and d have entries too, although they arrive as
// arguments of their own: the same loop checks and stores them.
constexpr ParameterWord kParameterWords[] = {
    {SiteParameter::T, "T", &AquiferInputs::transmissivity},
    {SiteParameter::S, "S", &AquiferInputs::specificYield},
    {SiteParameter::X, "d", &AquiferInputs::distanceToStream},
    {SiteParameter::W, "W", &AquiferInputs::distanceToParallelBoundary},
    {SiteParameter::B, "B", &AquiferInputs::distanceToPerpendicularBoundary},
    {SiteParameter::Sdf, "sdf", &AquiferInputs::effectiveSdf},
    {SiteParameter::Lambda, "lam", &AquiferInputs::streambedConductance},
    {SiteParameter::KPrime, "kprime", &AquiferInputs::aquitardConductivity},
    {SiteParameter::BPrime, "bprime", &AquiferInputs::aquitardThickness},
    {SiteParameter::BDoublePrime, "bdouble", &AquiferInputs::streambedToAquitardBottom},
    {SiteParameter::Sigma, "sigma", &AquiferInputs::aquitardSpecificYield},
    {SiteParameter::StreamWidth, "width", &AquiferInputs::streamWidth},
};

// Rejects unknown keywords first, then matches every table entry against what the condition uses.
// A parameter that is missing or not used is a TypeError, a value out of range a ValueError.
// Fields of parameters the condition does not use keep the defaults of AquiferInputs.
AquiferInputs DepletionAquifer(const BoundaryConditionInfo& condition,
                               const std::optional<double>& T, const std::optional<double>& S,
                               const std::optional<double>& d, const py::kwargs& parameters) {
    AquiferInputs aquifer;
    aquifer.boundaryCondition = condition.condition;
    std::vector<std::string> unknown;
    for (const auto& item : parameters) {
        const std::string key = py::str(item.first);
        const bool known = std::any_of(std::begin(kParameterWords), std::end(kParameterWords),
                                       [&](const ParameterWord& w) { return key == w.word; });
        // T, S and d are taken from the named arguments below, so a copy among the keywords would
        // be ignored; it is refused instead.
        if (!known || key == "T" || key == "S" || key == "d") unknown.push_back(key);
    }
    if (!unknown.empty()) {
        throw py::type_error("unknown parameter " + unknown.front() +
                             "; the conditions take T, S, d, W (alluvial aquifer), B (no flow), "
                             "sdf (effective sdf), lam (streambed resistance) and kprime, "
                             "bprime, bdouble, sigma and width (leaky aquitard)");
    }
    for (const ParameterWord& w : kParameterWords) {
        std::optional<double> value;
        if (w.parameter == SiteParameter::T)
            value = T;
        else if (w.parameter == SiteParameter::S)
            value = S;
        else if (w.parameter == SiteParameter::X)
            value = d;
        else if (parameters.contains(w.word))
            value = parameters[w.word].cast<double>();
        // A value the condition would ignore is refused as firmly as a missing one: "effective
        // sdf" without sdf fails, and so does "effective sdf" with a T.
        const bool used = UsesParameter(condition.condition, w.parameter);
        if (used && !value) {
            throw py::type_error(std::string("the ") + std::string(condition.exchangeWord) +
                                 " needs " + w.word);
        }
        if (!used && value) {
            throw py::type_error(std::string(w.word) + " is not used by the " +
                                 std::string(condition.exchangeWord));
        }
        if (!value) continue;
        if (std::string problem = SiteParameterProblem(w.parameter, *value); !problem.empty())
            throw py::value_error(problem);
        // T alone changes its unit on the way in. The range test above therefore sees the value in
        // square feet per day, as the caller gave it.
        aquifer.*w.field = w.parameter == SiteParameter::T ? EngineTransmissivity(*value) : *value;
    }
    // Relates two parameters to each other, which the test of single values in the loop cannot do.
    // A well right at the boundary, d equal to W, is accepted.
    if (condition.condition == BoundaryCondition::AlluvialAquifer &&
        aquifer.distanceToStream > aquifer.distanceToParallelBoundary) {
        throw py::value_error(
            "distance from river to boundary (W) is less than the distance from the well to "
            "the river (d)");
    }
    return aquifer;
}

// Checks all inputs with the lock held, then computes the unit responses and superposes them on
// the rates without it. The result has one value per rate; a single number given as `rates` has no
// dimension, passes the test below and returns an array of one value.
py::array_t<double> Depletion(const py::object& ratesGiven, std::optional<double> T,
                              std::optional<double> S, std::optional<double> d,
                              const std::string& conditionName, double stepDays, bool volume,
                              bool newErrorFunction, const py::kwargs& parameters) {
    const Array rates = Array::ensure(ratesGiven);
    if (!rates || rates.ndim() > 1) {
        throw py::type_error("rates must be a one-dimensional array of numbers (one per step)");
    }
    const BoundaryConditionInfo& condition = AnalyticConditionNamed(conditionName);
    const AquiferInputs aquifer = DepletionAquifer(condition, T, S, d, parameters);
    if (!std::isfinite(stepDays) || !(stepDays > 0)) {
        throw py::value_error("step_days must be a number of days greater than 0, not " +
                              py::str(py::float_(stepDays)).cast<std::string>());
    }
    const std::size_t n = static_cast<std::size_t>(rates.size());
    // Tested before the per-step vectors are allocated, so an oversized request costs no more
    // memory than its own array. Exactly kMaxSiteSteps steps are accepted.
    if (static_cast<long long>(n) > kMaxSiteSteps) {
        throw py::value_error("rates has " + std::to_string(n) + " steps; at most " +
                              std::to_string(kMaxSiteSteps) + " are computed at once");
    }
    // A view into `rates`, which lives until the function returns, so it can be read after the
    // lock is released.
    const std::span<const double> q(rates.data(), n);
    // Finiteness is the sole condition, because a negative rate is valid and means recharge.
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(q[i])) {
            throw py::value_error("rates must be finite numbers; index " + std::to_string(i) +
                                  " holds " + py::str(py::float_(q[i])).cast<std::string>());
        }
    }

    // Created while the lock is held, since making a numpy array is a Python operation; the block
    // below only writes to its memory.
    py::array_t<double> out(static_cast<py::ssize_t>(n));
    std::string failure;
    {
        const py::gil_scoped_release release;
        // Step ends are counted in units from the start, so entry i is i + 1. With step_days =
        // 0.5, entry 3 is unit 4 and falls on day 2.
        std::vector<long long> endSteps(n);
        for (std::size_t i = 0; i < n; ++i)
            endSteps[i] = static_cast<long long>(i + 1);
        StepTiming timing;
        timing.stepLength = 1;
        timing.days.unitDays = stepDays;
        timing.firstPumpingRecord = FirstPumpingRecord(q);
        std::vector<double> rateResponse(n), volumeResponse(n), rate(n, 0.0), cumulative(n, 0.0);
        try {
            ComputeResponsesFast(aquifer, timing, Kernel(newErrorFunction), rateResponse,
                                 volumeResponse);
            // For the rate alone, a volume response of 1 throughout stands in
            // for the real one: the superposition sums a constant response
            // step by step, without the transforms the volume would cost.
            // The rate does not depend on it.
            if (!volume) std::fill(volumeResponse.begin(), volumeResponse.end(), 1.0);
            SuperpositionInputs in;
            in.rates = q;
            in.endSteps = endSteps;
            in.rateResponse = rateResponse;
            in.volumeResponse = volumeResponse;
            in.stepLength = 1;
            in.days = timing.days;
            SuperposeFast(in, rate, cumulative);
            double* result = out.mutable_data();
            if (volume) {
                // The superposition returns a running total, so each step's own volume is the
                // difference from the entry before: totals 3, 5, 9 give 3, 2, 4. The first step
                // has no predecessor and keeps its total.
                for (std::size_t i = 0; i < n; ++i)
                    result[i] = cumulative[i] - (i > 0 ? cumulative[i - 1] : 0.0);
            } else {
                std::copy(rate.begin(), rate.end(), result);
            }
        } catch (const SiteComputationError& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) throw py::value_error(failure);
    return out;
}

}  // namespace

// Registers the submodule with the six kernels, then `depletion` on the parent module itself. The
// kernels take their arguments as plain Python objects, which lets a number and an array through
// the same signature; the conversion and its error texts are left to Broadcast.
void BindKernels(py::module_& m) {
    py::module_ kernels = m.def_submodule(
        "kernels",
        "The unit stream responses of the analytic boundary conditions at times of your "
        "choosing, vectorised over numpy arrays.");
    // `import ruvola.kernels` finds the submodule.
    py::module_::import("sys").attr("modules")["ruvola.kernels"] = kernels;

    // The documentation texts below are temporaries passed through c_str(). That works because
    // pybind11 copies the text while def runs.
    const std::string note = std::string(kKernelNote) + kErrorFunctionNote;
    // The argument list, the tuple and the indices of p must keep one order, here t, T, S, d; a
    // swap would test a value against another parameter's range. By the formula in the text, T =
    // 1000, S = 0.2 and t = 100 give a root of about 1414 feet, so a well at that distance takes
    // erfc(1), about 0.157 of its rate, from the stream.
    kernels.def(
        "infinite_aquifer",
        [](const py::object& t, const py::object& T, const py::object& S, const py::object& d,
           bool volume, bool newErrorFunction) {
            return Evaluate({Time(), Parameter("T", SiteParameter::T),
                             Parameter("S", SiteParameter::S), Parameter("d", SiteParameter::X)},
                            py::make_tuple(t, T, S, d), volume, newErrorFunction,
                            [](const std::vector<double>& p) {
                                AquiferInputs a;
                                a.boundaryCondition = BoundaryCondition::InfiniteAquifer;
                                a.transmissivity = EngineTransmissivity(p[1]);
                                a.specificYield = p[2];
                                a.distanceToStream = p[3];
                                return a;
                            });
        },
        py::arg("t"), py::arg("T"), py::arg("S"), py::arg("d"), py::kw_only(),
        py::arg("volume") = false, py::arg("new_error_function") = true,
        ("A well at distance d from a straight stream in an aquifer without bounds: "
         "erfc(d / sqrt(4 T t / S))." +
         note)
            .c_str());
    kernels.def(
        "alluvial_aquifer",
        [](const py::object& t, const py::object& T, const py::object& S, const py::object& d,
           const py::object& W, bool volume, bool newErrorFunction) {
            return Evaluate(
                {Time(), Parameter("T", SiteParameter::T), Parameter("S", SiteParameter::S),
                 Parameter("d", SiteParameter::X), Parameter("W", SiteParameter::W)},
                py::make_tuple(t, T, S, d, W), volume, newErrorFunction,
                [](const std::vector<double>& p) {
                    // Tested for each point, because d and W may both vary over the arrays after
                    // broadcasting. This runs without the interpreter's lock, so it throws the
                    // engine's exception, which Evaluate turns into a ValueError.
                    if (p[3] > p[4]) {
                        throw SiteComputationError(
                            "distance from river to boundary (W) is less than the "
                            "distance from the well to the river (d)");
                    }
                    AquiferInputs a;
                    a.boundaryCondition = BoundaryCondition::AlluvialAquifer;
                    a.transmissivity = EngineTransmissivity(p[1]);
                    a.specificYield = p[2];
                    a.distanceToStream = p[3];
                    a.distanceToParallelBoundary = p[4];
                    return a;
                });
        },
        py::arg("t"), py::arg("T"), py::arg("S"), py::arg("d"), py::arg("W"), py::kw_only(),
        py::arg("volume") = false, py::arg("new_error_function") = true,
        ("A well at distance d from the stream, with an impermeable boundary parallel to the "
         "stream at distance W beyond it (d <= W): the images of the well at 2jW + d and "
         "(2j + 2)W - d, alternating in sign." +
         note)
            .c_str());
    // B is broadcast and range-checked like the other arguments, so an invalid B raises an error
    // although a valid one leaves the result as it is. An array for B also sets the shape of the
    // result.
    kernels.def(
        "no_flow",
        [](const py::object& t, const py::object& T, const py::object& S, const py::object& d,
           const py::object& B, bool volume, bool newErrorFunction) {
            return Evaluate(
                {Time(), Parameter("T", SiteParameter::T), Parameter("S", SiteParameter::S),
                 Parameter("d", SiteParameter::X), Parameter("B", SiteParameter::B)},
                py::make_tuple(t, T, S, d, B), volume, newErrorFunction,
                [](const std::vector<double>& p) {
                    AquiferInputs a;
                    a.boundaryCondition = BoundaryCondition::NoFlow;
                    a.transmissivity = EngineTransmissivity(p[1]);
                    a.specificYield = p[2];
                    a.distanceToStream = p[3];
                    a.distanceToPerpendicularBoundary = p[4];
                    return a;
                });
        },
        py::arg("t"), py::arg("T"), py::arg("S"), py::arg("d"), py::arg("B"), py::kw_only(),
        py::arg("volume") = false, py::arg("new_error_function") = true,
        ("A well with an impermeable boundary perpendicular to the stream at distance B: over "
         "the whole stream the well and its image take what the well alone takes from an "
         "aquifer without bounds, so B changes nothing here (it matters for a stretch of the "
         "stream)." +
         note)
            .c_str());
    // No transmissivity is involved, so nothing is converted: sdf goes to the aquifer in days. By
    // the formula in the text the result depends on the ratio of sdf to t, and sdf = 100 with t =
    // 25 gives erfc(1), about 0.157.
    kernels.def(
        "effective_sdf",
        [](const py::object& t, const py::object& sdf, bool volume, bool newErrorFunction) {
            return Evaluate({Time(), Parameter("sdf", SiteParameter::Sdf)}, py::make_tuple(t, sdf),
                            volume, newErrorFunction, [](const std::vector<double>& p) {
                                AquiferInputs a;
                                a.boundaryCondition = BoundaryCondition::EffectiveSdf;
                                a.effectiveSdf = p[1];
                                return a;
                            });
        },
        py::arg("t"), py::arg("sdf"), py::kw_only(), py::arg("volume") = false,
        py::arg("new_error_function") = true,
        ("The stream depletion factor curve: erfc(sqrt(sdf / 4t)), sdf in days (0 or more)." + note)
            .c_str());

    // Leaves out the note on the two forms of erfc, because the two bindings that use this text
    // have no new_error_function argument.
    const std::string streambedNote = kKernelNote;
    kernels.def(
        "streambed_resistance",
        [](const py::object& t, const py::object& T, const py::object& S, const py::object& d,
           const py::object& lam, bool volume) {
            // The fixed true fills the parameter that selects the point-by-point overload; callers
            // are not offered the choice. In the formula of the text a lam of 0 makes b equal 0,
            // so the two terms cancel and the stream loses nothing, while a larger lam weakens the
            // second term.
            return Evaluate(
                {Time(), Parameter("T", SiteParameter::T), Parameter("S", SiteParameter::S),
                 Parameter("d", SiteParameter::X), Parameter("lam", SiteParameter::Lambda)},
                py::make_tuple(t, T, S, d, lam), volume, true, [](const std::vector<double>& p) {
                    AquiferInputs a;
                    a.boundaryCondition = BoundaryCondition::StreambedResistance;
                    a.transmissivity = EngineTransmissivity(p[1]);
                    a.specificYield = p[2];
                    a.distanceToStream = p[3];
                    a.streambedConductance = p[4];
                    return a;
                });
        },
        py::arg("t"), py::arg("T"), py::arg("S"), py::arg("d"), py::arg("lam"), py::kw_only(),
        py::arg("volume") = false,
        ("A well at distance d from a straight stream that the aquifer reaches only through a "
         "resistive streambed of conductance lam (feet per day: the streambed's vertical "
         "conductivity times the stream's width over the bed's thickness): erfc(a) - "
         "exp(2ab + b^2) erfc(a + b), a = d / sqrt(4 T t / S), b = lam sqrt(t / (4 S T)). "
         "As lam grows it tends to the infinite aquifer." +
         streambedNote)
            .c_str());
    kernels.def(
        "leaky_aquitard",
        [](const py::object& t, const py::object& T, const py::object& S, const py::object& d,
           const py::object& kprime, const py::object& bprime, const py::object& bdouble,
           const py::object& sigma, const py::object& width, bool volume) {
            // Passes a function in place of a fill callback and no error function flag, which
            // selects the general Evaluate. The eight parameters after the time must stay in this
            // order, since LeakyAquitardPoints reads them by index, and it also does the unit
            // conversion of T that the other bindings do in their callbacks.
            return Evaluate(
                {Time(), Parameter("T", SiteParameter::T), Parameter("S", SiteParameter::S),
                 Parameter("d", SiteParameter::X), Parameter("kprime", SiteParameter::KPrime),
                 Parameter("bprime", SiteParameter::BPrime),
                 Parameter("bdouble", SiteParameter::BDoublePrime),
                 Parameter("sigma", SiteParameter::Sigma),
                 Parameter("width", SiteParameter::StreamWidth)},
                py::make_tuple(t, T, S, d, kprime, bprime, bdouble, sigma, width), volume,
                &LeakyAquitardPoints);
        },
        py::arg("t"), py::arg("T"), py::arg("S"), py::arg("d"), py::arg("kprime"),
        py::arg("bprime"), py::arg("bdouble"), py::arg("sigma"), py::arg("width"), py::kw_only(),
        py::arg("volume") = false,
        ("A well in an aquifer under an aquitard in which the stream sits: the stream loses "
         "water to the aquitard through its bed (conductance kprime x width / bdouble), and the "
         "aquitard, drained from below, passes water down to the aquifer. kprime: the "
         "aquitard's vertical conductivity, feet per day; bprime: its saturated thickness and "
         "bdouble: the depth of the streambed above its bottom, feet; sigma: its specific "
         "yield; width: the stream's width, feet. A thick aquitard (large bprime) gives the "
         "streambed resistance's curve. The times of one aquifer are computed together, as a "
         "run computes a site's steps (the rate fitted over them to about 1e-12); many "
         "different aquifers in one call cost a few hundred integrations each." +
         streambedNote)
            .c_str());

    // T, S and d default to None so that DepletionAquifer can tell a value that was not given from
    // a number; which ones are required depends on the condition. Keywords without a py::arg here,
    // such as W or lam, land in the trailing kwargs and are checked there. Everything after d must
    // be passed by keyword.
    m.def("depletion", &Depletion, py::arg("rates"), py::arg("T") = py::none(),
          py::arg("S") = py::none(), py::arg("d") = py::none(), py::kw_only(),
          py::arg("condition") = "infinite aquifer", py::arg("step_days") = 1.0,
          py::arg("volume") = false, py::arg("new_error_function") = true,
          "The stream depletion of one well pumping `rates` (one rate per step of `step_days` "
          "days, in any unit), by the engine's fast superposition: returns the depletion rate "
          "at the end of each step, in the unit of `rates`, or with volume=True the volume "
          "depleted during each step (rate unit x days). T: transmissivity, square feet per "
          "day; S: specific yield; d: feet from the well to the stream. `condition` is a "
          "boundary condition as the wells table or the text exchange names it: \"infinite "
          "aquifer\", \"alluvial aquifer\" (W=feet from the stream to the parallel boundary), "
          "\"no flow\" (B=feet to the perpendicular boundary), \"effective sdf\" (sdf=days; "
          "no T, S or d), \"streambed resistance\" (lam=streambed conductance, feet per day), "
          "\"leaky aquitard\" (kprime=the aquitard's vertical conductivity, feet per day; "
          "bprime=its thickness and bdouble=the streambed's depth above its bottom, feet; "
          "sigma=its specific yield; width=the stream's width, feet). Negative rates are "
          "recharge.");
}

}  // namespace ruvola::python
