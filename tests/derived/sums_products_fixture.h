#pragma once

// What the tests of the screened sums and products start from: a run on a
// working directory of its own, showing its progress to a window that notes
// every call, with MinRSquared 0.5, and what the screening leaves there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/progress_surface.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "support/test_files.h"

namespace talmiro::testing {

class SumsProductsFixture : public ::testing::Test {
protected:
    explicit SumsProductsFixture(const std::string& table) {
        run_->TableFileName = table;
        run_->Progress = &progress_;
        run_->MinRSquared = 0.5;
    }

    // A file of the working directory, whole.
    // What the run wrote, once its saves have ended and their notes are in.
    std::string Written(const std::string& name) { return testing::ReadRunFile(*run_, name); }
    std::vector<std::string> Report() { return testing::ReadRunReport(*run_); }
    // The captions the run gave its window, in order.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& call : progress_.Calls())
            if (call.kind == RecordingProgress::Call::Kind::Caption) captions.push_back(call.text);
        return captions;
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = MakeRun(dir_.Path());
    RecordingProgress progress_;
};

}  // namespace talmiro::testing
