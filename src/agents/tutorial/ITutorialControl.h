#pragma once

#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform {

struct CreateTutorialOptions {
    std::string SkuId;
};

struct TutorialState {
    std::string TutorialName;
    /// How often it has been shown for this product.
    int RepeatedShow = 0;
};

struct TutorialStartedEventArgument : EventArgument {
    explicit TutorialStartedEventArgument(std::shared_ptr<QudaPlatform::TutorialAnimation> animation)
        : TutorialAnimation(std::move(animation)) {}
    std::shared_ptr<QudaPlatform::TutorialAnimation> TutorialAnimation;
};

struct TutorialFinishedEventArgument : EventArgument {
    explicit TutorialFinishedEventArgument(bool didComplete) : DidComplete(didComplete) {}
    bool DidComplete;
};

struct PlayTutorialEventArgument : EventArgument {
    explicit PlayTutorialEventArgument(std::string name) : Name(std::move(name)) {}
    std::string Name;
};

struct RegisterTutorialEventArgument : EventArgument {
    explicit RegisterTutorialEventArgument(std::shared_ptr<TutorialAnimation> animation)
        : Animation(std::move(animation)) {}
    std::shared_ptr<TutorialAnimation> Animation;
};

/// Hands that demonstrate the gestures which the builder has not used yet.
class ITutorialControl : public virtual IControl {
public:
    virtual void RegisterTutorial(std::shared_ptr<TutorialAnimation> animation) = 0;
    /// At once, and without counting a show.
    virtual void PlayTutorial(const std::string& name) = 0;
    /// Counts a show. Does nothing while another one plays.
    virtual void PlayTutorial(std::shared_ptr<TutorialAnimation> animation) = 0;
    /// The first of that type that may play on the step, or null. A negative index stands for the step's own.
    virtual std::shared_ptr<TutorialAnimation> GetPendingTutorial(TutorialAnimationType type, BiStep* step,
                                                                  int originalStepIndex = -1) = 0;
    /// With `revertData` the show does not count.
    virtual void StopCurrentTutorial(bool revertData) = 0;
    virtual void HandleTutorialActionPerformed(const std::string& key) = 0;
    /// A blank key ends whatever plays.
    virtual void HandleTutorialAborted(const std::string& key, bool revertData) = 0;
    virtual bool IsTutorialPlaying() const = 0;
    virtual TutorialState GetCurrentTutorialState() const = 0;
};

} // namespace QudaPlatform
