#include "mopac/box_ellipsoid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

constexpr double kProgramPi = 3.1415927;
// 1/3 as a single-precision number, written out.
constexpr double kSingleThird = 0.3333333432674407958984375;

// The surface of the ellipsoid with semi-axes a, b, c, by a quadrature of
// the test's own: x = a s cos(phi), y = b s sin(phi), z = c u, s = sqrt(1 -
// u^2), whose surface element is sqrt(b^2 c^2 s^2 cos^2 + a^2 c^2 s^2 sin^2
// + a^2 b^2 u^2) du dphi; Simpson's rule in u, the midpoint rule in the
// periodic phi.
double QuadratureSurface(double a, double b, double c) {
    constexpr int nu = 2000, nphi = 2000;
    const double pi = std::acos(-1.0);
    const double hu = 2.0 / nu, hphi = 2.0 * pi / nphi;
    double total = 0.0;
    for (int k = 0; k < nphi; ++k) {
        const double phi = (k + 0.5) * hphi;
        const double c2 = std::cos(phi) * std::cos(phi), s2 = std::sin(phi) * std::sin(phi);
        double inner = 0.0;
        for (int i = 0; i <= nu; ++i) {
            const double u = -1.0 + i * hu;
            const double f = std::sqrt((b * b * c * c * c2 + a * a * c * c * s2) * (1 - u * u) +
                                       a * a * b * b * u * u);
            inner += f * (i == 0 || i == nu ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0));
        }
        total += inner * hu / 3.0;
    }
    return total * hphi;
}

TEST(EllipsoidSurface, AgreesWithAnIndependentQuadrature) {
    EXPECT_NEAR(ComputeEllipsoidSurface(6, 4, 2), QuadratureSurface(3, 2, 1), 1e-4);
    EXPECT_NEAR(ComputeEllipsoidSurface(4, 2, 2), QuadratureSurface(2, 1, 1), 1e-4);
    EXPECT_NEAR(ComputeEllipsoidSurface(9, 3, 1), QuadratureSurface(4.5, 1.5, 0.5), 1e-4);
    // Three equal edges: the sphere, with the program's pi.
    EXPECT_NEAR(ComputeEllipsoidSurface(2, 2, 2), 4 * kProgramPi, 1e-4);
    EXPECT_TRUE(std::isnan(ComputeEllipsoidSurface(2, 2, 0)));
}

class BoxDescriptors : public ::testing::Test {
protected:
    // Four atoms of radius 1 whose padded box has the edges 6 on axis
    // `six`, 4 on `four` and 2 on the third: two atoms at +-2 on `six`, two
    // at +-1 on `four`.
    void AddBox(long six, long four) {
        for (int k = 0; k < 4; ++k) {
            std::array<double, 3> p{};
            if (k < 2)
                p[static_cast<std::size_t>(six - 1)] = k == 0 ? 2 : -2;
            else
                p[static_cast<std::size_t>(four - 1)] = k == 2 ? 1 : -1;
            const long atom = AddAtom(*run_, "C", p[0], p[1], p[2]);
            run_->Molecule.AtomTable(atom, kAtomRadius) = 1.0;
        }
    }
    Cell Column(long c) const { return run_->DescriptorTable(1, c); }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
};

TEST_F(BoxDescriptors, EdgesSixFourTwoInAnyAxisOrder) {
    for (const auto& [six, four] :
         {std::pair{kAtomX, kAtomY}, std::pair{kAtomZ, kAtomX}, std::pair{kAtomY, kAtomZ}}) {
        SCOPED_TRACE(std::to_string(six) + std::to_string(four));
        testing::NextMolecule(*run_, 1);
        run_->CosmoArea = 100.0;
        run_->CosmoVolume = 80.0f;
        AddBox(six, four);
        ComputeBoxDescriptors(*run_);
        const double g = std::pow(48.0, kSingleThird);
        EXPECT_GT(g, std::cbrt(48.0));
        EXPECT_DOUBLE_EQ(Column(64).Number(), 48.0);
        EXPECT_DOUBLE_EQ(Column(65).Number(), 8 * kProgramPi);
        EXPECT_DOUBLE_EQ(Column(66).Number(), 36 * kProgramPi);
        EXPECT_DOUBLE_EQ(Column(302).Number(), 4 / (4 - g));
        EXPECT_DOUBLE_EQ(Column(320).Number(), 1.25 * g);
        EXPECT_NEAR(Column(63).Number(), QuadratureSurface(3, 2, 1), 1e-4);
    }
}

// One atom of radius 1 at the origin: a cube of edge 2.  The
// single-precision third puts G above A = 2, so column 302 is large and
// negative; the surface is the sphere's.  Without COSMO records column 320
// stays Empty.
TEST_F(BoxDescriptors, ThreeEqualEdges) {
    AddAtom(*run_, "C", 0, 0, 0);
    run_->Molecule.AtomTable(1, kAtomRadius) = 1.0;
    ComputeBoxDescriptors(*run_);
    const double g = std::pow(8.0, kSingleThird);
    EXPECT_DOUBLE_EQ(Column(302).Number(), 2 / (2 - g));
    EXPECT_LT(Column(302).Number(), -1e6);
    EXPECT_NEAR(Column(63).Number(), 4 * kProgramPi, 1e-4);
    EXPECT_TRUE(Column(320).IsEmpty());
    EXPECT_EQ(run_->Molecule.Geometry.BoxXMin, -1.0);
}

// No atoms: every edge 0, A = G; the divisions leave their columns Empty.
TEST_F(BoxDescriptors, ZeroEdgesLeaveTheDividedColumnsEmpty) {
    run_->CosmoArea = 100.0;
    run_->CosmoVolume = 80.0f;
    ComputeBoxDescriptors(*run_);
    EXPECT_TRUE(Column(302).IsEmpty());
    EXPECT_TRUE(Column(63).IsEmpty());
    EXPECT_EQ(Column(64).Number(), 0.0);
    EXPECT_FALSE(Column(64).IsEmpty());
}

}  // namespace
}  // namespace talmiro
