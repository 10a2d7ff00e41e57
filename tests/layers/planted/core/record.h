#pragma once
#include "platform/clock.h"
#include "jobs/job.h"
#include <QString>
