/*
 * Keeps an ImGui context on an SDL window and draws frame timings, engine counts and the debug
 * panel's pages in it. init has to succeed before processEvent or render do any ImGui work, and
 * shutdown returns the object to its state before init. render builds the window and ends the
 * ImGui frame; changes made in drawPage wait in edits_ until applyEdits passes them to the panel
 * afterwards. ImGui's current context is global, so the methods called from outside select
 * context_ before they use it.
 */
#include "backend/sdl/DebugOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "backend/sdl/GlApi.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace backend {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontPixels = 16.0f;

bool isPointerEvent(Uint32 type) {
    switch (type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

bool isKeyEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT ||
           type == SDL_TEXTEDITING;
}

}  // namespace

DebugOverlay::~DebugOverlay() {
    shutdown();
}

bool DebugOverlay::init(SDL_Window* window, void* glContext) {
    // A repeated call keeps the running context and ignores its arguments.
    if (context_) {
        return true;
    }
    if (!window || !glContext) {
        engine::Log::error("The debug overlay needs a window with a GL context");
        return false;
    }
    IMGUI_CHECKVERSION();
    // Kept so that a failed start can make the earlier context current again.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Window placement is not worth a file in the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // With no font added ImGui uses its built-in one, so a machine without this file still shows
    // text.
    if (std::filesystem::exists(kFont)) {
        io.Fonts->AddFontFromFileTTF(kFont, kFontPixels);
    }
    window_ = window;
    sdlReady_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    es_ = currentGlProfile() == GlProfile::Es;
    // The GL side starts only after the SDL side, so glReady_ implies both and is the one flag
    // tested elsewhere. The GLSL version line has to match the context's profile.
    glReady_ =
        sdlReady_ && ImGui_ImplOpenGL3_Init(glslVersionLine(es_ ? GlProfile::Es : GlProfile::Core));
    if (!glReady_) {
        // Logged before shutdown, which resets the sdlReady_ flag that picks the name.
        engine::Log::error("The debug overlay cannot start: ImGui's {} side failed",
                           sdlReady_ ? "OpenGL" : "SDL");
        shutdown();
        if (previous) {
            ImGui::SetCurrentContext(previous);
        }
        return false;
    }
    return true;
}

void DebugOverlay::shutdown() {
    // Makes a second call harmless, such as the destructor's after an explicit shutdown.
    if (!context_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    // Both sides need the ImGui context, so they close before it is destroyed, in reverse order of
    // starting. The OpenGL side deletes GL objects, so the window's GL context must still be
    // current.
    if (glReady_) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (sdlReady_) {
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    window_ = nullptr;
    sdlReady_ = glReady_ = false;
    visible_ = false;
}

bool DebugOverlay::processEvent(const SDL_Event& event) {
    if (!glReady_) {
        return false;
    }
    ImGui::SetCurrentContext(context_);
    // Fed even while hidden, so the pointer and keys are right the moment it opens.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!visible_) {
        return false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    if (isPointerEvent(event.type)) {
        // ImGui wants the pointer while it is over one of its windows or dragging from one;
        // elsewhere the event is left to the caller.
        return io.WantCaptureMouse;
    }
    if (isKeyEvent(event.type)) {
        // F1 stays with the window, which opens and closes the overlay with it.
        if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
            event.key.keysym.sym == SDLK_F1) {
            return false;
        }
        return io.WantCaptureKeyboard || io.WantTextInput;
    }
    return false;
}

void DebugOverlay::render() {
    uint64_t now = SDL_GetPerformanceCounter();
    // The first call has no earlier counter to compare with and only stores one. After that,
    // 20,000 ticks at 1,000,000 a second are recorded as 20 ms. This runs even while hidden, so
    // the plot has its history when the overlay opens.
    if (lastCounter_ != 0) {
        frameMs_[historyAt_] =
            static_cast<float>(static_cast<double>(now - lastCounter_) * 1000.0 /
                               static_cast<double>(SDL_GetPerformanceFrequency()));
        // Wraps from 119 to 0. The index now points at the oldest sample, which is where PlotLines
        // starts reading.
        historyAt_ = (historyAt_ + 1) % kHistory;
    }
    lastCounter_ = now;
    if (engine::Engine::exists()) {
        // Checked ahead of the visibility test, so a close request hides the overlay in this same
        // frame.
        if (auto* panel = engine::Engine::get().findModule<platform::DebugPanel>()) {
            if (panel->takeCloseRequest()) {
                visible_ = false;
            }
        }
    }
    if (!glReady_ || !visible_) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    // Both backends go before ImGui::NewFrame, which reads the display size and frame time the SDL
    // side sets.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    drawWindow();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (es_) {
        // The packaged ImGui backend is built for desktop GL: on ES it also saves and restores
        // state ES does not have (polygon mode, primitive restart). Those calls change nothing
        // and their errors say nothing about the frame, so they are not left for the next check.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    ++framesDrawn_;
    applyEdits();
}

void DebugOverlay::drawWindow() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    // A 1080x1920 display gets 380x460, a 300x600 one 280x360. FirstUseEver leaves later moves and
    // resizes alone.
    ImGui::SetNextWindowSize(
        ImVec2(std::min(380.0f, screen.x - 20.0f), std::min(460.0f, screen.y * 0.6f)),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // Begin returns false when the window is collapsed, and End is due even then.
    if (!ImGui::Begin("Debug (F1)")) {
        ImGui::End();
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    // The largest of the last 120 samples; slots not yet filled are 0 and cannot raise it.
    const float worst = *std::max_element(std::begin(frameMs_), std::end(frameMs_));
    ImGui::Text("%.1f FPS  %.2f ms a frame  (worst %.1f ms)", io.Framerate,
                io.Framerate > 0.0f ? 1000.0f / io.Framerate : 0.0f, worst);
    // The scale reaches at least 33.3 ms, so steady 16 ms frames stay near the middle; a 50 ms
    // spike stretches it to 50.
    ImGui::PlotLines("##frames", frameMs_, kHistory, historyAt_, nullptr, 0.0f,
                     std::max(33.3f, worst), ImVec2(-1.0f, 40.0f));

    if (engine::Engine::exists()) {
        engine::Engine& e = engine::Engine::get();
        ImGui::Text("Objects %zu  components %zu  routines %zu", e.objectCount(),
                    e.componentCount(), e.routineCount());
        ImGui::Text("Frame %lld  time scale %.2f  screen %dx%d",
                    static_cast<long long>(engine::Time::frameCount()), engine::Time::scale(),
                    e.screenWidth(), e.screenHeight());
        if (auto* panel = e.findModule<platform::DebugPanel>()) {
            for (const auto& page : panel->pages()) {
                drawPage(*page);
            }
        }
    } else {
        ImGui::TextUnformatted("No engine running");
    }
    ImGui::End();
}

void DebugOverlay::drawPage(const platform::DebugPanel::Page& page) {
    using Kind = platform::DebugPanel::Kind;
    // ImGui identifies widgets by label, so the page's name on the ID stack keeps equal member
    // names on two pages apart.
    ImGui::PushID(page.name().c_str());
    if (ImGui::CollapsingHeader(page.name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const platform::DebugPanel::Member& m : page.members()) {
            const char* label = m.name.c_str();
            // The widget works on this copy of the current value, read anew each frame; the panel
            // hears of it only if it changed.
            Edit edit{page.name(), m.name, m.kind};
            bool changed = false;
            switch (m.kind) {
                case Kind::Int: {
                    edit.i = m.getInt ? m.getInt() : 0;
                    changed = ImGui::SliderInt(label, &edit.i, m.minInt, m.maxInt);
                    break;
                }
                case Kind::Float: {
                    edit.f = m.getFloat ? m.getFloat() : 0.0f;
                    changed = ImGui::SliderFloat(label, &edit.f, m.minFloat, m.maxFloat);
                    break;
                }
                case Kind::Bool: {
                    edit.b = m.getBool ? m.getBool() : false;
                    changed = ImGui::Checkbox(label, &edit.b);
                    break;
                }
                case Kind::Button:
                    changed = ImGui::Button(label);
                    break;
            }
            if (changed) {
                edits_.push_back(std::move(edit));
            }
        }
    }
    ImGui::PopID();
}

void DebugOverlay::applyEdits() {
    // With no engine left there is nothing to apply to, so waiting edits are dropped, not kept for
    // a later one.
    if (edits_.empty() || !engine::Engine::exists()) {
        edits_.clear();
        return;
    }
    // Edits carry page and member names, not pointers, so an edit that alters the pages leaves no
    // later one dangling.
    auto* panel = engine::Engine::get().findModule<platform::DebugPanel>();
    std::string why;
    for (const Edit& e : edits_) {
        bool ok = true;
        if (!panel) {
            break;
        }
        switch (e.kind) {
            case platform::DebugPanel::Kind::Int:
                ok = panel->setInt(e.page, e.member, e.i, &why);
                break;
            case platform::DebugPanel::Kind::Float:
                ok = panel->setFloat(e.page, e.member, e.f, &why);
                break;
            case platform::DebugPanel::Kind::Bool:
                ok = panel->setBool(e.page, e.member, e.b, &why);
                break;
            case platform::DebugPanel::Kind::Button:
                ok = panel->press(e.page, e.member, &why);
                break;
        }
        // A refused edit is logged with the panel's reason and the remaining ones are still tried.
        if (!ok) {
            engine::Log::warn("Debug overlay: {}", why);
        }
    }
    edits_.clear();
}

}  // namespace backend
