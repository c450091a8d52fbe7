/*
 * Reads failures kept in exception pointers and puts them into words. The two DescribeException
 * overloads call each other down the chain of inner failures, which ends at one that has none or
 * is not an Exception.
 */
#include "engine/core/Exception.h"

#include "engine/core/Type.h"

namespace Engine {

Exception::Exception(std::string message, std::exception_ptr inner)
    : _message(std::move(message)),
      _inner(std::move(inner)) {} // NOLINT(bugprone-throw-keyword-missing): a failure kept

std::string MessageOf(const std::exception_ptr& error) {
    const auto* exception = ExceptionAs<std::exception>(error);
    return exception ? exception->what() : "";
}

std::string DescribeException(const std::exception& error) {
    std::string text = Type(typeid(error)).Name() + ": " + error.what();
    const auto* ours = dynamic_cast<const Exception*>(&error);
    if (ours && ours->InnerException()) text += " ---> " + DescribeException(ours->InnerException());
    return text;
}

std::string DescribeException(const std::exception_ptr& error) {
    const auto* exception = ExceptionAs<std::exception>(error);
    // A null pointer and a thrown value that is no std::exception, such as an int, both get this
    // text.
    return exception ? DescribeException(*exception) : "Unknown exception";
}

void ThrowNullReference() { throw NullReferenceException("A null or destroyed reference was used."); }

} // namespace Engine
