/*
 * Maps a match line's source letter, in either case, to its action; unlisted letters mean a job.
 */
#include "jobs/techlookup.h"

#include <QChar>

namespace wf {

TechLookupChoice ClassifyTechLookupLine(char source)
{
    switch (QChar::toUpper(char16_t(source))) {
    case u'N': return TechLookupChoice::Overflow;
    case u'B': return TechLookupChoice::Advisory;
    default: return TechLookupChoice::Job;
    }
}

} // namespace wf
