#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace wf {

class Station;

// The jobs-created counts JbsCrtdQ: one text line of seven comma-separated values in
// plain decimal (no padding, blanks or quotes) ended by CR LF, and nothing else. A
// value nothing has added to yet stays empty ("1,,,,,,").
namespace jbscrtdq {
constexpr int JbsCrtdQ = 41;
constexpr int JbsCrtdQFields = 7;
} // namespace jbscrtdq

struct JobsCreatedCounts {
    // The values in file order.
    enum Field {
        JobsCreated,       // job creations counted while the survey was on
        MiniNew,           // mini surveys answered "completely new and original"
        MiniContinuation,  // "a continuation of another job"
        MiniRecall,        // "possibly a recall"
        MiniWarranty,      // new jobs by "Home/OEM Warranty or similar"
        MiniFeeReferral,   // new jobs by "For fee referral"
        MiniOther,         // new jobs for any other reason
    };
    // An empty value is one nothing has added to.
    std::array<std::optional<qint64>, jbscrtdq::JbsCrtdQFields> values{};

    // Adds n to a value; an empty one counts as 0 (so adding 0 makes it 0). A sum past
    // the largest value the file holds (eighteen digits) stays at that value.
    void add(Field field, qint64 n);
};

// A line of JbsCrtdQ as read. `whole` is false when the line held other than seven
// values or a value that is not a number; what is missing or unreadable is empty.
struct JobsCreatedCountsRead {
    JobsCreatedCounts counts;
    bool whole = true;
};
JobsCreatedCountsRead ReadJobsCreatedCountsLine(const QString& line);
// The file's whole content for the counts: the line and its CR LF.
QByteArray JobsCreatedCountsLine(const JobsCreatedCounts& counts);

// The update of every writer of JbsCrtdQ: under the file's exclusive write section it
// reads the line (no file: every value empty), lets `change` add to the values and
// replaces the file whole with the new line, so two stations updating at once both
// count. A line that was not whole is told once, naming the file, after the rewrite
// that made it whole again. Throws FileError when the file could not be read or
// written; it is then as it was.
void UpdateJobsCreatedCounts(Station& station, const std::function<void(JobsCreatedCounts&)>& change);

} // namespace wf
