// `cubewell_icon [--icon NAME] OUTPUT.png SIZE`: draws one of the game's icons (by default the
// game's own picture, "Logo") with the icon painter and writes it as a SIZE × SIZE PNG with
// transparency. The build uses it for the desktop icons; it needs no GPU and no display.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "GuiRasterizer.h"
#include "platform/engine/Gui.h"
#include "platform/storage/PngWriter.h"
#include "ui/IconPainter.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr,
                 "cubewell_icon: %s\nUsage: cubewell_icon [--icon NAME] OUTPUT.png SIZE\n"
                 "  SIZE from 8 to 4096 pixels; NAME an icon of the game (default Logo)\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    game::Icon icon = game::Icon::Logo;
    if (args.size() >= 2 && args[0] == "--icon") {
        icon = game::IconPainter::FromName(args[1].c_str());
        if (icon == game::Icon::None)
            return Usage(("unknown icon '" + args[1] + "'").c_str());
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2)
        return Usage("needs an output file and a size");
    int size = 0;
    const std::string& text = args[1];
    auto parsed = std::from_chars(text.data(), text.data() + text.size(), size);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || size < 8 ||
        size > 4096)
        return Usage(("bad size '" + text + "'").c_str());

    engine::Gui::BeginFrame();
    const float s = static_cast<float>(size);
    game::IconPainter::Draw(icon, {0.0f, 0.0f, s, s}, glm::vec4(1.0f));
    tools::GuiRasterizer raster(size, size, 6);
    raster.Draw(engine::Gui::DrawOrder());
    engine::Gui::BeginFrame();
    if (raster.skipped() > 0)
        std::fprintf(stderr, "cubewell_icon: %d text or texture commands not drawn\n",
                     raster.skipped());

    const std::vector<std::uint8_t> rgba = raster.Rgba();
    if (!engine::WritePng(args[0], size, size, rgba, false, 4)) {
        std::fprintf(stderr, "cubewell_icon: could not write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}
