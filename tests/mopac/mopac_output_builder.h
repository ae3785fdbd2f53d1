#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talmiro::testing {

// One atom of a synthetic molecule: element symbol, coordinates in
// angstroms and net charge.
struct BuilderAtom {
    std::string symbol;
    double x = 0.0, y = 0.0, z = 0.0;
    double charge = 0.0;
};

// A bond-order matrix entry (atoms numbered from 1).
struct BuilderBond {
    int i = 0, j = 0;
    double order = 0.0;
};

// What a synthetic MOPAC output holds.  The defaults describe ethanol,
// C2 H6 O, 9 atoms, 10 filled levels, computed with PM6, laid out as the
// legacy outputs of the ESOL data are: a banner with one comma (so the
// method line is record 15 but line 14), keyword echo, formula, cycles,
// energies, filled levels, dimensions, two eigenvector blocks (roots
// HOMO - 8 .. HOMO - 1 and HOMO .. HOMO + 7; one row per orbital, with the
// five d rows that PM6 gives S, Cl, Br, I and P), net charges with the dipole
// table, coordinates, bonding contributions, bond orders, CPU time and the
// end marker.  Tests make variants by changing a field or by editing the
// built lines.
struct MopacOutputPlan {
    std::string name = "Ethanol";
    std::string method = "PM6";
    // Text of the record 15; empty: method followed by " CALCULATION RESULTS".
    std::string methodLine;
    std::vector<BuilderAtom> atoms;  // empty: ethanol
    std::vector<BuilderBond> bonds;  // empty with ethanol's atoms: ethanol's bonds
    // Filled levels as printed; empty: half the valence electrons.
    std::string filledLevels;
    // The formula as printed before "="; empty: Hill order from the atoms.
    std::string formula;
    bool energies = true;
    std::string totalEnergy = "-700.12345";
    std::string electronicEnergy = "-2500.54321";
    std::string coreCore = "1800.41976";
    bool cosmo = true;
    std::string cosmoArea = "98.76";
    std::string cosmoVolume = "87.65";
    bool pka = false;
    // Eigenvector block headers as printed; empty: the two usual blocks.
    std::vector<std::string> rootHeaders;
};

// Ethanol with plausible geometry and charges, and its bonds.
std::vector<BuilderAtom> EthanolAtoms();
std::vector<BuilderBond> EthanolBonds();
// The alkane CnH2n+2 (3n + 2 atoms) along a zigzag, for the size limits.
std::vector<BuilderAtom> AlkaneAtoms(int carbons);

std::vector<std::string> BuildMopacOutputLines(const MopacOutputPlan& plan = {});
// The lines joined by LF, with a final LF.
std::string JoinLines(const std::vector<std::string>& lines);

// Index of the first line whose text after its leading blanks begins with
// beginning; throws when there is none.
std::size_t LineIndexOf(const std::vector<std::string>& lines, std::string_view beginning);
// Removes every line whose text after its leading blanks begins with it;
// throws when there is none.
void EraseLines(std::vector<std::string>& lines, std::string_view beginning);
// Index of the Cartesian coordinate line of atom k (from 1) of a built or a
// real output, which lay the block out alike.
std::size_t CoordinateLineIndex(const std::vector<std::string>& lines, long k);
// Puts text, right-aligned and padded with blanks, into characters first to
// last of the record that a line without commas holds, counted as the item
// reader counts them (from 1 at the first character after the line's leading
// blanks); a shorter line is lengthened with blanks first.  The text must fit.
void SetRecordField(std::string& line, long first, long last, std::string_view text);

// The record number of the first record of line index, counted by hand:
// one record per line plus one per comma on the lines before it.
long RecordOfLine(const std::vector<std::string>& lines, std::size_t index);

}  // namespace talmiro::testing
