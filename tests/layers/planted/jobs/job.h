#pragma once
#include "core/record.h"
#include "core/ui/picker.h"
