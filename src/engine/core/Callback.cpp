/*
 * Shares one counted body among the copies of a callback: a copy adds a holder, a move hands its
 * own over, and the last holder deletes the body. The count changes atomically, so copies may come
 * and go on different threads.
 */
#include "engine/core/Callback.h"

#include <algorithm>
#include <atomic>

namespace Engine::Detail {

CallbackBase::Body::Body(CallbackIdentity identity) : Identity(std::move(identity)) {}
CallbackBase::Body::~Body() = default;

CallbackBase::CallbackBase(const CallbackBase& other) : _body(other._body) {
    if (_body) ++std::atomic_ref(_body->Holders);
}

CallbackBase::CallbackBase(CallbackBase&& other) noexcept : _body(std::exchange(other._body, nullptr)) {}

CallbackBase& CallbackBase::operator=(const CallbackBase& other) { return *this = CallbackBase(other); }

CallbackBase& CallbackBase::operator=(CallbackBase&& other) noexcept {
    // The old body leaves with `taken`. Moving a callback onto itself empties it and swaps the
    // body back.
    CallbackBase taken(std::move(other));
    std::swap(_body, taken._body);
    return *this;
}

CallbackBase::~CallbackBase() {
    if (_body && --std::atomic_ref(_body->Holders) == 0) delete _body;
}

CallbackBase::operator bool() const {
    return _body && (!_body->Identity.Owner.Identity() || _body->Identity.Owner.IsAlive());
}

bool CallbackBase::IsBoundTo(const Object* owner) const {
    return _body && _body->Identity.Owner.Identity() == LifelineOf(owner);
}

bool CallbackBase::operator==(const CallbackBase& other) const {
    if (_body == other._body) return true;
    if (!_body || !other._body) return false;
    const CallbackIdentity& mine = _body->Identity;
    const CallbackIdentity& theirs = other._body->Identity;
    // Lambdas leave the function bits zero, so two of one owner would look alike; they are equal
    // only when they share a body.
    const bool isLambda = mine.Function[0] == 0;
    return !isLambda && mine.Owner.Identity() == theirs.Owner.Identity() &&
           std::ranges::equal(mine.Function, theirs.Function);
}

} // namespace Engine::Detail
