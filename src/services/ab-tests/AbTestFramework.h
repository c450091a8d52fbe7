/*
 * Declares how builders are sorted into experiment groups, with one implementation that draws and
 * one that does nothing. `AbTestFramework` is given its configuration, tracking, storage and
 * random source from outside, and all but the configuration have defaults. A group passes from the
 * random source into the preferences, and from there into later answers and tracking events. The
 * title ties these together: it selects the configuration, forms the storage key and labels the
 * event.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Describe.h"
#include "engine/json/JsonValue.h"
#include "services/ab-tests/AbTestConfig.h"

namespace QudaPlatform {

using namespace Engine;

// The numbers go into the preferences as they stand, so renumbering A or B would change the
// meaning of groups already saved. The names go into the tracking events, so renaming a member
// changes what is reported.
enum class TestType { None = -1, A = 0, B = 1 };
DESCRIBE_ENUM(TestType, None, A, B)

/// Splits builders into two groups for each named experiment. An empty locale fits every experiment.
class IAbTestFramework : public Object {
public:
    using TestType = QudaPlatform::TestType;

    /// Drawn once and then kept; `None` while the experiment is off or does not run in the locale.
    virtual TestType GetTestType(const std::string& title, const std::string& locale = {}) = 0;
    /// Nothing for an unknown title.
    virtual std::optional<std::vector<std::string>> GetTestLocales(const std::string& title) const = 0;
    // Reports a choice with the builder's group and the configured chance. Pass the same locale as
    // to `GetTestType`, or the reported group may be `None`.
    virtual void TriggerActionTrackingEvent(const std::string& title, const std::string& pickedOption,
                                            const std::string& details, const std::string& locale = {}) = 0;
    // Carries the group but neither a chance nor a picked option.
    virtual void TriggerExposureTrackingEvent(const std::string& title, const std::string& details,
                                              const std::string& locale = {}) = 0;
};

namespace AbTrackingConstants {
// Handed to the callback as the event's name, so a new text here renames the events that go out.
inline constexpr auto CustomAbTest = "custom-ab_test";
inline constexpr auto CustomAbTestExposure = "custom-ab_test_exposure";
} // namespace AbTrackingConstants

/// Reports experiments as custom events: a name and an object of arguments.
struct AbTestTrackingHandler {
    // Takes the event's name, then its arguments. The object is a temporary passed by reference,
    // so a receiver that keeps it must copy it.
    Action<const std::string&, const JsonValue&> TrackingCallback;

    // `testType` is plain text here; `AbTestFramework` passes the name of the group.
    void TrackCustomAbTest(const std::string& title, const std::string& testType, int testAChance,
                           const std::string& pickedOption, const std::string& details) const;
    void TrackCustomAbTestExposure(const std::string& title, const std::string& testType,
                                   const std::string& details) const;
};
using IAbTestTrackingHandler = AbTestTrackingHandler;

/// Keeps the drawn groups in the preferences.
struct AbTestPlayerPrefsSerializationHandler {
    // Looks only for the key, so an entry counts as saved whatever number it holds.
    bool HasAbTestSaved(const std::string& title) const;
    TestType GetSavedTestType(const std::string& title) const;
    // Overwrites a group saved earlier under the same title.
    void SaveTestType(const std::string& title, TestType testType) const;
    void ClearSavedTestType(const std::string& title) const;
};
using IAbTestSerializationHandler = AbTestPlayerPrefsSerializationHandler;

// The source of the draw, replaceable so that a fixed number can make `GetTestType` predictable.
// The integer's upper bound is left out, while the float's is included.
class IRandom : public Object {
public:
    virtual int GetRandomInt(int minIncluded, int maxExcluded) = 0;
    virtual float GetRandomFloat(float minIncluded, float maxIncluded) = 0;
};

/// The engine's shared generator.
class RandomWrapper : public IRandom {
public:
    int GetRandomInt(int minIncluded, int maxExcluded) override;
    float GetRandomFloat(float minIncluded, float maxIncluded) override;
};

// The drawn groups live in the preferences and not in the object, so instances that use the same
// title and the same preferences share one group.
class AbTestFramework final : public IAbTestFramework {
public:
    explicit AbTestFramework(AbTestFrameworkConfig config, AbTestTrackingHandler trackingHandler = {},
                             AbTestPlayerPrefsSerializationHandler serializationHandler = {},
                             Ref<IRandom> random = Make<RandomWrapper>());

    TestType GetTestType(const std::string& title, const std::string& locale = {}) override;
    std::optional<std::vector<std::string>> GetTestLocales(const std::string& title) const override;
    void TriggerActionTrackingEvent(const std::string& title, const std::string& pickedOption,
                                    const std::string& details, const std::string& locale = {}) override;
    void TriggerExposureTrackingEvent(const std::string& title, const std::string& details,
                                      const std::string& locale = {}) override;

private:
    const AbTestConfig* FindTest(const std::string& title) const;
    // An empty locale matches even an entry that lists no locales.
    bool RunsIn(const std::string& title, const std::string& locale) const;

    AbTestFrameworkConfig _config;
    AbTestTrackingHandler _trackingHandler;
    AbTestPlayerPrefsSerializationHandler _serializationHandler;
    Ref<IRandom> _random;
};

/// Puts nobody in any group.
class NoAbTestFramework final : public IAbTestFramework {
public:
    TestType GetTestType(const std::string&, const std::string& = {}) override { return TestType::None; }
    // Gives an empty list for every title, where `AbTestFramework` gives nothing for an unknown
    // one.
    std::optional<std::vector<std::string>> GetTestLocales(const std::string&) const override {
        return std::vector<std::string>{};
    }
    void TriggerActionTrackingEvent(const std::string&, const std::string&, const std::string&,
                                    const std::string& = {}) override {}
    void TriggerExposureTrackingEvent(const std::string&, const std::string&, const std::string& = {}) override {}
};

} // namespace QudaPlatform
