#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/descriptor_cells.h"
#include "common/element_parameters.h"
#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro::testing {

// The element values the geometry steps read (radius, mass), as the element
// parameter table gives them.
struct TestElement {
    double radius;
    double mass;
};
inline constexpr TestElement kH{1.20, 1.01};
inline constexpr TestElement kLi{1.82, 6.94};
inline constexpr TestElement kC{1.70, 12.01};
inline constexpr TestElement kN{1.55, 14.01};
inline constexpr TestElement kO{1.52, 16.00};
inline constexpr TestElement kNa{2.27, 22.99};
inline constexpr TestElement kS{1.80, 32.07};

// A hand-built molecule in molecule row 1 of a fresh run.
class HandBuiltMolecule : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = std::make_unique<talmiro::Run>();
        run_->MoleculeIndex = 1;
    }

    // Appends an atom, its mass to the molar mass; returns its number.  The
    // geometry steps read no valence.
    long Add(TestElement element, double x, double y, double z, double charge = 0.0) {
        const long k = AddAtom(*run_, ElementParameters{"", element.radius, element.mass, 0.0}, x,
                               y, z, charge);
        run_->Molecule.Composition.MolarMass += element.mass;
        return k;
    }

    const Cell& Column(long column) const {
        return run_->DescriptorTable(run_->MoleculeIndex, column);
    }
    double Value(long column) const { return Column(column).Number(); }
    void SetColumn(long column, double value) { SetDescriptor(*run_, column, value); }

    std::unique_ptr<talmiro::Run> run_;
};

}  // namespace talmiro::testing
