#include "common/descriptor_cells.h"

#include <cmath>
#include <limits>

#include "common/run_state.h"

namespace talmiro {

Cell FiniteCell(double value) {
    if (!std::isfinite(value)) return Cell();
    return Cell(value);
}

float SingleOf(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest) return std::numeric_limits<float>::infinity();
    if (value < -kLargest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

Cell FiniteSingleCell(double value) {
    const float single = SingleOf(value);
    if (!std::isfinite(single)) return Cell();
    return Cell(single);
}

void SetDescriptor(Run& run, long column, double value) {
    run.DescriptorTable(run.MoleculeIndex, column) = FiniteCell(value);
}

void SetSingleDescriptor(Run& run, long column, double value) {
    run.DescriptorTable(run.MoleculeIndex, column) = FiniteSingleCell(value);
}

void ClearDescriptor(Run& run, long column) {
    run.DescriptorTable(run.MoleculeIndex, column) = Cell();
}

void SetCountDescriptor(Run& run, long column, std::int16_t count) {
    run.DescriptorTable(run.MoleculeIndex, column) = Cell(count);
}

void SetCountDescriptor(Run& run, long column, std::int32_t count) {
    run.DescriptorTable(run.MoleculeIndex, column) = Cell(count);
}

}  // namespace talmiro
