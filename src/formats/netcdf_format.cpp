/*
 * Writes the selected items and steps of a model run into one NetCDF-4 file. NetCdfFormat::Write
 * first settles the dates and item positions, which fix the dimension lengths, then defines every
 * variable and attribute, leaves define mode, and writes the time axis and the items one after
 * another. All library calls go through a Dataset, which remembers the first failure, so Write has
 * no error branches of its own and gets its result from Close() at the end. The file is created at
 * the AtomicFile's temporary path.
 */
#include "formats/netcdf_format.h"

#include <hdf5.h>
#include <netcdf.h>

#include <cmath>

#include "common/boundary_conditions.h"
#include "formats/run_facts.h"
#include "output/output_items.h"
#include "output/selection_series.h"
#include "timeseries/unit_constants.h"

namespace ruvola {

namespace {

// The same value marks a missing result in memory and serves as the fill value in the file, so
// series are written without translating their gaps.
constexpr double kFill = kMissingValue;
// Deflate level 1 with the shuffle filter: the values are 32-bit floats
// widened to doubles, whose low bytes shuffle into long runs of zeros; higher
// levels cost far more time than they save space.
constexpr int kDeflateLevel = 1;

// Once, before NetCDF's first call. The HDF5 layer under NetCDF leaves a
// file whose writing failed (a full disk, a size limit) half closed, and its
// clean-up at the end of the process then crashes on it: that clean-up is
// left out (the process's end frees everything, and every file written is
// closed). Its printing of error stacks is off too: the status codes say
// what failed, and the export reports it.
void PrepareLibrary() {
    // The initializer of a function-local static runs once, even when several threads arrive
    // together, so later exports pass straight through.
    static const bool prepared = [] {
        H5dont_atexit();
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
        return true;
    }();
    (void)prepared;
}

// A step's first day as days since 1970 and its length in days.
struct Step {
    // Counted from 1970-01-01 and so negative for earlier dates; Write subtracts the first step's
    // start before storing it.
    long start = 0;
    int days = 1;
};

// A negative day marks a monthly step, whose length is that of its month; with a real day the step
// is one day long.
Step StepOf(const OutputDate& date, YearType yearType) {
    Step step;
    step.start = StepFirstDay(date, yearType);
    step.days = date.day < 0 ? DaysInMonth(date.month, date.year, yearType) : 1;
    return step;
}

// One NetCDF dataset being written; every call's status is kept, the first
// failure wins and later calls do nothing.
class Dataset {
  public:
    // A failed create leaves open_ false, so neither Close() nor the destructor touches the id,
    // and the status makes the later definitions do nothing.
    explicit Dataset(const std::string& path) {
        status_ = nc_create(path.c_str(), NC_NETCDF4 | NC_CLOBBER, &id_);
        open_ = status_ == NC_NOERR;
    }
    ~Dataset() {
        // Reached with open_ still true only when Close() was not called, for instance when an
        // exception leaves Write; it gives the library's handle back.
        if (open_) nc_abort(id_);
    }
    // A copy would hold the same id, and both destructors would then try to end it.
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    bool Ok() const { return status_ == NC_NOERR; }
    int Id() const { return id_; }
    // Runs a call of the library unless one failed before.
    void operator()(int status) {
        // The library call is this function's argument and has already run by now. That is why the
        // helpers below test Ok() before calling, and why code using nc(...) directly does so
        // under its own Ok() test.
        if (Ok()) status_ = status;
    }
    int Dimension(const char* name, size_t length) {
        // After a failure the id stays -1. Passing it on is harmless, because the definitions that
        // would use it are skipped too.
        int dim = -1;
        (*this)(Ok() ? nc_def_dim(id_, name, length, &dim) : status_);
        return dim;
    }
    int Variable(const char* name, nc_type type, std::initializer_list<int> dims) {
        int var = -1;
        const std::vector<int> list(dims);
        (*this)(Ok() ? nc_def_var(id_, name, type, static_cast<int>(list.size()), list.data(), &var)
                     : status_);
        return var;
    }
    void Text(int var, const char* name, const std::string& value) {
        (*this)(Ok() ? nc_put_att_text(id_, var, name, value.size(), value.c_str()) : status_);
    }
    void Number(int var, const char* name, double value) {
        (*this)(Ok() ? nc_put_att_double(id_, var, name, NC_DOUBLE, 1, &value) : status_);
    }
    std::string Close() {
        if (open_) {
            // Cleared before nc_close, so that the destructor does not abort an id already handed
            // back, even when closing fails.
            open_ = false;
            const int closed = nc_close(id_);
            // An earlier failure keeps its place over the result of closing, since it is nearer
            // the cause. Closing can also be the first call to fail, as buffered data may reach
            // the disk only then.
            if (Ok()) status_ = closed;
        }
        return Ok() ? std::string() : std::string("NetCDF: ") + nc_strerror(status_);
    }

  private:
    int id_ = -1;
    int status_ = NC_NOERR;
    bool open_ = false;
};

class NetCdfFormat : public ExportFormat {
  public:
    std::string_view Name() const override { return "netcdf"; }
    std::string_view Title() const override { return "NetCDF"; }
    std::string_view Extension() const override { return "nc"; }
    bool HasLayouts() const override { return false; }
    std::string Write(AtomicFile& file, Project& project, const ExportSelection& selection,
                      const ExportOptions& options) const override;
};

std::string NetCdfFormat::Write(AtomicFile& file, Project& project,
                                const ExportSelection& selection,
                                const ExportOptions& options) const {
    const YearType yearType = project.viewYearMode;
    const bool daily = options.table.daily;
    const bool positive = options.table.depletionsPositive;
    const std::vector<OutputDate> dates =
        SelectionDates(SelectedYearLabels(project, selection.years), daily, yearType);
    const std::vector<std::string> names = OutputItemNames(project);
    std::vector<int> items;
    for (int position : selection.items) {
        // Positions outside the item list are dropped before the item dimension is sized, so they
        // leave no empty rows in the file.
        if (position >= 0 && position < static_cast<int>(names.size())) items.push_back(position);
    }
    if (dates.empty() || items.empty()) return "nothing is selected";

    std::vector<Step> steps;
    steps.reserve(dates.size());
    for (const OutputDate& date : dates)
        steps.push_back(StepOf(date, yearType));
    // Needs at least one date, which the return above ensures.
    const long origin = steps.front().start;

    // Has to precede the Dataset, whose constructor makes the first library call: H5dont_atexit
    // has no effect once HDF5 has started.
    PrepareLibrary();
    Dataset nc(file.TemporaryPath());
    const int timeDim = nc.Dimension("time", dates.size());
    const int itemDim = nc.Dimension("item", items.size());
    const int boundsDim = nc.Dimension("nv", 2);

    const int time = nc.Variable("time", NC_DOUBLE, {timeDim});
    nc.Text(time, "standard_name", "time");
    nc.Text(time, "long_name", daily ? "day" : "month");
    nc.Text(time, "units", "days since " + DayText(origin) + " 00:00:00");
    nc.Text(time, "calendar", "standard");
    nc.Text(time, "axis", "T");
    nc.Text(time, "bounds", "time_bnds");
    const int bounds = nc.Variable("time_bnds", NC_DOUBLE, {timeDim, boundsDim});

    const int itemName = nc.Variable("item_name", NC_STRING, {itemDim});
    nc.Text(itemName, "long_name", "site, output column total or summary");

    const char* const sectionNames[2] = {"diversion_recharge", "depletion_accretion"};
    const char* const sectionLabels[2] = {
        "diversions (consumptive use of ground water) and recharge",
        "stream depletions and accretions"};
    const std::string signs =
        positive ? "absolute values (Depletions are Positive)"
                 : "water taken from the stream or the aquifer is negative, water given is "
                   "positive";
    // The ids of the two section variables, indexed by section as the arrays of names are, for the
    // item loop further down.
    int data[2];
    for (int section = 0; section < 2; ++section) {
        const int var = nc.Variable(sectionNames[section], NC_DOUBLE, {itemDim, timeDim});
        data[section] = var;
        nc.Text(var, "long_name", sectionLabels[section]);
        nc.Text(var, "units", "acre ft");
        nc.Text(var, "cell_methods", "time: sum");
        nc.Text(var, "coordinates", "item_name");
        nc.Text(var, "comment", "acre-feet in each step; " + signs);
        if (nc.Ok()) {
            // One chunk is one item's whole series. With 360 monthly steps a chunk is 1 x 360
            // values, so reading one site inflates one chunk for each section.
            const size_t chunks[2] = {1, dates.size()};
            nc(nc_def_var_chunking(nc.Id(), var, NC_CHUNKED, chunks));
            nc(nc_def_var_deflate(nc.Id(), var, 1, 1, kDeflateLevel));
            // The 0 leaves filling switched on: a cell that is never written reads as kFill.
            nc(nc_def_var_fill(nc.Id(), var, 0, &kFill));
            // Room for the one chunk being written: each item's chunk is
            // written whole and once, so a larger cache would only hold
            // finished items (up to the library's 16 MB per variable).
            const size_t chunkBytes = dates.size() * sizeof(double);
            nc(nc_set_var_chunk_cache(nc.Id(), var, chunkBytes + 4096, 7, 1.0f));
        }
    }

    const int condition = nc.Variable("boundary_condition", NC_STRING, {itemDim});
    nc.Text(condition, "long_name", "boundary condition of the site");
    nc.Text(condition, "coordinates", "item_name");
    struct Parameter {
        const char* name;
        const char* longName;
        const char* units;
        double Site::*field;
        // Set when the variable is defined below and used again in the item loop, which is why
        // that first loop takes each Parameter by reference.
        int var = -1;
    };
    Parameter parameters[] = {
        {"transmissivity", "transmissivity (T)", "gal d-1 ft-1", &Site::transmissivity},
        {"specific_yield", "specific yield (S)", "1", &Site::specificYield},
        {"distance_to_stream", "distance from the well to the stream (X)", "ft",
         &Site::distanceToStream},
    };
    for (Parameter& parameter : parameters) {
        parameter.var = nc.Variable(parameter.name, NC_DOUBLE, {itemDim});
        nc.Text(parameter.var, "long_name", parameter.longName);
        nc.Text(parameter.var, "units", parameter.units);
        nc.Text(parameter.var, "coordinates", "item_name");
        // Column totals and summaries get no parameter values in the item loop, so their cells
        // keep this fill value.
        if (nc.Ok()) nc(nc_def_var_fill(nc.Id(), parameter.var, 0, &kFill));
    }

    nc.Text(NC_GLOBAL, "Conventions", "CF-1.8");
    nc.Text(NC_GLOBAL, "title", ProjectFileName(project));
    nc.Text(NC_GLOBAL, "year_type", YearTypeName(yearType));
    if (const auto ran = ModelRunTime(project)) nc.Text(NC_GLOBAL, "run_time", IsoUtcText(*ran));
    nc.Text(NC_GLOBAL, "source", "Quarnet stream depletion accounting, model run results");
    // Ends define mode. Chunking, compression and fill values have to be settled before the first
    // data are written.
    if (nc.Ok()) nc(nc_enddef(nc.Id()));

    // The time axis.
    {
        std::vector<double> values(steps.size());
        // Start and end of each step, side by side. Monthly steps from 1 January 2001 give the
        // times 0, 31, 59 and the edges 0, 31, 31, 59, 59, 90: each step ends where the next
        // begins.
        std::vector<double> edges(2 * steps.size());
        for (size_t t = 0; t < steps.size(); ++t) {
            values[t] = static_cast<double>(steps[t].start - origin);
            edges[2 * t] = values[t];
            edges[2 * t + 1] = values[t] + steps[t].days;
        }
        if (nc.Ok()) nc(nc_put_var_double(nc.Id(), time, values.data()));
        if (nc.Ok()) nc(nc_put_var_double(nc.Id(), bounds, edges.data()));
    }

    // Item by item: its name, its parameters when it is a site, its values.
    const std::vector<int> listed = ListedSites(project);
    const int columnCount = static_cast<int>(ActiveColumns(project).size());
    // The -1 asks for values without rounding to decimal places; the decimals option does not
    // apply to this format.
    SelectionReader reader(project, daily, -1);
    std::vector<double> values;
    for (size_t k = 0; k < items.size() && nc.Ok(); ++k) {
        const int position = items[k];
        // These two arrays serve the one-dimensional and the two-dimensional variables alike: for
        // a variable over items alone the library reads just the first element, so {k, 0} and {1,
        // steps} mean "item k, one value".
        const size_t at[2] = {k, 0};
        const size_t one[2] = {1, dates.size()};
        const std::string name = CleanText(names[static_cast<size_t>(position)]);
        // Points into `name`, which therefore has to live until the call below has returned.
        const char* nameText = name.c_str();
        nc(nc_put_vara_string(nc.Id(), itemName, at, one, &nameText));
        const OutputItem item = LocateItem(position, static_cast<int>(listed.size()), columnCount);
        if (item.category == ItemCategory::Site) {
            // Takes two lookups: item.index counts within the listed sites, and `listed` turns
            // that into an index of project.sites.
            const Site& site = project.sites[static_cast<size_t>(listed[item.index])];
            const BoundaryConditionInfo* info = FindBoundaryCondition(site.boundaryCondition);
            const std::string conditionText = info ? std::string(info->name) : std::string();
            const char* conditionName = conditionText.c_str();
            if (nc.Ok()) nc(nc_put_vara_string(nc.Id(), condition, at, one, &conditionName));
            for (const Parameter& parameter : parameters) {
                if (nc.Ok())
                    nc(nc_put_var1_double(nc.Id(), parameter.var, at, &(site.*parameter.field)));
            }
        }
        for (int section = 0; section < 2 && nc.Ok(); ++section) {
            reader.Read(position, section, dates, values);
            if (positive) {
                for (double& v : values) {
                    // Missing values are left alone: without the test, -999 would become 999, no
                    // longer equal the fill value and pass for a real volume.
                    if (v != kMissingValue) v = std::fabs(v);
                }
            }
            // Takes dates.size() values from the buffer, one for each date given to Read.
            nc(nc_put_vara_double(nc.Id(), data[section], at, one, values.data()));
        }
    }
    // Also reached after a failure, which ends the item loop early; Close() then returns the text
    // of that first failure.
    return nc.Close();
}

}  // namespace

const ExportFormat& NetCdfExportFormat() {
    // The format has no state, so one shared object serves every export.
    static const NetCdfFormat format;
    return format;
}

}  // namespace ruvola
