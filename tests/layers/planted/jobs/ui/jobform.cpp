#include "jobs/job.h"
#include "core/ui/picker.h"
#include "callsheets/ui/sheet.h"
