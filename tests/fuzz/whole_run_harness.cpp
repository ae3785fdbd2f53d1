#include "fuzz/whole_run_harness.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "common/report_file.h"
#include "common/run_state.h"
#include "common/step_observer.h"
#include "shell/run_parameters.h"
#include "support/report_lines.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro::fuzz {

namespace fs = std::filesystem;

namespace {

// A handful of small outputs of the first example: an alcohol, benzene, a
// heteroaromatic ring, a bromide and a ketone as calibration molecules, an
// alcohol and a chlorinated alkene to predict.  Few and small, so that one
// run takes a fraction of a second under the sanitizers.
const std::vector<fs::path> kEsolFiles = {
    "examples/esol/1-Butanol.out",        "examples/esol/Benzene.out",
    "examples/esol/Furane.out",           "examples/esol/1-Bromopropane.out",
    "examples/esol/2-Butanone.out",       "examples/esol/1-Propanol.out",
    "examples/esol/Trichloroethylene.out"};
const fs::path kEsolNames = "examples/esol/descript.txt";

// The molecule whose output is the input, among the calibration molecules.
const char* const kInputMolecule = "Fuzzed";

std::string EsolTable(bool withInputMolecule) {
    std::string table = "Molecule\tlogS\n1-Butanol\t0.0\nBenzene\t-1.64\n";
    if (withInputMolecule) table += std::string(kInputMolecule) + "\t-1.0\n";
    table +=
        "Furane\t-0.82\n1-Bromopropane\t-1.73\n2-Butanone\t0.52\n1-Propanol\t?\n"
        "Trichloroethylene\t?\n";
    return table;
}

// The superimposed example: its pilot molecule (whose atoms give the
// reference points), the input as the second calibration molecule, four
// more ring compounds and one to predict, so the grid stage runs.
const std::vector<fs::path> kAlignedFiles = {
    "examples/esol-aligned/fensulfothion.out", "examples/esol-aligned/Benzene.out",
    "examples/esol-aligned/4-Bromophenol.out", "examples/esol-aligned/1_3-Benzenediol.out",
    "examples/esol-aligned/Anisole.out",       "examples/esol-aligned/1_4-Difluorobenzene.out",
    "examples/esol-aligned/descript.txt"};
const char* const kAlignedTable =
    "Molecule\tlogS\nfensulfothion\t-2.3\nFuzzed\t-1.5\nBenzene\t-1.64\n4-Bromophenol\t-1.09\n"
    "1_3-Benzenediol\t0.81\nAnisole\t-1.85\n1_4-Difluorobenzene\t?\n";

std::vector<fs::path> WithNames(std::vector<fs::path> files) {
    files.push_back(kEsolNames);
    return files;
}

// Report lines end with CR LF; a bare LF ends one as well.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Split(const std::string& text, const char* separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(separators, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

// How a value that is not finite shows as text: nan, inf or infinity, in
// any case, with a sign or not (and the nan(...) form).
bool IsNotFiniteText(std::string token) {
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) token.erase(0, 1);
    std::transform(token.begin(), token.end(), token.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return token == "nan" || token == "inf" || token == "infinity" || token.starts_with("nan(");
}

constexpr std::size_t kMaxProblems = 20;

void Add(std::vector<std::string>& problems, std::string problem) {
    if (problems.size() < kMaxProblems) problems.push_back(std::move(problem));
}

std::string Where(const char* table, long row, long column, double value) {
    std::ostringstream text;
    text << table << "(" << row << ", " << column << ") = " << value;
    return text.str();
}

// The first bad place of one table or file and how many there are, said
// as one problem, so that one fault does not hide the others.
class Tally {
public:
    explicit Tally(std::string where) : where_(std::move(where)) {}
    // True for the first bad place, whose description the caller then gives.
    bool Count() { return count_++ == 0; }
    void First(std::string text) { first_ = std::move(text); }
    void SayTo(std::vector<std::string>& problems) const {
        if (count_ == 0) return;
        std::string text = first_;
        if (count_ > 1) text += " (and " + std::to_string(count_ - 1) + " more in " + where_ + ")";
        Add(problems, std::move(text));
    }

private:
    std::string where_;
    std::string first_;
    long count_ = 0;
};

void CheckCells(const Table2<Cell>& table, std::vector<std::string>& problems) {
    Tally tally(table.Name());
    for (long r = 0; r <= table.LastRow(); ++r)
        for (long c = 0; c <= table.LastColumn(); ++c) {
            const Cell& cell = table(r, c);
            if (cell.IsNumber() && !std::isfinite(cell.Number()) && tally.Count())
                tally.First("not finite: " + Where(table.Name(), r, c, cell.Number()));
        }
    tally.SayTo(problems);
}

template <typename T>
void CheckNumbers(const Table2<T>& table, std::vector<std::string>& problems) {
    Tally tally(table.Name());
    for (long r = 0; r <= table.LastRow(); ++r)
        for (long c = 0; c <= table.LastColumn(); ++c)
            if (!std::isfinite(table(r, c)) && tally.Count())
                tally.First("not finite: " +
                            Where(table.Name(), r, c, static_cast<double>(table(r, c))));
    tally.SayTo(problems);
}

void CheckValue(const char* name, double value, std::vector<std::string>& problems) {
    if (!std::isfinite(value)) Add(problems, "not finite: " + Where(name, 0, 0, value));
}

void CheckRunTables(const Run& run, std::vector<std::string>& problems) {
    const Table2<Cell>& descriptors = run.DescriptorTable;
    for (const Table2<Cell>* table :
         {&descriptors, &run.ClassTable, &run.ReferenceMatch, &run.ParabolaMatrix,
          &run.WmParabolicTable, &run.ThreeDParabolicTable, &run.FragmentCounts,
          &run.FragmentPercents, &run.TypeCounts, &run.QscTable, &run.ParabolaData,
          &run.ChargeSetTable, &run.PairClassDistanceTable, &run.FormulaElementCounts,
          &run.ChargeClassCounts, &run.BondIndexClassCounts, &run.CombinedTable})
        CheckCells(*table, problems);
    for (const Table2<double>* table :
         {&run.PairTable, &run.RegressionData, &run.NormalMatrix, &run.ReferenceCoordinates})
        CheckNumbers(*table, problems);
    CheckNumbers(run.ShapeMomentTable, problems);
    const std::pair<const char*, double> values[] = {
        {"CorrelationR", run.CorrelationR},
        {"CorrelationR2", run.CorrelationR2},
        {"CorrelationSee", run.CorrelationSee},
        {"PropertyMean", run.PropertyMean},
        {"FisherF", run.FisherF},
        {"MinRSquared", run.MinRSquared},
        {"ProbeDistanceMin", run.ProbeDistanceMin},
        {"ProbeDistanceMax", run.ProbeDistanceMax},
        {"ProbeAtomDistance", run.ProbeAtomDistance.Number()},
        {"GridXMax", run.GridXMax},
        {"GridXMin", run.GridXMin},
        {"GridYMax", run.GridYMax},
        {"GridYMin", run.GridYMin},
        {"GridZMax", run.GridZMax},
        {"GridZMin", run.GridZMin},
        {"GridCellSizeX", run.GridCellSizeX},
        {"GridCellSizeY", run.GridCellSizeY},
        {"GridCellSizeZ", run.GridCellSizeZ},
        {"MinFragmentEntropy", run.MinFragmentEntropy},
    };
    for (const auto& [name, value] : values) CheckValue(name, value, problems);
}

void CheckReport(const fs::path& dir, bool reportNumbersChecked,
                 std::vector<std::string>& problems) {
    const fs::path path = dir / kReportFileName;
    if (!fs::exists(path)) {
        Add(problems, "the run left no report");
        return;
    }
    const std::vector<std::string> lines = Lines(testing::ReadFile(path));
    bool attention = false;
    for (const std::string& line : lines) {
        if (line.find("Internal error") != std::string::npos)
            Add(problems, "the report holds an internal error: " + line);
        if (line == "     A T T E N T I O N !") attention = true;
        if (!reportNumbersChecked) continue;
        for (const std::string& token : Split(line, " \t"))
            if (IsNotFiniteText(token))
                Add(problems, "the report line \"" + line + "\" holds a number that is not finite");
    }
    if (!testing::EndsWithClosingRemark(lines) && !attention)
        Add(problems, "the run ended without its closing remark and without an attention block");
}

// Names stand in row 0 and column 0 of a descriptor table file; the shape
// coordinate file holds numbers on every line but its "newmol" and
// "finmol" lines.
void CheckDescriptorFiles(const fs::path& dir, const std::vector<std::string>& givenFiles,
                          std::vector<std::string>& problems) {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.ends_with(".des")) continue;
        if (std::find(givenFiles.begin(), givenFiles.end(), name) != givenFiles.end()) continue;
        const bool shapeFile = name.ends_with("SHP.des");
        const std::vector<std::string> lines = Lines(testing::ReadFile(entry.path()));
        Tally tally(name);
        for (std::size_t row = shapeFile ? 0 : 1; row < lines.size(); ++row) {
            const std::vector<std::string> cells = Split(lines[row], "\t");
            for (std::size_t column = shapeFile ? 0 : 1; column < cells.size(); ++column)
                for (const std::string& token : Split(cells[column], " "))
                    if (IsNotFiniteText(token) && tally.Count())
                        tally.First(name + " line " + std::to_string(row + 1) + " cell " +
                                    std::to_string(column + 1) + " is \"" + cells[column] + "\"");
        }
        tally.SayTo(problems);
    }
}

// Checks each molecule's model once it is complete: when the next molecule
// starts (before its model is cleared) and, for the last one, after the run.
class ModelChecker : public StepObserver {
public:
    explicit ModelChecker(const Run& run) : run_(run) {}

    void StepCalled(std::string_view step, long) override {
        if (step != "ReadMopacOutput") return;
        if (!previous_.empty())
            for (std::string& problem : MoleculeModelProblems(run_))
                Add(problems_, previous_ + ": " + problem);
        previous_ = run_.CurrentMoleculeName;
    }

    std::vector<std::string> problems_;

private:
    const Run& run_;
    std::string previous_;
};

// A process that found a fault ends at once, without removing its working
// directory: the next one removes every directory that a process no longer
// running left under the name prefix followed by its process number.
void RemoveLeftDirectories(const std::string& prefix) {
    std::error_code error;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::temp_directory_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string number = name.substr(prefix.size());
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
            number.size() > 9)
            continue;
        const pid_t process = static_cast<pid_t>(std::stol(number));
        if (::kill(process, 0) == -1 && errno == ESRCH) fs::remove_all(entry.path(), error);
    }
}

}  // namespace

std::vector<std::string> TargetNames() {
    return {"mopac_output", "aligned_output", "qspr_table", "descriptor_names",
            "molar_refractivity"};
}

RunSetting SettingOf(std::string_view target) {
    RunSetting setting;
    setting.name = std::string(target);
    setting.tableFileName = "table";
    if (target == "mopac_output") {
        setting.copiedFiles = WithNames(kEsolFiles);
        setting.writtenFiles = {{"table", EsolTable(true)}};
        setting.inputFileName = std::string(kInputMolecule) + ".out";
        setting.checks = "11011";  // every option but the 3-D descriptors
    } else if (target == "aligned_output") {
        setting.copiedFiles = kAlignedFiles;
        setting.writtenFiles = {{"table", kAlignedTable}};
        setting.inputFileName = std::string(kInputMolecule) + ".out";
        setting.checks = "11111";
    } else if (target == "qspr_table") {
        setting.copiedFiles = WithNames(kEsolFiles);
        setting.inputFileName = "table";
        setting.checks = "11011";
        setting.reportNumbersChecked = false;  // molecule names reach the report
    } else if (target == "descriptor_names") {
        setting.copiedFiles = kEsolFiles;
        setting.writtenFiles = {{"table", EsolTable(false)}};
        setting.inputFileName = "descript.txt";
        setting.checks = "11011";
        setting.reportNumbersChecked = false;  // column names reach the report
    } else if (target == "molar_refractivity") {
        setting.copiedFiles = WithNames(kEsolFiles);
        setting.writtenFiles = {{"table", EsolTable(false)}};
        setting.inputFileName = "tablemor.des";  // the table's first five characters
        setting.checks = "01000";                // the sums and products reuse its scratch table
    } else {
        std::fprintf(stderr, "fuzz harness: no target named %.*s\n",
                     static_cast<int>(target.size()), target.data());
        std::abort();
    }
    return setting;
}

Workspace::Workspace(RunSetting setting) : setting_(std::move(setting)) {
    for (const fs::path& file : setting_.copiedFiles)
        files_.emplace_back(file.filename().string(),
                            testing::ReadFile(fs::path(TALMIRO_SOURCE_DIR) / file));
    for (const auto& written : setting_.writtenFiles) files_.push_back(written);
    const std::string prefix = "talmiro-fuzz-" + setting_.name + "-";
    RemoveLeftDirectories(prefix);
    directory_ = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
}

Workspace::~Workspace() {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

std::vector<std::string> Workspace::RunWith(std::string_view input) {
    // Nothing of the run before stays: the shape coordinate file grows
    // across runs and the molar-refractivity table is rewritten.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_))
        fs::remove_all(entry.path());
    for (const auto& [name, content] : files_) testing::WriteFile(directory_ / name, content);
    testing::WriteFile(directory_ / setting_.inputFileName, std::string(input));

    auto run = testing::MakeRun(directory_);
    ModelChecker models(*run);
    run->Observer = &models;
    OptionsInput options{{}, " 1.8", " 6.2"};
    for (std::size_t k = 0; k < options.checks.size(); ++k)
        options.checks[k] = setting_.checks.at(k) == '1';
    // A table the run refuses ends the run as well as any other: the checks
    // below look at what it left either way.
    testing::RunWhole(*run, setting_.tableFileName, options);
    // A molar-refractivity table that the run refused stays as the input
    // gave it, whatever it holds.
    std::vector<std::string> given;
    const fs::path inputPath = directory_ / setting_.inputFileName;
    if (fs::exists(inputPath) && testing::ReadFile(inputPath) == input)
        given.push_back(setting_.inputFileName);
    // Each molecule's model first: a fault shows where it starts before it
    // shows in the files.
    std::vector<std::string> problems = std::move(models.problems_);
    for (std::string& problem : RunProblems(*run, directory_, setting_.reportNumbersChecked, given))
        Add(problems, std::move(problem));
    return problems;
}

std::vector<std::string> RunProblems(const Run& run, const fs::path& dir, bool reportNumbersChecked,
                                     const std::vector<std::string>& givenFiles) {
    std::vector<std::string> problems;
    CheckReport(dir, reportNumbersChecked, problems);
    CheckRunTables(run, problems);
    for (std::string& problem : MoleculeModelProblems(run))
        Add(problems, run.CurrentMoleculeName + ": " + problem);
    CheckDescriptorFiles(dir, givenFiles, problems);
    return problems;
}

std::vector<std::string> MoleculeModelProblems(const Run& run) {
    std::vector<std::string> problems;
    const MoleculeModel& model = run.Molecule;
    for (const Table2<double>* table :
         {&model.AtomTable, &model.BondIndexMatrix, &model.HeavyAtomConnections,
          &model.TopologicalDistances, &model.OrbitalBlock, &model.HBondHydrogenList})
        CheckNumbers(*table, problems);
    CheckCells(model.MoleculeFragments, problems);
    const Table1<double>& shape = model.Shape.SurfaceAtomShape;
    Tally tally(shape.Name());
    for (long i = 0; i <= shape.Last(); ++i)
        if (!std::isfinite(shape(i)) && tally.Count())
            tally.First("not finite: " + Where(shape.Name(), i, 0, shape(i)));
    tally.SayTo(problems);
    return problems;
}

}  // namespace talmiro::fuzz
