#include "files/pendingjobsteps.h"

#include "core/records.h"
#include "files/departments.h"
#include "files/ponumber.h"

namespace wf {

namespace {

constexpr auto PendingFields = [] {
    using namespace fields;
    using R = PendingJobSteps;
    return layout<R>(int32(&R::InvoiceNumber), text(&R::Dept, departments::CodeWidth),
                     text(&R::Po, polist::POListLength));
}();
static_assert(PendingFields.bytes() == pendingjob::RecordLength);

} // namespace

QByteArray PendingJobSteps::toRecord() const
{
    return PendingFields.encode(*this);
}

PendingJobSteps PendingJobSteps::fromRecord(const QByteArray& record)
{
    return PendingFields.decode(record);
}

QList<PendingJobSteps> PendingJobStepsOf(const QByteArray& content)
{
    QList<PendingJobSteps> steps;
    for (qsizetype at = 0; at + pendingjob::RecordLength <= content.size() && steps.size() < pendingjob::MostRecords;
         at += pendingjob::RecordLength)
        steps.append(PendingJobSteps::fromRecord(content.mid(at, pendingjob::RecordLength)));
    return steps;
}

} // namespace wf
