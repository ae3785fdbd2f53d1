#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "support/test_files.h"

namespace talmiro::testing {

// The esol example's working directory (read in place, never written) and
// the molecules of its QSPR table "esolA", in table order.
std::filesystem::path EsolExampleDir();
std::vector<std::string> EsolExampleNames();

// A run over the molecules of the esol example as the whole-molecule pass
// makes it: molecule k of the table is calibration row k, the run-wide
// tables are dimensioned as the run set-up leaves them, and the run works in
// a directory of its own, so nothing is ever written into the example.
class EsolExampleRun {
public:
    EsolExampleRun();

    Run& operator*() { return *run_; }
    Run* operator->() { return run_.get(); }
    const std::vector<std::string>& Names() const { return names_; }
    const std::filesystem::path& Dir() const { return work_.Path(); }

    // One molecule after its procedure: its row, its name and the copy of
    // its output that the procedure read.
    struct Molecule {
        long row;
        const std::string& name;
        const std::filesystem::path& output;
    };

    // Each molecule in table order: its output is copied in, procedure runs
    // on its row, check sees it (under the molecule's name as a trace), and
    // the copy goes.  A molecule that stops the run, or a fatal failure in
    // check, fails the test and ends the walk.
    void ForEachMolecule(const std::function<void(const Molecule&)>& check,
                         void (*procedure)(Run&));
    // The same with the per-molecule procedure, ComputeMoleculeDescriptors.
    void ForEachMolecule(const std::function<void(const Molecule&)>& check);

private:
    TempDir work_;
    std::unique_ptr<Run> run_;
    std::vector<std::string> names_;
};

}  // namespace talmiro::testing
