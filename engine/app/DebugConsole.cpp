/*
 * Draws a Dear ImGui window with the recent log lines, a text filter and buttons to copy or clear
 * them. Init has to succeed first: until it sets ready_, event handling, drawing and shutdown do
 * nothing. While the window is hidden, events are not passed to ImGui either.
 */
#include "engine/app/DebugConsole.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Log.h"

namespace engine {

DebugConsole::~DebugConsole() {
    if (!ready_) return;
    // Both backends keep their state in the ImGui context, so that goes last; the GL context must
    // still be alive here.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugConsole::Init(SDL_Window* window, void* glContext) {
    if (!window || !glContext) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(1.5f);
    ImGui::GetIO().FontGlobalScale = 1.4f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("debug console: cannot start Dear ImGui");
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    return true;
}

bool DebugConsole::ProcessEvent(const SDL_Event& e) {
    if (!ready_ || !visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                       e.type == SDL_MOUSEWHEEL;
    const bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    // True marks input that ImGui wants for itself. The capture flags date from the last NewFrame,
    // so they reflect the window as last drawn.
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

std::string DebugConsole::FilteredText() const {
    std::string out;
    for (const auto& l : Log::Recent()) {
        // Matches the message only, case included, not the level tag added below; an empty filter
        // lets all lines through.
        if (filter_[0] && l.text.find(filter_) == std::string::npos) continue;
        out += std::string("[") + Log::LevelName(l.level) + "] " + l.text + "\n";
    }
    return out;
}

void DebugConsole::Draw() {
    if (!ready_ || !visible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // With no ini file, position and size apply once per run, and later moves by the user hold. On
    // a work area 1000 high starting at 0, the window spans 550 to 980.
    ImGui::SetNextWindowPos(ImVec2(vp->WorkPos.x + 8, vp->WorkPos.y + vp->WorkSize.y * 0.55f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(vp->WorkSize.x - 16, vp->WorkSize.y * 0.43f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // Begin returns false when the window is collapsed; End is due either way.
    if (ImGui::Begin("Log")) {
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
        ImGui::InputTextWithHint("##filter", "filter", filter_, sizeof filter_);
        ImGui::SameLine();
        if (ImGui::Button("Copy")) ImGui::SetClipboardText(FilteredText().c_str());
        ImGui::SameLine();
        if (ImGui::Button("Clear")) Log::ClearRecent();
        ImGui::Separator();
        ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        for (const auto& l : Log::Recent()) {
            if (filter_[0] && l.text.find(filter_) == std::string::npos) continue;
            ImVec4 colour = l.level == LogLevel::Info      ? ImVec4(0.85f, 0.85f, 0.85f, 1)
                            : l.level == LogLevel::Warning ? ImVec4(1, 0.8f, 0.3f, 1)
                                                           : ImVec4(1, 0.4f, 0.4f, 1);
            // Passed through "%s", since a percent sign in a log line would otherwise be read as a
            // format.
            ImGui::TextColored(colour, "%s", l.text.c_str());
        }
        // True only when the view is already at the bottom, so a reader who has scrolled up stays
        // in place.
        if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f); // follow the newest line
        ImGui::EndChild();
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace engine
