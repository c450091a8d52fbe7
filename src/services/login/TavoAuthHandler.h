#pragma once

#include <string>
#include <vector>

#include "engine/async/Wait.h"
#include "engine/core/Describe.h"

namespace QudaPlatform {

using namespace Engine;

/// The members are named as the host writes them.
struct UserInfo {
    std::string id;
    std::string nickname;
    int age = 0;
    std::vector<std::string> consents;
    std::string country;
    bool isAdult = false;
    bool isEmailVerified = false;
    bool isVPCVerified = false;
    DESCRIBE(UserInfo, id, nickname, age, consents, country, isAdult, isEmailVerified, isVPCVerified)
};

struct LoginResult {
    bool success = false;
    UserInfo user;
    DESCRIBE(LoginResult, success, user)
};

/// Asks the host to log the user in.
class ITavoAuthHandler {
public:
    virtual ~ITavoAuthHandler() = default;
    virtual Task<LoginResult> Login() = 0;
};

/// Stands in when the host offers no login, so that a screen that asks always gets an answer.
class DefaultTavoAuthHandler final : public Object, public virtual ITavoAuthHandler {
public:
    Task<LoginResult> Login() override {
        co_await Delay(1000ms);
        co_return LoginResult{};
    }
};

} // namespace QudaPlatform
