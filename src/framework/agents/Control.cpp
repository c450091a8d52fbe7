/*
 * Implements the life of a control and the routes through the agent tree. Events climb by Notify
 * from parent to parent, while debug requests descend through HandleDebugRequest. Children are
 * made and held by a ControlFactory that exists from Construct until Dispose. Disposal runs once,
 * and afterwards the control has no parent, reports no children and answers no request.
 */
#include "framework/agents/Control.h"

#include "framework/agents/ControlTypes.h"

namespace QudaPlatform {
namespace {

/// Tools address controls by class: an interface of that name does not match.
bool IsSubTypeOfGenericTypeDefinition(Type potentialSubtype, std::string_view className) {
    const Type root = TypeOf<Object>();
    return std::ranges::any_of(potentialSubtype.Lineage(), [&](Type type) {
        // Object is left out, so its name does not match every control; a type that does not
        // derive from Object is an interface here and is skipped.
        const bool isClass = type != root && type.Is(root);
        return isClass &&
               (className == type.Name() || className == type.FullName() || className == type.DefinitionName());
    });
}

} // namespace

DebugAnswer Handled() { return std::make_shared<DebugRequestResponse>(); }
DebugAnswer DebugRequest::GetDefaultResponse() const { return DebugRequestResult<bool>::Empty(); }

ControlBase::ControlBase(Presentation* view, Abstraction* data, IMediator* parent)
    : Parent(parent), _view(view), _data(data) {}

void ControlBase::Construct() {
    ControlTypes::Note(GetType());
    // CreateChild goes through this factory, so an override of Construct must call the base before
    // it creates children.
    _controlFactory = Make<ControlFactory>(this, Parent);
}

void ControlBase::Notify(EventArgument& event) {
    if (Parent) Parent->Notify(event);
}

void ControlBase::Dispose() {
    // OnDestroy calls Dispose as well, so the flag is set before Destroy and any later or nested
    // call returns here.
    if (std::exchange(_isDisposed, true)) return;
    Destroy();
    OnDispose();
    if (_controlFactory) _controlFactory->Dispose();
    _controlFactory = nullptr;
    // Cleared only after the children are disposed, because their last events still climb through
    // this control to its parent.
    Parent = nullptr;
    if (_view) _view->Destroy();
    if (_data) _data->Dispose();
}

bool ControlBase::RemoveChild(const IControl* control) {
    return _controlFactory && _controlFactory->RemoveChild(control);
}

std::vector<Ref<IControl>> ControlBase::GetChildren() const {
    return _controlFactory ? _controlFactory->GetChildren() : std::vector<Ref<IControl>>{};
}

UISortingManager* ControlBase::GetSortingManager() const { return _view ? _view->GetSortingManager() : nullptr; }

void ControlBase::SetSafeZoneSettings(SafeZoneSettings* safeZoneSettings) {
    _view->SetSafeZoneSettings(safeZoneSettings);
}

DebugAnswer ControlBase::HandleDebugRequest(const DebugRequest& request) {
    if (_isDisposed) return nullptr;
    if (DebugAnswer answer = OnHandleDebugRequest(request)) return answer;
    // A match alone does not end the walk: when AnswerAddressedRequest returns null, the view and
    // the children are still asked, so a hidden control does not stop the search for a showing one
    // below it.
    if (const auto* addressed = request.As<DebugRequestControl>(); addressed && FilterControl(*addressed))
        if (DebugAnswer answer = AnswerAddressedRequest(*addressed)) return answer;
    if (DebugAnswer answer = _view->HandleDebugRequest(request)) return answer;
    return _controlFactory ? _controlFactory->HandleRequestForChildren(request) : nullptr;
}

bool ControlBase::FilterControl(const DebugRequestControl& request) const {
    if (!IsSubTypeOfGenericTypeDefinition(GetType(), request.Type)) return false;
    // A control without a parent fails any request that names a ParentType.
    return !request.ParentType || (Parent && IsSubTypeOfGenericTypeDefinition(TypeOf(*Parent), *request.ParentType));
}

DebugAnswer ControlBase::AnswerAddressedRequest(const DebugRequestControl& request) {
    if (const auto* setState = request.As<DebugRequestControlSetState>())
        return HandleDebugRequestControlSetState(*setState);
    if (const auto* send = request.As<DebugRequestControlSendEventArgument>()) {
        // The virtual Notify is used, so this control's own override sees the event first, as if a
        // child had raised it.
        Notify(Require(send->EventArgument));
        return Handled();
    }
    const bool isShowing = _view->IsShowing();
    // A view that is neither showing nor hidden gives no status, and the request moves on.
    if (request.As<DebugRequestControlStatus>() && (isShowing || _view->IsHidden()))
        return DebugRequestResult<bool>::Of(isShowing);
    if (request.As<DebugRequestControlActiveInstance>() && isShowing)
        return DebugRequestResult<Handle<IControl>>::Of(this);
    if (request.As<DebugRequestPresentationActiveInstance>() && isShowing)
        return DebugRequestResult<Handle<IPresentation>>::Of(_view);
    return nullptr;
}

DebugAnswer ControlBase::HandleDebugRequestControlSetState(const DebugRequestControlSetState& request) {
    auto* control = dynamic_cast<IShowHideControl*>(this);
    if (!control) return nullptr;
    if (request.Immediate)
        request.Enable ? control->ShowImmediate() : control->HideImmediate();
    else
        request.Enable ? control->Show() : control->Hide();
    return Handled();
}

} // namespace QudaPlatform
