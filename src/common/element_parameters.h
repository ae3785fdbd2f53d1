#pragma once

#include <array>
#include <string_view>

namespace talmiro {

struct Run;

struct ElementParameters {
    std::string_view Symbol;  // one capital, or a capital and a small letter
    double Radius;            // van der Waals radius, angstroms
    double Mass;              // two decimals; the exact double of the literal
    double HighestValence;
};

// Grouped by periodic-table group.  The masses are a contract with every
// procedure that recognises elements by mass (common/element_recognition.h),
// and some compare them for equality, so they stay the literals below.
inline constexpr std::array<ElementParameters, 63> ElementParameterTable = {{
    {"H", 1.20, 1.01, 1},    {"Li", 1.82, 6.94, 1},   {"Na", 2.27, 22.99, 1},
    {"K", 2.75, 39.10, 1},   {"Rb", 2.00, 85.47, 1},  {"Cs", 2.00, 132.91, 3},
    {"Be", 2.00, 9.01, 2},   {"Mg", 1.73, 24.31, 2},  {"Ca", 2.00, 40.08, 2},
    {"Sr", 2.00, 87.62, 2},  {"Ba", 2.00, 137.33, 2}, {"Sc", 2.00, 44.96, 3},
    {"Y", 2.00, 88.91, 3},   {"La", 2.00, 138.91, 3}, {"Ti", 2.00, 47.87, 4},
    {"Zr", 2.00, 91.22, 4},  {"Hf", 2.00, 178.49, 4}, {"V", 2.00, 50.94, 5},
    {"Nb", 2.00, 92.91, 5},  {"Ta", 2.00, 180.95, 5}, {"Cr", 2.00, 52.00, 6},
    {"Mo", 2.00, 95.94, 6},  {"W", 2.00, 183.84, 6},  {"Mn", 2.00, 54.94, 7},
    {"Re", 2.00, 186.21, 7}, {"Fe", 2.00, 55.85, 6},  {"Ru", 2.00, 101.07, 8},
    {"Os", 2.00, 190.23, 8}, {"Co", 2.00, 58.93, 5},  {"Rh", 2.00, 102.91, 6},
    {"Ir", 2.00, 192.22, 6}, {"Ni", 1.63, 58.69, 4},  {"Pd", 1.63, 106.42, 4},
    {"Pt", 1.72, 195.08, 6}, {"Cu", 1.40, 63.55, 4},  {"Ag", 1.72, 107.87, 3},
    {"Au", 1.66, 196.97, 5}, {"Zn", 1.39, 65.39, 2},  {"Cd", 1.58, 112.41, 2},
    {"Hg", 1.55, 200.59, 2}, {"B", 2.00, 10.81, 3},   {"Al", 2.00, 26.98, 3},
    {"Ga", 1.87, 69.72, 3},  {"In", 1.93, 114.82, 3}, {"Tl", 1.96, 204.38, 3},
    {"C", 1.70, 12.01, 4},   {"Si", 2.10, 28.09, 4},  {"Ge", 2.00, 72.61, 4},
    {"Sn", 2.17, 118.71, 4}, {"Pb", 2.02, 207.20, 4}, {"N", 1.55, 14.01, 5},
    {"P", 1.80, 30.97, 5},   {"As", 1.85, 74.92, 5},  {"Sb", 2.00, 121.76, 5},
    {"Bi", 2.00, 208.98, 5}, {"O", 1.52, 16.00, 2},   {"S", 1.80, 32.07, 6},
    {"Se", 1.90, 78.96, 6},  {"Te", 2.06, 127.60, 6}, {"F", 1.47, 19.00, 0.01},
    {"Cl", 1.75, 35.45, 7},  {"Br", 1.85, 79.90, 7},  {"I", 1.98, 126.90, 7},
}};

// What an atom whose element field matches no entry gets.  The mass lies in
// no element's recognition window.
inline constexpr double kDefaultElementRadius = 2.0;
inline constexpr double kDefaultElementMass = 100.0;
inline constexpr double kDefaultElementHighestValence = 3.0;

// The entry whose accepted field forms hold field (the 5-character element
// field of a coordinate record), or nullptr.  A symbol is accepted with
// blanks around it when its last character stands at position 2, 3 or 4:
// " C   ", "  C  ", "   C ", "Cl   ", " Cl  ", "  Cl ".  Capitals count.
const ElementParameters* FindElementByField(std::string_view field);

// Writes radius, mass and highest valence (AtomTable columns 4, 5, 7) of the
// atom whose coordinate record was just read: atom RecordCounter -
// RecHybrid - 7, element field AtomSymbol.  An unknown element gets the
// defaults and, the first time in the run, a warning in the report.
void AssignElementParameters(Run& run);

}  // namespace talmiro
