#include "common/descriptor_columns.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace talmiro {
namespace {

// The registry lists columns 1..470 in order, each with its writer and a
// few words on what it holds; nothing outside them is a whole-molecule
// column.
TEST(DescriptorColumns, EveryWholeMoleculeColumnHasOneEntryWithItsWriter) {
    long next = 1;
    for (const DescriptorColumn& entry : kDescriptorColumns) {
        EXPECT_EQ(entry.column, next);
        EXPECT_FALSE(ColumnWriterName(entry.writer).empty()) << entry.column;
        EXPECT_FALSE(entry.holds.empty()) << entry.column;
        EXPECT_EQ(DescriptorColumnEntry(entry.column), &entry);
        EXPECT_EQ(DescriptorColumnWriter(entry.column), ColumnWriterName(entry.writer));
        next = entry.column + 1;
    }
    EXPECT_EQ(next, 471);
    for (long column : {-1L, 0L, 471L, 474L, 475L, 1099L, 1100L}) {
        EXPECT_EQ(DescriptorColumnEntry(column), nullptr) << column;
        EXPECT_TRUE(DescriptorColumnWriter(column).empty()) << column;
    }
}

// The columns that one subsystem writes and another reads, under the one
// name both use: the classification's counts (fluorine, chlorine, bromine,
// iodine, phosphorus, O-H and N-H bonds, aromatic N-O, double C-N and N-O,
// triple C-N bonds, aromatic ring atoms heavier than carbon and all aromatic
// ring atoms), the water likeness term the fragment description multiplies,
// and the Wiener index per heavy atom the bond counts divide.
TEST(DescriptorColumns, ColumnsReadAcrossStepsHaveTheirStatedNumbers) {
    const std::vector<std::pair<long, long>> named = {
        {kFluorineCountColumn, 7},
        {kChlorineCountColumn, 8},
        {kBromineCountColumn, 9},
        {kIodineCountColumn, 10},
        {kPhosphorusCountColumn, 12},
        {kOhBondCountColumn, 29},
        {kNhBondCountColumn, 30},
        {kAromaticNoBondCountColumn, 38},
        {kDoubleCnBondCountColumn, 41},
        {kDoubleNoBondCountColumn, 42},
        {kTripleCnBondCountColumn, 44},
        {kHeavierThanCarbonAromaticAtomCountColumn, 54},
        {kAromaticAtomCountColumn, 196},
        {kCosmoVolumeWaterTermColumn, 215},
        {kWienerPerHeavyAtomColumn, 385},
    };
    for (const auto& [constant, stated] : named) EXPECT_EQ(constant, stated);
    EXPECT_EQ(DescriptorColumnWriter(kCosmoVolumeWaterTermColumn), "ComputeShapeChargeDescriptors");
    EXPECT_EQ(DescriptorColumnWriter(kWienerPerHeavyAtomColumn), "ComputeTopologicalIndices");
    EXPECT_EQ(DescriptorColumnWriter(kHeavierThanCarbonAromaticAtomCountColumn),
              "ComputeRingDescriptors");
}

// The column lists that the interfaces of these procedures state, and no
// other column.  Column 407 is named by both the charge statistics and the
// atomic surfaces; the charge statistics write it, the surfaces leave it.
TEST(DescriptorColumns, WritersHoldTheColumnsTheirInterfacesState) {
    auto span = [](long first, long last) {
        std::vector<long> columns;
        for (long c = first; c <= last; ++c) columns.push_back(c);
        return columns;
    };
    auto join = [](std::vector<std::vector<long>> parts) {
        std::vector<long> columns;
        for (const auto& part : parts) columns.insert(columns.end(), part.begin(), part.end());
        return columns;
    };
    const std::map<std::string, std::vector<long>> stated = {
        {"ComputePkaDimensionColumns", {203, 204, 205, 206, 293, 300}},
        {"ComputeBondIndexStatistics", {242, 107, 108, 47, 241, 48, 243}},
        {"ComputeWaterProbeDescriptors", join({span(315, 318), span(421, 432)})},
        {"ComputeFragmentColumns", {181, 57, 292, 58, 182, 235, 298, 299}},
        {"DescribeFragments", join({span(207, 214), {216}})},
        {"ComputeFragmentEntropy", {463, 467}},
        {"ComputeFreeValenceStatistics", join({span(141, 168), span(270, 282)})},
        {"WritePairClassColumns", join({span(109, 124), span(262, 269)})},
        {"WriteBondClassColumns", {21, 22, 23, 25, 27, 28}},
        {"CountFormulaElements", {434}},
        {"CountAtomAndBondTypes", {437}},
        {"OrientMoleculeAndFitShape", {448, 461}},
        {"ComputeShapeChargeDescriptors", join({{67, 215, 248},
                                                span(294, 297),
                                                {436},
                                                span(440, 442),
                                                {447},
                                                span(449, 460),
                                                {462},
                                                span(468, 470)})},
        {"ComputeElementChargeStatistics", join({span(74, 106), {129, 130, 319, 392, 407}})},
        {"ComputeAtomicSurfaces", join({{17, 62},
                                        span(131, 134),
                                        span(310, 314),
                                        {363, 364},
                                        {393, 394},
                                        span(403, 406),
                                        span(408, 412),
                                        {464, 465}})},
        {"ComputeGridVolume",
         join({{61, 303, 304}, span(360, 362), span(365, 367), span(395, 402)})},
        {"ComputeMomentsOfInertia", {71, 72, 73, 301, 368, 371, 369, 372, 370, 373}},
    };
    for (const auto& [writer, columns] : stated) {
        SCOPED_TRACE(writer);
        for (long c : columns) EXPECT_EQ(DescriptorColumnWriter(c), writer) << c;
        long owned = 0;
        for (long c = 1; c <= 470; ++c) owned += DescriptorColumnWriter(c) == writer ? 1 : 0;
        EXPECT_EQ(owned, static_cast<long>(columns.size()));
    }
}

}  // namespace
}  // namespace talmiro
