// The yard's parked copies stand in for the vehicles they copy: each must draw exactly what
// its vehicle draws when driven (the same shapes and models, sizes, colours and textures, at
// the same places on the vehicle), so that a change to a vehicle's template that leaves its
// parked copy behind fails here, naming the vehicle and the part.
#include <cmath>
#include <string>

#include "FreeModeFixture.h"
#include "freemode/VehicleLook.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

namespace gw::freemodetest {
namespace {

bool Shown(const Renderer& r) {
    Vector3 s = r.transform().lossyScale();
    return std::fabs(s.x) > 1e-6f && std::fabs(s.y) > 1e-6f && std::fabs(s.z) > 1e-6f;  // a material level at 0 is not
}

class ParkedCopies : public FreeModeWorld {};

TEST_F(ParkedCopies, EachParkedCopyDrawsWhatItsVehicleDrawsWhereItDrawsIt) {
    Run();
    Frames(1);
    TaskOrganizerFMode6& yard = Organizer();
    ASSERT_EQ(yard.AllFakeVehiclesGO.size(), yard.AllVehiclesGO.size());
    for (size_t i = 0; i < yard.AllVehiclesGO.size(); ++i) {
        SceneObject& vehicle = *yard.AllVehiclesGO[i];
        SceneObject& parked = *yard.AllFakeVehiclesGO[i];
        Transform& rig = VehicleLook::RigOf(vehicle);
        VehicleLook::Settle(rig);
        std::vector<Renderer*> drawn;
        for (Renderer* r : VehicleLook::Drawn(rig, vehicle.transform()))
            if (Shown(*r)) drawn.push_back(r);
        std::vector<Renderer*> copy = parked.GetComponentsInChildren<Renderer>(true);
        ASSERT_EQ(copy.size(), drawn.size()) << parked.name() << " has a part for each part " << vehicle.name() << " draws";
        for (size_t k = 0; k < drawn.size(); ++k) {
            const Renderer& a = *drawn[k];
            const Renderer& b = *copy[k];
            const std::string what = parked.name() + " part " + std::to_string(k) + " (" + a.sceneObject().name() + ")";
            EXPECT_EQ(a.mesh, b.mesh) << what;
            EXPECT_EQ(a.model, b.model) << what;
            EXPECT_EQ(a.texture, b.texture) << what;
            if (!a.texture.empty()) {
                EXPECT_NEAR(a.textureTile, b.textureTile, 1e-3f) << what;
            }
            for (auto [x, y] : {std::pair{a.material.color, b.material.color}, std::pair{a.material.emission(), b.material.emission()}})
                EXPECT_TRUE(std::fabs(x.r - y.r) < 1e-3f && std::fabs(x.g - y.g) < 1e-3f && std::fabs(x.b - y.b) < 1e-3f &&
                            std::fabs(x.a - y.a) < 1e-3f)
                    << what << ": colours differ";
            const Vector3 sa = a.transform().lossyScale(), sb = b.transform().lossyScale();
            EXPECT_LT((Vector3::Scale(a.size, sa) - Vector3::Scale(b.size, sb)).magnitude(), 1e-3f) << what << ": size";
            EXPECT_LT((Vector3::Scale(a.center, sa) - Vector3::Scale(b.center, sb)).magnitude(), 1e-3f) << what << ": centre";
            // Where the part stands and how it is turned, each on its own vehicle.
            Vector3 pa = vehicle.transform().InverseTransformPoint(a.transform().position());
            Vector3 pb = parked.transform().InverseTransformPoint(b.transform().position());
            EXPECT_LT((pa - pb).magnitude(), 2e-3f) << what << ": place";
            Quaternion qa = vehicle.transform().rotation().inverse() * a.transform().rotation();
            Quaternion qb = parked.transform().rotation().inverse() * b.transform().rotation();
            EXPECT_LT(Quaternion::Angle(qa, qb), 0.1f) << what << ": turn";
        }
    }
}

} // namespace
} // namespace gw::freemodetest
