// The whole 3-D stage in whole runs: the superimposed example, and outputs
// that change while the stage reads them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress_surface.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/step_observer.h"
#include "shell/run_parameters.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;

// A window that calls hook with every line printed on it.
class HookedProgress : public NullProgress {
public:
    explicit HookedProgress(std::function<void(const std::string&)> hook)
        : hook_(std::move(hook)) {}
    void PrintLine(const std::string& text) override {
        NullProgress::PrintLine(text);
        hook_(text);
    }

private:
    std::function<void(const std::string&)> hook_;
};

bool StartsWith(const std::string& text, const std::string& beginning) {
    return text.rfind(beginning, 0) == 0;
}

// Cuts a file to its first half, as a program that rewrites it would leave it.
void CutInHalf(const fs::path& path) {
    const std::string text = testing::ReadFile(path);
    testing::WriteFile(path, text.substr(0, text.size() / 2));
}

// A copy of an example working directory, run with the options given.
class ExampleRun {
public:
    explicit ExampleRun(const std::string& example) {
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(TALMIRO_EXAMPLES_DIR) / example))
            fs::copy_file(entry.path(), dir_ / entry.path().filename().string());
        run_ = testing::MakeRun(dir_.Path());
    }

    void Start(const std::string& table, bool threeD, const std::string& low = " 1.8",
               const std::string& high = " 6.2", ProgressSurface* window = nullptr) {
        Start(table, OptionsInput{{false, false, threeD, false, false}, low, high}, window);
    }
    void Start(const std::string& table, const OptionsInput& options,
               ProgressSurface* window = nullptr) {
        if (window) run_->Progress = window;
        ASSERT_TRUE(testing::RunWhole(*run_, table, options));
    }

    talmiro::Run& run() { return *run_; }
    const fs::path& Dir() const { return dir_.Path(); }
    std::vector<std::string> Report() const {
        return testing::ReadCrLfLines(dir_ / kReportFileName);
    }

private:
    testing::TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

TEST(GridStageExample, TheAlignedSeriesGetsFiniteGridColumnsAndASecondRunTheSameValues) {
    ExampleRun first("esol-aligned");
    long trials = 0;
    HookedProgress window([&trials](const std::string& line) {
        if (StartsWith(line, "         Program is trying ")) ++trials;
    });
    first.Start("esolR", true, " 1.8", " 6.2", &window);
    talmiro::Run& run = first.run();
    ASSERT_NE(run.StopFlag, 1);
    EXPECT_EQ(trials, 23);
    // The six ring carbons lie on one hexagon in every output.
    EXPECT_EQ(run.OverlappedAtomCount, 6);
    EXPECT_TRUE(run.Run3DStage);
    ASSERT_EQ(run.CalibrationCount + run.PredictionCount, 40);
    const double d = run.ProbeAtomDistance.Number();
    EXPECT_GE(d, 1.8);
    EXPECT_LE(d, 6.2);
    for (long row = 1; row <= 40; ++row)
        for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column) {
            const Cell& cell = run.DescriptorTable(row, column);
            ASSERT_TRUE(cell.IsNumber() && std::isfinite(cell.Number()))
                << "row " << row << " column " << column;
        }
    // The grid descriptor table file is written, with a line per molecule.
    const fs::path grd = first.Dir() / "esolRgrd.des";
    ASSERT_TRUE(fs::exists(grd));
    EXPECT_EQ(testing::ReadCrLfLines(grd).size(), 41u);

    ExampleRun second("esol-aligned");
    second.Start("esolR", true);
    ASSERT_NE(second.run().StopFlag, 1);
    EXPECT_EQ(second.run().ProbeAtomDistance.Number(), d);
    for (long row = 1; row <= 40; ++row)
        for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
            ASSERT_EQ(second.run().DescriptorTable(row, column).Number(),
                      run.DescriptorTable(row, column).Number())
                << "row " << row << " column " << column;
    EXPECT_EQ(testing::ReadFile(second.Dir() / "esolRgrd.des"), testing::ReadFile(grd));
}

// The diverse molecules of the first example do not overlap: the 3-D stage
// is skipped even with 3-D descriptors on, and no probe atom distance is
// chosen for it.
TEST(GridStageExample, TheDiverseSeriesSkipsTheThreeDStage) {
    ExampleRun example("esol");
    example.Start("esolA", true, " 2.0", " 2.0");
    talmiro::Run& run = example.run();
    ASSERT_NE(run.StopFlag, 1);
    EXPECT_EQ(run.OverlappedAtomCount, 0);
    EXPECT_FALSE(run.Run3DStage);
    EXPECT_TRUE(run.ProbeAtomDistance.IsEmpty());
    EXPECT_FALSE(fs::exists(example.Dir() / "esolAgrd.des"));
}

// The pipeline steps a run begins, by name.
class PipelineSteps : public StepObserver {
public:
    void StepCalled(std::string_view, long) override {}
    void PipelineStepBegins(std::string_view step) override { steps.emplace_back(step); }
    std::vector<std::string> steps;
};

// The probe atom distance is searched only for the 3-D stage, which runs only
// with 3-D descriptors on: the superimposed series, whose molecules overlap,
// never reaches the search with them off.
TEST(GridStageExample, WithoutThreeDDescriptorsNoStepOfTheStageRuns) {
    ExampleRun example("esol-aligned");
    PipelineSteps observer;
    example.run().Observer = &observer;
    example.Start("esolR", false, " 1.8", " 6.2");
    talmiro::Run& run = example.run();
    ASSERT_NE(run.StopFlag, 1);
    ASSERT_FALSE(observer.steps.empty());
    EXPECT_EQ(observer.steps.back(), "SaveDescriptorTables");
    for (const char* step : {"ChooseProbeAtomDistance", "RunCalibration3DPass",
                             "RunPrediction3DPass", "Compute3DParabolics", "Combine3DDescriptors"})
        EXPECT_EQ(std::count(observer.steps.begin(), observer.steps.end(), step), 0) << step;
    EXPECT_TRUE(run.ProbeAtomDistance.IsEmpty());
    EXPECT_FALSE(run.Run3DStage);
}

// Every file a run wrote in its directory (the inputs left out), by name.
std::map<std::string, std::string> WrittenFiles(const fs::path& dir, const fs::path& inputs) {
    std::map<std::string, std::string> files = testing::FilesIn(dir);
    std::erase_if(files, [&](const auto& file) { return fs::exists(inputs / file.first); });
    return files;
}

// When the molecules do not overlap, the 3-D options change nothing but
// the report's lines on them: every option on writes the same files, byte
// for byte, as every option but the 3-D ones, and the probe atom distance
// search, whose distance only the 3-D stage would use, tries no distance.
TEST(GridStageExample, WithoutOverlapTheThreeDOptionsChangeOnlyTheirReportLines) {
    ExampleRun all("esol");
    long searchLines = 0;
    HookedProgress window([&searchLines](const std::string& line) {
        if (StartsWith(line, "         Program is trying ") ||
            StartsWith(line, "         Corrected probe atom distance = ") ||
            line.find("computation of the optimum value for probe atom distance") !=
                std::string::npos)
            ++searchLines;
    });
    all.Start("esolA", OptionsInput{{true, true, true, true, true}, " 1.8", " 6.2"}, &window);
    ASSERT_NE(all.run().StopFlag, 1);
    EXPECT_EQ(all.run().OverlappedAtomCount, 0);
    EXPECT_EQ(searchLines, 0);

    ExampleRun wholeMolecule("esol");
    wholeMolecule.Start("esolA", OptionsInput{{true, true, false, false, false}, " 1.8", " 6.2"});
    ASSERT_NE(wholeMolecule.run().StopFlag, 1);

    const fs::path inputs = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";
    std::map<std::string, std::string> withThreeD = WrittenFiles(all.Dir(), inputs);
    std::map<std::string, std::string> without = WrittenFiles(wholeMolecule.Dir(), inputs);
    ASSERT_TRUE(withThreeD.contains(kReportFileName));
    ASSERT_TRUE(withThreeD.contains("esolAsw1.des"));
    withThreeD.erase(kReportFileName);
    without.erase(kReportFileName);
    EXPECT_EQ(withThreeD.size(), without.size());
    for (const auto& [name, content] : without) {
        ASSERT_TRUE(withThreeD.contains(name)) << name;
        EXPECT_TRUE(withThreeD[name] == content) << name << " differs";
    }

    // The report: the line on the 3-D option becomes the overlap count (a
    // number of 0 or more gets its leading blank) and the note that the 3-D
    // descriptors were not computed.
    std::vector<std::string> expected = wholeMolecule.Report();
    const auto option = std::find(expected.begin(), expected.end(),
                                  "        - without computation of the 3D descriptors");
    ASSERT_NE(option, expected.end());
    const auto at = expected.erase(option);
    expected.insert(at, {"        - computation of the 3D descriptors",
                         "          number of overlaped heavy atoms is  0", "",
                         "     The 3D descriptors are not computed and saved."});
    EXPECT_EQ(all.Report(), expected);
}

struct CutCase {
    const char* what;
    // The range typed in the options window.
    const char* low;
    const char* high;
    // The printed line at which the output is cut, and which time it is
    // printed.
    const char* when;
    int occurrence;
    const char* molecule;
};

// An output cut after the pre-check and the whole-molecule passes read it:
// the step that reads it again writes its block, the run stops there, and
// no later step runs (no descriptor table file, nothing after the block).
TEST(GridStageExample, AnOutputCutDuringTheStageStopsTheRunWithItsBlock) {
    const std::vector<CutCase> cases = {
        {"in the search", " 1.8", " 6.2", "         Program is trying ", 1, "Benzene"},
        // Equal ends: no search; the 41st molecule line is the first of the
        // driver's calibration pass.
        {"in the calibration pass", " 2.2", " 2.2", "           Analyzing the molecule ", 41,
         "p-Xylene"},
        {"in the prediction pass", " 2.2", " 2.2", "           Analyzing the molecule ", 41,
         "Phthalonitrile"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExampleRun example("esol-aligned");
        int seen = 0;
        const fs::path output = example.Dir() / (std::string(c.molecule) + ".out");
        HookedProgress window([&](const std::string& line) {
            if (StartsWith(line, c.when) && ++seen == c.occurrence) CutInHalf(output);
        });
        example.Start("esolR", true, c.low, c.high, &window);
        talmiro::Run& run = example.run();
        EXPECT_EQ(run.StopFlag, 1);
        EXPECT_EQ(run.CurrentMoleculeName, c.molecule);
        const std::vector<std::string> report = example.Report();
        ASSERT_GE(report.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(report.end() - 7, report.end()),
                  testing::AttentionBlock(
                      {"     Regarding " + std::string(c.molecule) + " molecule ...",
                       "     Its MOPAC output cannot be read again for the 3D descriptors.",
                       "     The file " + std::string(c.molecule) +
                           ".out ends before its == MOPAC DONE == line.",
                       "     The MOPAC outputs must stay unchanged until the run ends."}));
        for (const char* suffix : {"who.des", "grd.des", "sw1.des"})
            EXPECT_FALSE(fs::exists(example.Dir() / ("esolR" + std::string(suffix)))) << suffix;
    }
}

}  // namespace
}  // namespace talmiro
