#include "engine/net/Http.h"

#include <future>

#include "engine/net/HttpTransfer.h"
#include "engine/text/Strings.h"

namespace Engine {

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) {
    for (const auto& [name, value] : fields) Set(name, value);
}

void HttpHeaders::Set(std::string name, std::string value) {
    std::erase_if(_fields, [&](const Field& field) { return Strings::EqualsIgnoreCase(field.first, name); });
    _fields.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    for (const Field& field : _fields) {
        if (Strings::EqualsIgnoreCase(field.first, name)) return field.second;
    }
    return std::nullopt;
}

std::string HttpResponse::Text() const { return std::string(Strings::WithoutByteOrderMark(AsText(Body))); }

HttpResponse SendBlocking(HttpRequest request) {
    const auto answer = std::make_shared<std::promise<HttpResponse>>();
    std::future<HttpResponse> response = answer->get_future();
    HttpTransfer::Start(std::move(request),
                        [answer](HttpResponse received) { answer->set_value(std::move(received)); });
    return response.get();
}

} // namespace Engine
