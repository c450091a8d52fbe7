/*
 * Stores header fields in a list, with a map from lower-case names to places in it, and sends a
 * request while the caller waits.
 */
#include "engine/net/Http.h"

#include <future>

#include "engine/net/HttpTransfer.h"
#include "engine/text/Strings.h"

namespace Engine {
namespace {

/// Field names are ASCII; other bytes are kept as they are.
std::string KeyOf(std::string_view name) {
    std::string key(name);
    for (char& character : key)
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    return key;
}

} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) {
    for (const auto& [name, value] : fields) Set(name, value);
}

void HttpHeaders::Set(std::string name, std::string value) {
    // Fields are never removed, so a stored place stays right. Setting "Accept" and then "ACCEPT"
    // leaves one field at its first place, with the newer spelling and value.
    const auto [place, isNew] = _places.try_emplace(KeyOf(name), _fields.size());
    if (isNew)
        _fields.emplace_back(std::move(name), std::move(value));
    else
        _fields[place->second] = {std::move(name), std::move(value)};
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    const auto place = _places.find(KeyOf(name));
    if (place == _places.end()) return std::nullopt;
    return _fields[place->second].second;
}

std::string HttpResponse::Text() const { return std::string(Strings::WithoutByteOrderMark(AsText(Body))); }

HttpResponse SendBlocking(HttpRequest request) {
    // Shared with the callback, as `get` can return while `set_value` is still finishing on
    // another thread; the promise must outlive both.
    const auto answer = std::make_shared<std::promise<HttpResponse>>();
    std::future<HttpResponse> response = answer->get_future();
    HttpTransfer::Start(std::move(request),
                        [answer](HttpResponse received) { answer->set_value(std::move(received)); });
    return response.get();
}

} // namespace Engine
