#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/element_parameters.h"
#include "common/element_recognition.h"

namespace talmiro {
namespace {

// An open mass window of one element: the masses a step that recognises
// elements by mass counts as that element.
struct Window {
    Element element;
    double low;
    double high;
};

// The composition's 13 element windows.
const std::vector<Window> kCompositionWindows = {
    {Element::C, 11.96, 12.06},  {Element::H, 0.96, 1.06},     {Element::N, 13.96, 14.06},
    {Element::O, 15.95, 16.05},  {Element::F, 18.96, 19.06},   {Element::Cl, 34.96, 36.01},
    {Element::Br, 79.84, 79.96}, {Element::I, 126.85, 126.96}, {Element::S, 32.01, 32.12},
    {Element::P, 30.91, 31.03},  {Element::B, 10.76, 10.86},   {Element::As, 74.87, 74.97},
    {Element::Si, 28.04, 28.14},
};

// The atom groups' windows (masses above 2 only).
const std::vector<Window> kGroupWindows = {
    {Element::C, 11.96, 12.06},  {Element::F, 18.95, 19.05},   {Element::Cl, 35.4, 35.5},
    {Element::Br, 79.85, 79.95}, {Element::I, 126.85, 126.95}, {Element::O, 15.95, 16.05},
    {Element::N, 13.96, 14.06},  {Element::S, 32.02, 32.12},   {Element::P, 30.92, 31.02},
};

// The per-element charge statistics' wider windows; the free-valence
// statistics count by the same thirteen.
const std::vector<Window> kChargeWindows = {
    {Element::H, 0.5, 1.5},    {Element::C, 11.5, 12.5},   {Element::N, 13.5, 14.5},
    {Element::O, 15.5, 16.5},  {Element::F, 18.5, 19.5},   {Element::Cl, 35, 36},
    {Element::Br, 79.4, 80.4}, {Element::I, 126.4, 127.4}, {Element::S, 31.5, 32.5},
    {Element::P, 30.5, 31.5},  {Element::B, 10.3, 11.3},   {Element::Si, 27.6, 28.6},
    {Element::As, 74.4, 75.4},
};

// The bond-index statistics' nitrogen, oxygen, phosphorus and sulfur.
const std::vector<Window> kHeteroBondWindows = {
    {Element::N, 13.96, 14.06},
    {Element::O, 15.95, 16.05},
    {Element::P, 30.91, 31.03},
    {Element::S, 32.01, 32.12},
};

// The halogens that keep a pair out of the single-bond list.
const std::vector<Window> kListHalogenWindows = {
    {Element::F, 18.96, 19.06},
    {Element::Cl, 34.96, 36.01},
    {Element::Br, 79.84, 79.96},
    {Element::I, 126.85, 126.96},
};

// The water probe's boron acceptor and the topological indices' carbon.
const std::vector<Window> kAcceptorBoronWindow = {{Element::B, 10.5, 11.5}};
const std::vector<Window> kNeighbourCarbonWindow = {{Element::C, 11.5, 12.5}};

// The element whose window holds m (Other when none does); a mass in two
// windows would be a fault of the table.
Element DecideByWindows(const std::vector<Window>& windows, double m) {
    Element found = Element::Other;
    int hits = 0;
    for (const Window& w : windows)
        if (m > w.low && m < w.high) {
            found = w.element;
            ++hits;
        }
    EXPECT_LE(hits, 1) << m;
    return found;
}

// The masses of every other element: strictly inside one of the ranges.
bool InOtherElementRanges(double m) {
    return (m > 1.02 && m < 10.8) || (m > 19.01 && m < 28.08) || (m > 35.46 && m < 74.91) ||
           (m > 79.91 && m < 126.89) || m > 127.61;
}

bool Named(const std::vector<Window>& windows, Element e) {
    for (const Window& w : windows)
        if (w.element == e) return true;
    return false;
}

// Every mass the element parameter table can write (its 63 masses and the
// default 100) is decided by ElementByMass exactly as by each step's own
// windows: the element when the step names it, otherwise no element; and
// the other-element ranges hold exactly the masses ElementByMass calls Other.
TEST(ElementWindows, ElementByMassDecidesAsEveryStepsOwnWindows) {
    std::vector<double> masses;
    for (const ElementParameters& entry : ElementParameterTable) masses.push_back(entry.Mass);
    masses.push_back(kDefaultElementMass);
    ASSERT_EQ(masses.size(), 64u);

    for (const double m : masses) {
        SCOPED_TRACE(std::to_string(m));
        const Element byMass = ElementByMass(m);
        for (const auto* windows :
             {&kCompositionWindows, &kChargeWindows, &kHeteroBondWindows, &kListHalogenWindows,
              &kAcceptorBoronWindow, &kNeighbourCarbonWindow}) {
            const Element expected = Named(*windows, byMass) ? byMass : Element::Other;
            EXPECT_EQ(DecideByWindows(*windows, m), expected);
        }
        if (m > 2.0) {
            const Element expected = Named(kGroupWindows, byMass) ? byMass : Element::Other;
            EXPECT_EQ(DecideByWindows(kGroupWindows, m), expected);
        }
        EXPECT_EQ(InOtherElementRanges(m), byMass == Element::Other);
        // The bond-index statistics' carbon is the mass 12.01 itself, and
        // hydrogen is every atom below 2.
        EXPECT_EQ(m == 12.01, byMass == Element::C);
        EXPECT_EQ(m < 2.0, byMass == Element::H);
        // The fragment rule's carbon and hydrogen are the table masses
        // themselves.
        EXPECT_EQ(IsTableMassOf(m, Element::C), byMass == Element::C);
        EXPECT_EQ(IsTableMassOf(m, Element::H), byMass == Element::H);
    }
}

}  // namespace
}  // namespace talmiro
