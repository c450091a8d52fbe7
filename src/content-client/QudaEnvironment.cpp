/*
 * Gives service environments their text form, hash, equality and copies, with each concrete kind
 * taking its address from a setting when it is built. Equality and hash both start from the kind
 * and the address, and the content kind adds its token to both, so equal environments keep equal
 * hashes.
 */
#include "content-client/QudaEnvironment.h"

#include <functional>
#include <typeinfo>

#include "engine/core/Exception.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"

namespace QudaApiClient {

std::string QudaEnvironment::ToString() const {
    return Engine::Format("{0} {{ BaseUrl = {1} }}", KindName(), _baseUrl);
}

std::size_t QudaEnvironment::Hash() const {
    return std::hash<std::string_view>()(KindName()) * 31 + std::hash<std::string>()(_baseUrl);
}

bool QudaEnvironment::operator==(const QudaEnvironment& other) const {
    // The type check comes first because `EqualsSameKind` may cast `other` to its own kind without
    // a check.
    return typeid(*this) == typeid(other) && EqualsSameKind(other);
}

QudaEnvironmentProd::QudaEnvironmentProd()
    : QudaEnvironment(Engine::Settings::GetString("contentService.production")) {}

std::shared_ptr<const QudaEnvironment> QudaEnvironmentProd::Clone() const {
    return std::make_shared<QudaEnvironmentProd>(*this);
}

// The address setting is read before the token is checked, since the base is built before the body
// runs.
QudaEnvironmentContent::QudaEnvironmentContent(std::string token)
    : QudaEnvironment(Engine::Settings::GetString("contentService.content")), _token(std::move(token)) {
    if (_token.empty()) throw Engine::ArgumentNullException("Token cannot be null or empty.");
}

std::size_t QudaEnvironmentContent::Hash() const {
    return QudaEnvironment::Hash() * 31 + std::hash<std::string>()(_token);
}

std::shared_ptr<const QudaEnvironment> QudaEnvironmentContent::Clone() const {
    return std::make_shared<QudaEnvironmentContent>(*this);
}

bool QudaEnvironmentContent::EqualsSameKind(const QudaEnvironment& other) const {
    return QudaEnvironment::EqualsSameKind(other) && _token == static_cast<const QudaEnvironmentContent&>(other)._token;
}

} // namespace QudaApiClient
