#pragma once

// One whole headless run on a small working directory in which one input
// file is replaced by arbitrary bytes, and the properties every finished run
// must have whatever its input: no internal error, a report that ends with
// the closing remark or holds an attention block, and no number that is not
// finite in any table of the run or any descriptor table file.  The fuzz
// targets abort on a broken property; the findings test replays every input
// that once broke one.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talmiro {
struct Run;
}

namespace talmiro::fuzz {

// What a target's working directory holds and how it is run.
struct RunSetting {
    std::string name;  // the target's name, e.g. "mopac_output"
    // Copied once from the project (paths relative to its root).
    std::vector<std::filesystem::path> copiedFiles;
    // Written as given: the QSPR table and whatever else is not a copy.
    std::vector<std::pair<std::string, std::string>> writtenFiles;
    // The file that receives the input's bytes.
    std::string inputFileName;
    std::string tableFileName;
    // The five check boxes of the options window, as "0"/"1" characters:
    // whole-molecule parabolics, whole-molecule sums and products, 3-D
    // descriptors, 3-D sums and products, 3-D parabolics.
    std::string checks;
    // False where the input's own text (molecule or column names) may reach
    // the report, so that a name such as "nan" is no finding.
    bool reportNumbersChecked = true;
};

// The targets, by name: mopac_output, aligned_output, qspr_table,
// descriptor_names, molar_refractivity.
std::vector<std::string> TargetNames();
// The setting of a target; an unknown name is a programming error (abort).
RunSetting SettingOf(std::string_view target);

// A working directory of its own under the system's temporary directory,
// reused for every run of one process and removed with it.
class Workspace {
public:
    explicit Workspace(RunSetting setting);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Empties the directory, writes the setting's files and the input, runs
    // the whole pipeline and returns what the run broke (empty: nothing).
    std::vector<std::string> RunWith(std::string_view input);

    const std::filesystem::path& Directory() const { return directory_; }

private:
    RunSetting setting_;
    std::vector<std::pair<std::string, std::string>> files_;
    std::filesystem::path directory_;
};

// Every broken property of a finished run in dir (empty: none).  The files
// named in givenFiles hold what the harness wrote, not what the run wrote
// (an input the run left as it was), and are not looked at.
std::vector<std::string> RunProblems(const Run& run, const std::filesystem::path& dir,
                                     bool reportNumbersChecked,
                                     const std::vector<std::string>& givenFiles = {});

// The molecule model's tables: a number that is not finite in one of them.
std::vector<std::string> MoleculeModelProblems(const Run& run);

}  // namespace talmiro::fuzz
