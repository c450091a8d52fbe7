/*
 * Keeps count of who needs the full frame rate and answers when asked. A Refreshable holds two
 * sets of flags: the kinds with open requests, and the dirty kinds that changed since they were
 * last asked about. Begins, ends and triggers set dirty flags; NeedsHighRefreshRate reads both
 * sets and clears the dirty flags it was asked about. An object counts only while it is in the
 * manager's list.
 */
#include "framework/agents/HighRefreshRate.h"

#include "engine/async/Time.h"
#include "framework/agents/Presentation.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

using enum HighRefreshRateType;

HighRefreshRateHold IRefreshable::HoldHighRefreshRate(HighRefreshRateType contentType) { return {*this, contentType}; }

// Begins at once and keeps the kind, because requests are counted per kind and the destructor must
// end the same one.
HighRefreshRateHold::HighRefreshRateHold(IRefreshable& refreshable, HighRefreshRateType contentType)
    : _refreshable(refreshable), _contentType(contentType) {
    refreshable.BeginHighRefreshRate(contentType);
}

HighRefreshRateHold::~HighRefreshRateHold() {
    if (_refreshable) _refreshable->EndHighRefreshRate(_contentType);
}

void Refreshable::SetHighRefreshRateManager(HighRefreshRateManager* manager) {
    RemoveRefreshable();
    _highRefreshRateManager = manager;
}

void Refreshable::RemoveRefreshable() {
    if (_highRefreshRateManager) _highRefreshRateManager->RemoveRefreshable(this);
}

void Refreshable::BeginHighRefreshRate(HighRefreshRateType contentType, std::string_view) {
    ++_hrrClipCounter[contentType];
    _highRefreshRateType |= contentType;
    NoteChange(contentType);
}

// Requests nest: after two begins, the first end leaves a count of 1 and the kind stays open; the
// second reaches 0 and clears it. An end without a begin stops at 0, so the next begin still
// counts as 1.
void Refreshable::EndHighRefreshRate(HighRefreshRateType contentType, std::string_view) {
    int& open = _hrrClipCounter[contentType];
    open = std::max(0, open - 1);
    if (open == 0) _highRefreshRateType &= ~contentType;
    NoteChange(contentType);
}

// A change in the scene marks the interface too: ThreeDimensional gives 2 | 4 = 6, so a question
// about either kind finds it once.
void Refreshable::NoteChange(HighRefreshRateType contentType) {
    _dirty |= TwoDimensional;
    if (contentType == ThreeDimensional) _dirty |= ThreeDimensional;
}

void Refreshable::TriggerHighRefreshRate(HighRefreshRateType contentType) {
    // All is -1, and the mask cuts it to 2 | 4 = 6. Without it, stray bits would survive the
    // cleaning of both kinds, and a question for All would keep finding them. The counters stay
    // untouched, so nothing has to be ended.
    _dirty |= contentType & (TwoDimensional | ThreeDimensional);
}

// Apart from All, a question that includes the scene looks at the scene's flag alone. With only
// TwoDimensional dirty, 2 and All answer true, while 4 and 2 | 4 = 6 answer false.
bool Refreshable::DidHighRefreshRateJustChange(HighRefreshRateType contentType) const {
    const bool asksForSceneOnly = contentType != All && HasFlag(contentType, ThreeDimensional);
    return HasAnyFlag(_dirty, asksForSceneOnly ? ThreeDimensional : contentType);
}

void Refreshable::CleanHighRefreshRateDirtyFlag(HighRefreshRateType contentType) { _dirty &= ~contentType; }

void Refreshable::CheckHighRefreshRateCounter(std::string_view objectName) {
    constexpr float PATIENCE_SECONDS = 10;
    const bool isSceneOpen = ValueOr(_hrrClipCounter, ThreeDimensional) > 0;
    const bool isInterfaceOpen = ValueOr(_hrrClipCounter, TwoDimensional) > 0;
    // Both kinds share one countdown, which refills only on a call that finds neither open.
    // Requests that overlap without a gap therefore count as one long wait.
    if (!isSceneOpen && !isInterfaceOpen) {
        _stuckCountdown = PATIENCE_SECONDS;
        return;
    }
    const float before = std::exchange(_stuckCountdown, _stuckCountdown - Time::Delta());
    // Warns only on the call in which the countdown crosses zero, for example from 0.01 to -0.006.
    // Refilling it afterwards repeats the warning about every 10 seconds instead of every frame.
    if (before <= 0 || _stuckCountdown > 0) return;

    _stuckCountdown = PATIENCE_SECONDS;
    const auto warn = [objectName](std::string_view kind) {
        TavoLogger::LogWarning(QudaPlatformLogCategories::Generic,
                               "HighRefreshRateType.{0} is still active after 10 seconds in {1}", kind, objectName);
    };
    if (isSceneOpen) warn("ThreeDimensional");
    if (isInterfaceOpen) warn("TwoDimensional");
}

void HighRefreshRateManager::AddRefreshable(IRefreshable* refreshable) { _refreshables.emplace_back(refreshable); }
void HighRefreshRateManager::RemoveRefreshable(IRefreshable* refreshable) { RemoveFirst(_refreshables, refreshable); }
void HighRefreshRateManager::AddPresentation(Presentation* presentation) { AddRefreshable(presentation); }
void HighRefreshRateManager::RemovePresentation(Presentation* presentation) { RemoveRefreshable(presentation); }

bool HighRefreshRateManager::NeedsHighRefreshRate(HighRefreshRateType contentType) {
    bool isNeeded = false;
    // The loop goes on after the first hit so that every dirty flag asked about is cleared in the
    // same call. If it stopped early, two views triggered together would answer true in two
    // successive frames instead of one.
    for (IRefreshable* refreshable : _refreshables) {
        if (!refreshable) continue;
        if (HasFlag(refreshable->GetHighRefreshRateType(), contentType) ||
            refreshable->DidHighRefreshRateJustChange(contentType)) {
            refreshable->CleanHighRefreshRateDirtyFlag(contentType);
            isNeeded = true;
        }
    }
    return isNeeded;
}

std::vector<IRefreshable*>
HighRefreshRateManager::GetAllHighRefreshRateRefreshables(HighRefreshRateType contentType) const {
    std::vector<IRefreshable*> active;
    for (IRefreshable* refreshable : _refreshables) {
        // A null handle counts as having nothing open, and the test for None drops it, also when
        // the caller asks for None to get every kind.
        const HighRefreshRateType open = refreshable ? refreshable->GetHighRefreshRateType() : None;
        if (open != None && HasFlag(open, contentType)) active.push_back(refreshable);
    }
    return active;
}

std::vector<Presentation*>
HighRefreshRateManager::GetAllHighRefreshRatePresentations(HighRefreshRateType contentType) const {
    std::vector<Presentation*> views;
    for (IRefreshable* refreshable : GetAllHighRefreshRateRefreshables(contentType))
        if (auto* view = dynamic_cast<Presentation*>(refreshable)) views.push_back(view);
    return views;
}

} // namespace QudaPlatform
