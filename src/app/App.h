#pragma once
// The program: command line, data folder, log, the chosen backend and the main loop.

namespace app {

class App {
public:
    static int main(int argc, char** argv);
};

}  // namespace app
