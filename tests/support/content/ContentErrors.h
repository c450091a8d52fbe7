/*
 * Records reported content errors as pairs of type and message, which a test reads whole or
 * filtered by type.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/entities/Asset.h"
#include "engine/core/Object.h"

namespace Testing {

/// A content checker that keeps every error it hears of, in order.
struct ContentErrors final : Engine::Object, virtual QudaPlatform::IContentChecker {
    void RecordError(QudaPlatform::ContentErrorType type, const std::string& message) override {
        Errors.emplace_back(type, message);
    }

    // Returns copies in the order of arrival, with duplicates kept, and an empty list when nothing
    // of that type was recorded.
    std::vector<std::string> MessagesOf(QudaPlatform::ContentErrorType type) const {
        std::vector<std::string> messages;
        for (const auto& [kind, message] : Errors)
            if (kind == type) messages.push_back(message);
        return messages;
    }

    std::vector<std::pair<QudaPlatform::ContentErrorType, std::string>> Errors;
};

} // namespace Testing
