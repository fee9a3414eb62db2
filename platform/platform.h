// Everything the game sees of the engine.
#pragma once

#include "platform/engine.h"
