// The matrix type handed to the renderer: layout, composition with the transform's own
// rotation convention, and inversion.
#include <gtest/gtest.h>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace gw {
namespace {

void ExpectIdentity(const Matrix4x4& m, float tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), r == c ? 1 : 0, tol) << "row " << r << " col " << c;
}

TEST(RenderMatrix, StoresColumnsContiguouslyWithTranslationLast) {
    // OpenGL reads 16 floats column by column; the translation sits in elements 12..14.
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.data()[12], 1);
    EXPECT_EQ(t.data()[13], 2);
    EXPECT_EQ(t.data()[14], 3);
    EXPECT_EQ(t(0, 3), 1);
}

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class RenderMatrixPose : public ::testing::Test {
protected:
    RenderMatrixPose() : parent(world.CreateObject("P").transform()), child(world.CreateObject("C", &parent).transform()) {
        parent.setLocalPosition({1, -2, 3});
        parent.setLocalEulerAngles({20, 45, 10});
        child.setLocalPosition({0.5f, 1, -1});
        child.setLocalEulerAngles({0, -30, 0});
    }
    World world;
    Transform& parent;
    Transform& child;
    const Vector3 points[3] = {{0, 0, 0}, {1, 0, 0}, {-2, 3, 0.5f}};
};

TEST_F(RenderMatrixPose, LocalMatricesComposeLikeTheHierarchy) {
    parent.setLocalScale({2, 2, 2});
    Matrix4x4 p = Matrix4x4::TRS(parent.localPosition(), parent.localRotation(), parent.localScale());
    Matrix4x4 c = Matrix4x4::TRS(child.localPosition(), child.localRotation(), child.localScale());
    for (Vector3 local : points) ExpectNear((p * c).MultiplyPoint3x4(local), child.TransformPoint(local));
    ExpectNear(Matrix4x4::Rotate(parent.localRotation()).MultiplyVector(Vector3::forward()), parent.forward());
}

TEST_F(RenderMatrixPose, WorldPoseMatrixMatchesTheTransformUnderNonUniformScale) {
    // Scale composes per axis in the hierarchy (no shear), so the renderer builds an
    // object's matrix from its world pose rather than by multiplying the local matrices.
    parent.setLocalScale({2, 1, 0.5f});
    Matrix4x4 m = Matrix4x4::TRS(child.position(), child.rotation(), child.lossyScale());
    for (Vector3 local : points) ExpectNear(m.MultiplyPoint3x4(local), child.TransformPoint(local));
}

TEST(RenderMatrix, InverseUndoesProjectionsAndPoses) {
    const Matrix4x4 cases[] = {
        Matrix4x4::TRS({4, -1, 7}, Quaternion::Euler(33, 80, -12), {2, 3, 0.25f}),
        Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000),
        Matrix4x4::Orthographic(8, 4.5f, 0.1f, 50),
        Matrix4x4::Perspective(45, 1, 1, 100) * Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), Vector3::one()),
    };
    for (const Matrix4x4& m : cases) {
        ExpectIdentity(m * m.inverse(), 1e-4f);
        ExpectIdentity(m.inverse() * m, 1e-4f);
    }
}

TEST(RenderMatrix, SingularMatrixInvertsToZero) {
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

} // namespace
} // namespace gw
