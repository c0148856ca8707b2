/*
 * Labels are taken top to bottom and grouped into runs stacked one pitch apart. Each run is
 * centred on the mean of its raised wanted tops and clamped to the band, and a run that reaches
 * into the one above is merged into it, which may cascade upward. With thinning, strides of 1, 2,
 * 4 and so on are tried until every label is readable.
 */
#include "report/drawing/section_label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelto::report {

std::vector<TSectionLabelLayout::TPlacedLabel> TSectionLabelLayout::Place(const std::vector<int>& lineY, int textHeight,
                                                                          double highest, double lowest, bool thin) {
    std::vector<TPlacedLabel> placed;
    if (lineY.empty()) return placed;
    const int h = textHeight;
    const int pitch = h + kGap;

    // Top to bottom; layers at one height keep their order.
    std::vector<std::size_t> order(lineY.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lineY[a] > lineY[b]; });
    // A label's wanted top sits half a text height above its line, y up; h / 2 truncates.
    const auto wanted = [&](std::size_t label) { return static_cast<double>(lineY[label] + h / 2); };

    // Runs of labels a pitch apart, each as near its wanted tops as the
    // edges allow: a run placed over the next one merges with it.
    struct TRun {
        std::size_t first, count;
        double sum; // of the wanted tops, each raised by its place in the run
        double top;
    };
    const auto place = [&](TRun& run) {
        const double n = static_cast<double>(run.count);
        // The mean puts the run where its labels' squared distances from their wanted tops are
        // least. The clamps keep the last top at or above lowest and the first at or below
        // highest, and highest wins when the band is too short.
        run.top = std::min(highest, std::max(run.sum / n, lowest + (n - 1) * pitch));
    };
    // shown: the labels drawn, top to bottom.
    const auto runsOf = [&](const std::vector<std::size_t>& shown) {
        std::vector<TRun> runs;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            runs.push_back({k, 1, wanted(shown[k]), 0});
            place(runs.back());
            while (runs.size() > 1) {
                TRun& above = runs[runs.size() - 2];
                const TRun& below = runs.back();
                // Example: text 10 high (pitch 12), lines at 100 and 95 want tops 105 and 100. 100
                // is above 105 - 12 = 93, so the runs merge with sum 105 + 112 = 217 and top
                // 108.5, giving tops 109 and 97, both with leaders.
                if (below.top <= above.top - static_cast<double>(above.count) * pitch) break;
                for (std::size_t i = 0; i < below.count; ++i)
                    above.sum += wanted(shown[below.first + i]) + static_cast<double>(above.count + i) * pitch;
                above.count += below.count;
                place(above);
                runs.pop_back();
            }
        }
        return runs;
    };
    const auto topOf = [&](const TRun& run, std::size_t i) {
        return static_cast<int>(std::lround(run.top)) - static_cast<int>(i) * pitch;
    };
    const auto readable = [&](const std::vector<std::size_t>& shown, const std::vector<TRun>& runs) {
        for (const TRun& run : runs)
            for (std::size_t i = 0; i < run.count; ++i) {
                const int top = topOf(run, i);
                if (top > highest || top < lowest) return false;
                if (std::abs(top - wanted(shown[run.first + i])) > kReach * pitch) return false;
            }
        return true;
    };

    std::vector<std::size_t> shown;
    std::vector<TRun> runs;
    for (std::size_t stride = 1;; stride *= 2) {
        shown.clear();
        for (std::size_t k = 0; k < order.size(); ++k)
            if ((order.size() - 1 - k) % stride == 0) shown.push_back(order[k]);
        runs = runsOf(shown);
        if (!thin || shown.size() <= 1 || readable(shown, runs)) break;
    }

    for (const TRun& run : runs)
        for (std::size_t i = 0; i < run.count; ++i) {
            const std::size_t label = shown[run.first + i];
            const int top = topOf(run, i);
            placed.push_back({label, top, run.count > 1 || top != lineY[label] + h / 2});
        }
    return placed;
}

} // namespace kelto::report
