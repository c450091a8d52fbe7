#pragma once

#include "single-user/cards/BaseCardControl.h"
#include "single-user/survey/NetPromoterScoreController.h"

namespace QudaPlatform {

struct NpsCardCreateOptions : BaseCardCreateOptions {
    Ref<NetPromoterScoreController> Nps;
};

/// Invites to the satisfaction survey, which the host opens behind its parental gate. It raises a
/// `CloseNpsEventArgument` when the host has answered.
class INpsCardControl : public BaseCardControl {
public:
    using BaseCardControl::BaseCardControl;
};

} // namespace QudaPlatform
