// Times whole runs, made the way the headless runner and the tests make
// them: the table read, the options stored, then the whole pipeline without
// a window.  Prints, per case, the median time of every pipeline step and of
// the whole run, the peak memory, the longest stretch in which no hand-over
// reached the window, and the targets beside their figures.
//
// Cases: the first example with no options, with every option and with
// every option but the 3-D ones; the superimposed example with every
// option; a generated working directory of 3000 molecules (the first
// example's outputs copied under new names, the last sixth predicted, '?')
// with every option but the 3-D ones, and with every option.
//
// Every run is made by a child process in a fresh working directory that
// holds only the inputs (hard links to one copy of them), so no run reads
// what another wrote, and the peak memory of a run is the child's peak
// resident set (ru_maxrss from wait4): its own, not that of the runs
// before it.  The steps are timed by an observer that sees each step begin,
// and each part of a step that the step names apart: the screening of the
// fragment sums and products within SaveDescriptorTables has a line of its
// own (CombineFragmentDescriptors), and SaveDescriptorTables' line is the
// rest of the step, the saving.
// The window stays still between two hand-overs that reach it (of the
// run's DoEvents calls, the first and then every 256th): a progress surface
// notes each one, and the longest stretch from the start of the pipeline
// through them to its end is the run's.
//
//   bench_whole_run [--repeats N] [--only TEXT] [--flush-delay MS]
//
// --repeats sets the runs per case (default 5 for the examples, 3 for the
// generated directory); --only keeps the cases whose title contains TEXT.
// The machine may be shared: compare builds side by side, with medians.
//
// --flush-delay MS times a slow disk (a USB stick, a network share) through
// the flush seam (Run::BeforeFlush): each flush to disk of a run's files
// and folders waits MS milliseconds more before it is made.  For the cases
// with every option (esol, esol-aligned, 3000 molecules) it runs pairs,
// one run without the delay and one with it, interleaved, and prints the
// flushes per run, the run's added time per millisecond of delay (median
// with the delay less median without, over MS), each step's added time,
// and the window's longest stillness, p90 of the runs, with and without.

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "common/run_state.h"
#include "common/step_observer.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kExamples = fs::path(TALMIRO_EXAMPLES_DIR);

// The targets.
constexpr double kEsolAllOptionsSeconds = 0.35;
constexpr double kMoleculeMilliseconds = 0.68;
constexpr double kLargeRunShare = 0.55;
// The reference of the 3000-molecule target: that run without 3-D, headless,
// with every file written by the run's own thread, on the machine the target
// was set on.  A time depends on the machine and its load, so a figure from
// elsewhere is judged by timing both builds side by side with this program.
constexpr double kLargeRunSecondsBefore = 7.0;
constexpr double kLargeRunPeakMegabytes = 300.0;
// The window answers within this at 3000 molecules: no stretch of a run
// without a hand-over that reaches it is longer.
constexpr double kLongestStillSeconds = 0.1;
// A run on a slow disk takes at most this many flush delays longer than on
// a fast one: its flushes overlap one another and the computation.
constexpr double kAddedMillisecondsPerDelayMillisecond = 3.0;

constexpr long kGeneratedMolecules = 3000;
constexpr long kGeneratedPredictions = kGeneratedMolecules / 6;

struct Case {
    std::string title;
    fs::path inputs;  // a folder that holds the table, the outputs and the names file
    std::string table;
    std::string checks;  // the options window's five check boxes, as 0 and 1
    long molecules = 0;
    int repeats = 0;
};

// The processor time the calling thread has used, in seconds.
double ThreadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// When each pipeline step, or part of a step booked apart, began, on the
// clock and in the run's own processor time.  When a part ends, the step
// it lies in begins again.
class StepClock : public talmiro::StepObserver {
public:
    struct Begin {
        std::string step;
        Clock::time_point at;
        double threadSeconds = 0.0;
    };
    void StepCalled(std::string_view, long) override {}
    void PipelineStepBegins(std::string_view step) override {
        step_ = step;
        Mark(step);
    }
    void SubStepBegins(std::string_view part) override { Mark(part); }
    void SubStepEnds() override { Mark(step_); }
    std::string_view Current() const {
        return begins.empty() ? std::string_view("start") : begins.back().step;
    }
    std::vector<Begin> begins;

private:
    void Mark(std::string_view step) {
        begins.push_back({std::string(step), Clock::now(), ThreadSeconds()});
    }
    std::string step_;
};

// The longest time between two moments at which the window got control,
// and the steps that ran at its two ends.
struct Stretch {
    double seconds = 0.0;
    std::string from, to;
};

// A window that shows nothing and notes when each hand-over reaches it.
class HandOverClock : public talmiro::NullProgress {
public:
    explicit HandOverClock(const StepClock& steps) : steps_(steps) {}
    void Start() {
        last_ = Clock::now();
        lastStep_ = steps_.Current();
    }
    void DoEvents() override {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last_).count();
        if (seconds > longest.seconds)
            longest = {seconds, std::string(lastStep_), std::string(steps_.Current())};
        last_ = now;
        lastStep_ = steps_.Current();
    }
    Stretch longest;

private:
    const StepClock& steps_;
    Clock::time_point last_;
    std::string lastStep_;
};

// A step's time, and the part of it in which the run's thread computed
// rather than waited (for the file threads, or for a processor).
struct StepFigures {
    std::string step;
    double seconds = 0.0;
    double threadSeconds = 0.0;
};

struct RunFigures {
    bool done = false;
    double seconds = 0.0;
    long flushes = 0;  // flushes to disk of files and folders
    std::vector<StepFigures> steps;
    double peakMegabytes = 0.0;
    Stretch still;  // the longest stretch without a hand-over to the window
};

// A working directory with only the inputs: hard links where the folder
// allows them, else copies.
void LinkInputs(const fs::path& inputs, const fs::path& work) {
    for (const fs::directory_entry& entry : fs::directory_iterator(inputs)) {
        const fs::path target = work / entry.path().filename();
        std::error_code error;
        fs::create_hard_link(entry.path(), target, error);
        if (error) fs::copy_file(entry.path(), target);
    }
}

// One run, in this process, in `work`: its steps and its whole time.  Each
// flush to disk waits `flushDelay` more before it is made.
RunFigures TimedRun(const Case& c, const fs::path& work, std::chrono::milliseconds flushDelay) {
    talmiro::OptionsInput options{{}, " 1.8", " 6.2"};
    for (std::size_t k = 0; k < 5; ++k) options.checks[k] = c.checks[k] == '1';
    const std::unique_ptr<talmiro::Run> owned = talmiro::testing::MakeRun(work);
    talmiro::Run& run = *owned;
    run.TableFileName = c.table;
    StepClock clock;
    run.Observer = &clock;
    HandOverClock window(clock);
    run.Progress = &window;
    std::atomic<long> flushes{0};
    run.BeforeFlush = [&flushes, flushDelay](const fs::path&) {
        ++flushes;
        if (flushDelay.count() > 0) std::this_thread::sleep_for(flushDelay);
        return 0;
    };

    const Clock::time_point start = Clock::now();
    RunFigures figures;
    if (talmiro::StartRun(run)) {
        talmiro::StoreOptions(run, options);
        // The window shows the run's first lines before the pipeline starts,
        // and takes control again when it has ended.
        window.Start();
        talmiro::RunPipeline(run);
        window.DoEvents();
        figures.done = run.StopFlag != 1 && run.WrongMopacCount == 0;
    }
    figures.still = window.longest;
    figures.flushes = flushes.load();
    clock.PipelineStepBegins("end");
    const Clock::time_point end = clock.begins.back().at;
    figures.seconds = std::chrono::duration<double>(end - start).count();
    // A step that a part interrupted adds up its pieces.
    for (std::size_t k = 0; k + 1 < clock.begins.size(); ++k) {
        const StepClock::Begin& begin = clock.begins[k];
        const StepClock::Begin& next = clock.begins[k + 1];
        const double seconds = std::chrono::duration<double>(next.at - begin.at).count();
        const double threadSeconds = next.threadSeconds - begin.threadSeconds;
        const auto booked =
            std::find_if(figures.steps.begin(), figures.steps.end(),
                         [&](const StepFigures& s) { return s.step == begin.step; });
        if (booked == figures.steps.end()) {
            figures.steps.push_back({begin.step, seconds, threadSeconds});
        } else {
            booked->seconds += seconds;
            booked->threadSeconds += threadSeconds;
        }
    }
    return figures;
}

// The figures as one text: "done seconds flushes", "still-seconds from-step
// to-step", then "step seconds thread" lines.
std::string Encoded(const RunFigures& figures) {
    std::ostringstream out;
    out.precision(9);
    out << (figures.done ? 1 : 0) << ' ' << figures.seconds << ' ' << figures.flushes << '\n';
    out << figures.still.seconds << ' ' << figures.still.from << ' ' << figures.still.to << '\n';
    for (const StepFigures& step : figures.steps)
        out << step.step << ' ' << step.seconds << ' ' << step.threadSeconds << '\n';
    return out.str();
}

RunFigures Decoded(const std::string& text) {
    std::istringstream in(text);
    RunFigures figures;
    int done = 0;
    in >> done >> figures.seconds >> figures.flushes;
    figures.done = done == 1;
    in >> figures.still.seconds >> figures.still.from >> figures.still.to;
    StepFigures step;
    while (in >> step.step >> step.seconds >> step.threadSeconds) figures.steps.push_back(step);
    return figures;
}

// One run in a child process, in a fresh working directory; the child's
// peak resident set is the run's peak memory.
std::optional<RunFigures> RunInChild(
    const Case& c, std::chrono::milliseconds flushDelay = std::chrono::milliseconds{0}) {
    talmiro::testing::TempDir work;
    LinkInputs(c.inputs, work.Path());
    int pipe[2];
    if (::pipe(pipe) != 0) return std::nullopt;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipe[0]);
        const std::string text = Encoded(TimedRun(c, work.Path(), flushDelay));
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(pipe[1], text.data() + written, text.size() - written);
            if (n <= 0) ::_exit(1);
            written += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string text;
    std::array<char, 4096> buffer;
    for (ssize_t n; (n = ::read(pipe[0], buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    RunFigures figures = Decoded(text);
    figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return figures;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t m = values.size() / 2;
    return values.size() % 2 == 1 ? values[m] : (values[m - 1] + values[m]) / 2.0;
}

struct CaseFigures {
    double seconds = 0.0;  // median of the whole runs
    double peakMegabytes = 0.0;
    std::map<std::string, double> stepSeconds;  // medians
    std::map<std::string, double> stepThreadSeconds;
    double moleculeMilliseconds = 0.0;  // the two whole-molecule passes, per molecule
    double stillSeconds = 0.0;          // the longest stretch of all the runs
};

const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}

std::optional<CaseFigures> RunCase(const Case& c) {
    std::vector<RunFigures> runs;
    for (int k = 0; k < c.repeats; ++k) {
        std::optional<RunFigures> figures = RunInChild(c);
        if (!figures || !figures->done) {
            std::printf("%s: the run did not go through\n", c.title.c_str());
            return std::nullopt;
        }
        runs.push_back(*figures);
    }

    CaseFigures result;
    std::vector<double> seconds, peaks, still;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> steps, threadSteps;
    for (const RunFigures& run : runs) {
        seconds.push_back(run.seconds);
        peaks.push_back(run.peakMegabytes);
        still.push_back(run.still.seconds);
        for (const StepFigures& step : run.steps) {
            if (!steps.contains(step.step)) order.push_back(step.step);
            steps[step.step].push_back(step.seconds);
            threadSteps[step.step].push_back(step.threadSeconds);
        }
    }
    result.seconds = Median(seconds);
    result.peakMegabytes = *std::max_element(peaks.begin(), peaks.end());
    result.stillSeconds = *std::max_element(still.begin(), still.end());
    for (const auto& [step, values] : steps) result.stepSeconds[step] = Median(values);
    for (const auto& [step, values] : threadSteps) result.stepThreadSeconds[step] = Median(values);
    result.moleculeMilliseconds =
        (result.stepSeconds["RunCalibrationWmPass"] + result.stepSeconds["RunPredictionWmPass"]) *
        1000.0 / static_cast<double>(c.molecules);

    std::printf("\n%s (table %s, options %s, %ld molecules), median of %d runs\n", c.title.c_str(),
                c.table.c_str(), c.checks.c_str(), c.molecules, c.repeats);
    std::printf("  %-26s %9s    %s\n", "step", "time", "of it computing on the run's thread");
    for (const std::string& step : order)
        std::printf("  %-26s %9.3f s  %9.3f s\n", step.c_str(), result.stepSeconds[step],
                    result.stepThreadSeconds[step]);
    std::printf("  %-26s %9.3f s   (fastest %.3f s, slowest %.3f s)\n", "whole run", result.seconds,
                *std::min_element(seconds.begin(), seconds.end()),
                *std::max_element(seconds.begin(), seconds.end()));
    std::printf("  %-26s %9.3f ms  per molecule, both whole-molecule passes\n",
                "per-molecule procedure", result.moleculeMilliseconds);
    std::printf("  %-26s %9.1f MB  (largest of the runs)\n", "peak memory", result.peakMegabytes);
    std::printf("  %-26s %9.3f s   (longest of the runs; each run's, and the steps at its ends:",
                "window still at most", result.stillSeconds);
    for (const RunFigures& run : runs)
        std::printf(" %.3f s in %s..%s", run.still.seconds, run.still.from.c_str(),
                    run.still.to.c_str());
    std::printf(")\n");
    return result;
}

// The value below which 90 % of the values lie (the smallest that is not
// below more than 90 % of them).
double P90(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t k = (values.size() * 9 + 9) / 10;  // ceil(0.9 n)
    return values[std::min(values.size(), std::max<std::size_t>(k, 1)) - 1];
}

// Runs of the case without and with every flush `delay` slower, in pairs
// taken in turn; prints what the delay adds.  False when a run failed.
bool CompareFlushDelay(const Case& c, std::chrono::milliseconds delay) {
    std::vector<RunFigures> without, with;
    for (int k = 0; k < c.repeats; ++k) {
        for (const bool delayed : {k % 2 == 1, k % 2 == 0}) {
            std::optional<RunFigures> figures =
                RunInChild(c, delayed ? delay : std::chrono::milliseconds{0});
            if (!figures || !figures->done) {
                std::printf("%s: the run did not go through\n", c.title.c_str());
                return false;
            }
            (delayed ? with : without).push_back(*figures);
        }
    }
    const auto medianOf = [](const std::vector<RunFigures>& runs, const std::string& step) {
        std::vector<double> values;
        for (const RunFigures& run : runs) {
            if (step.empty()) {
                values.push_back(run.seconds);
                continue;
            }
            for (const StepFigures& s : run.steps)
                if (s.step == step) values.push_back(s.seconds);
        }
        return Median(values);
    };
    const auto stillOf = [](const std::vector<RunFigures>& runs) {
        std::vector<double> values;
        for (const RunFigures& run : runs) values.push_back(run.still.seconds);
        return P90(values);
    };
    const double ms = static_cast<double>(delay.count());
    const double added = medianOf(with, "") - medianOf(without, "");
    const double perMs = added * 1000.0 / ms;
    std::printf("\n%s (table %s, options %s), %d pairs, every flush %lld ms slower\n",
                c.title.c_str(), c.table.c_str(), c.checks.c_str(), c.repeats,
                static_cast<long long>(delay.count()));
    std::printf("  flushes per run: %ld\n", with.front().flushes);
    std::printf("  %-26s %9s %9s %9s\n", "step", "without", "with", "added");
    for (const StepFigures& step : with.front().steps) {
        const double a = medianOf(without, step.step), b = medianOf(with, step.step);
        std::printf("  %-26s %8.3f s %8.3f s %+8.3f s\n", step.step.c_str(), a, b, b - a);
    }
    std::printf("  %-26s %8.3f s %8.3f s %+8.3f s\n", "whole run", medianOf(without, ""),
                medianOf(with, ""), added);
    std::printf(
        "  added time per ms of delay: %.1f ms (%.1f flush delays), target at most %.0f: %s\n",
        perMs, perMs, kAddedMillisecondsPerDelayMillisecond,
        Verdict(perMs <= kAddedMillisecondsPerDelayMillisecond));
    std::printf("  window still at most, p90 of %d runs: %.3f s without, %.3f s with\n", c.repeats,
                stillOf(without), stillOf(with));
    return true;
}

// The generated working directory: kGeneratedMolecules copies of the first
// example's outputs under new names ("m0001-1-Bromobutane"), the
// calibration lines taking the example's calibration molecules in turn with
// their property values, the last sixth predicted ('?') and taking all its
// molecules in turn.
void GenerateLargeDirectory(const fs::path& folder) {
    const fs::path esol = kExamples / "esol";
    std::ifstream in(esol / "esolA", std::ios::binary);
    std::string header, line;
    std::getline(in, header);
    std::vector<std::pair<std::string, std::string>> calibration;  // name, property text
    std::vector<std::string> every;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string name = line.substr(0, tab);
        const std::string property = line.substr(tab + 1);
        every.push_back(name);
        if (property != "?") calibration.emplace_back(name, property);
    }
    const fs::path sources = folder / "sources";
    fs::create_directories(sources);
    for (const std::string& name : every)
        fs::copy_file(esol / (name + ".out"), sources / (name + ".out"));

    const fs::path inputs = folder / "inputs";
    fs::create_directories(inputs);
    fs::copy_file(esol / "descript.txt", inputs / "descript.txt");
    std::ofstream table(inputs / "large", std::ios::binary);
    table << header << '\n';
    for (long i = 0; i < kGeneratedMolecules; ++i) {
        const bool predicted = i >= kGeneratedMolecules - kGeneratedPredictions;
        const std::size_t k = static_cast<std::size_t>(i);
        const std::string source =
            predicted ? every[k % every.size()] : calibration[k % calibration.size()].first;
        char number[16];
        std::snprintf(number, sizeof number, "m%04ld-", i + 1);
        const std::string name = number + source;
        table << name << '\t'
              << (predicted ? std::string("?") : calibration[k % calibration.size()].second)
              << '\n';
        std::error_code error;
        fs::create_hard_link(sources / (source + ".out"), inputs / (name + ".out"), error);
        if (error) fs::copy_file(sources / (source + ".out"), inputs / (name + ".out"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = 0;
    std::string only;
    long flushDelay = 0;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--repeats" && k + 1 < argc) {
            repeats = std::atoi(argv[++k]);
        } else if (arg == "--only" && k + 1 < argc) {
            only = argv[++k];
        } else if (arg == "--flush-delay" && k + 1 < argc) {
            flushDelay = std::atol(argv[++k]);
        } else {
            std::fprintf(stderr, "usage: %s [--repeats N] [--only TEXT] [--flush-delay MS]\n",
                         argv[0]);
            return 2;
        }
    }
    const auto times = [repeats](int fallback) { return repeats > 0 ? repeats : fallback; };

    talmiro::testing::TempDir generated;
    const std::vector<Case> cases = {
        {"esol, no options", kExamples / "esol", "esolA", "00000", 120, times(5)},
        {"esol, all options", kExamples / "esol", "esolA", "11111", 120, times(5)},
        {"esol, all options but 3-D", kExamples / "esol", "esolA", "11000", 120, times(5)},
        {"esol-aligned, all options", kExamples / "esol-aligned", "esolR", "11111", 40, times(5)},
        {"3000 molecules, all options but 3-D", generated.Path() / "inputs", "large", "11000",
         kGeneratedMolecules, times(3)},
        {"3000 molecules, all options", generated.Path() / "inputs", "large", "11111",
         kGeneratedMolecules, times(3)},
    };
    bool needsGenerated = false;
    for (const Case& c : cases)
        if (c.table == "large" && c.title.find(only) != std::string::npos) needsGenerated = true;
    if (needsGenerated) GenerateLargeDirectory(generated.Path());

    if (flushDelay > 0) {
        for (const Case& c : cases) {
            if (c.checks != "11111" || c.title.find(only) == std::string::npos) continue;
            CompareFlushDelay(c, std::chrono::milliseconds{flushDelay});
        }
        return 0;
    }

    std::map<std::string, CaseFigures> figures;
    for (const Case& c : cases) {
        if (c.title.find(only) == std::string::npos) continue;
        if (std::optional<CaseFigures> f = RunCase(c)) figures[c.title] = *f;
    }

    std::printf("\nTargets\n");
    if (figures.contains("esol, all options")) {
        const CaseFigures& f = figures["esol, all options"];
        std::printf("  esol, all options, whole run: %.3f s, target at most %.2f s: %s\n",
                    f.seconds, kEsolAllOptionsSeconds,
                    Verdict(f.seconds <= kEsolAllOptionsSeconds));
    }
    if (figures.contains("esol, no options")) {
        const CaseFigures& f = figures["esol, no options"];
        std::printf(
            "  per-molecule procedure (esol, no options): %.3f ms per molecule, target at most "
            "%.2f ms: %s\n",
            f.moleculeMilliseconds, kMoleculeMilliseconds,
            Verdict(f.moleculeMilliseconds <= kMoleculeMilliseconds));
    }
    const std::string large = "3000 molecules, all options but 3-D";
    if (figures.contains(large)) {
        const CaseFigures& f = figures[large];
        const double target = kLargeRunShare * kLargeRunSecondsBefore;
        std::printf(
            "  %s, whole run: %.3f s, target at most %.0f %% of the time with every file "
            "written by one thread (%.2f s of %.1f s; compare side by side on a shared machine): "
            "%s\n",
            large.c_str(), f.seconds, kLargeRunShare * 100.0, target, kLargeRunSecondsBefore,
            Verdict(f.seconds <= target));
        std::printf("  %s, peak memory: %.1f MB, target at most %.0f MB: %s\n", large.c_str(),
                    f.peakMegabytes, kLargeRunPeakMegabytes,
                    Verdict(f.peakMegabytes <= kLargeRunPeakMegabytes));
    }
    for (const char* title :
         {"3000 molecules, all options but 3-D", "3000 molecules, all options"}) {
        if (!figures.contains(title)) continue;
        const CaseFigures& f = figures[title];
        std::printf(
            "  %s, longest stretch without a hand-over that reaches the window: %.3f s, target "
            "at most %.1f s: %s\n",
            title, f.stillSeconds, kLongestStillSeconds,
            Verdict(f.stillSeconds <= kLongestStillSeconds));
    }
    // Linear in the molecules: the exponent k of time ~ molecules^k between
    // the example's 120 molecules and the generated 3000, at equal options.
    for (const auto& [small, big] : std::vector<std::pair<std::string, std::string>>{
             {"esol, all options but 3-D", large},
             {"esol, all options", "3000 molecules, all options"}}) {
        if (!figures.contains(small) || !figures.contains(big)) continue;
        const double exponent = std::log(figures[big].seconds / figures[small].seconds) /
                                std::log(static_cast<double>(kGeneratedMolecules) / 120.0);
        std::printf(
            "  growth from 120 to 3000 molecules (%s): time ~ molecules^%.2f, target "
            "about 1 (linear)\n",
            big.substr(big.find(", ") + 2).c_str(), exponent);
    }
    return 0;
}
