#pragma once
// Declarations of the engine classes the game's headers name by pointer or reference only, so
// that a header can hold `engine::Ref<engine::Text>` or take an `engine::Node&` without pulling
// in the class's own header (like <iosfwd> for the streams).

namespace engine {
class Animator;
class Application;
class AudioClip;
class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class Component;
class Display;
class Dropdown;
class Graphic;
class Image;
class Light;
class LineRenderer;
class Material;
class MeshRenderer;
class Node;
class RenderSettings;
class Renderer;
class ReplayInput;
class ReplayRecorder;
class Scene;
class Selectable;
class SpriteRenderer;
class Text;
class Toggle;
}  // namespace engine
