#pragma once
#include "jobs/ui/jobform.h"
#include "core/ui/picker.h"
