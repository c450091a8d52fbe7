/*
 * Drives the camera mover through timed animations, projection blends, zooms and pans, and reads
 * where the camera ends up. Tests start a move, let time pass with RunFor and then compare
 * distances, angles or the number of callbacks. A callback belongs to one move and must come once,
 * whether the move runs out, is stopped or has nothing to do.
 */
#include "support/rendering/BrickStage.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;

class CameraPositioning : public BrickStage {
protected:
    static auto Orthographic(float size) {
        const auto record = Record({}, 40, {20, 0, 0});
        record->orthographic = true;
        record->orthographicSize = size;
        record->actualFitting = Fitting({-2, -1, -1}, {2, 1, 1});
        return record;
    }

    // Measured from the camera, so a test can follow its distance from the target whatever its
    // direction.
    float DistanceTo(Vector3 point) const { return Vector3::Distance(_camera->GetTransform()->Position(), point); }
    float LightPitch() const { return _mover->LightTransform->LocalEulerAngles().x; }

    int _calls = 0;
    const Action<> _count = [this] { ++_calls; };
};

// The camera starts 20 from the origin. A linear move to 40 would be at 22 after 0.1 s, so staying
// below 21 shows the slow start; halfway it is at 30 and has turned 45 of the 90 degrees.
TEST_F(CameraPositioning, EasesAroundItsTargetAndCallsBackOnce) {
    const auto side = Record({}, 40, {0, 90, 0});
    _mover->AnimateCamera(side, 1, _count);
    RunFor(0.1s);
    EXPECT_LT(DistanceTo({}), 21);
    RunFor(0.4s);
    EXPECT_NEAR(DistanceTo({}), 30, 1);
    EXPECT_NEAR(_camera->GetTransform()->EulerAngles().y, 45, 3);
    EXPECT_EQ(_calls, 0);

    RunFor(0.6s);
    // By now 1.1 s have passed and the move of 1 s has ended, so this stop must not call back a
    // second time.
    _mover->StopCameraAnimation(true);
    EXPECT_EQ(_calls, 1);
    EXPECT_LT(DistanceTo(side->position), 1e-3);
    EXPECT_FALSE(_camera->ProjectionOverride);
}

TEST_F(CameraPositioning, EndsInsideTheCallWhenThereIsNothingToAnimate) {
    const auto record = Record({1, 2, 3}, 10);
    record->orthographicSize = 3;
    _mover->AnimateCamera(record, 0, _count);
    // The camera already stands at the record, so this call ends at once although it is given a
    // duration.
    _mover->AnimateCamera(record, 1, _count);
    _mover->StopCameraAnimation(true);
    EXPECT_EQ(_calls, 2);

    // The callback's own animation is the one that a stop then finds.
    _mover->AnimateCamera(record, 1, [&] { _mover->AnimateCamera(Record({}, 50), 1, _count); });
    // The outer callback ran inside its call and began the inner move. The stop completes that
    // one, which makes three calls, and the 2 s after it must not add another.
    _mover->StopCameraAnimation(true);
    RunFor(2s);
    EXPECT_EQ(_calls, 3);

    // A dolly keeps its handle when it ends, but a stop then has nothing to complete.
    _mover->AnimateZoom(1, 0.1f);
    RunFor(0.5s);
    _mover->StopCameraAnimation(true);
    EXPECT_EQ(_calls, 3);

    // An inactive camera cannot animate over time: it is placed at its goal and the callback comes
    // inside the call.
    _camera->GetSceneObject()->SetActive(false);
    _mover->AnimateCamera(Record({}, 50), 1, _count);
    EXPECT_EQ(_calls, 4);
    EXPECT_NEAR(DistanceTo({}), 50, 1e-3);
}

TEST_F(CameraPositioning, BlendsIntoAnOrthographicViewAndOutAgain) {
    _mover->AnimateCamera(Orthographic(4), 1);
    RunFor(0.5s);
    EXPECT_FALSE(_mover->IsOrthographic());
    // This element is 0 in a perspective matrix and 1 in an orthographic one, so 0.5 is the middle
    // of the blend.
    EXPECT_NEAR(_camera->ProjectionMatrix()(3, 3), 0.5f, 0.05);
    RunFor(0.6s);
    EXPECT_TRUE(_mover->IsOrthographic());
    EXPECT_NEAR(LightPitch(), 65, 0.01);

    // A value of its own, to show that the way back to perspective leaves the far plane as it was.
    const float farPlane = _camera->FarClipPlane = 500;
    _mover->InterpolateToPerspective();
    RunFor(0.2s);
    EXPECT_TRUE(_mover->IsInterpolating());
    EXPECT_GT(_camera->ProjectionMatrix()(3, 3), 0);
    RunFor(0.5s);
    EXPECT_FALSE(_mover->IsInterpolating() || _mover->IsOrthographic() || _camera->ProjectionOverride);
    EXPECT_EQ(_camera->FarClipPlane, farPlane);
}

TEST_F(CameraPositioning, ZoomsWithinTheLimitsOfItsRecord) {
    _mover->Position(Orthographic(6));
    _mover->OrthographicZoom(100);
    // For a record of size 6 the zoom stops at a hundredth of it, and in the other direction at
    // one and a half times, which is 9.
    EXPECT_FLOAT_EQ(_camera->OrthographicSize, 0.06f);
    _mover->OrthographicZoom(-100);
    EXPECT_FLOAT_EQ(_camera->OrthographicSize, 9);
    EXPECT_FLOAT_EQ(_camera->NearClipPlane, 0.01f);
}

TEST_F(CameraPositioning, PansAPointToItsPlaceInTheViewport) {
    _main->StartRoutine(_mover->AnimatePanToViewportPosition({0.25f, 0.75f}, {1, 0, 0}, 0.5f, _count));
    RunFor(0.6s);
    EXPECT_EQ(_calls, 1);
    EXPECT_LT(Vector2::Distance(_camera->WorldToViewportPoint({1, 0, 0}).XY(), {0.25f, 0.75f}), 1e-3);
}

TEST_F(CameraPositioning, TheHintVisitsBothViewsUnlessItIsStopped) {
    const auto from = Record({}, 20, {0, 90, 0});
    const auto to = Record({}, 20, {0, 180, 0});
    _mover->PingPongRotateAround(from, to);
    _mover->PingPongRotateAround(to, from);
    RunFor(1.5s);
    EXPECT_LT(DistanceTo(from->position), 1e-3);
    RunFor(1.7s);
    EXPECT_LT(DistanceTo(to->position), 1e-3);

    _mover->PingPongRotateAround(from, to);
    RunFor(0.3s);
    // Placing the camera ends the hint. Both of its views are 20 away, so a hint that went on
    // would show in the distance of 5.
    _mover->Position(Record({}, 5));
    RunFor(3s);
    EXPECT_NEAR(DistanceTo({}), 5, 1e-3);
}

} // namespace
