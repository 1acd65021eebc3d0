#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "app/AutoPlayer.h"
#include "app/ChallengeAutoPlayer.h"
#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/GalleryScene.h"
#include "app/ScenarioRunner.h"
#include "app/ScriptInput.h"
#include "backend/headless/HeadlessBackend.h"
#include "backend/sdl/WindowModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/DataDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ContentError.h"
#include "game/debug/DebugOptions.h"
#include "kestrio/services/KestrioSDK.h"
#include "platform/Analytics.h"
#include "platform/DebugPanel.h"
#include "platform/DesktopHaptics.h"
#include "platform/DesktopWebOpener.h"
#include "platform/Device.h"
#include "platform/RecordingWebOpener.h"
#include "platform/RemoteConfig.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdProfile.h"
#include "scenes/LevelLoader.h"
#include "scenes/SceneCatalog.h"

namespace app {
namespace {

AppOptions g_options;

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Registers every scene the program can show under its build index.
void registerScenes(engine::Engine& engine) {
    scenes::SceneCatalog::registerAll(engine);
    engine.registerScene(GalleryScene::kBuildIndex, "Gallery", &GalleryScene::build);
}

// Whether --scene names a scene this build has; asked before a window opens for nothing.
bool sceneRegistered(int buildIndex) {
    engine::Engine probe;
    registerScenes(probe);
    return probe.hasScene(buildIndex);
}

// The scene a person starts in: the splash, unless --scene names another.
int startScene(const AppOptions& options) {
    return options.scene.value_or(scenes::SceneCatalog::kSplash);
}

// Starts the services the splash does not start itself: the publisher SDK's root always, and the
// analytics journal when the splash will not run first, so progression events still land in
// the data folder.
void startServices(const AppOptions& options) {
    bool splashFirst = !options.script && !options.bot() && !options.gallery &&
                       startScene(options) == scenes::SceneCatalog::kSplash;
    if (!splashFirst) {
        platform::Analytics::initialize();
    }
    Kestrio::KestrioSDK::Start();
}

// Starts the services, registers every scene and loads the first one: none for the bot (it loads
// its own), --scene's for a script (none without it), the gallery when asked for, else the splash
// or --scene's.
void startScenes(engine::Engine& engine, const AppOptions& options) {
    startServices(options);
    game::DebugOptions::Current().install(engine.module<platform::DebugPanel>());
    // The networks' test adverts draw above whatever scene is on show.
    platform::ads::AdOverlay::install();
    registerScenes(engine);
    if (options.bot() || (options.script && !options.scene)) {
        return;
    }
    engine.loadScene(options.gallery ? GalleryScene::kBuildIndex : startScene(options));
    if (options.script) {
        // On show when the first line runs, as after a `load`.
        engine.frame();
    }
}

// Where notes for a person go: stdout, except during a script or the bot, whose stdout is their
// JSON lines.
std::ostream& infoStream(const AppOptions& options) {
    return options.script || options.bot() ? std::cerr : std::cout;
}

// Plays the levels with the bot the options ask for: the progress bar on stderr, the summary on
// stdout.
template <class Bot>
int runBot(engine::Engine& engine, int levels) {
    ScriptInput input(engine);
    Bot bot(engine, input, &std::cerr);
    typename Bot::Result result = bot.play(levels);
    std::cout << Bot::summary(result) << std::endl;
    engine.broadcastQuit();
    if (!result.failure.empty()) {
        std::cerr << "slotsort: autoplay: " << result.failure << std::endl;
        return AutoPlayer::kFailed;
    }
    return 0;
}

int autoplay(engine::Engine& engine, const AppOptions& options) {
    return options.autoplay > 0 ? runBot<AutoPlayer>(engine, options.autoplay)
                                : runBot<ChallengeAutoPlayer>(engine, options.autoplayChallenges);
}

// A folder or file named on the command line (or its default) that cannot be used.
int refuse(const char* why) {
    std::cerr << "slotsort: " << why << "\n";
    return CommandLine::kUsageError;
}

}  // namespace

const AppOptions& App::options() {
    return g_options;
}

bool App::displayAvailable() {
    return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER");
}

int App::main(int argc, char** argv) {
    CommandLine::Result parsed = CommandLine::parse(argc, argv, std::cout, std::cerr);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    g_options = *parsed.options;
    try {
        prepare(g_options, argc > 0 ? argv[0] : nullptr);
        return run(g_options);
    } catch (const engine::ContentError& e) {
        std::cerr << e.what() << "\n";
        return engine::ContentError::kExitStatus;
    } catch (const engine::DataDir::Unusable& e) {
        return refuse(e.what());
    } catch (const ContentFolder::Missing& e) {
        return refuse(e.what());
    } catch (const platform::RemoteConfig::Refused& e) {
        return refuse(e.what());
    }
}

void App::prepare(const AppOptions& options, const char* argv0) {
    engine::DataDir::set(engine::DataDir::resolve(options.dataDir));
    engine::Log::configure(engine::DataDir::get() / engine::Log::kFileName);
    // The compiled-in root is the source tree's, the last place to look.
    std::filesystem::path content = ContentFolder::resolve(
        options.content, ContentFolder::executable(argv0), scenes::LevelLoader::contentRoot());
    ContentFolder::use(content);
    engine::Log::info("Content folder {}", content.string());
    if (options.seed) {
        engine::Random::seed(*options.seed);
    }
    if (options.remoteConfig) {
        platform::RemoteConfig::loadFile(*options.remoteConfig);
    }
    prepareAdNetworks(options);
}

void App::prepareAdNetworks(const AppOptions& options) {
    platform::ads::AdSimulation::seed(options.seed);
    platform::ads::AdSimulation::useProfileFile(options.adProfile.value_or(""));
    // Read now, so a broken profile stops the program before a window opens.
    platform::ads::AdSimulation::profile();
}

int App::run(const AppOptions& options) {
    if (options.scene && !sceneRegistered(*options.scene)) {
        std::cerr << "slotsort: --scene " << *options.scene << ": no scene has that build index\n";
        return CommandLine::kUsageError;
    }
    platform::WebOpener::install();
    if (options.offline) {
        platform::Device::setInternetReachable(false);
    }

    bool window = !options.headless && displayAvailable();
    if (options.screenshot && !window) {
        // A picture needs a GL context, not a display: SDL's offscreen driver gives one.
        if (options.headless) {
            std::cout << "slotsort: --screenshot draws offscreen; --headless has no picture.\n";
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = true;
    }
    if (window) {
        bool fellBack = false;
        int status = runWindow(options, fellBack);
        if (!fellBack) {
            return status;
        }
    }
    return runHeadless(options);
}

int App::runWindow(const AppOptions& options, bool& fellBack) {
    backend::SdlBackendOptions bo;
    bo.width = options.width;
    bo.height = options.height;
    bo.gl = options.gl;
    bo.renderThread = options.renderThread;
    // A picture is worth smooth edges even on a software rasteriser, and comes out the same
    // each run (and on either GL) when every frame lasts 1/60 s however long it took to draw.
    if (options.screenshot) {
        bo.msaaSamples = 4;
        bo.fixedFrameDelta = 1.0f / 60.0f;
    }
    // The window front end and its libraries load only now, for a run that shows a window.
    std::string why;
    std::unique_ptr<backend::WindowFrontEnd> front = backend::WindowModule::createWindow(bo, why);
    if (!front || !front->open()) {
        if (front) {
            why = front->error();
        }
        if (options.screenshot) {
            std::cerr << "slotsort: cannot draw the screenshot: " << why << "\n";
            return 1;
        }
        infoStream(options) << "slotsort: no window (" << why << "); running headless.\n";
        fellBack = true;
        return 0;
    }
    backend::WindowFrontEnd& window = *front;
    engine::Engine engine(&window.backend());
    platform::DesktopWebOpener::setOpenHook(
        [&window](const std::string& url) { return window.openUrl(url); });
    platform::DesktopHaptics::setRumbleHook(
        [&window](float strength, int ms) { window.rumble(strength, ms); });
    window.startAudio(engine.module<engine::AudioSystem>());
    startScenes(engine, options);

    int scriptStatus = 0;
    int frames = options.frames;
    if (options.screenshot && frames == 0) {
        frames = AppOptions::kDefaultScreenshotFrames;
    }
    if (options.script) {
        // Frames come at the window's pace, so a person can watch the script play.
        ScenarioRunner runner(engine, std::cout, std::cerr);
        runner.setScreenshots(
            {[&window](const std::filesystem::path& f) { window.requestScreenshot(f); },
             [&window] { return window.screenshotResult(); }});
        scriptStatus = runner.runFile(*options.script);
        engine.broadcastQuit();
    } else if (options.bot()) {
        // At the display's pace, so a person can watch the bot play.
        scriptStatus = autoplay(engine, options);
    } else if (frames > 0) {
        for (int i = 0;
             i < frames && !window.quitRequested() && !engine::Application::quitRequested(); ++i) {
            if (options.screenshot && i == frames - 1) {
                window.requestScreenshot(*options.screenshot);
            }
            engine.frame();
        }
        engine.broadcastQuit();
    } else {
        engine.run();
    }

    window.stopAudio();
    platform::DesktopHaptics::setRumbleHook(nullptr);
    platform::DesktopWebOpener::setOpenHook(nullptr);

    if (options.screenshot) {
        std::optional<bool> saved = window.screenshotResult();
        if (!saved) {
            std::cerr << "slotsort: the window closed before the screenshot was taken\n";
            return 1;
        }
        if (!*saved) {
            std::cerr << "slotsort: cannot write the screenshot " << options.screenshot->string()
                      << "\n";
            return 1;
        }
        std::cout << "Screenshot saved to " << options.screenshot->string() << "\n";
    }
    return scriptStatus;
}

int App::runHeadless(const AppOptions& options) {
    // No browser to hand a page to without a window: pages asked for are only recorded.
    platform::WebOpener::setBackend(std::make_shared<platform::RecordingWebOpener>());
    int width = options.sizeGiven ? options.width : 1080;
    int height = options.sizeGiven ? options.height : 1920;
    backend::HeadlessBackend headless(width, height);
    engine::Engine engine(&headless);
    startScenes(engine, options);
    if (options.script) {
        ScenarioRunner runner(engine, std::cout, std::cerr);
        int status = runner.runFile(*options.script);
        engine.broadcastQuit();
        return status;
    }
    if (options.bot()) {
        return autoplay(engine, options);
    }
    int frames = options.frames > 0 ? options.frames : AppOptions::kDefaultHeadlessFrames;
    int ran = 0;
    for (; ran < frames && !engine::Application::quitRequested(); ++ran) {
        engine.frame();
    }
    engine.broadcastQuit();
    std::vector<engine::MeshRenderer*> renderers;
    engine.findAll<engine::MeshRenderer>(renderers);
    // fmt writes the game time as the shortest text that reads back, whatever the locale.
    fmt::print("Ran {} headless frames ({} s of game time): {} objects, {} models on show.\n", ran,
               engine::Time::elapsed(), engine.objectCount(), renderers.size());
    return 0;
}

}  // namespace app
