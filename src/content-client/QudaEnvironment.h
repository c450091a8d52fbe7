#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace QudaApiClient {

/// Where the content service is reached: an immutable value that compares by kind and content.
class QudaEnvironment {
public:
    virtual ~QudaEnvironment() = default;

    /// An absolute https address of a host, without a path or a trailing "/".
    const std::string& BaseUrl() const { return _baseUrl; }

    /// "Kind { BaseUrl = ... }".
    virtual std::string ToString() const;
    virtual std::size_t Hash() const;
    virtual std::shared_ptr<const QudaEnvironment> Clone() const = 0;

    bool operator==(const QudaEnvironment& other) const;

protected:
    explicit QudaEnvironment(std::string baseUrl) : _baseUrl(std::move(baseUrl)) {}

    virtual std::string_view KindName() const = 0;
    /// Called only with an environment of the same kind.
    virtual bool EqualsSameKind(const QudaEnvironment& other) const { return _baseUrl == other._baseUrl; }

private:
    std::string _baseUrl;
};

/// The production service, whose address is a setting.
class QudaEnvironmentProd final : public QudaEnvironment {
public:
    QudaEnvironmentProd();

    std::shared_ptr<const QudaEnvironment> Clone() const override;

private:
    std::string_view KindName() const override { return "QudaEnvironmentProd"; }
};

/// The content service behind the edge, which admits only requests that carry its token.
class QudaEnvironmentContent final : public QudaEnvironment {
public:
    /// Throws `ArgumentNullException` for an empty token.
    explicit QudaEnvironmentContent(std::string token);

    /// A secret: no text form, log or listing shows it.
    const std::string& Token() const { return _token; }

    std::size_t Hash() const override;
    std::shared_ptr<const QudaEnvironment> Clone() const override;

private:
    std::string_view KindName() const override { return "QudaEnvironmentContent"; }
    bool EqualsSameKind(const QudaEnvironment& other) const override;

    std::string _token;
};

} // namespace QudaApiClient

template <>
struct std::hash<QudaApiClient::QudaEnvironment> {
    std::size_t operator()(const QudaApiClient::QudaEnvironment& environment) const { return environment.Hash(); }
};
