#pragma once
// A multiplier part of the final area as the template ships it.

#include "framework/combat/FinalPartBase.h"

namespace framework {

class FinalPart : public engine::ComponentOf<FinalPart, FinalPartBase> {};

}  // namespace framework
