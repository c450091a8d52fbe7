#pragma once

#include "framework/agents/IControl.h"

namespace QudaPlatform {

struct FakeDoorTestCreateOptions {
    std::string Language;
    /// The title of the A/B test, and what its events carry.
    std::string TestIdentifier;
    std::string TestDetails;
};

/// Measures the interest in a feature that does not exist yet, and tells those who ask for it so.
class IFakeDoorTestControl : public virtual IControl {
public:
    /// For group A, in the test's locales.
    virtual bool ShouldShowFakeDoorTest() const = 0;
    virtual void TriggerExposureEvent() = 0;
    /// Records the interest.
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace QudaPlatform
