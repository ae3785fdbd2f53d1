#pragma once

#include <string_view>

namespace talmiro {

// Sees, for tests, every call that the per-molecule procedure makes into a
// descriptor step, with the number of the output record being read (0 outside
// the record loop), and the moment ("SecondPass") it opens the output again.
// A benchmark also sees each step of the pipeline begin, and the parts of a
// step it books apart, and times them itself.  Production runs have none.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    virtual void StepCalled(std::string_view step, long record) = 0;
    // The pipeline step named is about to run; the one before it has ended.
    virtual void PipelineStepBegins(std::string_view /*step*/) {}
    // A part of the pipeline step running, named as it begins; it ends
    // before the step goes on.
    virtual void SubStepBegins(std::string_view /*part*/) {}
    virtual void SubStepEnds() {}
};

}  // namespace talmiro
