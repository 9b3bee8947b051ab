// The C++ side of bench/site_scipy.sh: one daily infinite-aquifer well over
// 50 years, computed by RunSite on the fast path whenever asked, so that a
// Python process can time the same computation in numpy/scipy call by call
// between ours.
//
//   site_timing_server RATES T S D
//
// RATES is a text file of the daily pumping rates (gallons per minute, one a
// line, 18,262 of them for 1970-2019), T the transmissivity (gallons per day
// per foot), S the specific yield and D the distance to the stream (feet).
// Commands on standard input, one a line, each answered on standard output:
//   run        computes the site once; answers "WALL CPU", the seconds the
//              call took on the clock and on this thread's processor clock
//   dump PATH  writes the last results to PATH: per step the depletion rate
//              (gallons per minute) and the cumulative depletion (gallons
//              per minute x days), full precision; answers "ok"
//   quit       ends (as does the end of the input)

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/erfc_pair.h"
#include "engine/run_site.h"
#include "engine/superposition_fast.h"
#include "project/site.h"
#include "timeseries/unit_constants.h"

namespace {

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ruvola;
    const std::string usage = "Usage: site_timing_server RATES T S D";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << usage
                  << "\nComputes one daily infinite-aquifer well on request (commands "
                     "run, dump PATH, quit on standard input).\n";
        return 0;
    }
    for (int a = 1; a < argc; ++a) {
        if (argv[a][0] == '-' && argv[a][1] != '\0' && !std::isdigit(argv[a][1])) {
            std::cerr << "site_timing_server: unknown option " << argv[a] << "\n" << usage << "\n";
            return 2;
        }
    }
    if (argc != 5) {
        std::cerr << usage << "\n";
        return 2;
    }
    std::vector<double> rates;
    {
        std::ifstream in(argv[1]);
        double q = 0;
        while (in >> q)
            rates.push_back(q);
    }
    if (rates.empty()) {
        std::cerr << "site_timing_server: no rates in " << argv[1] << "\n";
        return 2;
    }
    Site site;
    site.SetTimeUnits(TimeUnits::Days);
    site.SetPeriod(1970, 2019);
    site.output.Forecast(YearType::Calendar, 1970, 2019);
    site.boundaryCondition = BoundaryCondition::InfiniteAquifer;
    site.transmissivity = std::stod(argv[2]);
    site.specificYield = std::stod(argv[3]);
    site.distanceToStream = std::stod(argv[4]);
    for (std::size_t i = 0; i < rates.size(); ++i) {
        site.pumpingRecords.SetValueAt(PumpingRecTD::kQ, static_cast<int>(i), rates[i]);
        site.pumpingRecords.SetValueAt(PumpingRecTD::kDelt, static_cast<int>(i), 1.0);
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "run") {
            const auto started = std::chrono::steady_clock::now();
            const double cpuStarted = ThreadSeconds();
            RunSite(site, true, &SeriesErfcPair, DisplayMode::Modified, &SuperposeFast);
            const double cpu = ThreadSeconds() - cpuStarted;
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("%.9f %.9f\n", wall, cpu);
        } else if (line.rfind("dump ", 0) == 0) {
            std::FILE* out = std::fopen(line.substr(5).c_str(), "w");
            if (out == nullptr) {
                std::printf("error\n");
            } else {
                for (const DepletionStep& row : site.depletion)
                    std::fprintf(out, "%.17g %.17g\n", row.rate,
                                 row.volume / kAcreFeetPerDayPerGpm);
                std::fclose(out);
                std::printf("ok\n");
            }
        } else if (line == "quit") {
            break;
        } else {
            std::printf("error\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
