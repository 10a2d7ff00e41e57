#pragma once

// The folder and path values and their rules now live in the lowest layer.
#include "core/folders.h"
