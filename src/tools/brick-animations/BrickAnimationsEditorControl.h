#pragma once

#include <deque>
#include <memory>

#include "agents/brick-animations-editor/IBrickAnimationsEditorControl.h"
#include "engine/math/Bounds.h"
#include "framework/agents/Control.h"
#include "snapshots/IImageService.h"
#include "tools/brick-animations/BrickAnimationsEditorPresentation.h"

namespace QudaPlatform {

class ArrowController;

/// The editor's services, as the step screen hands them over.
struct BrickAnimationsEditorAbstraction final : Abstraction {
    explicit BrickAnimationsEditorAbstraction(const BrickAnimationsEditorOption& options)
        : ImageService(options.ImageService), Camera(options.Camera), BottomPadding(options.BottomPadding) {}

    Ref<IImageService> ImageService;
    Handle<Engine::Camera> Camera;
    float BottomPadding = 0;
};
using IBrickAnimationsEditorAbstraction = BrickAnimationsEditorAbstraction;

/// Edits the current step's fly-in animations in place, and draws a guide line for each in its direction's colour.
class BrickAnimationsEditorControl final
    : public Control<BrickAnimationsEditorPresentation, BrickAnimationsEditorAbstraction>,
      public virtual IBrickAnimationsEditorControl {
public:
    using Control::Control;
    ~BrickAnimationsEditorControl() override;

    void SetContent(BiStep* step) override;
    void Show() override;
    void Hide() override;
    void Toggle() override { _isShowing ? Hide() : Show(); }

    /// Where the guide lines hang while the editor shows; null otherwise.
    SceneObject* GuideLineRoot() const { return _newArrowRoot; }

private:
    static constexpr float LINE_SIZE = 0.15f;
    static constexpr float THIN_LINE_SIZE = 0.04f;

    void Construct() override;
    void OnDispose() override { ClearGuideLines(); }

    void ClearGuideLines();
    void SetupColoredGuideLines(BiStep* step);
    void SetupGuideLinesInAllDirections(int index);
    void SetupLine(Transform& orientation, BrickAnimationDirection direction, const Bounds& bounds, float distance,
                   float lineSize, bool endTip);
    void TriggerBothRefreshRates();

    std::unique_ptr<ArrowController> _arrowController;
    Handle<SceneObject> _newArrowRoot;
    Handle<BiStep> _currentBiStep;
    bool _isShowing = false;
    /// The id of the next line, and the ids given so far: their addresses name the lines' groups.
    int _arrowId = 0;
    std::deque<int> _lineIds;
};

} // namespace QudaPlatform
