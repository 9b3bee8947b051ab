#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

// A smooth function that is costly to evaluate, replaced over an interval
// by Chebyshev polynomials of degree 32 on panels: each panel is sampled at
// the 33 Chebyshev points of the second kind and kept when its last three
// coefficients are below the tolerance, otherwise halved. For a function
// analytic around the interval the coefficients fall geometrically, and the
// interpolation error is then of the order of the last ones. A function
// that does not settle (noise in its samples above the tolerance) stops
// being refined after 8 halvings of a panel or 4096 samples in all,
// whichever comes first, so the cost stays bounded whatever it does.

namespace ruvola {

class ChebyshevPanels {
  public:
    static constexpr std::size_t kDegree = 32;

    // Fits f on [lo, hi] (lo < hi, both finite), starting from equal
    // panels no wider than `width`; a panel is kept when its last
    // coefficients are below absolute + relative x its largest |sample|.
    template <typename Function>
    ChebyshevPanels(const Function& f, double lo, double hi, double width, double absolute,
                    double relative);

    // The interpolant at x; x outside [lo, hi] takes the nearer end's value.
    double operator()(double x) const;

    std::size_t PanelCount() const { return panels_.size(); }
    // How many times the function was evaluated.
    std::size_t SampleCount() const { return panels_.size() * (kDegree + 1) + rejected_; }

  private:
    struct Panel {
        double lo = 0.0;
        double hi = 0.0;
        std::array<double, kDegree + 1> coefficients{};
    };

    // The Chebyshev point j of [lo, hi], from hi (j = 0) down to lo.
    static double Point(double lo, double hi, std::size_t j);
    // The panel's coefficients from its samples; true when they have
    // settled below the tolerance.
    static bool Fit(Panel& panel, std::span<const double, kDegree + 1> samples, double absolute,
                    double relative);

    std::vector<Panel> panels_;  // in ascending order, adjoining
    std::size_t rejected_ = 0;   // samples of panels that were halved
};

template <typename Function>
ChebyshevPanels::ChebyshevPanels(const Function& f, double lo, double hi, double width,
                                 double absolute, double relative) {
    constexpr int kMaxHalvings = 8;
    constexpr std::size_t kMaxSamples = 4096;
    const auto pieces = static_cast<std::size_t>(std::ceil((hi - lo) / width));
    const std::size_t count = pieces < 1 ? 1 : pieces;
    // A stack of (lo, hi, halvings), taken from the left so that the
    // panels come out in order.
    struct Piece {
        double lo, hi;
        int halvings;
    };
    std::vector<Piece> stack;
    for (std::size_t k = count; k-- > 0;) {
        const double a = lo + (hi - lo) * static_cast<double>(k) / static_cast<double>(count);
        const double b = k + 1 == count ? hi
                                        : lo + (hi - lo) * static_cast<double>(k + 1) /
                                                   static_cast<double>(count);
        stack.push_back({a, b, 0});
    }
    std::array<double, kDegree + 1> samples{};
    while (!stack.empty()) {
        const Piece piece = stack.back();
        stack.pop_back();
        for (std::size_t j = 0; j <= kDegree; ++j)
            samples[j] = f(Point(piece.lo, piece.hi, j));
        Panel panel{piece.lo, piece.hi, {}};
        if (Fit(panel, samples, absolute, relative) || piece.halvings >= kMaxHalvings ||
            SampleCount() + kDegree + 1 > kMaxSamples) {
            panels_.push_back(panel);
            continue;
        }
        rejected_ += kDegree + 1;
        const double middle = (piece.lo + piece.hi) / 2;
        stack.push_back({middle, piece.hi, piece.halvings + 1});
        stack.push_back({piece.lo, middle, piece.halvings + 1});
    }
}

}  // namespace ruvola
