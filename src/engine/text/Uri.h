#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// An absolute address in its normalised, escaped form.
struct Uri {
    /// In lower case, like the host.
    std::string Scheme;
    std::string UserInfo;
    std::string Host;
    /// The port that was named, else the scheme's own, else -1.
    int Port = -1;
    /// Starts with "/"; "." and ".." segments are resolved.
    std::string AbsolutePath;
    /// With its "?", or empty.
    std::string Query;
    /// With its "#", or empty.
    std::string Fragment;

    /// Reads an address with a scheme, or an absolute file path, which becomes a "file" address.
    static std::optional<Uri> TryParse(std::string_view text);
    /// Throws `FormatException` where `TryParse` gives nothing.
    static Uri Parse(std::string_view text);

    /// Percent-encodes all but letters, digits and "-._~".
    static std::string EscapeDataString(std::string_view text);
    /// Percent-encodes blanks, control characters, bytes beyond ASCII and the given characters.
    static std::string Escape(std::string_view text, std::string_view characters);
    static std::string UnescapeDataString(std::string_view text);

    bool IsFile() const { return Scheme == "file"; }
    std::string AbsoluteUri() const;
    /// The host, with the port unless it is the scheme's own.
    std::string Authority() const;
    std::string PathAndQuery() const { return AbsolutePath + Query; }
    /// The unescaped path, as the file system wants it.
    std::string LocalPath() const { return UnescapeDataString(AbsolutePath); }
    /// "/a/b.png" gives "/", "a/" and "b.png".
    std::vector<std::string> Segments() const;
    /// The unescaped value of the first query pair with that key.
    std::optional<std::string> QueryValue(std::string_view key) const;
    /// The same address whose query gives that value for the key: the first pair with the key takes it and the others
    /// go, or a pair is added at the end. Other pairs keep their place and their form.
    Uri WithQueryValue(std::string_view key, std::string_view value) const;
    std::string ToString() const { return AbsoluteUri(); }

    bool operator==(const Uri&) const = default;
};

} // namespace Engine
