#pragma once

#include <string_view>

namespace talmiro {

struct Run;

// One record of the molecular dimensions section (the third to fifth after its title); at the fifth
// also the ratios and the shape index.
void ReadMolecularDimensions(Run& run, std::string_view record);

// A "CYCLE" or "FINAL HEAT" record: keeps the lowest heat of formation; at "FINAL HEAT" also its
// column.
void TrackHeatOfFormation(Run& run, std::string_view record);

// The energy record of the HOMO - 8 or of the HOMO eigenvector block, with their columns.
void ReadOrbitalEnergies(Run& run, std::string_view record);

// One eigenvector row of the frontier-orbital block.
void ReadFrontierRow(Run& run, std::string_view record);

// The frontier-index columns, at the net-charge title.
void WriteFrontierColumns(Run& run);

// The dipole record after the HYBRID line: the dipole columns.
void ReadDipole(Run& run, std::string_view record);

}  // namespace talmiro
