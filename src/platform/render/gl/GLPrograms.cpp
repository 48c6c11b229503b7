/*
 * Builds the renderer's GL programs from the shader texts and keeps them by variant. Init compiles
 * the plain lit program at once and only records sources and defines for the fixed programs.
 * Those, like the sprite variants, are compiled by Use when first made current, while Lit compiles
 * a new variant inside the call. Init has to succeed before Lit is asked for other variants, since
 * the plain program is what Lit falls back on. A Program whose id is 0 has not been built, or
 * could not be.
 */
#include "platform/render/gl/GLPrograms.h"

#include "platform/engine/Log.h"
#include "platform/render/GLShaders.h"
#include "platform/render/gl/GLBackend.h"

namespace engine::gl {

// Each name is looked up in GL once. A name the linked program does not use gives -1, which is
// cached too, and glUniform calls ignore that location. The program must be linked before the
// first call.
GLint Program::U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end())
        return it->second;
    GLint loc = glGetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// Programs that were described but never built still have id 0 and are skipped. The GL context has
// to be current here.
Programs::~Programs() {
    for (auto& [key, p] : lit_)
        if (p.id)
            glDeleteProgram(p.id);
    for (auto& [key, p] : sprites_)
        if (p.id)
            glDeleteProgram(p.id);
    for (Program* p : {&shadow, &sky, &skyOrtho, &line, &layerWarp, &cover, &compose, &footprint,
                       &layerWarpFootprint, &overlay})
        if (p->id)
            glDeleteProgram(p->id);
}

// On failure the id is 0 and `error`, when given, holds the GL log. The caller decides whether to
// log it.
bool Programs::Compile(Program& program, const char* vs, const char* fs, std::string* error,
                       const std::string& defines) {
    // Compiles one stage and returns 0 on failure. The preamble goes first because GLSL wants the
    // version line before anything else, and the defines must precede the text that tests them.
    auto stage = [&](GLenum type, const char* text) -> GLuint {
        // The backend's version and precisions, then the variant's defines.
        const std::string source = backend_.ShaderPreamble() + defines + text;
        const char* src = source.c_str();
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048];
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            if (error)
                *error = fmt::format("shader compile failed: {}", log);
            glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs);
    if (!v)
        return false;
    GLuint f = stage(GL_FRAGMENT_SHADER, fs);
    if (!f) {
        // The vertex shader already exists at this point, so it is released before giving up.
        glDeleteShader(v);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, v);
    glAttachShader(program.id, f);
    glLinkProgram(program.id);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    // This serves the failed link below as well.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        if (error)
            *error = fmt::format("shader link failed: {}", log);
        glDeleteProgram(program.id);
        // Back to 0, so neither Use nor the destructor touches the deleted name.
        program.id = 0;
        return false;
    }
    return true;
}

// Keeps the two source pointers without copying the text, so the text must live until the program
// is compiled. Only the defines are owned.
void Programs::Describe(Program& program, const char* vs, const char* fs, std::string defines) {
    program.vertex = vs;
    program.fragment = fs;
    program.defines = std::move(defines);
}

GLuint Programs::Use(Program& program) {
    // `tried` is set before compiling, so a program that fails is not compiled and logged again at
    // each draw. Lit programs arrive with an id and skip this block.
    if (!program.id && !program.tried && program.vertex) {
        program.tried = true;
        std::string error;
        if (!Compile(program, program.vertex, program.fragment, &error, program.defines))
            Log::Error("renderer: {}", error);  // once; its draws are left out
    }
    // After a failed build this makes program 0 current, and the returned 0 tells the caller.
    glUseProgram(program.id);
    return program.id;
}

Program& Programs::Lit(unsigned variant) {
    auto it = lit_.find(variant);
    if (it != lit_.end())
        return it->second;
    // For example variant 21 (1 + 4 + 16) gives SHADOW_MAPS 1, SHADOW_TAPS 4 and FOG 1. The two
    // shadow defines are always written, the others only when their bit is set.
    std::string defines =
        fmt::format("#define SHADOW_MAPS {}\n#define SHADOW_TAPS {}\n",
                    (variant & kShadowMap) ? 1 : 0, (variant & kFourTaps) ? 4 : 1);
    if (variant & kBevel)
        defines += "#define BEVEL 1\n";
    if (variant & kFog)
        defines += "#define FOG 1\n";
    if (variant & kDissolve)
        defines += "#define DISSOLVE 1\n";
    if (variant & kVertexLight)
        defines += "#define VERTEX_LIGHT 1\n";
    if (variant & kSeeThrough)
        defines += "#define SEE_THROUGH 1\n";
    // References into an unordered_map survive later insertions, so a caller may hold the result
    // while other variants are added.
    Program& p = lit_[variant];
    std::string error;
    if (!Compile(p, glsl::kLitVertex, glsl::kLitFragment, &error, defines)) {
        // Every variant is built from the same source as the plain one that compiled at start,
        // so this is not expected; the plain program draws instead.
        Log::Error("renderer: lit variant {:#x}: {}", variant, error);
        // Removed so the cache does not hand out a program with id 0. `p` dangles from here on,
        // hence the separate lookup of the plain program.
        lit_.erase(variant);
        return lit_.at(0u);
    }
    return p;
}

Program& Programs::Sprite(unsigned variant) {
    auto it = sprites_.find(variant);
    if (it != sprites_.end())
        return it->second;
    Program& p = sprites_[variant];
    // The low two bits are the shape and the rest are flags: variant 6 (4 + 2) gives SHAPE 2 with
    // TEXTURED.
    std::string defines = fmt::format("#define SHAPE {}\n", variant & 3u);
    if (variant & kSpriteTextured)
        defines += "#define TEXTURED 1\n";
    if (variant & kSpriteFog)
        defines += "#define FOG 1\n";
    Describe(p, glsl::kSpriteVertex, glsl::kSpriteFragment, std::move(defines));
    return p;
}

bool Programs::Init(std::string* error) {
    Program plainLit;
    if (!Compile(plainLit, glsl::kLitVertex, glsl::kLitFragment, error)) {
        if (error)
            Log::Error("renderer: {}", *error);
        return false;
    }
    // Program has no destructor, so the moved-from local does not delete the GL program when it
    // goes out of scope.
    lit_.emplace(0u, std::move(plainLit));
    Describe(shadow, glsl::kShadowVertex, glsl::kShadowFragment);
    Describe(sky, glsl::kSkyVertex, glsl::kSkyFragment);
    Describe(skyOrtho, glsl::kSkyVertex, glsl::kSkyFragment, "#define ORTHO 1\n");
    Describe(line, glsl::kLineVertex, glsl::kLineFragment);
    Describe(layerWarp, glsl::kLayerVertex, glsl::kLayerFragment);
    Describe(cover, glsl::kCoverVertex, glsl::kCoverFragment);
    Describe(compose, glsl::kCoverVertex, glsl::kComposeFragment);
    // Joined into members because Describe keeps only the pointer from c_str(). Both strings must
    // be complete before they are described and stay unchanged afterwards.
    footprintCopy_ = std::string(glsl::kFootprint) + glsl::kFootprintFragment;
    footprintWarp_ = std::string(glsl::kFootprint) + glsl::kLayerFragment;
    Describe(footprint, glsl::kCoverVertex, footprintCopy_.c_str());
    Describe(layerWarpFootprint, glsl::kLayerVertex, footprintWarp_.c_str(),
             "#define FOOTPRINT 1\n");
    Describe(overlay, glsl::kOverlayVertex, glsl::kOverlayFragment);
    return true;
}

}  // namespace engine::gl
