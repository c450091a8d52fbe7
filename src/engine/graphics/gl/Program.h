#pragma once

#include "engine/graphics/Shader.h"

#include <epoxy/gl.h>

namespace Engine::Gl {

/// The places where a draw finds its values: the first that has one wins, and the globals come last.
struct PropertySources {
    const PropertyStore* Block = nullptr;
    const PropertyStore* Material = nullptr;

    const PropertyValue* Find(PropertyId id) const;
};

/// One compiled variant of a shader, which remembers the values of its uniforms so as to send only changes.
class Program {
public:
    /// Throws with the compiler's log.
    Program(const Shader& shader, const std::string& defines, const std::string& source);

    /// Makes this the current program, with its uniforms and textures.
    void Use(const PropertySources& sources);
    bool WritesSecondTarget() const { return _writesSecondTarget; }

private:
    struct Uniform {
        PropertyId Id;
        GLint Location;
        GLenum Type;
        int Components;
        std::vector<float> Sent;
    };

    struct TextureSlot {
        PropertyId Id;
        GLenum Type;
        GLint Unit;
        DefaultTexture Default;
    };

    void AttachStage(GLenum stage, const std::string& source, const std::string& shaderName) const;
    void ReadInterface(const Shader& shader);
    static void Send(Uniform& uniform, const PropertyValue* value);
    static void Bind(const TextureSlot& slot, Texture* texture);

    GLuint _name = 0;
    bool _writesSecondTarget = false;
    std::vector<Uniform> _uniforms;
    std::vector<TextureSlot> _textures;
};

/// The vertex input that holds the pose, in four columns from this location on: an array of poses, one for each
/// instance, or one value for a whole draw.
inline constexpr GLuint OBJECT_TO_WORLD_LOCATION = 8;
/// Where the values that instances carry of their own begin: one input for each of the shader's instanced properties.
inline constexpr GLuint INSTANCE_VALUES_LOCATION = OBJECT_TO_WORLD_LOCATION + 4;

/// The sized GL format of a texture.
GLenum InternalFormat(const Texture& texture);
/// Uploads bind to this unit, so that they disturb no draw that is being set up.
inline constexpr GLenum UPLOAD_UNIT = GL_TEXTURE31;

} // namespace Engine::Gl
