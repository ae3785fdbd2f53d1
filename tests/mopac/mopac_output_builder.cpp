/*
 * Builds the text of a MOPAC-style output file for reader tests from a MopacOutputPlan, and gives
 * tests helpers to find, erase and edit lines in that text. BuildMopacOutputLines fills any empty
 * plan field with a default: ethanol atoms, bonds found by distance, half the valence electrons as
 * filled levels, and a Hill formula. It then writes each section in a fixed order: banner,
 * keywords, energies, eigenvectors, charges, coordinates, bond orders. Most numbers are derived
 * from the atoms or a root index, and many lines are constant text. The editing helpers match
 * lines by their first non-blank text and count commas as extra record breaks, so line indices can
 * be mapped to record numbers.
 */
#include "mopac_output_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace talmiro::testing {

namespace {

// Fixed-point text built from integers, so no locale can touch it.
std::string Fixed(double value, int decimals) {
    long long scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    // The magnitude is rounded once to a whole count of the last decimal place. For example, 1.05
    // at 2 decimals becomes 105, which prints as 1 and 05.
    const long long scaled = std::llround(std::fabs(value) * static_cast<double>(scale));
    std::string text = std::to_string(scaled / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % scale);
        // Leading zeros keep small fractions in place: 3.007 at 3 decimals gives 3007, whose
        // remainder 7 becomes "007".
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += "." + fraction;
    }
    // The minus sign is added only when the rounded value is nonzero, so -0.00004 at 4 decimals
    // prints as 0.0000 rather than -0.0000.
    return (value < 0 && scaled != 0 ? "-" : "") + text;
}

// Neither padder truncates: text wider than the field comes back whole and pushes later columns
// right.
std::string Right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string Left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
std::string Num(double value, std::size_t width, int decimals) {
    return Right(Fixed(value, decimals), width);
}
std::string Int(long value, std::size_t width) {
    return Right(std::to_string(value), width);
}
std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

int ValenceElectrons(const std::string& symbol) {
    static const std::map<std::string, int> kValence = {
        {"H", 1}, {"B", 3}, {"C", 4},  {"N", 5},  {"O", 6}, {"F", 7},  {"Si", 4},
        {"P", 5}, {"S", 6}, {"Cl", 7}, {"Br", 7}, {"I", 7}, {"As", 5}, {"Se", 6}};
    auto it = kValence.find(symbol);
    // Any symbol not in the table counts as 4 valence electrons.
    return it == kValence.end() ? 4 : it->second;
}

// PM6 gives the heavier main-group atoms five d orbitals, printed after the
// s and p rows in this order.
std::vector<std::string> OrbitalsOf(const std::string& symbol, const std::string& method) {
    // Hydrogen gets one orbital, the listed PM6 atoms get nine and every other atom gets four.
    // These counts set both the total orbital count and the number of eigenvector rows per atom.
    if (symbol == "H") return {"S"};
    static const std::set<std::string> kWithD = {"S", "Cl", "Br", "I", "P"};
    if (method == "PM6" && kWithD.count(symbol))
        return {"S", "Px", "Py", "Pz", "x2", "xz", "z2", "yz", "xy"};
    return {"S", "Px", "Py", "Pz"};
}

// C first, H second, the rest alphabetical; a count of 1 is not printed.
std::string HillFormula(const std::vector<BuilderAtom>& atoms) {
    std::map<std::string, int> counts;
    for (const BuilderAtom& atom : atoms) ++counts[atom.symbol];
    std::vector<std::string> order;
    if (counts.count("C")) order.push_back("C");
    // Hydrogen moves to second place only when carbon is present; otherwise it sorts
    // alphabetically with the rest, so water prints as "H2 O".
    if (counts.count("C") && counts.count("H")) order.push_back("H");
    for (const auto& [symbol, count] : counts)
        if (std::find(order.begin(), order.end(), symbol) == order.end()) order.push_back(symbol);
    std::string text;
    for (const std::string& symbol : order) {
        if (!text.empty()) text += " ";
        text += symbol;
        if (counts[symbol] > 1) text += std::to_string(counts[symbol]);
    }
    return text;
}

// Bonds from the geometry: heavy atoms within 1.75 angstroms, a hydrogen
// within 1.25 of its partner.
std::vector<BuilderBond> BondsByDistance(const std::vector<BuilderAtom>& atoms) {
    std::vector<BuilderBond> bonds;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        // Each unordered pair is tested once, stored 1-based with the higher index first. Any bond
        // involving hydrogen gets order 0.9650, and every other bond gets 1.0010.
        for (std::size_t j = 0; j < i; ++j) {
            const double dx = atoms[i].x - atoms[j].x, dy = atoms[i].y - atoms[j].y,
                         dz = atoms[i].z - atoms[j].z;
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            const bool hydrogen = atoms[i].symbol == "H" || atoms[j].symbol == "H";
            if (d < (hydrogen ? 1.25 : 1.75))
                bonds.push_back(
                    {static_cast<int>(i + 1), static_cast<int>(j + 1), hydrogen ? 0.9650 : 1.0010});
        }
    }
    return bonds;
}

// Appends the given number of empty lines.
void Add(std::vector<std::string>& lines, std::size_t emptyLines) {
    for (std::size_t k = 0; k < emptyLines; ++k) lines.emplace_back();
}

void AddBanner(std::vector<std::string>& lines, const std::string& methodLine) {
    const std::string stars = " " + std::string(79, '*');
    const std::string frame = " **" + Blanks(75) + "**";
    lines.push_back(stars);
    lines.push_back(frame);
    lines.push_back(
        " **           MOPAC  -  SEMI-EMPIRICAL MOLECULAR ORBITAL CALCULATION          **");
    lines.push_back(frame);
    // The comma makes this line two records: the method line is record 15.
    lines.push_back(
        " **        TEST OUTPUT, BUILT IN THE LEGACY LAYOUT FOR THE READER TESTS       **");
    lines.push_back(
        " **                  EVERY NUMBER MADE UP BY THE TEST BUILDER                 **");
    lines.push_back(frame);
    lines.push_back(stars);
    Add(lines, 5);
    lines.push_back(Blanks(30) + methodLine);
}

// Prints roots firstRoot through lastRoot as one block of columns. Roots up to homo get negative
// energies -20 + 0.9·root and later roots get 1 + 0.7·(root − homo), so with homo 10, root 10
// prints -11.000 and root 11 prints 1.700.
void AddEigenvectorBlock(std::vector<std::string>& lines, const std::vector<BuilderAtom>& atoms,
                         const std::string& method, int firstRoot, int lastRoot, int homo) {
    std::string header = "   Root No.";
    std::string numbers = Blanks(8);
    std::string energies = Blanks(12);
    for (int root = firstRoot; root <= lastRoot; ++root) {
        header += Int(root, root == firstRoot ? 8 : 10);
        numbers += Int(root, 10);
        energies += Num(root <= homo ? -20.0 + 0.9 * root : 1.0 + 0.7 * (root - homo), 10, 3);
    }
    lines.push_back(header);
    Add(lines, 1);
    lines.push_back(numbers);
    Add(lines, 1);
    lines.push_back(energies);
    Add(lines, 1);
    for (std::size_t a = 0; a < atoms.size(); ++a) {
        const std::vector<std::string> orbitals = OrbitalsOf(atoms[a].symbol, method);
        for (std::size_t o = 0; o < orbitals.size(); ++o) {
            // One row per orbital of each atom, labelled with the orbital, the element symbol and
            // the 1-based atom number.
            std::string row = " " + Left(orbitals[o], 2) + "  " + Left(atoms[a].symbol, 2) +
                              Int(static_cast<long>(a + 1), 4);
            // Coefficients are 0.05 × ((7a + 3o + root) mod 11 − 5), which for positive roots
            // stays within -0.25 to 0.25. For atom 0, orbital 0, root 1 this gives -0.2000.
            for (int root = firstRoot; root <= lastRoot; ++root)
                row += Num(
                    0.05 * static_cast<double>(
                               (static_cast<int>(a) * 7 + static_cast<int>(o) * 3 + root) % 11 - 5),
                    10, 4);
            lines.push_back(row);
        }
    }
    Add(lines, 2);
}

}  // namespace

// Nine atoms whose last field is the charge; the charges sum to zero.
std::vector<BuilderAtom> EthanolAtoms() {
    return {
        {"C", 0.0, 0.0, 0.0, -0.45},    {"C", 1.52, 0.0, 0.0, -0.05},
        {"O", 2.0, 1.35, 0.0, -0.55},   {"H", -0.39, -1.02, 0.0, 0.15},
        {"H", -0.39, 0.51, 0.89, 0.15}, {"H", -0.39, 0.51, -0.89, 0.15},
        {"H", 1.89, -0.52, 0.89, 0.12}, {"H", 1.89, -0.52, -0.89, 0.12},
        {"H", 2.96, 1.32, 0.0, 0.36},
    };
}

// A zigzag chain with all carbons first, then two hydrogens per carbon, then the two end caps.
// Neighbouring carbons lie about 1.54 apart and each hydrogen about 1.09 from its carbon, within
// the BondsByDistance limits. Carbons share the opposite of the hydrogen charge: for 3 carbons, 8
// hydrogens carry +0.40 and each carbon -0.1333. carbons must be positive because the code divides
// by it.
std::vector<BuilderAtom> AlkaneAtoms(int carbons) {
    std::vector<BuilderAtom> atoms;
    const int hydrogens = 2 * carbons + 2;
    const double carbonCharge = -0.05 * hydrogens / carbons;
    for (int k = 0; k < carbons; ++k)
        atoms.push_back({"C", 1.26 * k, (k % 2) * 0.89, 0.0, carbonCharge});
    for (int k = 0; k < carbons; ++k) {
        const double x = 1.26 * k, y = (k % 2) * 0.89, side = k % 2 ? 0.63 : -0.63;
        atoms.push_back({"H", x, y + side, 0.89, 0.05});
        atoms.push_back({"H", x, y + side, -0.89, 0.05});
    }
    atoms.push_back({"H", -1.09, 0.0, 0.0, 0.05});
    const double lastX = 1.26 * (carbons - 1), lastY = ((carbons - 1) % 2) * 0.89;
    atoms.push_back({"H", lastX + 1.09, lastY, 0.0, 0.05});
    return atoms;
}

std::vector<BuilderBond> EthanolBonds() {
    return BondsByDistance(EthanolAtoms());
}

std::vector<std::string> BuildMopacOutputLines(const MopacOutputPlan& plan) {
    const std::vector<BuilderAtom> atoms = plan.atoms.empty() ? EthanolAtoms() : plan.atoms;
    const std::vector<BuilderBond> bonds = plan.bonds.empty() ? BondsByDistance(atoms) : plan.bonds;
    const long n = static_cast<long>(atoms.size());
    // For ethanol, 20 valence electrons give "10" filled levels, and the orbital total is 18
    // outside PM6.
    int electrons = 0, orbitals = 0;
    for (const BuilderAtom& atom : atoms) {
        electrons += ValenceElectrons(atom.symbol);
        orbitals += static_cast<int>(OrbitalsOf(atom.symbol, plan.method).size());
    }
    const std::string filled =
        plan.filledLevels.empty() ? std::to_string(electrons / 2) : plan.filledLevels;
    // The filled-levels text is printed unchanged, but its leading number, truncated to an int,
    // selects the HOMO root for the energies and eigenvector blocks.
    const int homo = static_cast<int>(std::atof(filled.c_str()));
    const std::string formula = plan.formula.empty() ? HillFormula(atoms) : plan.formula;

    std::vector<std::string> lines;
    AddBanner(lines,
              plan.methodLine.empty() ? plan.method + " CALCULATION RESULTS" : plan.methodLine);
    lines.push_back(Blanks(55) + "(CONVERTED LAYOUT)");
    lines.push_back(" " + std::string(79, '*'));
    lines.push_back(" *  " + Left(plan.method, 10) + " - The " + plan.method +
                    " Hamiltonian to be used");
    lines.push_back(" *  VECTORS    - FINAL EIGENVECTORS TO BE PRINTED");
    lines.push_back(" *  BONDS      - FINAL BOND-ORDER MATRIX TO BE PRINTED");
    lines.push_back(" " + std::string(79, '*'));
    lines.push_back(" " + plan.method + " VECTORS BONDS LARGE DISP DENSITY");
    lines.push_back(" " + plan.name);
    Add(lines, 1);
    lines.push_back("           Empirical Formula: " + formula + "  =" + Int(n, 6) + " atoms");
    Add(lines, 1);
    lines.push_back(
        " CYCLE:     1 TIME:   0.000 TIME LEFT:  2.00D  GRAD.:    28.102 HEAT: -55.12345");
    lines.push_back(
        " CYCLE:     2 TIME:   0.004 TIME LEFT:  2.00D  GRAD.:    15.221 HEAT: -56.23456");
    Add(lines, 2);
    lines.push_back("     SCF FIELD WAS ACHIEVED");
    Add(lines, 2);
    lines.push_back(Blanks(30) + plan.method + " CALCULATION");
    Add(lines, 2);
    lines.push_back(
        "          FINAL HEAT OF FORMATION =        -56.23456 KCAL/MOL =    -235.28540 KJ/MOL");
    // Writes a labelled value: 10 blanks, the label padded to 24 columns, "=", then the plan's
    // number string right-aligned in the given width, followed by the unit.
    auto value = [&lines](const std::string& label, const std::string& number, std::size_t width,
                          const std::string& unit) {
        lines.push_back(Blanks(10) + Left(label, 24) + "=" + Right(number, width) + unit);
    };
    // Energy and COSMO lines appear only when their plan flags are set; their numbers are the
    // plan's strings, not computed values.
    if (plan.energies) {
        value("TOTAL ENERGY", plan.totalEnergy, 17, " EV");
        value("ELECTRONIC ENERGY", plan.electronicEnergy, 17, " EV");
        value("CORE-CORE REPULSION", plan.coreCore, 17, " EV");
    }
    if (plan.cosmo) {
        value("COSMO AREA", plan.cosmoArea, 14, " SQUARE ANGSTROMS");
        value("COSMO VOLUME", plan.cosmoVolume, 14, " CUBIC ANGSTROMS");
    }
    Add(lines, 1);
    if (plan.pka) {
        lines.push_back(Blanks(26) + "pKa for hydroxyl hydrogens");
        Add(lines, 1);
        lines.push_back(Blanks(22) + "Sorted by pKa       Sorted by atom");
        lines.push_back(Blanks(22) + "Atom      pKa       Atom      pKa");
        // Both pKa columns name the last atom, n.
        lines.push_back(Blanks(22) + Int(n, 4) + "     15.123" + Int(n, 9) + "     15.123");
        Add(lines, 2);
    }
    // These summary lines, including the molecular weight and dimensions, are constant whatever
    // the plan holds.
    lines.push_back(
        "          GRADIENT NORM           =          0.93774          =       0.27070 PER ATOM");
    lines.push_back("          IONIZATION POTENTIAL    =         10.445715 EV");
    value("NO. OF FILLED LEVELS", filled, 11, "");
    lines.push_back("          MOLECULAR WEIGHT        =         46.0690         POINT GROUP:  C1");
    Add(lines, 1);
    lines.push_back("          MOLECULAR DIMENSIONS (Angstroms)");
    Add(lines, 1);
    lines.push_back("            Atom       Atom       Distance");
    lines.push_back("            H     9    H     5     4.75408");
    lines.push_back("            H     8    H     7     3.03304");
    lines.push_back("            H     6    H     4     2.77536");
    Add(lines, 1);
    lines.push_back("          SCF CALCULATIONS        =         22");
    lines.push_back("          COMPUTATION TIME        =      0.038 SECONDS");
    Add(lines, 2);
    lines.push_back("                EIGENVECTORS");
    Add(lines, 2);
    // The first block runs up to the root below the HOMO and the second starts at it. For ethanol
    // (homo 10, 18 orbitals) the blocks are roots 2–9 and 10–17.
    AddEigenvectorBlock(lines, atoms, plan.method, std::max(1, homo - 8), homo - 1, homo);
    AddEigenvectorBlock(lines, atoms, plan.method, homo, std::min(homo + 7, orbitals), homo);

    lines.push_back("              NET ATOMIC CHARGES AND DIPOLE CONTRIBUTIONS");
    Add(lines, 1);
    lines.push_back("  ATOM NO.   TYPE          CHARGE      No. of ELECS.   s-Pop       p-Pop");
    for (long k = 1; k <= n; ++k) {
        const BuilderAtom& atom = atoms[static_cast<std::size_t>(k - 1)];
        // The electron count is valence minus charge. Oxygen at -0.55 gives 6.55, with an s
        // population of 2.00000 and p 4.55000; hydrogens get no p column.
        const double electronsOnAtom = ValenceElectrons(atom.symbol) - atom.charge;
        const double sPopulation = std::min(atom.symbol == "H" ? 1.0 : 2.0, electronsOnAtom);
        std::string row = Int(k, 5) + Blanks(9) + Right(atom.symbol, 2) + Num(atom.charge, 19, 6) +
                          Num(electronsOnAtom, 14, 4) + Num(sPopulation, 12, 5);
        if (atom.symbol != "H") row += Num(electronsOnAtom - sPopulation, 12, 5);
        lines.push_back(row);
    }
    lines.push_back(" DIPOLE           X         Y         Z       TOTAL");
    lines.push_back(" POINT-CHG.    -1.829    -0.576     0.980     2.153");
    lines.push_back(" HYBRID         0.241    -0.179     0.318     0.437");
    lines.push_back(" SUM           -1.588    -0.756     1.298     2.186");
    Add(lines, 2);
    lines.push_back("          CARTESIAN COORDINATES");
    Add(lines, 1);
    lines.push_back("    NO.       ATOM                     X          Y          Z");
    Add(lines, 1);
    // The layout CoordinateLineIndex relies on: header, one blank line, then atom k on the k-th
    // following line.
    for (long k = 1; k <= n; ++k) {
        const BuilderAtom& atom = atoms[static_cast<std::size_t>(k - 1)];
        lines.push_back(Int(k, 6) + Blanks(8) + Right(atom.symbol, 2) + Blanks(13) +
                        Num(atom.x, 11, 4) + Num(atom.y, 11, 4) + Num(atom.z, 11, 4));
    }
    Add(lines, 2);
    lines.push_back("          BONDING CONTRIBUTION OF EACH M.O.");
    Add(lines, 1);
    std::string contributions;
    // Ten values per line, with the last partial line flushed at the final orbital. Ethanol's 18
    // orbitals give lines of 10 and 8.
    for (int k = 1; k <= orbitals; ++k) {
        contributions += Num(k <= homo ? 1.5 + 0.01 * k : -1.9 + 0.01 * k, 8, 4);
        if (k % 10 == 0 || k == orbitals) {
            lines.push_back(contributions);
            contributions.clear();
        }
    }
    Add(lines, 4);
    lines.push_back("                       BOND ORDERS AND VALENCIES");
    // The matrix is 1-based with row and column 0 unused, so every bond index must lie in 1..n.
    std::vector<std::vector<double>> matrix(
        static_cast<std::size_t>(n + 1), std::vector<double>(static_cast<std::size_t>(n + 1), 0.0));
    for (const BuilderBond& bond : bonds) {
        matrix[static_cast<std::size_t>(bond.i)][static_cast<std::size_t>(bond.j)] = bond.order;
        matrix[static_cast<std::size_t>(bond.j)][static_cast<std::size_t>(bond.i)] = bond.order;
    }
    // The diagonal holds each atom's valency, the sum of its bond orders. Ethanol's C1 gives
    // 1.0010 + 3 × 0.9650 = 3.8960.
    for (long i = 1; i <= n; ++i) {
        double valency = 0.0;
        for (long j = 1; j <= n; ++j)
            if (j != i) valency += matrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        matrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = valency;
    }
    // Columns are printed ten atoms at a time. Each block lists the lower triangle from row first
    // down to n, so row i shows columns first..min(i, last).
    for (long first = 1; first <= n; first += 10) {
        const long last = std::min(first + 9, n);
        Add(lines, 1);
        std::string header = Blanks(13);
        for (long j = first; j <= last; ++j)
            header +=
                Left(atoms[static_cast<std::size_t>(j - 1)].symbol, 2) + Int(j, 3) + Blanks(5);
        while (!header.empty() && header.back() == ' ') header.pop_back();
        lines.push_back(header);
        // The dash rule is 7 columns plus 10 per atom in the block.
        lines.push_back(" " +
                        std::string(static_cast<std::size_t>(7 + 10 * (last - first + 1)), '-'));
        for (long i = first; i <= n; ++i) {
            std::string row =
                " " + Left(atoms[static_cast<std::size_t>(i - 1)].symbol, 2) + Int(i, 5);
            for (long j = first; j <= std::min(i, last); ++j)
                row += Num(matrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], 10, 4);
            lines.push_back(row);
        }
    }
    Add(lines, 2);
    lines.push_back(" TOTAL CPU TIME:             0.04 SECONDS");
    Add(lines, 1);
    lines.push_back(" == MOPAC DONE ==");
    return lines;
}

// Every line, the last included, ends with a newline.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

namespace {

// Leading spaces and tabs are skipped; a blank or whitespace-only line never matches.
bool Begins(const std::string& line, std::string_view beginning) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos &&
           std::string_view(line).substr(start).starts_with(beginning);
}

}  // namespace

// Returns the index of the first matching line and throws if no line matches.
std::size_t LineIndexOf(const std::vector<std::string>& lines, std::string_view beginning) {
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (Begins(lines[k], beginning)) return k;
    throw std::runtime_error("no line begins with " + std::string(beginning));
}

// Removes every matching line and throws if none was removed.
void EraseLines(std::vector<std::string>& lines, std::string_view beginning) {
    const std::size_t before = lines.size();
    std::erase_if(lines, [beginning](const std::string& line) { return Begins(line, beginning); });
    if (lines.size() == before)
        throw std::runtime_error("no line begins with " + std::string(beginning));
}

// k is the 1-based atom number, so atom 1 sits two lines below the header.
std::size_t CoordinateLineIndex(const std::vector<std::string>& lines, long k) {
    // The column header, a blank line, then one line per atom.
    return LineIndexOf(lines, "NO.       ATOM") + 1 + static_cast<std::size_t>(k);
}

// Columns first..last are 1-based and counted from the line's first non-blank character, or from
// its end if it is all blanks. The text is right-justified in the field and the line is padded
// when short. For "  12 AB" with columns 4–5 and text "X", start is 2 + 3 = 5, giving "  12  X".
void SetRecordField(std::string& line, long first, long last, std::string_view text) {
    const std::size_t width = static_cast<std::size_t>(last - first + 1);
    if (text.size() > width) throw std::runtime_error("field text too wide: " + std::string(text));
    const std::size_t start =
        std::min(line.find_first_not_of(' '), line.size()) + static_cast<std::size_t>(first - 1);
    if (line.size() < start + width) line.resize(start + width, ' ');
    line.replace(start, width, std::string(width - text.size(), ' ') + std::string(text));
}

// The record number is the 1-based line number plus one for each comma in earlier lines. For the
// banner's method line at index 13, that is 14 + 1 = 15.
long RecordOfLine(const std::vector<std::string>& lines, std::size_t index) {
    long record = static_cast<long>(index) + 1;
    for (std::size_t k = 0; k < index; ++k)
        record += static_cast<long>(std::count(lines[k].begin(), lines[k].end(), ','));
    return record;
}

}  // namespace talmiro::testing
