#pragma once

#include <functional>

namespace quarnet::bench {

// Widgets and documents the benchmarks keep for all their runs must go
// before the QApplication does; a static destroyed after it crashes on exit.
// `release` runs once the benchmarks have run, before the QApplication ends.
void AtTeardown(std::function<void()> release);

// Runs what AtTeardown collected, last registered first.
void RunTeardown();

}  // namespace quarnet::bench
