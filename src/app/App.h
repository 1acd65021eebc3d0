#pragma once
// The program: command line, data folder, log, the chosen backend (a window when a display is
// there, headless otherwise) and the main loop.

#include "app/AppOptions.h"

namespace app {

class App {
  public:
    static int main(int argc, char** argv);
    // The options of the running program (defaults before main parsed any).
    static const AppOptions& options();

    // True when a window can be shown: a display is named, or SDL is told which video driver
    // to use (SDL_VIDEODRIVER=offscreen renders without one).
    static bool displayAvailable();

  private:
    // The data folder, the log, the content folder, the seed and the remote configuration;
    // throws what main() turns into one line and an exit status.
    static void prepare(const AppOptions& options, const char* argv0);
    // The simulated ad networks' seed and profile; a bad profile throws engine::ContentError.
    static void prepareAdNetworks(const AppOptions& options);
    static int run(const AppOptions& options);
    static int runWindow(const AppOptions& options, bool& fellBack);
    static int runHeadless(const AppOptions& options);
};

}  // namespace app
