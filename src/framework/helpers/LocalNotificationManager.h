#pragma once
// The place a game's local notifications would be scheduled from; the template schedules none.

#include "engine/core/Component.h"

namespace framework {

class LocalNotificationManager : public engine::ComponentOf<LocalNotificationManager> {};

}  // namespace framework
