/*
 * Compiles and links a shader's source into a GL program, then feeds it uniforms and textures each
 * time it is used. The constructor ends by reading the linked interface into two lists, one of
 * plain uniforms and one of textures, and `Use` walks both. Uniforms are compared with the values
 * last sent, while textures are bound afresh on each use, since other programs share the same
 * units. Sampler objects and default textures are made on first need and shared between programs.
 */
#include "engine/graphics/gl/Program.h"

#include "engine/graphics/gl/Context.h"

namespace Engine::Gl {
namespace {

// GLSL wants `#version` ahead of everything else, so this text comes before the defines.
constexpr const char* PREAMBLE = "#version 320 es\n"
                                 "precision highp float;\n"
                                 "precision highp int;\n"
                                 "precision highp sampler2D;\n";
constexpr int MAX_LOG_LENGTH = 4096;

/// Zero for a sampler or an image.
int ComponentsOf(GLenum type) {
    // The result steers `ReadInterface`: a positive count makes a plain uniform, zero a texture
    // slot.
    switch (type) {
    case GL_FLOAT:
    case GL_INT:
    case GL_BOOL: return 1;
    case GL_FLOAT_VEC2: return 2;
    case GL_FLOAT_VEC3: return 3;
    case GL_FLOAT_VEC4: return 4;
    case GL_FLOAT_MAT4: return 16;
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_SAMPLER_CUBE:
    case GL_IMAGE_2D: return 0;
    default: throw NotSupportedException(fmt::format("Uniforms of GL type {:#x} are not supported", type));
    }
}

/// Name 0 samples as opaque black, which is all that an unset cube or shadow map needs.
GLuint DefaultTextureName(DefaultTexture kind) {
    // Indexed by the value of `DefaultTexture`, so the order must match that enumeration.
    static constexpr Color32 PIXELS[] = {{255, 255, 255}, {0, 0, 0, 0}, {128, 128, 128}, {128, 128, 255}};
    static GLuint names[std::size(PIXELS)];
    GLuint& name = names[static_cast<int>(kind)];
    if (name == 0) {
        glGenTextures(1, &name);
        glActiveTexture(UPLOAD_UNIT);
        glBindTexture(GL_TEXTURE_2D, name);
        // A single texel is a full mipmap chain in itself, so the texture is complete under GL's
        // default filter and `Bind` can use it without a sampler object.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &PIXELS[static_cast<int>(kind)]);
    }
    return name;
}

// Keeps one sampler object for each combination of settings, at most 3 * 3 * 3 * 2 * 2 = 108, so
// that textures with equal settings share one.
GLuint SamplerFor(const Texture& texture, bool compares) {
    static constexpr GLint WRAPS[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
    static constexpr GLint MIP_FILTERS[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
                                            GL_LINEAR_MIPMAP_LINEAR};
    static GLuint samplers[3][3][3][2][2];

    // Depths can be filtered only while they are compared.
    const bool isRawDepth = texture.Format() == TextureFormat::Depth && !compares;
    const int filter = static_cast<int>(isRawDepth ? FilterMode::Point : texture.Filter);
    const int wrapU = static_cast<int>(texture.WrapU);
    const int wrapV = static_cast<int>(texture.WrapV);
    const bool hasMipmaps = texture.MipmapCount() > 1;
    GLuint& sampler = samplers[wrapU][wrapV][filter][hasMipmaps][compares];
    if (sampler == 0) {
        // Magnifying has no mipmap filters, and minifying takes one only when there are further
        // levels. Filter 1 thus minifies with `GL_LINEAR_MIPMAP_NEAREST` when there are mipmaps
        // and with `GL_LINEAR` when there are none.
        const GLint plainFilter = filter == 0 ? GL_NEAREST : GL_LINEAR;
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, WRAPS[wrapU]);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, WRAPS[wrapV]);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, plainFilter);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, hasMipmaps ? MIP_FILTERS[filter] : plainFilter);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, compares ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
    }
    return sampler;
}

} // namespace

const PropertyValue* PropertySources::Find(PropertyId id) const {
    // Either store may be null, and is then passed over.
    for (const PropertyStore* store : {Block, Material})
        if (const PropertyValue* value = store ? store->Find(id) : nullptr) return value;
    return Shader::Globals().Find(id);
}

Program::Program(const Shader& shader, const std::string& defines, const std::string& source) {
    EnsureContext();
    _name = glCreateProgram();
    // When a constructor throws, no object is left to own the name, so it is deleted here.
    try {
        const auto stageSource = [&](const char* stage) {
            return fmt::format("{}#define {}\n{}#line 1\n{}", PREAMBLE, stage, defines, source);
        };
        if (shader.IsCompute()) {
            AttachStage(GL_COMPUTE_SHADER, stageSource("COMPUTE"), shader.Name());
        } else {
            AttachStage(GL_VERTEX_SHADER, stageSource("VERTEX"), shader.Name());
            AttachStage(GL_FRAGMENT_SHADER, stageSource("FRAGMENT"), shader.Name());
        }
        glLinkProgram(_name);
        GLint isLinked = 0;
        glGetProgramiv(_name, GL_LINK_STATUS, &isLinked);
        if (!isLinked) {
            char log[MAX_LOG_LENGTH] = {};
            glGetProgramInfoLog(_name, sizeof log, nullptr, log);
            throw FormatException(fmt::format("Shader {} does not link: {}", shader.Name(), log));
        }
        ReadInterface(shader);
    } catch (...) {
        glDeleteProgram(_name);
        throw;
    }
}

void Program::AttachStage(GLenum stage, const std::string& source, const std::string& shaderName) const {
    const GLuint name = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(name, 1, &text, nullptr);
    glCompileShader(name);
    GLint isCompiled = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &isCompiled);
    char log[MAX_LOG_LENGTH] = {};
    glGetShaderInfoLog(name, sizeof log, nullptr, log);
    glAttachShader(_name, name);
    // An attached shader is only marked here and goes when the program does. Attaching before the
    // check lets a stage that failed to compile go the same way.
    glDeleteShader(name);
    if (!isCompiled) throw FormatException(fmt::format("Shader {} does not compile: {}", shaderName, log));
}

void Program::ReadInterface(const Shader& shader) {
    GLint outputs = 0;
    glGetProgramInterfaceiv(_name, GL_PROGRAM_OUTPUT, GL_ACTIVE_RESOURCES, &outputs);
    _writesSecondTarget = outputs > 1;

    GLint count = 0;
    glGetProgramiv(_name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        char text[128];
        GLint length = 0;
        GLenum type = 0;
        glGetActiveUniform(_name, index, sizeof text, nullptr, &length, &type, text);
        // GL reports an array as `name[0]`; the property goes by the part before the bracket.
        const std::string_view name(text, std::strcspn(text, "["));
        const GLint location = glGetUniformLocation(_name, text);
        if (const int components = ComponentsOf(type)) {
            // `Sent` starts as zeros, which is also what GL gives uniforms at linking, so a first
            // value of zero need not be sent. An array of ten vec4 keeps 4 * 10 = 40 floats.
            _uniforms.push_back({name, location, type, components, std::vector<float>(components * length)});
        } else {
            // A sampler is given its place in the list as its unit. An image has its unit fixed by
            // the shader's own layout, which GL ES does not let a uniform call change, so it is
            // read back.
            auto unit = static_cast<GLint>(_textures.size());
            if (type == GL_IMAGE_2D)
                glGetUniformiv(_name, location, &unit);
            else
                glProgramUniform1i(_name, location, unit);
            _textures.push_back({name, type, unit, shader.DefaultTextureOf(name)});
        }
    }
}

void Program::Use(const PropertySources& sources) {
    // Comes first, because the `glUniform` calls in `Send` act on the current program.
    glUseProgram(_name);
    for (Uniform& uniform : _uniforms) Send(uniform, sources.Find(uniform.Id));
    for (const TextureSlot& slot : _textures) {
        const PropertyValue* value = sources.Find(slot.Id);
        Bind(slot, value ? value->Texture.Get() : nullptr);
    }
}

void Program::Send(Uniform& uniform, const PropertyValue* value) {
    std::span<const float> numbers;
    if (value)
        numbers =
            value->Numbers.empty() ? std::span<const float>(&value->ShaderVector.x, 4) : std::span(value->Numbers);
    bool hasChanged = false;
    for (size_t i = 0; i < uniform.Sent.size(); ++i) {
        // Missing numbers count as zero and surplus ones are ignored: a mat4 given just a vector
        // gets its four numbers and twelve zeros.
        const float number = i < numbers.size() ? numbers[i] : 0;
        // `|=` does not stop at the first difference, so each number is stored for the next
        // comparison.
        hasChanged |= std::exchange(uniform.Sent[i], number) != number;
    }
    if (!hasChanged) return;

    const float* data = uniform.Sent.data();
    const auto count = static_cast<GLsizei>(uniform.Sent.size() / uniform.Components);
    switch (uniform.Type) {
    case GL_FLOAT: return glUniform1fv(uniform.Location, count, data);
    case GL_FLOAT_VEC2: return glUniform2fv(uniform.Location, count, data);
    case GL_FLOAT_VEC3: return glUniform3fv(uniform.Location, count, data);
    case GL_FLOAT_VEC4: return glUniform4fv(uniform.Location, count, data);
    case GL_FLOAT_MAT4: return glUniformMatrix4fv(uniform.Location, count, GL_FALSE, data);
    default: return glUniform1i(uniform.Location, Math::TruncateToInt(*data));
    }
}

void Program::Bind(const TextureSlot& slot, Texture* texture) {
    if (slot.Type == GL_IMAGE_2D) {
        const GLuint name = Require(texture).Upload();
        return glBindImageTexture(slot.Unit, name, 0, GL_FALSE, 0, GL_READ_WRITE, InternalFormat(*texture));
    }
    const bool isCube = slot.Type == GL_SAMPLER_CUBE;
    // A texture of the wrong shape for the sampler is treated as unset.
    if (texture && texture->IsCubemap() != isCube) texture = nullptr;
    const GLuint name =
        texture ? texture->Upload() : (slot.Type == GL_SAMPLER_2D ? DefaultTextureName(slot.Default) : 0);
    // Selected after the name is fetched, since making a default texture changes the active unit.
    glActiveTexture(GL_TEXTURE0 + slot.Unit);
    glBindTexture(isCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, name);
    // Sampler 0 clears what an earlier draw left on the unit.
    glBindSampler(slot.Unit, texture ? SamplerFor(*texture, slot.Type == GL_SAMPLER_2D_SHADOW) : 0);
}

} // namespace Engine::Gl
