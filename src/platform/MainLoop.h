#pragma once
// Hands service callbacks to game code on the engine's loop (the delayed-routines step), or at
// once when no engine is running (tools, early start-up).

#include <functional>

namespace platform {

class MainLoop {
  public:
    static void deliver(std::function<void()> fn);
};

}  // namespace platform
