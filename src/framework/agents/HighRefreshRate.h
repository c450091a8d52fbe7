#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Flags.h"
#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

class HighRefreshRateHold;
class HighRefreshRateManager;
class Presentation;

/// The kinds of content that can need the full frame rate: the interface, and the 3D scene.
enum class HighRefreshRateType { None = 0, TwoDimensional = 2, ThreeDimensional = 4, All = -1 };
QUDA_FLAGS(HighRefreshRateType);

/// Something that asks for the full frame rate while it animates.
class IRefreshable {
public:
    virtual ~IRefreshable() = default;

    virtual void SetHighRefreshRateManager(HighRefreshRateManager* manager) = 0;
    virtual HighRefreshRateManager* GetHighRefreshRateManager() const = 0;

    /// In pairs, with the same kind. The text only tells a reader what the request is for.
    virtual void BeginHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo = {}) = 0;
    virtual void EndHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo = {}) = 0;
    /// For a change that needs one frame.
    virtual void TriggerHighRefreshRate(HighRefreshRateType contentType) = 0;

    virtual bool DidHighRefreshRateJustChange(HighRefreshRateType contentType) const = 0;
    virtual void CleanHighRefreshRateDirtyFlag(HighRefreshRateType contentType) = 0;
    /// The kinds with open requests.
    virtual HighRefreshRateType GetHighRefreshRateType() const = 0;

    /// A begin whose end comes when the result goes out of scope.
    HighRefreshRateHold HoldHighRefreshRate(HighRefreshRateType contentType);
};

/// An open request for the full frame rate.
class [[nodiscard]] HighRefreshRateHold {
public:
    HighRefreshRateHold(IRefreshable& refreshable, HighRefreshRateType contentType);
    HighRefreshRateHold(HighRefreshRateHold&&) noexcept = default;
    ~HighRefreshRateHold();

private:
    Handle<IRefreshable> _refreshable;
    HighRefreshRateType _contentType;
};

/// Counts the open requests of one view or service.
class Refreshable : public Object, public virtual IRefreshable {
public:
    /// Leaves the previous manager. Joining the new one is the caller's step.
    void SetHighRefreshRateManager(HighRefreshRateManager* manager) override;
    HighRefreshRateManager* GetHighRefreshRateManager() const override { return _highRefreshRateManager; }
    void RemoveRefreshable();

    void BeginHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo = {}) override;
    void EndHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo = {}) override;
    void TriggerHighRefreshRate(HighRefreshRateType contentType) override;
    bool DidHighRefreshRateJustChange(HighRefreshRateType contentType) const override;
    void CleanHighRefreshRateDirtyFlag(HighRefreshRateType contentType) override;
    HighRefreshRateType GetHighRefreshRateType() const override { return _highRefreshRateType; }

    /// Call it once a frame to be warned of a request that is never ended.
    void CheckHighRefreshRateCounter(std::string_view objectName);

private:
    void NoteChange(HighRefreshRateType contentType);

    OrderedMap<HighRefreshRateType, int> _hrrClipCounter;
    HighRefreshRateType _highRefreshRateType = HighRefreshRateType::None;
    HighRefreshRateType _dirty = HighRefreshRateType::None;
    Handle<HighRefreshRateManager> _highRefreshRateManager;
    float _stuckCountdown = 0;
};

/// Tells the renderer, once a frame, whether anything in the experience needs the full frame rate.
class HighRefreshRateManager final : public Object, public virtual IDisposable {
public:
    void AddRefreshable(IRefreshable* refreshable);
    void RemoveRefreshable(IRefreshable* refreshable);
    void AddPresentation(Presentation* presentation);
    void RemovePresentation(Presentation* presentation);

    /// An open request answers true every time; a trigger, a begin or an end answers true once.
    bool NeedsHighRefreshRate(HighRefreshRateType contentType);

    /// Those with open requests, for at least the given kinds.
    std::vector<IRefreshable*>
    GetAllHighRefreshRateRefreshables(HighRefreshRateType contentType = HighRefreshRateType::None) const;
    std::vector<Presentation*>
    GetAllHighRefreshRatePresentations(HighRefreshRateType contentType = HighRefreshRateType::None) const;

    void Dispose() override { _refreshables.clear(); }

private:
    std::vector<Handle<IRefreshable>> _refreshables;
};

} // namespace QudaPlatform
