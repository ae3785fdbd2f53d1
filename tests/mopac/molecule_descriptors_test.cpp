#include "mopac/molecule_descriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/internal_error.h"
#include "common/progress_surface.h"
#include "common/step_observer.h"
#include "mopac_test_support.h"
#include "support/example_outputs.h"
#include "support/item_rule.h"
#include "support/table_checks.h"

namespace talmiro {
namespace {

using testing::BuildMopacOutputLines;
using testing::ExpectSameTable;
using testing::MopacOutputPlan;
using testing::ReadFile;

using Steps = std::vector<std::pair<std::string, long>>;

// Keeps every step with its record number; may act at one of them.
class StepRecorder : public StepObserver {
public:
    void StepCalled(std::string_view step, long record) override {
        steps.emplace_back(std::string(step), record);
        if (step == actAt && action) action();
    }
    Steps steps;
    std::string actAt;
    std::function<void()> action;
};

class MoleculeFrame : public testing::MopacRunTest {
protected:
    void SetUp() override {
        MopacRunTest::SetUp();
        run_->TableFileName = "esolA";
    }
    void Compute(const std::string& name, long row = 1) {
        Select(name);
        run_->MoleculeIndex = row;
        ComputeMoleculeDescriptors(*run_);
    }
    std::string ShapeFile() const {
        const auto path = dir_ / "esolASHP.des";
        return std::filesystem::exists(path) ? ReadFile(path) : std::string("(none)");
    }
    RecordingProgress progress_;
};

// Notes what the run had read when the event loop first got control.
class FirstHandOverProbe : public NullProgress {
public:
    explicit FirstHandOverProbe(const Run& run) : run_(run) {}
    void DoEvents() override {
        if (handOvers_++ == 0) atomCountAtFirst_ = run_.AtomCount;
    }
    long HandOvers() const { return handOvers_; }
    long AtomCountAtFirst() const { return atomCountAtFirst_; }

private:
    const Run& run_;
    long handOvers_ = 0;
    long atomCountAtFirst_ = -1;
};

// The progress lines of the molecule loop appear before the output is read;
// the surfaces and the volume hand over again inside their loops.
TEST_F(MoleculeFrame, HandsControlToTheEventLoopBeforeReadingTheOutput) {
    FirstHandOverProbe probe(*run_);
    run_->Progress = &probe;
    WriteOutput("Ethanol", testing::BuildMopacOutputLines());
    Select("Ethanol");
    ComputeMoleculeDescriptors(*run_);
    EXPECT_GE(probe.HandOvers(), 1);
    EXPECT_EQ(probe.AtomCountAtFirst(), 0);
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(run_->AtomCount, 9);
    EXPECT_EQ(Column(1).Number(), 9.0);
}

// A refused output ends the call at once with the stop raised.
TEST_F(MoleculeFrame, ReturnsAtOnceWhenTheFirstPassStops) {
    run_->Progress = &progress_;
    testing::MopacOutputPlan plan;
    plan.method = "MNDO";
    WriteOutput("Ethanol", testing::BuildMopacOutputLines(plan));
    Select("Ethanol");
    ComputeMoleculeDescriptors(*run_);
    EXPECT_EQ(progress_.DoEventsCount(), 1);
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_FALSE(Report().empty());
}

// The second pass puts every atom's net charge, coordinates and element
// parameters into the model; the values are those printed in the output.
TEST_F(MoleculeFrame, SecondPassFillsTheAtomsOfARealOutput) {
    CopyFixture("legacy-pm6", "1-Propanol");
    Select("1-Propanol");
    ComputeMoleculeDescriptors(*run_);
    ASSERT_EQ(run_->StopFlag, 0);
    ASSERT_EQ(run_->AtomCount, 12);
    const Table2<double>& atoms = run_->Molecule.AtomTable;
    // "    1          C          -0.451990" and "     4         O       4.4509  1.3848 -0.2774"
    EXPECT_DOUBLE_EQ(atoms(1, kAtomCharge), -0.451990);
    EXPECT_DOUBLE_EQ(atoms(4, kAtomCharge), -0.553428);
    EXPECT_DOUBLE_EQ(atoms(4, kAtomMass), 16.00);
    EXPECT_DOUBLE_EQ(atoms(4, kAtomRadius), 1.52);
    EXPECT_DOUBLE_EQ(atoms(5, kAtomMass), 1.01);
    EXPECT_DOUBLE_EQ(atoms(12, kAtomMass), 1.01);
    EXPECT_EQ(atoms(13, kAtomMass), 0.0);
}

using StepRecords = std::map<std::string, std::vector<long>>;

// The records each step of the record loop reads, in increasing order, found
// by this test's own scan of an output's records: the sections' titles and
// the rows that stand at fixed distances from them.
StepRecords RecordsEachStepReads(const std::vector<std::string>& records) {
    auto find = [&records](const std::string& keyword, int occurrence = 1) {
        for (std::size_t k = 0; k < records.size(); ++k)
            if (records[k].starts_with(keyword) && --occurrence == 0)
                return static_cast<long>(k + 1);
        return 0L;
    };
    auto first = [&find](const std::string& keyword, int occurrence = 1) {
        const long r = find(keyword, occurrence);
        if (r == 0) ADD_FAILURE() << "no record " << keyword;
        return r;
    };
    const long pka = find("Atom      pKa"), gradient = first("GRADIENT NORM"),
               dimensions = first("MOLECULAR DIMENSIONS"), homoMinus8 = first("Root No", 1),
               homo = first("Root No", 2), net = first("NET"), hybrid = first("HYBRID"),
               bonding = first("BONDING CONTR"), bondOrders = first("BOND ORDERS"),
               cpu = first("TOTAL CPU TIME"), done = first("== MOPAC DONE ==");
    // The atoms' net-charge rows stand between the title's two lines after it
    // and the dipole's two before HYBRID; their coordinate rows as many,
    // from the eighth record after HYBRID.
    const long atoms = (hybrid - 2) - (net + 2) - 1;

    StepRecords steps;
    auto add = [&steps](const char* step, long r) { steps[step].push_back(r); };
    for (long r = 1; r <= done; ++r) {
        const std::string& record = records[static_cast<std::size_t>(r - 1)];
        if (pka > 0 && (r == pka + 1 || r == gradient - 3)) add("ReadPkaValue", r);
        if (r >= dimensions + 3 && r <= dimensions + 5) add("ReadMolecularDimensions", r);
        if (record.starts_with("CYCLE") || record.starts_with("FINAL HEAT"))
            add("TrackHeatOfFormation", r);
        if (r == homoMinus8 + 4 || r == homo + 4) add("ReadOrbitalEnergies", r);
        if (r > homo + 5 && r < net - 2) add("ReadFrontierRow", r);
        if (r == net) add("WriteFrontierColumns", r);
        if (r > net + 2 && r < hybrid - 2) add("ReadNetCharge", r);
        if (r == hybrid + 1) add("ReadDipole", r);
        if (r > hybrid + 7 && r <= hybrid + 7 + atoms) {
            add("ReadCoordinates", r);
            add("AssignElementParameters", r);
        }
        if (r == bonding) {
            add("MatchReferenceAtoms", r);
            add("ComputeElementChargeStatistics", r);
            add("DescribeGeometry", r);
        }
        if (r > bonding + 1 && r <= bondOrders - 5) add("ReadBondingContributions", r);
        if (r == bondOrders) add("WriteBondingContributionColumns", r);
        if (r > bondOrders + 1 && r < cpu - 2) add("ReadBondOrderRecord", r);
        if (r == cpu) add("WriteBondClassColumns", r);
        if (r == cpu + 2) {
            add("WriteBondCountColumns", r);
            add("WritePairClassColumns", r);
            add("ComputeFreeValenceStatistics", r);
        }
    }
    return steps;
}

// A step that must run before another, and why.
struct Before {
    const char* first;
    const char* then;
    const char* why;
};

// Steps of one record that read what another of that record leaves.
const Before kWithinARecord[] = {
    {"ReadCoordinates", "AssignElementParameters",
     "the parameters are those of the element the coordinate record names"},
    {"MatchReferenceAtoms", "DescribeGeometry",
     "the reference atoms are matched where the output puts them, before the mass frame"},
    {"ComputeElementChargeStatistics", "DescribeGeometry",
     "the charge range per squared distance takes the coordinates as printed"},
};

// The groups after the record loop that read what another group leaves.
const Before kAfterTheLoop[] = {
    {"OrientMoleculeAndFitShape", "ComputeShapeChargeDescriptors",
     "the shape charges read the turned molecule and its largest atom radius"},
    {"OrientMoleculeAndFitShape", "ComputeShapeMoments", "the moments read the turned molecule"},
    {"OrientMoleculeAndFitShape", "ComputeRingDescriptors",
     "the ring perception prunes the bond-index matrix the orientation reads whole"},
    {"CountAtomAndBondTypes", "ComputeRingDescriptors",
     "the ring perception prunes the bond-index matrix the type counts read whole"},
    {"ComputeBondIndexStatistics", "ComputeRingDescriptors",
     "the ring perception prunes the bond-index matrix the statistics read whole"},
    {"ComputeShapeChargeDescriptors", "DescribeFragments",
     "the fragments' volume term reads the shape charges' water term"},
    {"DescribeFragments", "ComputeFragmentColumns",
     "the fragment columns read the described rows and their count"},
    {"ComputeFragmentColumns", "RegisterFragmentTypes",
     "the registry takes the row count as the fragment columns leave it"},
    {"RegisterFragmentTypes", "ComputeFragmentEntropy",
     "the entropy reads the molecule's registered percents"},
};

// Every group that runs once the records are read, whatever their order.
const std::set<std::string> kPostLoopGroups = {
    "OrientMoleculeAndFitShape",  "ComputeShapeChargeDescriptors", "ComputeShapeMoments",
    "ComputePkaDimensionColumns", "CountAtomAndBondTypes",         "ComputeBondIndexStatistics",
    "ComputeRingDescriptors",     "ComputeWaterProbeDescriptors",  "DescribeFragments",
    "ComputeFragmentColumns",     "RegisterFragmentTypes",         "ComputeFragmentEntropy"};

// In every example output the observer sees, after the two passes begin,
// each step of the record loop at the records this test's scan finds for it,
// the record numbers never decreasing and the steps of one record in the
// order their data need; then each post-loop group once, at record 0, after
// every group whose results it reads.
TEST(MoleculeSteps, RunAtTheRecordsTheyReadInTheOrderOfTheOutput) {
    testing::EsolExampleRun run;
    ASSERT_EQ(run.Names().size(), 120u);
    StepRecorder recorder;
    run->Observer = &recorder;
    long pkaRecords = 0;
    run.ForEachMolecule([&](const testing::EsolExampleRun::Molecule& molecule) {
        const Steps steps = std::exchange(recorder.steps, {});
        // The output's records as the item reader gives them.
        const std::vector<std::string> records =
            testing::ItemsByTheRule(testing::ReadFile(molecule.output));
        ASSERT_GE(steps.size(), 2u);
        EXPECT_EQ(steps[0], Steps::value_type("ReadMopacOutput", 0));
        EXPECT_EQ(steps[1], Steps::value_type("SecondPass", 0));

        // Where each call stands in the sequence, by step and record.
        std::map<std::pair<std::string, long>, std::size_t> position;
        StepRecords ranAt;
        std::size_t k = 2;
        for (long last = 1; k < steps.size() && steps[k].second > 0; ++k) {
            const auto& [step, record] = steps[k];
            EXPECT_GE(record, last) << step;
            last = record;
            ranAt[step].push_back(record);
            EXPECT_TRUE(position.emplace(steps[k], k).second) << step << " twice at " << record;
        }
        const StepRecords expected = RecordsEachStepReads(records);
        EXPECT_EQ(ranAt, expected);
        pkaRecords += expected.contains("ReadPkaValue") ? 1 : 0;
        for (const Before& b : kWithinARecord)
            for (long record : ranAt[b.then]) {
                const auto first = position.find({b.first, record});
                ASSERT_NE(first, position.end()) << b.first << " at " << record;
                EXPECT_LT(first->second, position.at({b.then, record})) << b.why;
            }
        EXPECT_EQ(run->RecordCounter, static_cast<long>(records.size()) + 1);

        std::map<std::string, std::size_t> group;
        for (; k < steps.size(); ++k) {
            EXPECT_EQ(steps[k].second, 0) << steps[k].first;
            EXPECT_TRUE(group.emplace(steps[k].first, k).second) << steps[k].first << " twice";
        }
        std::set<std::string> groups;
        for (const auto& [name, at] : group) groups.insert(name);
        EXPECT_EQ(groups, kPostLoopGroups);
        for (const Before& b : kAfterTheLoop) {
            if (group.contains(b.first) && group.contains(b.then)) {
                EXPECT_LT(group.at(b.first), group.at(b.then)) << b.why;
            }
        }
    });
    // The examples read pKa rows.
    EXPECT_GT(pkaRecords, 0);
}

// Every molecule that reaches the second pass opens its block in the shape
// coordinate file with "newmol"; a molecule stopped by the first pass leaves
// no line.
TEST_F(MoleculeFrame, NewmolMarksEveryMoleculeThatIsReadTwice) {
    WriteOutput("Ethanol", BuildMopacOutputLines());
    MopacOutputPlan mndo;
    mndo.method = "MNDO";
    WriteOutput("Other", BuildMopacOutputLines(mndo));
    Compute("Other");
    EXPECT_EQ(run_->StopFlag, 1);
    EXPECT_EQ(ShapeFile(), "(none)");
    Compute("Ethanol", 1);
    Compute("Ethanol", 2);
    EXPECT_EQ(run_->StopFlag, 0);
    // Each block: "newmol", the heavy atoms' lines of the orientation, "finmol".
    std::istringstream file(ShapeFile());
    std::vector<std::string> marks;
    for (std::string line; std::getline(file, line);)
        if (line == "newmol\r" || line == "finmol\r") marks.push_back(line);
    EXPECT_EQ(marks, (std::vector<std::string>{"newmol\r", "finmol\r", "newmol\r", "finmol\r"}));
    EXPECT_EQ(ShapeFile().rfind("newmol\r\n", 0), 0u);
}

// The output is opened again by name for the second pass: one that vanished,
// lost its end marker or got a coordinate no molecule can have since the
// first pass stops the run with the first pass's block for it; one that
// keeps its records but not its values, with the block of an output that
// changed.  None leaves a "newmol".
TEST_F(MoleculeFrame, AnOutputChangedBetweenThePassesStopsTheRun) {
    const std::vector<std::string> lines = BuildMopacOutputLines();
    auto repeat = [](const std::string& reason) {
        return testing::RepeatAnalysisBlock("Ethanol", {reason});
    };
    struct Case {
        std::function<void()> change;
        std::vector<std::string> block;
    };
    const Case cases[] = {
        {[this] { std::filesystem::remove(dir_ / "Ethanol.out"); },
         testing::AttentionBlock({"     Regarding Ethanol molecule ...",
                                  "     Its output Ethanol.out is not in the folder."})},
        {[this, &lines] {
             WriteOutput("Ethanol", std::vector<std::string>(lines.begin(), lines.end() - 1));
         },
         repeat("     The MOPAC output ends without its == MOPAC DONE == line.")},
        {[this, &lines] {
             std::vector<std::string> shifted = lines;
             shifted[3] += ", ONE MORE RECORD";
             WriteOutput("Ethanol", shifted);
         },
         repeat("     The MOPAC output ends without its == MOPAC DONE == line.")},
        {[this, &lines] {
             std::vector<std::string> changed = lines;
             testing::SetRecordField(changed[testing::CoordinateLineIndex(changed, 2)], 38, 47,
                                     "1E308");
             WriteOutput("Ethanol", changed);
         },
         repeat("     The coordinates of atom 2 cannot be used.")},
        // The net charge of atom 2 (title, blank, header, atom 1, atom 2).
        {[this, &lines] {
             std::vector<std::string> changed = lines;
             testing::SetRecordField(changed[testing::LineIndexOf(changed, "NET ATOMIC") + 4], 22,
                                     32, "-0.111111");
             WriteOutput("Ethanol", changed);
         },
         testing::AttentionBlock(
             {"     Regarding Ethanol molecule ...",
              "     Its MOPAC output cannot be read again for the WM descriptors.",
              "     The file Ethanol.out has changed since the run first read it.",
              "     The MOPAC outputs must stay unchanged until the run ends."})},
    };
    for (const Case& c : cases) {
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        WriteOutput("Ethanol", lines);
        StepRecorder recorder;
        recorder.actAt = "SecondPass";
        recorder.action = c.change;
        run_->Observer = &recorder;
        Compute("Ethanol");
        EXPECT_EQ(run_->StopFlag, 1);
        EXPECT_EQ(Report(), c.block);
        EXPECT_EQ(recorder.steps.back().first, "SecondPass");
        EXPECT_EQ(ShapeFile(), "(none)");
    }
}

// The coordinates at the ends of what a field can show go into AtomTable as
// they are printed.
TEST_F(MoleculeFrame, CoordinatesAtTheEndsOfTheirFieldsAreReadAsPrinted) {
    std::vector<std::string> lines = BuildMopacOutputLines();
    std::string& oxygen = lines[testing::CoordinateLineIndex(lines, 3)];
    testing::SetRecordField(oxygen, 27, 36, "99999.9999");
    testing::SetRecordField(oxygen, 38, 47, "-9999.9999");
    testing::SetRecordField(oxygen, 49, 58, "-99999.999");
    WriteOutput("Ethanol", lines);
    StepRecorder recorder;
    recorder.actAt = "MatchReferenceAtoms";  // every coordinate read, none moved yet
    double read[3] = {};
    recorder.action = [this, &read] {
        for (long axis = 0; axis < 3; ++axis)
            read[axis] = run_->Molecule.AtomTable(3, kAtomX + axis);
    };
    run_->Observer = &recorder;
    Compute("Ethanol");
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_EQ(read[0], 99999.9999);
    EXPECT_EQ(read[1], -9999.9999);
    EXPECT_EQ(read[2], -99999.999);
    EXPECT_TRUE(Report().empty());
}

// A shape coordinate file that cannot be written is said once in the report;
// the descriptors go on.
TEST_F(MoleculeFrame, AShapeFileThatCannotBeWrittenIsSaidOnce) {
    std::filesystem::create_directory(dir_ / "esolASHP.des");
    WriteOutput("Ethanol", BuildMopacOutputLines());
    Compute("Ethanol", 1);
    Compute("Ethanol", 2);
    EXPECT_EQ(run_->StopFlag, 0);
    EXPECT_TRUE(run_->ShapeFileWriteFailed);
    EXPECT_EQ(Report(), std::vector<std::string>{
                            "     The program could not write esolASHP.des: Is a directory."});
    EXPECT_EQ(run_->DescriptorTable(2, 1).Number(), 9.0);
    EXPECT_EQ(run_->Molecule.AtomTable(9, kAtomMass), 1.01);
}

// Blocks of the shape coordinate file are told apart only by their order,
// so a molecule's block ("newmol", its heavy atoms' lines, "finmol") is
// there whole or not at all, whatever keeps it from being written: a full
// disk with room for a line but not for the block, or a program fault that
// ends the run in the record loop, after the second pass began.  After a
// block that is missing, no later molecule of the run writes its block;
// the next run's series follows the last whole block.
TEST_F(MoleculeFrame, AMoleculeLeavesItsWholeShapeBlockOrNone) {
    const std::string shapeFileName = "esolASHP.des";
    // A file size limit stands in for the full disk: the write fails as
    // one that is too large.
    const std::string cannotWrite =
        "     The program could not write esolASHP.des: File too large.";
    WriteOutput("Ethanol", BuildMopacOutputLines());
    Compute("Ethanol");
    const std::string block = ShapeFile();
    // "newmol", one line for each of ethanol's heavy atoms (C, C, O), "finmol".
    ASSERT_TRUE(block.starts_with("newmol\r\n"));
    ASSERT_TRUE(block.ends_with("\r\nfinmol\r\n"));
    ASSERT_EQ(std::count(block.begin(), block.end(), '\n'), 5);

    struct Case {
        const char* trouble;
        std::function<void()> restOfRun;
    };
    const Case cases[] = {
        {"a full disk",
         [&] {
             {
                 // Room for "newmol" and a coordinate line, not for a block
                 // (nor for "newmol" and the rest after it).
                 testing::FileSizeLimit full(block.size() + 40);
                 Compute("Ethanol", 2);
             }
             EXPECT_TRUE(run_->ShapeFileWriteFailed);
             Compute("Ethanol", 3);
             EXPECT_EQ(Report(), std::vector<std::string>{cannotWrite});
         }},
        {"a program fault in the record loop",
         [&] {
             StepRecorder recorder;
             recorder.actAt = "MatchReferenceAtoms";
             recorder.action = [] { throw InternalError("T(4) lies outside its bounds (0..3)"); };
             run_->Observer = &recorder;
             EXPECT_FALSE(RunGuarded(*run_, [&] { Compute("Ethanol", 2); }));
             run_->Observer = nullptr;
             EXPECT_FALSE(run_->ShapeFileWriteFailed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trouble);
        std::filesystem::remove(dir_ / shapeFileName);
        testing::WriteOwnReport(*run_, "");  // a new report for the next case
        // Each case a run of its own, as the run's set-up starts it.
        run_->ShapeFileWriteFailed = false;
        Compute("Ethanol", 1);
        ASSERT_EQ(ShapeFile(), block);
        c.restOfRun();
        EXPECT_EQ(ShapeFile(), block);

        run_->ShapeFileWriteFailed = false;
        Compute("Ethanol", 1);
        EXPECT_EQ(ShapeFile(), block + block);
    }
}

// Without a "CYCLE" or "FINAL HEAT" record there is no heat of formation:
// column 137 stays Empty and the start value is marked as no value.
TEST_F(MoleculeFrame, AnOutputWithoutHeatsHasNoHeatOfFormation) {
    std::vector<std::string> lines = BuildMopacOutputLines();
    testing::EraseLines(lines, "CYCLE");
    testing::EraseLines(lines, "FINAL HEAT");
    WriteOutput("Ethanol", lines);
    Compute("Ethanol");
    ASSERT_EQ(run_->StopFlag, 0);
    EXPECT_TRUE(Column(137).IsEmpty());
    EXPECT_FALSE(run_->Molecule.Energy.HeatOfFormationFound);

    WriteOutput("Ethanol", BuildMopacOutputLines());
    Compute("Ethanol");
    EXPECT_EQ(Column(137).Number(), -56.234);  // characters 33 to 40: " -56.234"
    EXPECT_TRUE(run_->Molecule.Energy.HeatOfFormationFound);
}

// Nothing of a large molecule carries over into a small one read after it:
// Dichloromethane after Spironolactone (61 atoms) gets the row, the formula
// counts and the model that it gets alone.
TEST_F(MoleculeFrame, AMoleculeAfterALargerOneIsReadAsIfAlone) {
    const auto examples = std::filesystem::path(TALMIRO_EXAMPLES_DIR) / "esol";
    for (const char* name : {"Spironolactone", "Dichloromethane"})
        std::filesystem::copy_file(examples / (std::string(name) + ".out"),
                                   dir_ / (std::string(name) + ".out"));
    Compute("Spironolactone", 1);
    ASSERT_EQ(run_->StopFlag, 0);
    ASSERT_EQ(run_->AtomCount, 61);
    Compute("Dichloromethane", 2);
    ASSERT_EQ(run_->StopFlag, 0);

    testing::TempDir aloneDir;
    std::filesystem::copy_file(dir_ / "Dichloromethane.out", aloneDir / "Dichloromethane.out");
    auto alone = testing::MakeRun(aloneDir.Path());
    alone->TableFileName = "esolA";
    alone->CalibrationCount = 3;
    testing::DimensionMoleculeTables(*alone);
    alone->MoleculeIndex = 1;
    alone->CurrentMoleculeName = "Dichloromethane";
    ComputeMoleculeDescriptors(*alone);
    ASSERT_EQ(alone->StopFlag, 0);

    for (long c = 1; c <= kLastWmDescriptorColumn; ++c) {
        EXPECT_EQ(run_->DescriptorTable(2, c).GetKind(), alone->DescriptorTable(1, c).GetKind())
            << c;
        EXPECT_EQ(run_->DescriptorTable(2, c).Text(), alone->DescriptorTable(1, c).Text()) << c;
    }
    for (long c = 1; c <= 14; ++c)
        EXPECT_EQ(run_->FormulaElementCounts(2, c).Number(),
                  alone->FormulaElementCounts(1, c).Number());
    const MoleculeModel& a = run_->Molecule;
    const MoleculeModel& b = alone->Molecule;
    ExpectSameTable(a.AtomTable, b.AtomTable);
    ExpectSameTable(a.BondIndexMatrix, b.BondIndexMatrix);
    ExpectSameTable(a.HeavyAtomConnections, b.HeavyAtomConnections);
    ExpectSameTable(a.TopologicalDistances, b.TopologicalDistances);
    ExpectSameTable(a.SingleBondList, b.SingleBondList);
    ExpectSameTable(a.MoleculeFragments, b.MoleculeFragments);
    ExpectSameTable(a.OrbitalBlock, b.OrbitalBlock);
    ExpectSameTable(a.HBondHydrogenList, b.HBondHydrogenList);
    for (long k = 0; k <= kPairPartnerSlots; ++k)
        EXPECT_EQ(a.PairPartnerList(k), b.PairPartnerList(k));
    EXPECT_TRUE(a.Energy == b.Energy);
    EXPECT_EQ(a.Energy.MolecularDimension1, b.Energy.MolecularDimension1);
    EXPECT_EQ(run_->AtomCount, 5);
    EXPECT_EQ(a.AtomTable(6, kAtomMass), 0.0);
    EXPECT_EQ(run_->RecMopacDone, alone->RecMopacDone);
}

}  // namespace
}  // namespace talmiro
