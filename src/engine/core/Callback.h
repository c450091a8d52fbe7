#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace Engine {

namespace Detail {

/// A bound member function, as a plain function object.
template <class Owner, class Method>
struct MethodCall {
    Owner* Target;
    Method Function;

    template <class... Arguments>
    auto operator()(Arguments&&... arguments) const
        -> decltype((Target->*Function)(std::forward<Arguments>(arguments)...)) {
        return (Target->*Function)(std::forward<Arguments>(arguments)...);
    }
};

/// What makes two callbacks the same: their owner and the bits of their function pointer.
struct CallbackIdentity {
    Handle<const Object> Owner;
    std::size_t Function[2] = {};

    template <class Pointer>
    void SetFunction(Pointer function) {
        std::memcpy(Function, &function, sizeof function);
    }
};

/// The part of a callback that does not depend on its signature.
class CallbackBase {
public:
    /// False when empty, and once the owner is gone.
    explicit operator bool() const;
    bool operator==(const CallbackBase& other) const;
    bool operator==(std::nullptr_t) const { return !*this; }
    bool IsBoundTo(const Object* owner) const;

    CallbackBase() = default;
    CallbackBase(const CallbackBase& other);
    CallbackBase(CallbackBase&& other) noexcept;
    CallbackBase& operator=(const CallbackBase& other);
    CallbackBase& operator=(CallbackBase&& other) noexcept;
    ~CallbackBase();

protected:
    struct Body {
        explicit Body(CallbackIdentity identity);
        virtual ~Body();
        CallbackIdentity Identity;
        int Holders = 1;
    };

    Body* _body = nullptr;
};

/// Vouches that a `CallbackBase` was made with the signature that it is given back.
struct SameSignature {};

/// A handler may take all of a callback's arguments, or none.
template <class Function, class... Arguments>
concept HandlerOf = requires(Function& function) { function(std::declval<Arguments>()...); } ||
                    requires(Function& function) { function(); };

} // namespace Detail

/// What `Bind` gives: it becomes any `Callback` that the function fits.
template <class Function>
struct Bound {
    Detail::CallbackIdentity Identity;
    Function Target;
};

/// Ties a method, or a lambda that captures `this`, to its owner: the callback does nothing once the owner is gone.
/// Two bindings of one method to one owner are equal, so a subscription is removed by binding again.
template <class Owner, class Function>
auto Bind(const Owner& owner, Function function) {
    auto* target = &Require(owner);
    Detail::CallbackIdentity identity{Detail::LifelineOf(Detail::ObjectBehind(target))->Target};
    if constexpr (std::is_member_function_pointer_v<Function>) {
        using Call = Detail::MethodCall<std::remove_pointer_t<decltype(target)>, Function>;
        identity.SetFunction(function);
        return Bound<Call>{std::move(identity), Call{target, function}};
    } else {
        return Bound<Function>{std::move(identity), std::move(function)};
    }
}

template <class Signature = void()>
class Callback;

/// A stored function. Calling one that is empty, or whose owner is gone, does nothing and gives a default result.
/// Copies share the function and are equal.
template <class Result, class... Arguments>
class Callback<Result(Arguments...)> : public Detail::CallbackBase {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    Callback(Detail::SameSignature, const CallbackBase& erased) : CallbackBase(erased) {}

    template <class Function>
        requires(!std::is_same_v<Function, Callback> && Detail::HandlerOf<Function, Arguments...>)
    Callback(Function function) {
        Detail::CallbackIdentity identity;
        if constexpr (std::is_pointer_v<Function>) identity.SetFunction(function);
        _body = new Stored<Function>(std::move(identity), std::move(function));
    }

    template <class Function>
        requires Detail::HandlerOf<Function, Arguments...>
    Callback(Bound<Function> bound) {
        _body = new Stored<Function>(std::move(bound.Identity), std::move(bound.Target));
    }

    Result operator()(Arguments... arguments) const {
        if (!*this) {
            if constexpr (std::is_void_v<Result> || std::is_default_constructible_v<Result>)
                return Result();
            else
                ThrowNullReference();
        }
        // The function may replace the very callback that it was called through.
        const Callback running = *this;
        return static_cast<Invocable*>(running._body)->Invoke(std::forward<Arguments>(arguments)...);
    }

private:
    struct Invocable : Body {
        using Body::Body;
        virtual Result Invoke(Arguments&&... arguments) = 0;
    };

    template <class Function>
    struct Stored final : Invocable {
        Stored(Detail::CallbackIdentity identity, Function&& function)
            : Invocable(std::move(identity)), Target(std::move(function)) {}

        Result Invoke([[maybe_unused]] Arguments&&... arguments) override {
            if constexpr (requires { Target(static_cast<Arguments&&>(arguments)...); })
                return static_cast<Result>(Target(static_cast<Arguments&&>(arguments)...));
            else
                return static_cast<Result>(Target());
        }

        Function Target;
    };
};

/// A callback without a result: `Action<>`, `Action<int, bool>`.
template <class... Arguments>
using Action = Callback<void(Arguments...)>;

} // namespace Engine
