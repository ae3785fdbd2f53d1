#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "common/element_parameters.h"
#include "common/run_state.h"

namespace talmiro::testing {

// The element parameters of a symbol, as the element parameter table has
// them; "Xx" stands for an element the table lacks (radius 2, mass 100).
inline ElementParameters ParametersOf(std::string_view symbol) {
    for (const ElementParameters& entry : ElementParameterTable)
        if (entry.Symbol == symbol) return entry;
    EXPECT_EQ(symbol, "Xx") << "no such element in the table";
    return {"Xx", kDefaultElementRadius, kDefaultElementMass, kDefaultElementHighestValence};
}

// Appends an atom to the current molecule's AtomTable as the reader would
// fill it: coordinates, net charge and the element's parameters.
inline long AddAtom(Run& run, const ElementParameters& element, double x, double y, double z,
                    double charge = 0.0) {
    const long k = ++run.AtomCount;
    Table2<double>& atoms = run.Molecule.AtomTable;
    atoms(k, kAtomX) = x;
    atoms(k, kAtomY) = y;
    atoms(k, kAtomZ) = z;
    atoms(k, kAtomRadius) = element.Radius;
    atoms(k, kAtomMass) = element.Mass;
    atoms(k, kAtomCharge) = charge;
    atoms(k, kAtomHighestValence) = element.HighestValence;
    return k;
}

// The same for an element of the element parameter table, by its symbol.
inline long AddAtom(Run& run, std::string_view symbol, double x, double y, double z,
                    double charge = 0.0) {
    return AddAtom(run, ParametersOf(symbol), x, y, z, charge);
}

// A run with rows for three molecules in PairClassDistanceTable (cleared as
// the pre-check leaves it), molecule 1 current and no atoms yet.
inline std::unique_ptr<Run> MakeMoleculeRun() {
    auto run = std::make_unique<Run>();
    run->CalibrationCount = 3;
    run->PairClassDistanceTable.Dimension(3, kPairClassLastColumn);
    run->PairClassDistanceTable.Fill(1, 3, 1, kPairClassLastColumn, Cell(0));
    run->MoleculeIndex = 1;
    run->CurrentMoleculeName = "Test";
    run->OverlappedAtomCount = 20;
    run->GridXMax = run->GridYMax = run->GridZMax = -100.0;
    run->GridXMin = run->GridYMin = 100.0;
    run->GridZMin = 100.0f;
    return run;
}

// Starts the next molecule: a fresh model and no atoms.
inline void NextMolecule(Run& run, long row) {
    run.Molecule = MoleculeModel{};
    run.AtomCount = 0;
    run.MoleculeIndex = row;
}

}  // namespace talmiro::testing
