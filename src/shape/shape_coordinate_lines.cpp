/*
 * Turns the heavy atoms' coordinates into text and appends one block per molecule to the shape
 * coordinate file. ShapeCoordinateText formats one rounded number, ShapeCoordinateLine joins three
 * of them with TABs, and AppendMoleculeShapeBlock gathers one line per heavy atom and hands all of
 * them to AppendShapeCoordinateBlock at once.
 */
#include "shape/shape_coordinate_lines.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "common/heavy_atoms.h"
#include "common/internal_error.h"
#include "common/number_rules.h"
#include "common/run_state.h"
#include "common/shape_coordinate_file.h"

namespace talmiro {

std::string ShapeCoordinateText(double rounded) {
    // -0.0 compares equal to 0.0, so it also returns "0" here and never reaches to_chars.
    if (rounded == 0.0) return "0";
    // Wide enough for the fixed form of any double.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4);
    if (result.ec != std::errc()) throw InternalError("a coordinate could not be written as text");
    std::string text(buffer, result.ptr);
    while (text.back() == '0') text.pop_back();
    // The fixed form always has four decimals, so trimming stops at the "." at the latest: 1.5000
    // gives "1.5" and 2.0000 gives "2".
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string ShapeCoordinateLine(double x, double y, double z) {
    return ShapeCoordinateText(ZeroReplacement(Round4(x))) + '\t' + ShapeCoordinateText(Round4(y)) +
           '\t' + ShapeCoordinateText(Round4(z)) + '\t';
}

void AppendMoleculeShapeBlock(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    std::vector<std::string> lines;
    for (long a = 1; a <= run.AtomCount; ++a) {
        if (!IsHeavyAtomMass(atoms(a, kAtomMass))) continue;
        lines.push_back(ShapeCoordinateLine(atoms(a, kAtomX), atoms(a, kAtomY), atoms(a, kAtomZ)));
    }
    // A block that cannot be written is said in the report; the
    // descriptors go on.
    static_cast<void>(AppendShapeCoordinateBlock(run, lines));
}

}  // namespace talmiro
