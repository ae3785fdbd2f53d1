#include "mopac/energy_orbitals.h"

#include "common/run_state.h"

namespace talmiro {

void ReadMolecularDimensions(Run&, std::string_view) {}

void TrackHeatOfFormation(Run&, std::string_view) {}

void ReadOrbitalEnergies(Run&, std::string_view) {}

void ReadFrontierRow(Run&, std::string_view) {}

void WriteFrontierColumns(Run&) {}

void ReadNetCharge(Run&, std::string_view) {}

void ReadDipole(Run&, std::string_view) {}

void ReadCoordinates(Run&, std::string_view) {}

}  // namespace talmiro
