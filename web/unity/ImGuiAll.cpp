// The overlay toolkit's core as one translation unit (the browser build compiles it itself).
#include "imgui.cpp"
#include "imgui_draw.cpp"
#include "imgui_tables.cpp"
#include "imgui_widgets.cpp"
