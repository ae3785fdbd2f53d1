#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talmiro {

// The element of an atom is never stored: procedures recognise it from the
// atomic mass that the element parameter table writes into AtomTable
// column 5.  These are the fifteen elements that procedures ask for by name;
// every other mass (the other table elements and the default 100) is Other.
enum class Element : std::uint8_t { Other, H, B, C, N, O, F, Si, P, S, Cl, As, Se, Br, I, Te };

inline constexpr int kNamedElementCount = 15;

// Half-width of the recognition window around a table mass.
inline constexpr double kElementMassWindow = 0.05;

struct NamedElementMass {
    Element element;
    std::string_view symbol;
    double mass;  // the exact double of the element parameter table
};

// In ascending mass order, which ElementByMass relies on; entry k - 1 is the
// element with enum value k.
inline constexpr std::array<NamedElementMass, kNamedElementCount> kNamedElementMasses = {{
    {Element::H, "H", 1.01},
    {Element::B, "B", 10.81},
    {Element::C, "C", 12.01},
    {Element::N, "N", 14.01},
    {Element::O, "O", 16.00},
    {Element::F, "F", 19.00},
    {Element::Si, "Si", 28.09},
    {Element::P, "P", 30.97},
    {Element::S, "S", 32.07},
    {Element::Cl, "Cl", 35.45},
    {Element::As, "As", 74.92},
    {Element::Se, "Se", 78.96},
    {Element::Br, "Br", 79.90},
    {Element::I, "I", 126.90},
    {Element::Te, "Te", 127.60},
}};

// The table mass of a named element (0 for Other).
constexpr double TableMassOf(Element element) {
    if (element == Element::Other) return 0.0;
    return kNamedElementMasses[static_cast<std::size_t>(element) - 1].mass;
}

// "H", "C", ... ; "" for Other.
constexpr std::string_view SymbolOf(Element element) {
    if (element == Element::Other) return {};
    return kNamedElementMasses[static_cast<std::size_t>(element) - 1].symbol;
}

// An atom lighter than this is hydrogen: a bound, not an element window,
// for the steps that split hydrogen from every other atom whatever its
// element; only hydrogen weighs less than 2 in the element table.  Lithium
// and beryllium lie above it, and below the bound of the heavy atoms
// (common/heavy_atoms.h): a step about hydrogen itself counts them with the
// other atoms, a step about heavy atoms leaves them out with hydrogen.
inline constexpr double kHydrogenMassBound = 2.0;
constexpr bool IsHydrogenMass(double mass) {
    return mass < kHydrogenMassBound;
}

// True when mass is the element's table mass itself, without a window: the
// fragment rule tells carbon and hydrogen so.  On every mass the element
// table writes it decides as IsElement does.
constexpr bool IsTableMassOf(double mass, Element element) {
    return element != Element::Other && mass == TableMassOf(element);
}

// The heteroatoms of a fragment's charge spread, by mass ranges of their
// own rather than by element: above 9 and below 11 (beryllium 9.01 and
// boron 10.81) or above 13 (every element heavier than carbon).  Of the
// table masses only hydrogen, lithium and carbon lie outside.
inline constexpr double kSpreadHeteroatomLowMassMin = 9.0;
inline constexpr double kSpreadHeteroatomLowMassMax = 11.0;
inline constexpr double kSpreadHeteroatomHighMassMin = 13.0;
constexpr bool IsSpreadHeteroatomMass(double mass) {
    return (mass > kSpreadHeteroatomLowMassMin && mass < kSpreadHeteroatomLowMassMax) ||
           mass > kSpreadHeteroatomHighMassMin;
}

// True when mass lies strictly inside the window of the element's table mass.
// Every mass written by the element table is a table mass or 100, so the
// window bounds themselves never occur.
constexpr bool IsElement(double mass, Element element) {
    double center = TableMassOf(element);
    return element != Element::Other && mass > center - kElementMassWindow &&
           mass < center + kElementMassWindow;
}

// The named element whose window holds mass, or Other.
constexpr Element ElementByMass(double mass) {
    for (const NamedElementMass& entry : kNamedElementMasses) {
        // Ascending masses: once below a window, no later window can hold it.
        if (mass <= entry.mass - kElementMassWindow) break;
        if (mass < entry.mass + kElementMassWindow) return entry.element;
    }
    return Element::Other;
}

}  // namespace talmiro
