#pragma once
// The renderer's shader programs and their variants. A program is compiled the first time it is
// used, so a run compiles only what it draws with; the lit program comes in variants chosen by
// defines rather than by branching on uniforms: a software rasterizer runs both sides of every
// branch, so only code that is left out saves work.

#include <string>
#include <unordered_map>

#include "platform/render/gl/GLBackend.h"

namespace engine::gl {

class Backend;

struct Program {
    GLuint id = 0;
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    std::string defines;
    bool tried = false;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name);
};

// Bits of a lit program variant.
enum LitVariant : unsigned {
    kShadowMap = 1u,
    kFourTaps = 4u,
    kBevel = 8u,
    kFog = 16u,
    kDissolve = 32u,
    kVertexLight = 64u,
    kSeeThrough = 128u,  // the hidden parts of what shows through (see MeshInstance)
};

class Programs {
  public:
    explicit Programs(const Backend& backend) : backend_(backend) {}
    ~Programs();
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;

    // Builds the plain lit program now, so a context that cannot run the shaders fails here with
    // its reason; the others are built when first drawn with.
    bool Init(std::string* error);
    // Makes the program current, compiling it first if need be; 0 when it cannot be built.
    GLuint Use(Program& program);
    Program& Lit(unsigned variant);
    // Sprites: shape (0 to 3), and kSpriteTextured, kSpriteFog.
    static constexpr unsigned kSpriteTextured = 4u, kSpriteFog = 8u;
    Program& Sprite(unsigned variant);

    Program shadow, sky, skyOrtho, line, layerWarp, cover, compose;
    // The footprints of what moves on a copy of the layer, and on a warped one.
    Program footprint, layerWarpFootprint;
    Program overlay;

  private:
    bool Compile(Program& program, const char* vs, const char* fs, std::string* error,
                 const std::string& defines = "");
    static void Describe(Program& program, const char* vs, const char* fs,
                         std::string defines = "");

    const Backend& backend_;
    std::unordered_map<unsigned, Program> lit_;
    std::unordered_map<unsigned, Program> sprites_;
    std::string footprintCopy_, footprintWarp_;  // fragment sources with the footprint test
};

}  // namespace engine::gl
