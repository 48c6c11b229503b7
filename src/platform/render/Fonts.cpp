#include "platform/render/Fonts.h"

#include <imgui.h>

#include <cfloat>
#include <memory>
#include <thread>

#include "platform/engine/Globals.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Log.h"
#include "platform/storage/ReadableFile.h"

namespace engine {
namespace {

// Latin, Latin-1, the basic Cyrillic block (Russian and its neighbours; the extended letters of
// other languages are left out, each face rasterizes every glyph it lists), and the punctuation
// and symbols the UI uses (dashes, quotes, ellipsis, currency, arrows, shapes, stars, checks).
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC,
                           0x20AC, 0x20BD, 0x20BD, 0x2190, 0x2199, 0x21BA, 0x21BB, 0x2212, 0x2212,
                           0x25A0, 0x25CF, 0x25B6, 0x25C0, 0x2605, 0x2606, 0x2713, 0x2717, 0};

struct Face {
    float size;
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
};

std::vector<Face>& Faces() {
    static std::vector<Face> faces;
    return faces;
}

// A font file's bytes; false with the reason when it is refused, unreadable or too short to
// be a font.
bool ReadFontFile(const std::string& path, std::string& out, std::string& why) {
    if (!ReadableFile::ReadAll(path, FileKind::Font, out, &why))
        return false;
    if (out.size() <= 4) {
        why = "too short to be a font";
        return false;
    }
    return true;
}

glm::vec2 MeasureForGui(const std::string& utf8, float pixelSize, bool bold) {
    return Fonts::Measure(utf8, pixelSize, bold);
}

std::unique_ptr<ImFontAtlas>& AtlasSlot() {
    static std::unique_ptr<ImFontAtlas> atlas;
    return atlas;
}

// The atlas rasterized on a thread of its own, and what came of it.
std::thread& Builder() {
    static std::thread builder;
    return builder;
}
bool g_built = false;
std::string g_buildError;

// The atlas is built once and kept across tests (it takes a while); a test that measured with
// the estimate gets the fonts' measure back.
const GlobalState kAtlas(
    GlobalScope::Process, [] { Gui::SetMeasure(Fonts::loaded() ? &MeasureForGui : nullptr); },
    &Fonts::Unload);

}  // namespace

const std::vector<float>& Fonts::sizes() {
    static const std::vector<float> s = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f, 80.0f};
    // Glyph advances scale with the size, so one small face measures every size well enough.
    static const std::vector<float> metrics = {20.0f};
    return metricsOnly_ ? metrics : s;
}

ImFontAtlas* Fonts::Atlas() {
    // Shared by every ImGui context and kept until the program ends.
    auto& atlas = AtlasSlot();
    if (!atlas)
        atlas = std::make_unique<ImFontAtlas>();
    return atlas.get();
}

void Fonts::Unload() {
    if (Builder().joinable())
        Builder().join();
    Gui::SetMeasure(nullptr);
    Faces().clear();
    AtlasSlot().reset();
    loaded_ = attempted_ = pixelsReleased_ = false;
    error_.clear();
}

namespace {

bool BuildAtlas(ImFontAtlas& atlas, const std::string& regularPath, const std::string& boldPath,
                std::string* error, std::vector<Face>& faces) {
    std::string files[2];
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int i = 0; i < 2; ++i) {
        std::string why;
        if (!ReadFontFile(*paths[i], files[i], why)) {
            if (error)
                *error =
                    fmt::format("font file {}: {} (install fonts-dejavu-core)", *paths[i], why);
            return false;
        }
    }
    atlas.Clear();
    atlas.TexDesiredWidth = 4096;
    faces.clear();
    for (float size : Fonts::sizes()) {
        Face face{size};
        for (int i = 0; i < 2; ++i) {
            ImFontConfig cfg;
            // The atlas keeps its own copy of the file per face.
            void* data = IM_ALLOC(files[i].size());
            std::copy(files[i].begin(), files[i].end(), static_cast<char*>(data));
            cfg.FontDataOwnedByAtlas = true;
            cfg.OversampleH = size <= 20.0f ? 2 : 1;
            cfg.OversampleV = 1;
            ImFont* font = atlas.AddFontFromMemoryTTF(data, static_cast<int>(files[i].size()), size,
                                                      &cfg, kRanges);
            (i == 0 ? face.regular : face.bold) = font;
        }
        faces.push_back(face);
    }
    if (!atlas.Build()) {
        faces.clear();
        if (error)
            *error = "font atlas could not be built";
        return false;
    }
    // The glyphs are baked: the copies of the font files each face kept can go (megabytes).
    atlas.ClearInputData();
    return true;
}

}  // namespace

bool Fonts::Verify(const std::string& regularPath, const std::string& boldPath,
                   std::string* error) {
    ImFontAtlas scratch;
    std::vector<Face> faces;
    return BuildAtlas(scratch, regularPath, boldPath, error, faces);
}

bool Fonts::Load(std::string* error) {
    if (attempted_) {
        if (!loaded_ && error)
            *error = error_;
        return loaded_;
    }
    attempted_ = true;
    ImFontAtlas* atlas = Atlas();
    bool built = false;
    if (Builder().joinable()) {
        Builder().join();
        built = g_built;
        error_ = g_buildError;
    } else {
        built = BuildAtlas(*atlas, kRegularPath, kBoldPath, &error_, Faces());
    }
    if (built) {
        loaded_ = true;
        unsigned char* pixels;
        int w, h;
        atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
        Gui::SetMeasure(&MeasureForGui);
        return true;
    }
    Log::Error("{}", error_);
    if (error)
        *error = error_;
    atlas->Clear();
    Faces().clear();
    ImFont* fallback = atlas->AddFontDefault();
    atlas->Build();
    for (float size : sizes())
        Faces().push_back({size, fallback, fallback});
    return false;
}

void Fonts::LoadInBackground() {
#ifndef CUBEWELL_BROWSER  // the page has no threads: Load builds the atlas when first needed
    if (attempted_ || Builder().joinable())
        return;
    ImFontAtlas* atlas = Atlas();
    Builder() = std::thread(
        [atlas] { g_built = BuildAtlas(*atlas, kRegularPath, kBoldPath, &g_buildError, Faces()); });
#endif
}

void Fonts::ReleaseTexturePixels() {
    if (!loaded_)
        return;
    Atlas()->ClearTexData();  // the glyph metrics stay
    pixelsReleased_ = true;
}

ImFont* Fonts::Pick(float pixelSize, bool bold) {
    if (!attempted_)
        Load();
    auto& faces = Faces();
    if (faces.empty())
        return nullptr;
    const Face* best = &faces.back();
    for (const Face& f : faces)
        if (f.size >= pixelSize * 0.95f) {
            best = &f;
            break;
        }
    return bold ? best->bold : best->regular;
}

glm::vec2 Fonts::Measure(const std::string& utf8, float pixelSize, bool bold) {
    ImFont* font = Pick(pixelSize, bold);
    if (!font)
        return {0.0f, 0.0f};
    ImVec2 size =
        font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, utf8.data(), utf8.data() + utf8.size());
    return {size.x, size.y};
}

}  // namespace engine
