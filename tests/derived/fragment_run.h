#pragma once

// A run state as the fragment ranking leaves it, for the fragment files, the
// fragment sums and products and the descriptor table export.

#include <string>
#include <vector>

#include "common/run_state.h"
#include "support/run_tables.h"

namespace talmiro::testing {

// The cells of a descriptor table file as its text: every cell followed by
// a TAB, every line by CR LF.
inline std::string DesText(const std::vector<std::vector<std::string>>& lines) {
    std::string text;
    for (const auto& line : lines) {
        for (const std::string& cell : line) text += cell + "\t";
        text += "\r\n";
    }
    return text;
}

// Three calibration molecules, "methane", "ethane" and "cyclopropane" (12
// characters), with the property tokens "1.50", "2.5" and "3.50", and two
// prediction molecules, "n-butane" and "isobutane".  Three ranked fragment
// columns (FragmentCount 3) labelled "CH3", "C6H4ClBrNO" (10 characters)
// and "OH", with row 0 still holding the registry's signatures:
//
//   counts     CH3   C6H4ClBrNO  OH        percents  CH3         C6H4ClBrNO  OH
//   methane    1     Empty       Empty               10          5           0.5
//   ethane     1     1           Empty               20          5           1
//   cyclopr.   1     2           Empty               30          5           1.5
//   n-butane   2     3           1                   5           7.5         40
//   isobutane  Empty 1           3                   15.2512345  0.0123      50
//
// Shape moments (r, j) = r + j/100 in single precision; DescriptorTable
// columns 443, 68, 69, 70, 136, 208, 209, 234, 2 and 125 hold column + r/10
// (column 125 of n-butane Empty); MinFragmentEntropy 0.6931.
inline void FillFragmentRun(Run& run) {
    const long n = 3, m = 2, molecules = n + m;
    run.CalibrationCount = n;
    run.PredictionCount = m;
    const char* names[] = {"", "methane", "ethane", "cyclopropane", "n-butane", "isobutane"};
    const char* property[] = {"", "1.50", "2.5", "3.50"};
    for (long r = 1; r <= molecules; ++r) {
        testing::SetDescriptorCell(run, r, kMoleculeNameColumn, names[r]);
        if (r <= n) testing::SetDescriptorCell(run, r, kPropertyColumn, property[r]);
        for (long c : {443L, 68L, 69L, 70L, 136L, 208L, 209L, 234L, 2L, 125L})
            testing::SetDescriptorCell(run, r, c,
                                       static_cast<double>(c) + static_cast<double>(r) / 10.0);
    }
    testing::SetDescriptorCell(run, 4, 125, Cell());

    // As the run set-up dimensions them.
    run.FragmentCounts.Dimension(molecules, 501);
    run.FragmentPercents.Dimension(molecules + 6, 501);
    run.ShapeMomentTable.Dimension(molecules, 12);
    const Cell e;
    const std::vector<std::vector<Cell>> counts = {
        {1.0, e, e}, {1.0, 1.0, e}, {1.0, 2.0, e}, {2.0, 3.0, 1.0}, {e, 1.0, 3.0}};
    const std::vector<std::vector<double>> percents = {
        {10, 5, 0.5}, {20, 5, 1}, {30, 5, 1.5}, {5, 7.5, 40}, {15.2512345, 0.0123, 50}};
    const char* labels[] = {"", "CH3", "C6H4ClBrNO", "OH"};
    for (long c = 1; c <= 3; ++c) {
        run.FragmentPercents(0, c) = 10.0 * static_cast<double>(c);  // signatures
        run.FragmentCounts(0, c) = 10.0 * static_cast<double>(c);
        run.FragmentPercents(molecules + 4, c) = labels[c];
        for (long r = 1; r <= molecules; ++r) {
            run.FragmentCounts(r, c) = counts[r - 1][c - 1];
            run.FragmentPercents(r, c) = percents[r - 1][c - 1];
        }
    }
    for (long r = 1; r <= molecules; ++r)
        for (long j = 1; j <= 12; ++j)
            run.ShapeMomentTable(r, j) =
                static_cast<float>(static_cast<double>(r) + static_cast<double>(j) / 100.0);
    run.MinFragmentEntropy = 0.6931f;
    run.FragmentColumnCount = 3;
    run.FragmentCount = 3;
}

}  // namespace talmiro::testing
