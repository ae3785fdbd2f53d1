#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "common/run_state.h"
#include "common/step_observer.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"

namespace talmiro::testing {

// The options window's OK with every box clear and the usual range.
inline const OptionsInput kNoOptions{{}, " 1.8", " 6.2"};

// A whole run without windows, as the user drives it: the table window's OK
// on `table` and, when that starts the run, the options window's OK with
// `options` and the pipeline the computation window runs.  False when the
// run did not start (the table or the report was refused).
inline bool RunWhole(Run& run, const std::string& table, const OptionsInput& options) {
    run.TableFileName = table;
    if (!StartRun(run)) return false;
    StoreOptions(run, options);
    RunPipeline(run);
    return true;
}

// When a test changes what a run reads or writes: as the pipeline step
// named begins, or as the molecule of row `secondPassRow` opens its output
// again for the second pass.
struct Moment {
    std::string_view step;
    long secondPassRow = 0;
};

// Makes the change once, at its moment, in the run it watches from its
// making to its end.
class ChangeAt : public StepObserver {
public:
    ChangeAt(Run& run, Moment moment, std::function<void()> change)
        : run_(run), moment_(moment), change_(std::move(change)) {
        run_.Observer = this;
    }
    ~ChangeAt() override {
        if (run_.Observer == this) run_.Observer = nullptr;
    }
    ChangeAt(const ChangeAt&) = delete;
    ChangeAt& operator=(const ChangeAt&) = delete;

    void StepCalled(std::string_view step, long) override {
        if (step == "SecondPass" && run_.MoleculeIndex == moment_.secondPassRow) Change();
    }
    void PipelineStepBegins(std::string_view step) override {
        if (step == moment_.step) Change();
    }
    bool Changed() const { return changed_; }

private:
    void Change() {
        if (changed_) return;
        changed_ = true;
        change_();
    }

    Run& run_;
    Moment moment_;
    std::function<void()> change_;
    bool changed_ = false;
};

}  // namespace talmiro::testing
