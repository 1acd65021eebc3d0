// Slot Sort's entry point: reads the command line and runs the game in a window or headless.

#include "app/App.h"

int main(int argc, char** argv) {
    return app::App::main(argc, argv);
}
