#pragma once

#include "single-user/choose-your-path/IChooseYourPathControl.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

namespace QudaPlatform {

enum class ChooseYourPathCardStackMode {
    /// The paths of one sub-model.
    Single = 1,
    /// A card for each sub-model, which leads on to its paths.
    SubModel,
    /// A modular card for each sub-model.
    Modular,
};

struct CreateChooseYourPathCardStackOptions : CreateChooseYourPathOptions {
    ChooseYourPathCardStackMode Mode = ChooseYourPathCardStackMode::Single;
};

/// The settings of the sub-model whose paths have just been laid out.
struct ChooseYourPathEnrichmentDataEventArgument : EventArgument {
    explicit ChooseYourPathEnrichmentDataEventArgument(EnrichmentConfiguration configuration)
        : Configuration(std::move(configuration)) {}

    EnrichmentConfiguration Configuration;
};

/// Follows every reset.
struct ChooseYourPathStackProgressResetEventArgument : EventArgument {};

/// The row of cards. It decides which there are and which are locked, celebrates what has been built, and resets.
/// It is hidden along with its screen.
class IChooseYourPathCardStackControl : public virtual IControl {
public:
    virtual void Show(Action<> onComplete = {}) = 0;
    /// Builds all the cards anew.
    virtual void Refresh() = 0;
    virtual void InvokeBackgroundTap() = 0;
    virtual int GetLastSelectedCardIndex() const = 0;
    virtual void SetCardImageEnabled(int cardIndex, bool enabled) = 0;

    /// Null while the sub-models' cards are shown.
    virtual SubModelInfo* GetCurrentSubModel() const = 0;
    virtual void ClearSubModel() = 0;

    virtual void SetResetModeEnabled(bool enabled) = 0;
    /// Asks first.
    virtual void ResetProgressForAll() = 0;
    virtual void ResetProgressForSelected() = 0;
    /// Whether a reset of the selected would reset any: a card with progress has its toggle on.
    virtual bool HasSelectedForReset() const = 0;

    virtual void StartTrackingTimer() = 0;
    virtual float GetTrackingTime() const = 0;
    virtual void StopTrackingTimer() = 0;
    virtual ProgressType GetSubmodelProgressType(const SubModelInfo* subModelInfo) const = 0;
    virtual ProgressType GetSkuProgressType() const = 0;
};

} // namespace QudaPlatform
