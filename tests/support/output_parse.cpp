/*
 * Reads a MOPAC output as whitespace tokens, one line at a time. Heading lines switch between a
 * charge section and a bond-order section, and a CPU-time or dipole line ends either one. The
 * formula line gives the hydrogen count. Bond-order rows are matched to the atom numbers of the
 * most recent column-header line, which are kept in partners.
 */
#include "support/output_parse.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace talmiro::testing {

namespace {

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

bool Contains(const std::string& line, const char* text) {
    return line.find(text) != std::string::npos;
}

}  // namespace

ParsedOutput ParseOutput(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    ParsedOutput out;
    enum class Section { None, Charges, BondOrders } section = Section::None;
    std::vector<int> partners;
    for (std::string line; std::getline(in, line);) {
        // Removes the CR of CR LF line ends, so that tokens and text matches are the same for both
        // kinds of line end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> t = Tokens(line);
        if (Contains(line, "Empirical Formula")) {
            // "H12" gives 12 and a lone "H" gives 1; with several such tokens, the last one wins.
            for (const std::string& token : t)
                if (token.size() > 1 && token[0] == 'H' && std::isdigit(token[1]))
                    out.hydrogenCount = std::stoi(token.substr(1));
                else if (token == "H")
                    out.hydrogenCount = 1;
        }
        if (Contains(line, "NET ATOMIC CHARGES")) {
            section = Section::Charges;
            continue;
        }
        if (Contains(line, "BOND ORDERS")) {
            section = Section::BondOrders;
            continue;
        }
        if (Contains(line, "TOTAL CPU TIME") || Contains(line, "DIPOLE")) section = Section::None;
        if (section == Section::Charges) {
            // "    1          C          -0.451990        4.4520 ..."
            if (t.size() >= 3 && std::isdigit(t[0][0]) &&
                std::stoul(t[0]) == out.charges.size() + 1) {
                out.symbols.push_back(t[1]);
                out.charges.push_back(std::stod(t[2]));
            }
        } else if (section == Section::BondOrders) {
            // Skips short lines and dashed rule lines.
            if (t.size() < 2 || t[0][0] == '-') continue;
            // A third token with a decimal point marks a value row such as "C 2 1.4410 ...", with
            // the atom number in t[1]. Any other line is taken as a column header.
            if (t.size() >= 3 && t[2].find('.') != std::string::npos) {
                // " C     2    1.4410    3.9752"
                const int atom = std::stoi(t[1]);
                for (std::size_t v = 2; v < t.size(); ++v) {
                    // Value v - 2 belongs to the header's column v - 2. at() throws when a row
                    // holds more values than the header has columns.
                    const int partner = partners.at(v - 2);
                    const double value = std::stod(t[v]);
                    // A value where the partner is the row's own atom is that atom's diagonal, or
                    // valency.
                    if (partner == atom) {
                        if (out.valencies.size() < static_cast<std::size_t>(atom))
                            out.valencies.resize(atom);
                        out.valencies[atom - 1] = value;
                    } else {
                        out.bondOrders[{std::min(atom, partner), std::max(atom, partner)}] = value;
                    }
                }
            } else {
                // "             C   1     C   2     C   3"
                partners.clear();
                // Numbers sit at odd token positions, so "C 1 C 2 C 3" gives partners {1, 2, 3}.
                for (std::size_t v = 1; v < t.size(); v += 2) partners.push_back(std::stoi(t[v]));
            }
        }
    }
    return out;
}

}  // namespace talmiro::testing
