// The results window reads the report item by item, and a comma ends an
// item: a report line in the program's own words that held one would show
// as two entries.  Each case provokes blocks a run writes, by a whole run
// or by the step that writes them, and every line of the report is looked
// at outside the user's text it quotes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "derived/molar_refractivities.h"
#include "mopac/mopac_output_builder.h"
#include "shape/grid_descriptors.h"
#include "shape/probe_distance.h"
#include "shell/pipeline.h"
#include "shell/qspr_table.h"
#include "shell/run_parameters.h"
#include "support/run_tables.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::WriteFile;

// Two lines of the report's 'qsc' part whose words are set, commas and
// all: the note of the type counts saved and the heading of the model's
// weights.  The results list shows each as two entries.
const std::string kFixedLines[] = {"The program saved the numbers of atoms/bonds, by type",
                                   "big enough weighting factors, rounded to four decimal places:"};

// The line without the user's text it quotes between double quotes.
std::string OutsideQuotes(const std::string& line) {
    std::string own;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            own += c;
    }
    return own;
}

bool IsFixedLine(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    const std::string text = start == std::string::npos ? "" : line.substr(start);
    for (const std::string& fixed : kFixedLines)
        if (text == fixed) return true;
    return false;
}

// A working folder and a run in it.
struct Folder {
    testing::TempDir dir;
    std::unique_ptr<Run> run = testing::MakeRun(dir.Path());

    fs::path operator/(const std::string& name) const { return dir / name; }
};

const fs::path kRealOutput = fs::path(TALMIRO_FIXTURES_DIR) / "legacy-pm6" / "1-Propanol.out";

// The molecules c1..cN, each with a copy of a real output, in the table
// "tab" (written by the case) and a "descript.txt" of 470 names.
void RealOutputs(const Folder& folder, int count, bool names = true) {
    for (int i = 1; i <= count; ++i)
        fs::copy_file(kRealOutput, folder / ("c" + std::to_string(i) + ".out"));
    if (!names) return;
    std::string descript;
    for (int i = 1; i <= 470; ++i) descript += "n" + std::to_string(i) + " a column\r\n";
    WriteFile(folder / "descript.txt", descript);
}

// An output whose 15th line is no method line, and one that ends before it.
std::string OutputOfAnotherLayout() {
    std::string text;
    for (int line = 1; line <= 14; ++line) text += " line " + std::to_string(line) + "\n";
    return text + " not a method line\n == MOPAC DONE ==\n";
}
const std::string kOutputEndingEarly = " MOPAC v22.0.6\n == MOPAC DONE ==\n";

// The table window's OK on `table`, then the pipeline with `options`.
void RunTable(Folder& folder, const std::string& table,
              const OptionsInput& options = testing::kNoOptions) {
    WriteFile(folder / "tab", table);
    testing::RunWhole(*folder.run, "tab", options);
}

// The molar-refractivity step on `content`, for the four molecules of the
// QSPR table "alkanes1".
void ExtendTable(Folder& folder, const std::string& content) {
    Run& run = *folder.run;
    run.TableFileName = "alkanes1";
    run.CalibrationCount = 3;
    run.PredictionCount = 1;
    const char* names[] = {"methane", "ethane", "propane", "isobutane"};
    for (long r = 1; r <= 4; ++r) testing::SetDescriptorCell(run, r, 0, names[r - 1]);
    WriteFile(folder / "alkanmor.des", content);
    ExtendMolarRefractivities(run);
}

// A molar-refractivity table of `count` columns mr10 mr11 ... for the four
// molecules.
std::string ManyColumns(int count) {
    std::string header = "Cases";
    std::string values;
    for (int c = 10; c < 10 + count; ++c) {
        header += "\tmr" + std::to_string(c);
        values += "\t1";
    }
    std::string text = header + "\n";
    for (const char* name : {"methane", "ethane", "propane", "isobutane"})
        text += name + values + "\n";
    return text;
}

const OptionsInput kEveryOption{{true, true, true, true, true}, " 1.8", " 6.2"};

struct WordsCase {
    const char* what;
    std::function<void(Folder&)> provoke;
    // Words of the block the case must provoke.
    std::string said;
};

// A whole run on the QSPR table `table`.
WordsCase TableCase(const char* what, const std::string& table, const std::string& said) {
    return {what, [table](Folder& folder) { RunTable(folder, table); }, said};
}

// The molar-refractivity step on a table of `content`.
WordsCase MolarRefractivityCase(const char* what, const std::string& content,
                                const std::string& said) {
    return {what, [content](Folder& folder) { ExtendTable(folder, content); }, said};
}

TEST(OwnWords, NoReportLineHoldsACommaOutsideTheUsersText) {
    const std::vector<WordsCase> cases = {
        // The QSPR table's refusals and notes.
        TableCase("a name with a slash", "H P\na 1\n../b 2\n", "no file name may hold"),
        TableCase("a name with a control character", "H P\na 1\nb\x1b[1m 2\n",
                  "no file name may hold"),
        TableCase("a comma in a name", "Molecule logS\nhexane -3.84\n2,4-dimethylpentane -4.26\n",
                  "This line reads as the pieces"),
        TableCase("a comma-separated table", "Molecule,logS\nhexane,-3.84\nheptane,-4.53\n",
                  "without a dot"),
        TableCase("a semicolon-separated table",
                  "Molecule;logS\n1-Bromobutane;-2,37\n1-Bromopropane;-1,73\n",
                  "keeps nothing apart"),
        {"a table that cannot be read",
         [](Folder& folder) {
             fs::create_symlink("tab", folder / "tab");
             testing::RunWhole(*folder.run, "tab", testing::kNoOptions);
         },
         "the file cannot be read:"},
        TableCase("more after the ?", "H P\na 1\nb 2\nc ? *\n", "A line to predict must end"),
        TableCase("a minus sign",
                  "H P\na 1\nb \xE2\x88\x92"
                  "2.21\n",
                  "U+2212 (minus sign)"),
        TableCase("a first line that reads as a molecule and a molecule listed twice",
                  "hexane -3.84\nheptane -4.53\nheptane -4.53\noctane 1\n", "more than once"),
        // The outputs the pre-check cannot read, each with why.
        {"the pre-check",
         [](Folder& folder) {
             RealOutputs(folder, 5);
             fs::remove(folder / "c1.out");
             for (const char* name : {"C1.out", "C1.OUT", "c1.OUT"}) WriteFile(folder / name, "");
             WriteFile(folder / "c2.out", kOutputEndingEarly);
             WriteFile(folder / "c3.out", OutputOfAnotherLayout());
             WriteFile(folder / "c4.out", " CYCLE: 1\n");
             RunTable(folder, "Molecule logS\nc1 1\nc2 2\nc3 3\nc4 4\nc5 5\n");
         },
         "there differ from that name"},
        // An output exempt from the pre-check stops the first pass.
        {"an unchecked output of another layout",
         [](Folder& folder) {
             RealOutputs(folder, 3);
             WriteFile(folder / "c2.out", OutputOfAnotherLayout());
             RunTable(folder, "Molecule logS\nc1 1\nc2 2 *\nc3 3\n");
         },
         "is not in the MOPAC output layout"},
        {"no descriptor names",
         [](Folder& folder) {
             RealOutputs(folder, 3, false);
             RunTable(folder, "Molecule logS\nc1 1\nc2 2\nc3 3\n");
         },
         "descript.txt cannot be read"},
        // An impossible state: more table lines than molecules counted.
        {"an internal error",
         [](Folder& folder) {
             RealOutputs(folder, 2);
             WriteFile(folder / "tab", "Molecule logS\nc1 1\nc2 2\n");
             folder.run->TableFileName = "tab";
             ASSERT_TRUE(StartRun(*folder.run));
             StoreOptions(*folder.run, testing::kNoOptions);
             folder.run->CalibrationCount = 1;
             RunPipeline(*folder.run);
         },
         "Internal error:"},
        // The 3-D stage finds another atom count than the first pass.
        {"an output changed before the 3-D stage",
         [](Folder& folder) {
             talmiro::Run& run = *folder.run;
             run.MoleculeIndex = 1;
             testing::MopacOutputPlan plan;
             plan.name = "Mol";
             plan.atoms = {{"C", 3.0, 0.0, 0.0, -0.25}, {"O", 0.0, 0.0, 4.0, 0.5}};
             WriteFile(folder / "Mol.out",
                       testing::JoinLines(testing::BuildMopacOutputLines(plan)));
             testing::SetDescriptorCell(run, 1, 1, 3.0);
             BuildGridBox(run, {1.0, -1.0, 1.0, -1.0, 1.0, -1.0}, 1.8);
             run.CurrentMoleculeName = "Mol";
             ComputeGridDescriptors(run);
         },
         "cannot be read again for the 3D descriptors"},
        // The molar-refractivity table's notes.
        MolarRefractivityCase("a short molar-refractivity table",
                              "Cases\tmr01\nmethane\t1\nethane\t2\n", "unchanged:"),
        MolarRefractivityCase("molar refractivities of other molecules",
                              "Cases\tmr01\nethane\t1\nmethane\t2\npropane\t3\nisobutane\t4\n",
                              "these lines name another molecule"),
        MolarRefractivityCase("too many molar-refractivity columns", ManyColumns(32), "unchanged:"),
        MolarRefractivityCase("a short molar-refractivity table of other molecules",
                              "Cases\tmr01\nethane\t1\nmethane\t2\n",
                              "these lines name another molecule"),
        MolarRefractivityCase("a molar refractivity that is no number",
                              "Cases\tmr01\nmethane\t1\nethane\t2\npropane\tx,1\nisobutane\t4\n",
                              "unchanged:"),
        // Every step of a run and their notes: the class tables, the
        // descriptor files, the models, the 3-D stage.
        {"a whole run with every option",
         [](Folder& folder) {
             for (const fs::directory_entry& entry :
                  fs::directory_iterator(fs::path(TALMIRO_EXAMPLES_DIR) / "esol-aligned"))
                 fs::copy_file(entry.path(), folder / entry.path().filename().string());
             testing::RunWhole(*folder.run, "esolR", kEveryOption);
         },
         "Also you may calculate by hand"},
        // Files the run cannot save, their names holding folders.
        {"a whole run that cannot save its files",
         [](Folder& folder) {
             RealOutputs(folder, 4);
             for (const char* name : {"tabClasses", "tabwho.des", "tabfrg.des", "tabnfr.des"})
                 fs::create_directory(folder / name);
             RunTable(folder, "Molecule logS\nc1 1\nc2 2\nc3 3\nc4 ?\n", kEveryOption);
         },
         "could not be saved"},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        c.provoke(folder);
        const std::vector<std::string> report = testing::ReadRunReport(*folder.run);
        bool said = false;
        std::vector<std::string> withComma;
        for (const std::string& line : report) {
            said = said || line.find(c.said) != std::string::npos;
            if (!IsFixedLine(line) && OutsideQuotes(line).find(',') != std::string::npos)
                withComma.push_back(line);
        }
        EXPECT_TRUE(said) << "no line says \"" << c.said << "\"";
        EXPECT_EQ(withComma, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace talmiro
