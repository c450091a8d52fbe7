#pragma once

namespace Engine {

/// Owns one GL object, which is made when it is first needed.
class GpuResource {
public:
    enum class Kind { Texture, Buffer, VertexArray, Renderbuffer };

    /// The resources that are constructed while one of these lives never count as live.
    struct UncountedScope {
        UncountedScope() { ++_uncountedScopes; }
        ~UncountedScope() { --_uncountedScopes; }
    };

    explicit GpuResource(Kind kind) : _kind(kind) {}
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
    ~GpuResource() { Release(); }

    /// The GL name; this creates the object, and the GL context before it, if need be.
    unsigned Acquire();
    void Release();
    bool Exists() const { return _name != 0; }

    /// How many exist now.
    static int LiveCount();

private:
    static inline int _uncountedScopes = 0;

    Kind _kind;
    bool _isCounted = _uncountedScopes == 0;
    unsigned _name = 0;
};

} // namespace Engine
