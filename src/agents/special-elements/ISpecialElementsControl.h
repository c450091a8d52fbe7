#pragma once

#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"
#include <string>

namespace QudaPlatform {

class FranchiseData;
class FranchiseManager;
class IEopItemIconSubscriber;
struct VideoClosedEventArgument;

struct CreateSpecialElementsOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
};

/// The video button of a parts-panel entry was tapped.
struct SpecialElementsEventArgument final : EventArgument {
    SpecialElementsEventArgument(Handle<SceneBrick> eopBrick, std::string videoUrl, std::string coverUrl)
        : EopBrick(std::move(eopBrick)), VideoUrl(std::move(videoUrl)), CoverUrl(std::move(coverUrl)) {}

    Handle<SceneBrick> EopBrick;
    std::string VideoUrl;
    std::string CoverUrl;
};

/// Plays the videos that explain unusual elements.
class ISpecialElementsControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// The control keeps it.
    virtual IEopItemIconSubscriber* SetupEopItemSubscriber(bool appSettingsEnableSpecialElements,
                                                           FranchiseData* franchiseData) = 0;
    /// Forgets a pending video, and asks for the step navigation.
    virtual void MarkVideoFinished(const VideoClosedEventArgument& event) = 0;
    virtual void PlaySpecialElementsVideo(const std::string& coverUrl, const std::string& videoUrl,
                                          bool playIfAlreadySeen) = 0;
    virtual void StopVideo() = 0;
    /// Where the film's card stands: beside the step, or beside the parts when they are shown over the whole screen.
    virtual void FitBesideParts(bool partsCoverTheScreen) = 0;
};

} // namespace QudaPlatform
