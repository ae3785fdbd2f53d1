#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "common/progress_surface.h"

namespace talmiro::testing {

// A window that notes, at each hand-over that reaches it, a figure of how
// far the run has gone: the tests of where a step hands over read `seen`.
template <typename Figure>
class HandOverWatcher : public RecordingProgress {
public:
    explicit HandOverWatcher(std::function<Figure()> figure) : figure_(std::move(figure)) {}
    void DoEvents() override {
        RecordingProgress::DoEvents();
        seen.push_back(figure_());
    }
    std::vector<Figure> seen;

private:
    std::function<Figure()> figure_;
};

}  // namespace talmiro::testing
