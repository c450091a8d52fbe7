/*
 * Turns a child's creation into a request that climbs from the parent, and records the control
 * that comes back through OnComplete. The list holds references to the children until they are
 * removed or disposed.
 */
#include "framework/agents/ControlFactory.h"

#include "engine/core/Collections.h"

namespace QudaPlatform {

ControlFactory::ControlFactory(IMediator* owner, IMediator* parent) : _owner(owner), _parent(parent) {}

IControl* ControlFactory::Send(CreateControlEventArgument& request, std::optional<SortOrderArgument> sortOrder,
                               RectTransform* presentationRoot) {
    IControl* created = nullptr;
    request.PresentationRoot = presentationRoot;
    request.SortOrderArgument = std::move(sortOrder);
    request.Parent = _owner;
    // The callback writes to a local of this call, so it must run before Notify returns; if nobody
    // invokes it, the result stays null.
    request.OnComplete = [this, &created](IControl& control) {
        _immediateChildren.emplace_back(control);
        created = &control;
    };
    _parent->Notify(request);
    return created;
}

bool ControlFactory::RemoveChild(const IControl* child) { return RemoveFirst(_immediateChildren, child); }

DebugAnswer ControlFactory::HandleRequestForChildren(const DebugRequest& request) const {
    for (const Ref<IControl>& child : GetChildren())
        if (DebugAnswer answer = child->HandleDebugRequest(request)) return answer;
    return nullptr;
}

void ControlFactory::DisposeChildren() {
    // Over a copy: a child's last event may make its parent remove a sibling.
    for (const Ref<IControl>& child : GetChildren()) child->Dispose();
    _immediateChildren.clear();
}

void ControlFactory::Dispose() {
    // The handles are cleared last, since Send needs them for as long as children are being
    // disposed.
    DisposeChildren();
    _parent = nullptr;
    _owner = nullptr;
}

} // namespace QudaPlatform
