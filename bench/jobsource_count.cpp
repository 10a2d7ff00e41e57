// The job-source results window's count, run at every activation: 200,000 answers of
// JobSourc against 38 ads, read through the block scan and tallied, beside a plain
// read() of the same JobSourc. Prints both times and the count's time as a multiple
// of the plain read (the target is under 50 ms for the count).

#include "benchstation.h"

#include "files/jobsource.h"
#include "reports/jobsourcecount.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// Generates an ad list, an answers file and a one-line counter file, then times two readers of the
// same answers: a bare read loop and RunJobSourceCount. Each goes through BestOf with a count of
// 5, and the results are divided by 1e3 to print milliseconds. The figures are printed only when
// the bytes read and the tallied total both account for the 200,000 answers; otherwise the program
// ends with 1.
constexpr qint64 Answers = 200'000;
constexpr int Ads = 38;

// Pads with spaces on the right and cuts longer text (the last argument), so each field has
// exactly `width` bytes: "abc" at width 5 gains two spaces. The fixed record lengths depend on it.
QByteArray fixed(const QByteArray& text, int width)
{
    return text.leftJustified(width, ' ', true);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    wf::bench::BenchStation bench;
    wf::Station& station = bench.station;
    QDir folder(bench.folder.path());
    station.paths.AdListPath = folder.filePath(QStringLiteral("AdList"));
    station.paths.JobSourcPath = folder.filePath(QStringLiteral("JobSourc"));
    station.paths.JbsCrtdQPath = folder.filePath(QStringLiteral("JbsCrtdQ"));
    {
        QByteArray ads;
        for (int a = 1; a <= Ads; ++a)
            ads += fixed("Directory listing number " + QByteArray::number(a), wf::AdNameLength) + "\r\n";
        QByteArray answers;
        answers.reserve(Answers * wf::JobSourceAnswerLength);
        const char* paths[] = {"N50", "N18", "N88", "N25", "C00", "R00", "N90", "N47"};
        for (qint64 i = 0; i < Answers; ++i) {
            const QByteArray date = i < Answers / 2 ? "110126" : "120126";
            // Every fifth answer names a typed-in ad, the others a listed one: i = 5 gives "A
            // typed-in ad 5" and i = 6 gives listing 7. The + 1 keeps listing numbers within 1 to
            // 38, as in the ad list.
            QByteArray ad = i % 5 == 0 ? "A typed-in ad " + QByteArray::number(i % 300)
                                       : "Directory listing number " + QByteArray::number(i % Ads + 1);
            answers += "PD" + date + paths[i % 8] + fixed(ad, wf::JobSourceAdTextLength);
        }
        QFile a(station.paths.AdListPath);
        QFile j(station.paths.JobSourcPath);
        QFile c(station.paths.JbsCrtdQPath);
        if (!a.open(QIODevice::WriteOnly) || !j.open(QIODevice::WriteOnly) || !c.open(QIODevice::WriteOnly))
            return 1;
        a.write(ads);
        j.write(answers);
        c.write(QByteArray::number(Answers) + ",0,0,0,0,0,0\r\n");
    }

    qint64 bytes = 0;
    const double plain = wf::bench::BestOf(5, [&] {
        // Reset for each run, so that the check below sees one pass over the file and not the sum
        // of several.
        bytes = 0;
        const int fd = ::open(QFile::encodeName(station.paths.JobSourcPath).constData(), O_RDONLY);
        std::vector<char> buffer(256 * 1024);
        ssize_t n = 0;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
            bytes += n;
        ::close(fd);
    });
    wf::JobSourceTallies tallies;
    bool counted = true;
    const double count = wf::bench::BestOf(5, [&] {
        // After a failed run the && skips the later ones, whose times then mean nothing; the check
        // below ends the program before they are printed.
        counted = counted && wf::RunJobSourceCount(station, false, tallies) == wf::JobSourceCountEnd::Counted;
    });
    if (!counted || tallies.FullSurveyCount != Answers || bytes != Answers * wf::JobSourceAnswerLength) {
        std::fprintf(stderr, "the count did not take every answer\n");
        return 1;
    }
    std::printf("job-source count, %lld answers and %d ads: %.1f ms (target under 50 ms)\n",
                static_cast<long long>(Answers), Ads, count / 1e3);
    std::printf("plain read() of JobSourc: %.2f ms; the count takes %.1f times as long\n", plain / 1e3,
                count / plain);
    return bench.dialogs.shown == 0 ? 0 : 1;
}
