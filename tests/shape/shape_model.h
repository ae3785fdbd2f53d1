#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/run_state.h"
#include "support/test_files.h"

namespace talmiro::testing {

// A hand-built molecule in a run of one molecule row, in a fresh directory
// with the table "alkanes" (shape coordinate file "alkanSHP.des").
class ShapeModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = MakeRun(dir_.Path());
        run_->TableFileName = "alkanes";
        run_->CalibrationCount = 1;
        run_->ShapeMomentTable.Dimension(1, 12);
        run_->MoleculeIndex = 1;
    }

    // Appends an atom; returns its number.
    long Atom(double mass, double radius, double x, double y, double z, double charge = 0.0) {
        const long a = ++run_->AtomCount;
        Table2<double>& atoms = run_->Molecule.AtomTable;
        atoms(a, kAtomX) = x;
        atoms(a, kAtomY) = y;
        atoms(a, kAtomZ) = z;
        atoms(a, kAtomRadius) = radius;
        atoms(a, kAtomMass) = mass;
        atoms(a, kAtomCharge) = charge;
        return a;
    }
    long Carbon(double x, double y, double z, double charge = 0.0) {
        return Atom(12.01, 1.7, x, y, z, charge);
    }
    long Hydrogen(double x, double y, double z, double charge = 0.0) {
        return Atom(1.01, 1.2, x, y, z, charge);
    }
    void Bond(long i, long j, double index) {
        run_->Molecule.BondIndexMatrix(i, j) = index;
        run_->Molecule.BondIndexMatrix(j, i) = index;
    }
    // Heavy atoms k and j (heavy-atom numbers) connected, with their
    // heavy-neighbour counts.
    void Connect(long k, long j) {
        Table2<double>& heavy = run_->Molecule.HeavyAtomConnections;
        heavy(k, j) = heavy(j, k) = 1.0;
        heavy(k, kHeavyAtomNeighbours) += 1.0;
        heavy(j, kHeavyAtomNeighbours) += 1.0;
    }

    double X(long a) const { return run_->Molecule.AtomTable(a, kAtomX); }
    double Y(long a) const { return run_->Molecule.AtomTable(a, kAtomY); }
    double Z(long a) const { return run_->Molecule.AtomTable(a, kAtomZ); }
    double Heavy(long k, long column) const {
        return run_->Molecule.HeavyAtomConnections(k, column);
    }
    const Cell& Column(long column) const { return run_->DescriptorTable(1, column); }

    TempDir dir_;
    std::unique_ptr<talmiro::Run> run_;
};

}  // namespace talmiro::testing
