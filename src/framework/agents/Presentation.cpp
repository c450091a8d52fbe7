/*
 * Ties a view to its canvas, ray caster, animator and managers. Requests for the full frame rate
 * pass to one inner Refreshable, and SetHighRefreshRateManager enters that object, not the view,
 * in the manager's list. The sort order is stored first and applied to the canvas when that is
 * active, so OnEnable and OnUpdate may have to apply it again.
 */
#include "framework/agents/Presentation.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/agents/ShowHideAnimator.h"

namespace QudaPlatform {

void Presentation::EnableInput() { Require(GetComponent<GraphicRaycaster>()).SetEnabled(true); }
void Presentation::DisableInput() { Require(GetComponent<GraphicRaycaster>()).SetEnabled(false); }

ShowHideAnimator* Presentation::GetShowHideAnimator() const { return GetComponent<ShowHideAnimator>(); }

// Without an animator this is the exact opposite of IsHidden. With one, both can be false, when
// its sequence is paused between its ends.
bool Presentation::IsShowing() const {
    const ShowHideAnimator* animator = GetShowHideAnimator();
    return animator ? animator->IsShowing() : GetSceneObject()->ActiveInHierarchy();
}

bool Presentation::IsHidden() const {
    const ShowHideAnimator* animator = GetShowHideAnimator();
    return animator ? animator->IsHidden() : !GetSceneObject()->ActiveInHierarchy();
}

void Presentation::Destroy() {
    if (IsDestroyed()) return;
    // OnDestroy comes only later, and until then the view would still take up a place in the
    // sorting and could keep the frame rate high.
    LeaveManagers();
    GetSceneObject()->Destroy();
}

void Presentation::OnDestroy() {
    // Covers a view whose object is destroyed without a call to Destroy. After Destroy this is the
    // second time, so leaving must stand being repeated.
    LeaveManagers();
    InternalOnDestroy();
}

void Presentation::LeaveManagers() {
    if (_sortingManager) _sortingManager->Remove(this);
    _refreshable->RemoveRefreshable();
}

RectTransform* Presentation::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Presentation::SetSafeZoneSettings(SafeZoneSettings* safeZoneSettings) {
    if (auto* safeZones = GetComponent<ISafeZoneSettingsTarget>()) safeZones->ApplySafeZoneSettings(safeZoneSettings);
}

void Presentation::SetLocalizationService(Handle<ILocalizationService> localizationService) {
    // Stored before the update, because overrides of UpdateLocalizations read their texts through
    // the service. Each later call updates the texts again.
    _localizationService = std::move(localizationService);
    UpdateLocalizations();
}

void Presentation::SetSortOrder(int sortOrder) {
    _sortOrder = sortOrder;
    Canvas* canvas = GetComponent<Canvas>();
    // A missing or inactive canvas leaves the order pending. OnEnable tries again, and OnUpdate
    // keeps trying for a canvas that becomes active after the view does.
    _isSortOrderPending = !canvas || !canvas->IsActiveAndEnabled();
    if (_isSortOrderPending) return;
    canvas->SetOverrideSorting(sortOrder != UISortingManager::SORTORDER_NO_OVERRIDE);
    canvas->SetSortingOrder(sortOrder);
}

// The stored order stays, so GetSortOrder still returns it and the next OnEnable applies it again.
void Presentation::DisableSortOrder() {
    Canvas& canvas = Require(GetComponent<Canvas>());
    canvas.SetOverrideSorting(false);
    canvas.SetSortingOrder(UISortingManager::SORTORDER_NO_OVERRIDE);
}

void Presentation::OnEnable() { SetSortOrder(_sortOrder); }

void Presentation::OnFirstFrame() {
    // Recorded before the first layout, so that the next OnUpdate sees no change and does not lay
    // out a second time.
    _lastOrientation = Screen::Orientation();
    UpdateLayout();
}

void Presentation::OnUpdate() {
    if (std::exchange(_lastOrientation, Screen::Orientation()) != Screen::Orientation()) UpdateLayout();
    if (_isSortOrderPending) SetSortOrder(_sortOrder);
}

void Presentation::SetHighRefreshRateManager(HighRefreshRateManager* manager) {
    _refreshable->SetHighRefreshRateManager(manager);
    // Adds the same object that Refreshable::RemoveRefreshable later takes out. The manager must
    // not be null.
    Require(manager).AddRefreshable(_refreshable);
}

HighRefreshRateManager* Presentation::GetHighRefreshRateManager() const {
    return _refreshable->GetHighRefreshRateManager();
}

void Presentation::BeginHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo) {
    _refreshable->BeginHighRefreshRate(contentType, debugInfo);
}

void Presentation::EndHighRefreshRate(HighRefreshRateType contentType, std::string_view debugInfo) {
    _refreshable->EndHighRefreshRate(contentType, debugInfo);
}

void Presentation::TriggerHighRefreshRate(HighRefreshRateType contentType) {
    _refreshable->TriggerHighRefreshRate(contentType);
}

bool Presentation::DidHighRefreshRateJustChange(HighRefreshRateType contentType) const {
    return _refreshable->DidHighRefreshRateJustChange(contentType);
}

void Presentation::CleanHighRefreshRateDirtyFlag(HighRefreshRateType contentType) {
    _refreshable->CleanHighRefreshRateDirtyFlag(contentType);
}

HighRefreshRateType Presentation::GetHighRefreshRateType() const { return _refreshable->GetHighRefreshRateType(); }

} // namespace QudaPlatform
