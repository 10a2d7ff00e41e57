#pragma once

// The timed wait now lives beside the tick source it counts.
#include "platform/timedwait.h"
