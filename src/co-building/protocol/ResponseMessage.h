#pragma once

#include <string>
#include <string_view>

#include "engine/core/Describe.h"

namespace QudaPlatform::CoBuilding {

/// The outcome of an action, and the vocabulary of outcomes and connection errors that error events carry.
struct ResponseMessage {
    /// A successful response; never raised as an error. The spelling is the server's.
    static constexpr std::string_view SuccesfullRequest = "succesfull-request";
    static constexpr std::string_view BadRequest = "bad-request";
    static constexpr std::string_view InternalServerError = "internal-server-error";
    /// A message that no handler accepted.
    static constexpr std::string_view MessageParsingError = "message-parsing-error";
    /// The connection was lost, or closed without being asked to.
    static constexpr std::string_view ConnectionError = "connection-error";
    /// The socket reported an error.
    static constexpr std::string_view SocketConnectionError = "socket-connection-error";
    /// No valid access token for the connection.
    static constexpr std::string_view TokenFailure = "not-a-valid-token";
    /// Never produced by the connection; the error screens handle it.
    static constexpr std::string_view WrongClientProtocol = "wrong-client-version";

    /// One of the texts above; a server writes "bad-request" for a refused action.
    std::string Type;
    bool IsSuccess = false;
    /// 200 success, 400 bad request, 500 server fault.
    int StatusCode = 0;
    std::string Message;

    DESCRIBE(ResponseMessage, Type, IsSuccess, StatusCode, Message)
};

} // namespace QudaPlatform::CoBuilding
