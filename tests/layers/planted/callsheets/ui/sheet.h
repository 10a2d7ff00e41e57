#pragma once
#include "jobs/job.h"
#include "map/ui/mapform.h"
