#include "derived/descriptor_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/descriptor_rounding.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/step_observer.h"
#include "fragment_run.h"
#include "models/frg_model.h"
#include "shell/run_parameters.h"
#include "support/des_cells.h"
#include "support/report_lines.h"
#include "support/run_tables.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::DesCells;
using testing::DesText;
using testing::kClosingRemark;
using testing::LastLines;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::vector<std::string> kWhoNote = {
    "", "               The program saved the values of (weighted) WM descriptors.",
    "               See alkanwho.des file."};
const std::vector<std::string> kDonNote = {
    "", "     The program saved the values of distances descriptors.",
    "     See alkandon.des file."};
const std::vector<std::string> kGrdNote = {
    "", "     The program saved the values of 3D descriptors.", "     See alkangrd.des file."};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> blocks) {
    std::vector<std::string> all;
    for (const auto& block : blocks) all.insert(all.end(), block.begin(), block.end());
    return all;
}

using Cells = std::vector<std::vector<std::string>>;

// Reads a descriptor table file into `cells`, which must be `lines` lines of
// `width` cells each (column 0 and the columns), every cell followed by a
// TAB; says where the file is shaped otherwise.
::testing::AssertionResult DesFileOfShape(const fs::path& file, std::size_t lines,
                                          std::size_t width, Cells& cells) {
    cells = DesCells(file);
    if (cells.size() != lines)
        return ::testing::AssertionFailure()
               << file << " has " << cells.size() << " lines, not " << lines;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto& line = cells[k];
        const std::string name = line.empty() ? "" : line[0];
        if (line.size() != width)
            return ::testing::AssertionFailure()
                   << file << " line " << k << " (" << name << ") has " << line.size()
                   << " cells, not " << width;
        if (!line.empty() && line.back().starts_with("<no TAB after: "))
            return ::testing::AssertionFailure()
                   << file << " line " << k << " (" << name << ") ends without a TAB";
    }
    return ::testing::AssertionSuccess();
}

// A cell of a descriptor table file (line, column) and its text.
struct CellText {
    std::size_t line;
    std::size_t column;
    std::string text;
};

// The descriptor table file has the shape of DesFileOfShape and these cells.
void ExpectDesFile(const fs::path& file, std::size_t lines, std::size_t width,
                   const std::vector<CellText>& expected) {
    Cells cells;
    ASSERT_TRUE(DesFileOfShape(file, lines, width, cells));
    for (const CellText& cell : expected)
        EXPECT_EQ(cells.at(cell.line).at(cell.column), cell.text)
            << file << " (" << cell.line << ", " << cell.column << ")";
}

// Table "alkanes17", two calibration molecules and one prediction molecule,
// the descriptor and pair-class tables set up as the run leaves them.
class SaveDescriptorTablesTest : public ::testing::Test {
protected:
    SaveDescriptorTablesTest() {
        talmiro::Run& run = *run_;
        run.TableFileName = "alkanes17";
        run.CalibrationCount = 2;
        run.PredictionCount = 1;
        run.TableTokens(0, 1) = "logP";
        const char* families = "MPARF";
        for (long j = 1; j <= kLastWmDescriptorColumn; ++j)
            testing::SetDescriptorCell(run, 0, j, "d" + std::to_string(j % 100));
        for (long j = kFirstGridColumn; j <= kLastGridColumn; ++j)
            testing::SetDescriptorCell(run, 0, j,
                                       std::string(1, families[(j - kFirstGridColumn) / 125]) +
                                           std::to_string((j - kFirstGridColumn) % 125 + 1));
        testing::SetDescriptorCell(run, 0, kPropertyColumn, "logP");
        run.PairClassDistanceTable.Dimension(3, kPairClassLastColumn);
        run.PairClassDistanceTable.Fill(1, 3, 1, kPairClassLastColumn, Cell(0));
        for (long j = 1; j <= kPairClassLastColumn; ++j)
            run.PairClassDistanceTable(0, j) = "p" + std::to_string(j);
        const char* names[] = {"", "methane", "ethane", "propane"};
        for (long r = 1; r <= 3; ++r) {
            testing::SetDescriptorCell(run, r, 0, names[r]);
            run.PairClassDistanceTable(r, 0) = names[r];
        }
        testing::SetDescriptorCell(run, 1, kPropertyColumn, "1.5");
        testing::SetDescriptorCell(run, 2, kPropertyColumn, "2.5");
        testing::SetDescriptorCell(run, 2, 1, 16.04246);
        testing::SetDescriptorCell(run, 3, 470, -1.23456);
        testing::SetDescriptorCell(run, 1, 475, 0.1234567);    // the grid keeps six decimals
        testing::SetDescriptorCell(run, 3, 1099, -0.0000015);  // Round6 takes halves upward
        run.PairClassDistanceTable(2, 2) = 1.09;
        run.PairClassDistanceTable(3, 275) = 2.51234;
        run.Run3DStage = false;
    }

    std::vector<std::string> Report() const { return ReadCrLfLines(dir_ / kReportFileName); }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = testing::MakeRun(dir_.Path());
};

TEST_F(SaveDescriptorTablesTest, WithoutTheGridTheWholeMoleculeAndDistanceTablesAndTheirNotes) {
    WriteFile(dir_ / "alkangrd.des", "an earlier run's grid");
    ScreenDescriptors(*run_);
    SaveDescriptorTables(*run_);
    FinishSaving(*run_);

    EXPECT_EQ(Report(), Joined({kWhoNote, kDonNote, kClosingRemark}));
    EXPECT_EQ(ReadFile(dir_ / "alkangrd.des"), "an earlier run's grid");  // not written, kept

    ExpectDesFile(dir_ / "alkanwho.des", 4, 471,
                  {{0, 0, "Cases"},
                   {0, 1, "d1"},
                   {0, 470, "d70"},
                   {2, 0, "ethane"},
                   {2, 1, " 16.0425"},
                   {1, 1, " 0.0001"},
                   {3, 470, "-1.2346"}});
    ExpectDesFile(dir_ / "alkandon.des", 4, 276,
                  {{0, 0, "Cases"},
                   {0, 275, "p275"},
                   {3, 0, "propane"},
                   {1, 1, " 0.0001"},
                   {2, 2, " 1.09"},
                   {3, 275, " 2.5123"}});
}

TEST_F(SaveDescriptorTablesTest, WithTheGridAlsoTheGridTableWithSixDecimals) {
    run_->Run3DStage = true;
    ScreenDescriptors(*run_);
    // The grid passes would have written these: the rounding left them at
    // four decimals, the file rounds again to six.
    testing::SetDescriptorCell(*run_, 1, 476, 0.1234567);
    testing::SetDescriptorCell(*run_, 3, 1099, -0.0000015);
    SaveDescriptorTables(*run_);
    FinishSaving(*run_);

    EXPECT_EQ(Report(), Joined({kWhoNote, kDonNote, kGrdNote, kClosingRemark}));
    ExpectDesFile(dir_ / "alkangrd.des", 4, 626,
                  {{0, 0, "Cases"},
                   {0, 1, "M1"},
                   {0, 2, "M2"},
                   {0, 125, "M125"},
                   {0, 126, "P1"},
                   {0, 625, "F125"},
                   {1, 0, "methane"},
                   {1, 1, " 0.1235"},    // 0.1234567 rounded in place first
                   {1, 2, " 0.123457"},  // 0.1234567 * 10^6 + 0.5 = 123457.2
                   {3, 625, "-0.000001"}});
}

TEST_F(SaveDescriptorTablesTest, AFileThatCannotBeWrittenGetsItsLineAndTheOthersGoOn) {
    fs::create_directory(dir_ / "alkanwho.des");
    WriteFile(dir_ / "alkandon.des", "an earlier run's distances");
    SaveDescriptorTables(*run_);
    FinishSaving(*run_);
    EXPECT_EQ(Report(),
              Joined({{"", "     The program could not save alkanwho.des: Is a directory."},
                      kDonNote,
                      kClosingRemark}));
    EXPECT_TRUE(fs::is_directory(dir_ / "alkanwho.des"));
    ExpectDesFile(dir_ / "alkandon.des", 4, 276, {});  // replaced, as every run does
}

const std::vector<std::string> kFragmentNotes = {
    "",
    "     The program saved number of fragments for all identified",
    "     molecular fragments.",
    "     See alkannfr.des file.",
    "",
    "     The program saved the mass percents of all identified",
    "     molecular fragments.",
    "     See alkanvfr.des file.",
};
const std::vector<std::string> kFragmentSumsNotes = {
    "",
    "     The program saved the values of sums (number of fragments).",
    "     See alkansn1.des file.",
    "",
    "     The program saved the values of products (number of fragments).",
    "     See alkanpn1.des file.",
    "",
    "     The program saved the values of sums (percent of fragments).",
    "     See alkansp1.des file.",
    "",
    "     The program saved the values of products (percent of fragments).",
    "     See alkanpp1.des file.",
};
const std::vector<std::string> kInAddition = {"", "In addition"};
const std::vector<std::string> kFrgSaved = {
    "", "     The program saved the values of frg descriptor.", "     See alkanfrg.des file."};
const std::vector<std::string> kQscSaved = {
    "", "     The program saved the values of qsc descriptor.", "     See alkanqsc.des file."};
const std::vector<std::string> kSimilaritySaved = {
    "", "     The program saved the values of descriptors for similarity computation.",
    "     See alkanSIM.des and alkanSHP.des files."};
const std::vector<std::string> kPawNote = {
    "", "     The program saved the values of parabolics (WM descriptors).",
    "     See alkanpaw.des file."};
const std::vector<std::string> kPagNote = {
    "", "     The program saved the values of parabolics (3D descriptors).",
    "     See alkanpag.des file."};

// A run that reached the export with every option chosen: three fragment
// columns (three calibration and two prediction molecules), the 'frg' model
// fitted on them, the 'qsc' model's file written, one whole-molecule
// parabolic and two 3-D ones, the grid descriptors computed.
class FullRunExportTest : public ::testing::Test {
protected:
    FullRunExportTest() {
        talmiro::Run& run = *run_;
        run.TableFileName = "alkanes17";
        run.MinRSquared = 0.5;
        run.OptWmSumsProducts = 1;
        run.OptWmParabolics = 1;
        run.Opt3D = 1;
        run.Opt3DSumsProducts = 1;
        run.Opt3DParabolics = 1;
        run.Run3DStage = true;
        testing::FillFragmentRun(run);
        const long molecules = 5;
        const char* families = "MPARF";
        for (long j = 1; j <= kLastWmDescriptorColumn; ++j)
            testing::SetDescriptorCell(run, 0, j, "d" + std::to_string(j % 100));
        for (long j = kFirstGridColumn; j <= kLastGridColumn; ++j)
            testing::SetDescriptorCell(run, 0, j,
                                       std::string(1, families[(j - kFirstGridColumn) / 125]) +
                                           std::to_string((j - kFirstGridColumn) % 125 + 1));
        run.PairClassDistanceTable.Dimension(molecules, kPairClassLastColumn);
        for (long r = 1; r <= molecules; ++r)
            run.PairClassDistanceTable(r, 0) = run.DescriptorTable(r, 0);

        // As the parabolic members leave their tables.
        for (auto [table, last] :
             {std::pair{&run.WmParabolicTable, 201L}, std::pair{&run.ThreeDParabolicTable, 626L}}) {
            table->Dimension(molecules, last);
            table->Fill(0, 0, 1, last, Cell(kUnusedColumnMarker));
            table->Fill(1, molecules, 1, last, Cell(0));
            for (long r = 1; r <= molecules; ++r) (*table)(r, 0) = run.DescriptorTable(r, 0);
        }
        run.WmParabolicTable(0, 1) = "ABC";
        for (long r = 1; r <= molecules; ++r)
            run.WmParabolicTable(r, 1) = 1.23456 * static_cast<double>(r - 1);
        run.ThreeDParabolicTable(0, 1) = "M1p";
        run.ThreeDParabolicTable(0, 2) = "P17p";
        for (long r = 1; r <= molecules; ++r) {
            run.ThreeDParabolicTable(r, 1) = 0.1234567 + 0.1 * static_cast<double>(r - 1);
            run.ThreeDParabolicTable(r, 2) = -0.0000015;
        }
        run.ParabolicCount = 1;
        run.QscDesWritten = true;
        // The passes appended every molecule's block to the shape
        // coordinate file, which the export flushes before it names it.
        WriteFile(dir_ / "alkanSHP.des", "newmol\r\nfinmol\r\n");
    }

    // The 'frg' model, then the export; the report lines the export added.
    std::vector<std::string> ExportTail() {
        ComputeFrgDescriptor(*run_);
        FinishSaving(*run_);
        const std::size_t before = Report().size();
        SaveDescriptorTables(*run_);
        FinishSaving(*run_);
        const std::vector<std::string> report = Report();
        return std::vector<std::string>(report.begin() + static_cast<long>(before), report.end());
    }

    std::vector<std::string> Report() const {
        return fs::exists(dir_ / kReportFileName) ? ReadCrLfLines(dir_ / kReportFileName)
                                                  : std::vector<std::string>{};
    }

    // Gives molecules 1, 2, ... the names, in order.
    void NameMolecules(const std::vector<const char*>& names) {
        for (std::size_t k = 0; k < names.size(); ++k)
            testing::SetDescriptorCell(*run_, static_cast<long>(k + 1), kMoleculeNameColumn,
                                       std::string(names[k]));
    }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_ = testing::MakeRun(dir_.Path());
};

TEST_F(FullRunExportTest, EveryFileInItsOrderWithItsNote) {
    EXPECT_EQ(ExportTail(), Joined({kFragmentNotes, kFragmentSumsNotes, kInAddition, kFrgSaved,
                                    kQscSaved, kSimilaritySaved, kWhoNote, kDonNote, kPawNote,
                                    kGrdNote, kPagNote, kClosingRemark}));
    for (const char* file : {"nfr", "vfr", "sn1", "pn1", "sp1", "pp1", "SIM", "who", "don", "paw",
                             "grd", "pag", "frg"})
        EXPECT_TRUE(fs::exists(dir_ / ("alkan" + std::string(file) + ".des"))) << file;

    // The whole-molecule parabolics: Round4 and ZeroReplacement; the 3-D
    // ones: Round6 (halves upward), up to the first unused column.
    EXPECT_EQ(ReadFile(dir_ / "alkanpaw.des"), DesText({
                                                   {"Cases", "ABC"},
                                                   {"methane", " 0.0001"},
                                                   {"ethane", " 1.2346"},
                                                   {"cyclopropa", " 2.4691"},
                                                   {"n-butane", " 3.7037"},
                                                   {"isobutane", " 4.9382"},
                                               }));
    EXPECT_EQ(ReadFile(dir_ / "alkanpag.des"), DesText({
                                                   {"Cases", "M1p", "P17p"},
                                                   {"methane", " 0.123457", "-0.000001"},
                                                   {"ethane", " 0.223457", "-0.000001"},
                                                   {"cyclopropa", " 0.323457", "-0.000001"},
                                                   {"n-butane", " 0.423457", "-0.000001"},
                                                   {"isobutane", " 0.523457", "-0.000001"},
                                               }));
}

// Names that are one when cut to 10 characters, as most files cut them,
// are named once per group before the closing remark, with the files this
// run wrote that cut them (in the order written; "nfr.des" cuts nothing).
// A name the table holds twice is no such group.
TEST_F(FullRunExportTest, NamesThatCoincideWhenCutAreNamedWithTheFilesThatCutThem) {
    const std::vector<const char*> names = {"2-methylbutane", "ethane", "2-methylbut-1-ene",
                                            "ethane", "2-methylbu"};
    NameMolecules(names);
    const std::vector<std::string> tail = ExportTail();
    const std::vector<std::string> note = {
        "",
        "     Molecule names that coincide when cut to 10 characters:",
        "     2-methylbu: 2-methylbutane 2-methylbut-1-ene 2-methylbu",
        "     These files cut names so; the rows of such molecules share one name there:",
        "     alkanfrg.des alkanvfr.des alkansn1.des alkanpn1.des alkansp1.des",
        "     alkanpp1.des alkanSIM.des alkanwho.des alkandon.des alkanpaw.des",
        "     alkangrd.des alkanpag.des"};
    ASSERT_GE(tail.size(), note.size() + kClosingRemark.size());
    const auto noteAt = tail.end() - static_cast<long>(note.size() + kClosingRemark.size());
    EXPECT_EQ(std::vector<std::string>(noteAt, noteAt + static_cast<long>(note.size())), note);
    EXPECT_EQ(
        std::vector<std::string>(tail.end() - static_cast<long>(kClosingRemark.size()), tail.end()),
        kClosingRemark);
    // Without such names the export ends as before (EveryFileInItsOrderWithItsNote).
}

// The note names only files that were saved: a file that cut its names
// but never reached the disk (its flush failed) is said not saved, and the
// note leaves it out.
TEST_F(FullRunExportTest, TheCutNamesNoteNamesNoFileThatWasNotSaved) {
    const std::vector<const char*> names = {"2-methylbutane", "ethane", "2-methylbut-1-ene",
                                            "propane", "butane"};
    NameMolecules(names);
    run_->BeforeFlush = [](const fs::path& path) {
        const std::string name = path.filename().string();
        return name.starts_with("alkanvfr.des.new-") || name.starts_with("alkanwho.des.new-") ? EIO
                                                                                              : 0;
    };
    const std::vector<std::string> tail = ExportTail();
    for (const char* line : {"     The program could not save alkanvfr.des: Input/output error.",
                             "     The program could not save alkanwho.des: Input/output error."})
        EXPECT_NE(std::find(tail.begin(), tail.end(), line), tail.end()) << line;
    const std::vector<std::string> note = {
        "",
        "     Molecule names that coincide when cut to 10 characters:",
        "     2-methylbu: 2-methylbutane 2-methylbut-1-ene",
        "     These files cut names so; the rows of such molecules share one name there:",
        "     alkanfrg.des alkansn1.des alkanpn1.des alkansp1.des alkanpp1.des",
        "     alkanSIM.des alkandon.des alkanpaw.des alkangrd.des alkanpag.des"};
    ASSERT_GE(tail.size(), note.size() + kClosingRemark.size());
    const auto noteAt = tail.end() - static_cast<long>(note.size() + kClosingRemark.size());
    EXPECT_EQ(std::vector<std::string>(noteAt, noteAt + static_cast<long>(note.size())), note);
}

// What an observer sees of the parts of the step, with the files of the
// export whose text is written at each moment (under the fresh name that is
// to take the file's name, or under that name once its save took it).
class PartWatch : public StepObserver {
public:
    explicit PartWatch(fs::path dir) : dir_(std::move(dir)) {}
    void StepCalled(std::string_view, long) override {}
    void SubStepBegins(std::string_view part) override { Note("begins " + std::string(part)); }
    void SubStepEnds() override { Note("ends"); }
    std::vector<std::string> seen;

private:
    void Note(std::string event) {
        // The folder is listed first: a fresh file renamed after the listing
        // is then found under its name.
        const std::set<std::string> names = testing::FileNamesIn(dir_);
        for (const char* file : {"nfr", "vfr", "sn1", "pn1", "sp1", "pp1", "SIM", "who"}) {
            const std::string name = "alkan" + std::string(file) + ".des";
            const bool fresh = std::any_of(names.begin(), names.end(), [&name](const auto& n) {
                return n.starts_with(name + ".new-");
            });
            if (fresh || fs::exists(dir_ / name)) event += " " + std::string(file);
        }
        seen.push_back(event);
    }
    fs::path dir_;
};

// The screening of the fragment sums and products is booked apart from the
// saving: it begins once the fragment tables are written and ends with its
// own files written, before the similarity table; a run without fragment
// columns has no such part.
TEST_F(FullRunExportTest, TheFragmentScreeningIsAPartOfTheStepOfItsOwn) {
    PartWatch watch(dir_.Path());
    run_->Observer = &watch;
    ExportTail();
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"begins CombineFragmentDescriptors nfr vfr",
                                                    "ends nfr vfr sn1 pn1 sp1 pp1"}));

    TempDir other;
    run_->Directory = other.Path();
    PartWatch none(other.Path());
    run_->Observer = &none;
    run_->FragmentCount = 0;
    run_->FragmentColumnCount = 0;
    SaveDescriptorTables(*run_);
    FinishSaving(*run_);
    EXPECT_TRUE(none.seen.empty());
}

// The "In addition" block claims only the files this run wrote.
TEST_F(FullRunExportTest, TheQscModelRefused) {
    run_->QscDesWritten = false;
    WriteFile(dir_ / "alkanqsc.des", "an earlier run's model");
    EXPECT_EQ(
        ExportTail(),
        Joined({kFragmentNotes,
                kFragmentSumsNotes,
                kInAddition,
                kFrgSaved,
                {"", "     The program did not save the values of qsc descriptor in this run."},
                kSimilaritySaved,
                kWhoNote,
                kDonNote,
                kPawNote,
                kGrdNote,
                kPagNote,
                kClosingRemark}));
    EXPECT_EQ(ReadFile(dir_ / "alkanqsc.des"), "an earlier run's model");
}

TEST_F(FullRunExportTest, TheFrgFileCouldNotBeWritten) {
    fs::create_directory(dir_ / "alkanfrg.des");
    const std::vector<std::string> tail = ExportTail();
    EXPECT_EQ(
        tail,
        Joined({kFragmentNotes,
                kFragmentSumsNotes,
                kInAddition,
                {"", "     The program did not save the values of frg descriptor in this run."},
                kQscSaved,
                kSimilaritySaved,
                kWhoNote,
                kDonNote,
                kPawNote,
                kGrdNote,
                kPagNote,
                kClosingRemark}));
    // The model said so in its own block.
    const std::vector<std::string> report = Report();
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "     The program could not save alkanfrg.des: Is a directory."),
              report.end());
}

TEST_F(FullRunExportTest, TheSimilarityOrTheShapeFileNotWritten) {
    fs::create_directory(dir_ / "alkanSIM.des");
    run_->ShapeFileWriteFailed = true;
    EXPECT_EQ(ExportTail(),
              Joined({kFragmentNotes,
                      kFragmentSumsNotes,
                      {"", "     The program could not save alkanSIM.des: Is a directory."},
                      kInAddition,
                      kFrgSaved,
                      kQscSaved,
                      {"",
                       "     The program did not save the values of descriptors for "
                       "similarity computation in this run."},
                      kWhoNote,
                      kDonNote,
                      kPawNote,
                      kGrdNote,
                      kPagNote,
                      kClosingRemark}));

    run_->ShapeFileWriteFailed = false;
    testing::WriteOwnReport(*run_, "");
    const std::vector<std::string> tail = ExportTail();
    const std::vector<std::string> similarity = {
        "",
        "     The program did not save the values of descriptors for similarity computation "
        "in this run.",
        "     See alkanSHP.des file."};
    EXPECT_NE(std::search(tail.begin(), tail.end(), similarity.begin(), similarity.end()),
              tail.end());
}

// A file is saved once it is on disk: when no flush to disk succeeds, the
// report calls no file saved and names none to see, and says of each, the
// shape coordinate file's appends too, that it could not be written.
TEST_F(FullRunExportTest, AFileThatDidNotReachTheDiskIsNeverCalledSaved) {
    run_->QscDesWritten = false;  // nor did the model's file, earlier
    run_->BeforeFlush = [](const std::filesystem::path&) { return EIO; };
    const std::vector<std::string> tail = ExportTail();
    for (const std::string& line : tail) {
        EXPECT_EQ(line.find("saved"), std::string::npos) << line;
        EXPECT_FALSE(line.starts_with("     See ")) << line;
    }
    for (const char* line : {"     The program could not save alkanwho.des: Input/output error.",
                             "     The program could not save alkansn1.des: Input/output error.",
                             "     The program could not write alkanSHP.des: Input/output error."})
        EXPECT_NE(std::find(tail.begin(), tail.end(), line), tail.end()) << line;
}

TEST_F(FullRunExportTest, NoFragmentColumnNoFragmentBlock) {
    run_->FragmentCount = 0;
    run_->FragmentColumnCount = 0;
    EXPECT_EQ(ExportTail(),
              Joined({kWhoNote, kDonNote, kPawNote, kGrdNote, kPagNote, kClosingRemark}));
    for (const char* file : {"nfr", "vfr", "sn1", "pn1", "sp1", "pp1", "SIM"})
        EXPECT_FALSE(fs::exists(dir_ / ("alkan" + std::string(file) + ".des"))) << file;
}

TEST_F(FullRunExportTest, NoFragmentSumsAndProductsWithoutTheOption) {
    run_->OptWmSumsProducts = 0;
    EXPECT_EQ(ExportTail(),
              Joined({kFragmentNotes, kInAddition, kFrgSaved, kQscSaved, kSimilaritySaved, kWhoNote,
                      kDonNote, kPawNote, kGrdNote, kPagNote, kClosingRemark}));
    EXPECT_FALSE(fs::exists(dir_ / "alkansn1.des"));
}

TEST_F(FullRunExportTest, NoAcceptedWholeMoleculeParabolicGivesANamesOnlyFile) {
    run_->ParabolicCount = 0;
    run_->WmParabolicTable.Fill(0, 0, 1, 201, Cell(kUnusedColumnMarker));
    const std::vector<std::string> tail = ExportTail();
    EXPECT_EQ(std::vector<std::string>(tail.end() - 14, tail.end()),
              Joined({kPawNote, kGrdNote, kPagNote, kClosingRemark}));
    EXPECT_EQ(
        ReadFile(dir_ / "alkanpaw.des"),
        DesText({{"Cases"}, {"methane"}, {"ethane"}, {"cyclopropa"}, {"n-butane"}, {"isobutane"}}));
}

TEST_F(FullRunExportTest, WithoutTheGridNeitherGridNor3DParabolicTable) {
    run_->Run3DStage = false;
    WriteFile(dir_ / "alkanpag.des", "an earlier run's parabolics");
    const std::vector<std::string> tail = ExportTail();
    EXPECT_EQ(std::vector<std::string>(tail.end() - 14, tail.end()),
              Joined({kWhoNote, kDonNote, kPawNote, kClosingRemark}));
    EXPECT_FALSE(fs::exists(dir_ / "alkangrd.des"));
    EXPECT_EQ(ReadFile(dir_ / "alkanpag.des"), "an earlier run's parabolics");
}

TEST_F(FullRunExportTest, WithoutTheWholeMoleculeParabolicsNoParabolicTable) {
    run_->OptWmParabolics = 0;
    const std::vector<std::string> tail = ExportTail();
    EXPECT_EQ(std::vector<std::string>(tail.end() - 14, tail.end()),
              Joined({kDonNote, kGrdNote, kPagNote, kClosingRemark}));
    EXPECT_FALSE(fs::exists(dir_ / "alkanpaw.des"));
}

// The example working directory, run with every option off: the files that
// a chemist opens first.
TEST(ExampleRun, WholeMoleculeAndDistanceTablesOfTheEsolExample) {
    TempDir dir;
    const fs::path examples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";
    for (const auto& entry : fs::directory_iterator(examples))
        fs::copy_file(entry.path(), dir / entry.path().filename().string());

    auto runOnce = [&dir] {
        auto run = testing::MakeRun(dir.Path());
        EXPECT_TRUE(testing::RunWhole(
            *run, "esolA", OptionsInput{{false, false, false, false, false}, " 1.8", " 6.2"}));
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_FALSE(run->Run3DStage);
    };
    runOnce();

    // The example's name file has one name per CR LF line, no commas.
    const std::vector<std::string> names = ReadCrLfLines(dir / "descript.txt");
    ASSERT_GE(names.size(), 470u);
    Cells who;
    ASSERT_TRUE(DesFileOfShape(dir / "esolAwho.des", 121, 471, who));
    for (const auto& line : who) {
        for (std::size_t c = 1; c < line.size(); ++c) {
            EXPECT_NE(line[c], " 0") << line[0] << " " << c;
            EXPECT_NE(line[c], "-0") << line[0] << " " << c;
        }
    }
    EXPECT_EQ(who[0][0], "Cases");
    for (std::size_t c = 1; c <= 470; ++c) EXPECT_EQ(who[0][c], names[c - 1].substr(0, 3)) << c;
    EXPECT_EQ(who[1][0], "1-Bromobut");  // "1-Bromobutane", cut to ten characters

    ExpectDesFile(dir / "esolAdon.des", 121, 276, {{0, 1, "numCC"}});
    EXPECT_FALSE(fs::exists(dir / "esolAgrd.des"));

    const std::vector<std::string> report = ReadCrLfLines(dir / kReportFileName);
    ASSERT_GE(report.size(), 11u);
    EXPECT_EQ(LastLines(report, kClosingRemark.size()), kClosingRemark);
    // The last file note, before the note of the names a cut makes one.
    const auto lastSee = std::find_if(report.rbegin(), report.rend(), [](const std::string& line) {
        return line.starts_with("     See ");
    });
    ASSERT_NE(lastSee, report.rend());
    EXPECT_EQ(*lastSee, "     See esolAdon.des file.");

    const std::string first = ReadFile(dir / "esolAwho.des");
    runOnce();
    EXPECT_EQ(ReadFile(dir / "esolAwho.des"), first);
}

// The files that the report's See lines name ("See a file." or "See a and
// b files."), in report order.
std::vector<std::string> NamedFiles(const std::vector<std::string>& report) {
    std::vector<std::string> names;
    for (std::string line : report) {
        const std::size_t see = line.find("See ");
        if (see == std::string::npos || line.find_first_not_of(' ') != see) continue;
        line = line.substr(see + 4);
        for (const char* end : {" files.", " file."})
            if (line.size() > std::string(end).size() &&
                line.compare(line.size() - std::string(end).size(), std::string::npos, end) == 0) {
                line.resize(line.size() - std::string(end).size());
                break;
            }
        const std::size_t and_ = line.find(" and ");
        if (and_ == std::string::npos) {
            names.push_back(line);
        } else {
            names.push_back(line.substr(0, and_));
            names.push_back(line.substr(and_ + 5));
        }
    }
    return names;
}

// The example working directory with every option chosen.  Every step
// writes what it names: each file a See line of the report names exists,
// each descriptor table file of the run is named (but for the shape
// coordinate file and the two model files, which only the "In addition"
// block names, and only when the run has fragment columns), and the files
// of each chosen family are there.  A second run gives every file byte for
// byte again, but for the shape coordinate file, which every run appends.
struct ExampleCase {
    const char* folder;
    const char* table;
    bool grid;  // its molecules overlap, so the 3-D stage runs
    // The groups of names that coincide when cut to 10 characters, read off
    // the table by hand (its first ten characters of every name).
    std::vector<std::string> coincidingNames;
};

class ExampleWorkingDirectory : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleWorkingDirectory, EveryOptionWritesEveryFileAndASecondRunTheSameBytes) {
    const ExampleCase& example = GetParam();
    const std::string prefix = std::string(example.table).substr(0, 5);
    TempDir dir;
    const fs::path examples = fs::path(TALMIRO_EXAMPLES_DIR) / example.folder;
    std::set<std::string> given;
    for (const auto& entry : fs::directory_iterator(examples)) {
        fs::copy_file(entry.path(), dir / entry.path().filename().string());
        given.insert(entry.path().filename().string());
    }

    long fragmentCount = 0;
    bool grid = false;
    auto runOnce = [&] {
        auto run = testing::MakeRun(dir.Path());
        EXPECT_TRUE(testing::RunWhole(
            *run, example.table, OptionsInput{{true, true, true, true, true}, " 1.8", " 6.2"}));
        EXPECT_NE(run->StopFlag, 1);
        EXPECT_TRUE(run->ReportWriteFailure.empty());
        fragmentCount = run->FragmentCount;
        grid = run->Run3DStage;
    };
    runOnce();
    EXPECT_EQ(grid, example.grid);
    EXPECT_GT(fragmentCount, 0);

    std::map<std::string, std::string> written;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (!given.contains(name)) written[name] = ReadFile(entry.path());
    }
    const std::vector<std::string> report = ReadCrLfLines(dir / kReportFileName);
    for (const std::string& line : report)
        EXPECT_EQ(line.find("A T T E N T I O N"), std::string::npos) << line;
    const std::vector<std::string> named = NamedFiles(report);
    for (const std::string& name : named) EXPECT_TRUE(written.contains(name)) << name;
    for (const auto& [name, content] : written) {
        if (!name.ends_with(".des")) continue;
        if (name == prefix + "SHP.des" || name == prefix + "frg.des" || name == prefix + "qsc.des")
            continue;
        EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << name;
    }

    std::vector<std::string> expected = {"who", "don", "paw", "sw1", "pw1", "SHP", "frg",
                                         "nfr", "vfr", "sn1", "pn1", "sp1", "pp1", "SIM"};
    if (example.grid)
        for (const char* file : {"grd", "pag", "sg1", "pg1"}) expected.push_back(file);
    EXPECT_NE(std::find(report.begin(), report.end(), "In addition"), report.end());
    for (const std::string& file : expected)
        EXPECT_TRUE(written.contains(prefix + file + ".des")) << file;
    if (!example.grid) {
        EXPECT_FALSE(written.contains(prefix + "grd.des"));
    } else {
        // Column 0 and the 625 grid columns, each cell followed by a TAB.
        ExpectDesFile(dir / (prefix + "grd.des"), 41, 626, {});
    }
    EXPECT_EQ(LastLines(report, kClosingRemark.size()), kClosingRemark);
    const auto heading = std::find(report.begin(), report.end(),
                                   "     Molecule names that coincide when cut to 10 characters:");
    ASSERT_NE(heading, report.end());
    for (std::size_t k = 0; k < example.coincidingNames.size(); ++k)
        EXPECT_EQ(heading[static_cast<long>(k) + 1], "     " + example.coincidingNames[k]);
    EXPECT_TRUE(heading[static_cast<long>(example.coincidingNames.size()) + 1].starts_with(
        "     These files cut names so"));

    runOnce();
    for (const auto& [name, content] : written) {
        if (name == prefix + "SHP.des") continue;
        EXPECT_EQ(ReadFile(dir / name), content) << name;
    }
    const std::string shape = ReadFile(dir / (prefix + "SHP.des"));
    EXPECT_EQ(shape, written[prefix + "SHP.des"] + written[prefix + "SHP.des"]);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleWorkingDirectory,
                         ::testing::Values(ExampleCase{"esol",
                                                       "esolA",
                                                       false,
                                                       {"2_3-Dimeth: 2_3-Dimethyl-1_3-Butadiene "
                                                        "2_3-Dimethylbutane",
                                                        "5-Allyl-5-: 5-Allyl-5-ethylbarbital "
                                                        "5-Allyl-5-methylbarbital"}},
                                           ExampleCase{"esol-aligned",
                                                       "esolR",
                                                       true,
                                                       {"1_2_4_5-Te: 1_2_4_5-Tetrabromobenzene "
                                                        "1_2_4_5-Tetrachlorobenzene"}}));

}  // namespace
}  // namespace talmiro
