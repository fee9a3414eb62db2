// The whole engine, for the runner and the tests. Behaviours do not include it: they see the
// engine through their Context and include the headers of the parts they use.
#pragma once

#include "platform/engine.h"
