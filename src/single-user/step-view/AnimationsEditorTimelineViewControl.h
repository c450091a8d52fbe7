#pragma once

#include "single-user/step-view/TimelineViewControl.h"

namespace QudaPlatform {

class IBrickAnimationsEditorControl;
class TransitionSequence;

/// The step screen for authors on the protected back end: the plain one, with the brick animations editor over it
/// and a top-panel button that toggles the editor.
class AnimationsEditorTimelineViewControl final : public TimelineViewControl {
public:
    using TimelineViewControl::TimelineViewControl;

    /// The id of the top-panel button that toggles the editor.
    static constexpr auto EDITOR_BUTTON_ID = "BrickAnimationsEditor";

    void OpenTimeline(IInstructionsTimeline* timeline) override;
    void Notify(EventArgument& event) override;

    /// Null until the factory has delivered it.
    IBrickAnimationsEditorControl* BrickAnimationsEditor() const { return _brickAnimationsEditor; }

protected:
    void OnDispose() override;
    void CreateAgents() override;

private:
    void CreateBrickAnimationsEditor();
    void AddEditorButton();
    void OnSequenceCompleted(TransitionSequence* sequence);
    /// Another kind of step, or none, leaves the editor at the last building step.
    void SetupEditor(TimelineStep* step);
    void ReplayBrickAnimations();

    Handle<IBrickAnimationsEditorControl> _brickAnimationsEditor;
};

} // namespace QudaPlatform
