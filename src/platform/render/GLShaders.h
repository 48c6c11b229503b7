#pragma once
// Sources of the GL renderer's programs, without their first lines: the backend puts the version
// and precisions in front (gl/GLBackend.h).

namespace engine::glsl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kLayerVertex;
extern const char* const kLayerFragment;
// The footprint shadows of what moves: a function put in front of the fragments that use it.
extern const char* const kFootprint;
extern const char* const kFootprintFragment;
extern const char* const kCoverVertex;
extern const char* const kCoverFragment;
extern const char* const kComposeFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace engine::glsl
