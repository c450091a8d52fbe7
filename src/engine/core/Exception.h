#pragma once

#include <exception>
#include <string>

namespace Engine {

/// The root of everything that the library throws. A subclass needs only `using Exception::Exception;`.
class Exception : public std::exception {
public:
    explicit Exception(std::string message = {}, std::exception_ptr inner = nullptr);

    const std::string& Message() const { return _message; }
    /// The failure that caused this one, or null.
    const std::exception_ptr& InnerException() const { return _inner; }
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
    std::exception_ptr _inner;
};

// clang-format off
struct ArgumentException : Exception { using Exception::Exception; };
struct ArgumentNullException : ArgumentException { using ArgumentException::ArgumentException; };
struct ArgumentOutOfRangeException : ArgumentException { using ArgumentException::ArgumentException; };
struct FormatException : Exception { using Exception::Exception; };
struct InvalidCastException : Exception { using Exception::Exception; };
struct InvalidOperationException : Exception { using Exception::Exception; };
struct IOException : Exception { using Exception::Exception; };
struct DirectoryNotFoundException : IOException { using IOException::IOException; };
struct FileNotFoundException : IOException { using IOException::IOException; };
/// The system refused access to a file or folder.
struct UnauthorizedAccessException : IOException { using IOException::IOException; };
struct KeyNotFoundException : Exception { using Exception::Exception; };
struct NotSupportedException : Exception { using Exception::Exception; };
struct NullReferenceException : Exception { using Exception::Exception; };
struct OverflowException : Exception { using Exception::Exception; };
struct TimeoutException : Exception { using Exception::Exception; };
// clang-format on

/// Ends a task that was cancelled. It is never logged as a failure.
struct OperationCanceledException : Exception {
    explicit OperationCanceledException(std::string message = "The operation was canceled.")
        : Exception(std::move(message)) {}
};

std::string MessageOf(const std::exception_ptr& error);

/// "Type: message", followed by the inner failures.
std::string DescribeException(const std::exception& error);
std::string DescribeException(const std::exception_ptr& error);

/// The exception as a `T`, or null when it is something else. Valid while `error` lives.
template <class T>
const T* ExceptionAs(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const T& match) {
        return &match;
    } catch (...) {
        return nullptr;
    }
    return nullptr;
}

[[noreturn]] void ThrowNullReference();

/// Checked dereference of a pointer or an optional.
template <class Nullable>
decltype(auto) Require(Nullable&& value) {
    if (!value) ThrowNullReference();
    return *value;
}

} // namespace Engine
