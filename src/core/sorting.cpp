#include "core/sorting.h"

#include "core/errors.h"
#include "platform/progress.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wf {

namespace {

// The percent shown while the i-th of count keys is placed: the sort's share of the
// gauge taken in double precision in exactly this order, so that, for example, the
// 29th of 100 keys shows 28 as it always has.
int percentAt(int i, int count, double base, double span)
{
    return int(std::floor((double(i) / double(count) * span + base) * 100.0));
}

// Reports the progress of one sort: the gauge and its caption change only when the
// whole percent changes. The text sort lets pending events run itself at each change;
// the numeric sort leaves that to the gauge's own handling of a new value.
class SortProgress {
public:
    SortProgress(double base, double span, const QString& label, ProgressGauge* gauge, bool runEvents)
        : base_(base)
        , span_(span)
        , label_(label)
        , gauge_(gauge)
        , runEvents_(runEvents)
    {
    }

    void report(int percent) const
    {
        if (!gauge_)
            return;
        gauge_->setValue(percent);
        if (runEvents_)
            QCoreApplication::processEvents();
        gauge_->setCaption(label_ + QStringLiteral(" Sorting is ") + QString::number(percent)
                           + QStringLiteral(" % done."));
    }

    double base() const { return base_; }
    double span() const { return span_; }

private:
    double base_;
    double span_;
    QString label_;
    ProgressGauge* gauge_;
    bool runEvents_;
};

// Orders the items 0 to count-1 stably by `less`. The keys are taken in the order of
// their numbers, as a binary insertion sort takes them, and the progress is reported at
// the key at which that sort would report it; the keys between two reports are sorted
// as one run and merged with the runs before them (runs of similar length merge at once,
// the rest at the end). A stable sort gives exactly the order of the insertion sort,
// which puts every key behind the keys already placed that compare equal to it.
template <typename Less>
std::vector<qint32> orderWithProgress(int count, Less less, const SortProgress& progress)
{
    std::vector<qint32> order(std::max(count, 0));
    std::iota(order.begin(), order.end(), 0);
    if (count < 2)
        return order;

    struct Run {
        int start, end;
    };
    std::vector<Run> runs;
    auto mergeTopTwo = [&] {
        const Run upper = runs.back();
        runs.pop_back();
        Run& lower = runs.back();
        std::inplace_merge(order.begin() + lower.start, order.begin() + upper.start, order.begin() + upper.end, less);
        lower.end = upper.end;
    };
    auto place = [&](int from, int to) {
        if (from >= to)
            return;
        std::stable_sort(order.begin() + from, order.begin() + to, less);
        runs.push_back({from, to});
        while (runs.size() >= 2
               && runs[runs.size() - 2].end - runs[runs.size() - 2].start <= runs.back().end - runs.back().start)
            mergeTopTwo();
    };

    int previous = 0;
    int runStart = 0;  // items before runStart are placed
    for (int i = 2; i <= count; ++i) {
        const int percent = percentAt(i, count, progress.base(), progress.span());
        if (percent == previous)
            continue;
        place(runStart, i - 1);
        runStart = i - 1;
        progress.report(percent);
        previous = percent;
    }
    place(runStart, count);
    while (runs.size() >= 2)
        mergeTopTwo();
    return order;
}

void checkSized(const SortArrays& arrays, int count)
{
    const size_t sized = std::min(arrays.SortKeys.size(), arrays.SortRecordNumbers.size());
    if (count < 0 || size_t(count) >= sized)
        throw FileError(err::SubscriptOutOfRange, QString(),
                        QStringLiteral("%1 keys to sort in arrays of %2 positions").arg(count).arg(sized));
}

void storeOrder(SortArrays& arrays, const std::vector<qint32>& order)
{
    for (size_t p = 0; p < order.size(); ++p)
        arrays.SortRecordNumbers[p + 1] = order[p] + 1;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

} // namespace

void SortArrays::resize(int count)
{
    const size_t size = size_t(std::max(count, 0)) + 1;
    SortKeys.assign(size, QString());
    SortRecordNumbers.assign(size, 0);
}

void SortArrays::setKey(int position, const QString& key)
{
    SortKeys.at(size_t(position)) = key.left(SortKeyWidth).leftJustified(SortKeyWidth, QLatin1Char(' '));
}

void SortArrays::release()
{
    SortKeys.assign(1, QString());
    SortKeys.shrink_to_fit();
    SortRecordNumbers.assign(1, 0);
    SortRecordNumbers.shrink_to_fit();
}

void SortKeyTable::clear()
{
    leads_.clear();
    blocks_.clear();
    used_ = BlockChars;
    starts_.clear();
    lengths_.clear();
}

void SortKeyTable::reserve(int count)
{
    leads_.reserve(size_t(count));
    starts_.reserve(size_t(count));
    lengths_.reserve(size_t(count));
}

void SortKeyTable::append(const QString& key)
{
    const qsizetype width = std::min<qsizetype>(key.size(), SortKeyWidth);
    qsizetype first = 0;
    qsizetype last = width;
    while (first < last && isBlank(key.at(first)))
        ++first;
    while (last > first && isBlank(key.at(last - 1)))
        --last;
    // Upper case as QChar gives it, without the call for ASCII.
    const auto upper = [&key](qsizetype i) {
        const char16_t c = key.at(i).unicode();
        if (c < 0x80)
            return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
        return key.at(i).toUpper().unicode();
    };
    const int length = int(last - first);
    quint64 lead = 0;
    for (int i = 0; i < LeadChars; ++i)
        lead = lead << 16 | (i < length ? upper(first + i) : 0);
    leads_.push_back(lead);
    lengths_.push_back(quint8(length));
    const quint32 restLength = quint32(std::max(length - LeadChars, 0));
    if (used_ + restLength > BlockChars) {
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(BlockChars));
        used_ = 0;
    }
    starts_.push_back(quint32(blocks_.size() - 1) << BlockBits | used_);
    char16_t* out = blocks_.empty() ? nullptr : blocks_.back().get() + used_;
    for (qsizetype i = first + LeadChars; i < last; ++i)
        *out++ = upper(i);
    used_ += restLength;
}

std::vector<qint32> OrderKeysWithProgress(const SortKeyTable& keys, double base, double span, const QString& label,
                                          ProgressGauge* gauge)
{
    const SortProgress progress(base, span, label, gauge, true);
    return orderWithProgress(keys.size(), [&keys](qint32 a, qint32 b) { return keys.less(a, b); }, progress);
}

void SortKeysWithProgress(SortArrays& arrays, int count, double base, double span, const QString& label,
                          ProgressGauge* gauge)
{
    checkSized(arrays, count);
    SortKeyTable keys;
    keys.reserve(count);
    for (int j = 1; j <= count; ++j)
        keys.append(arrays.SortKeys[size_t(j)]);
    storeOrder(arrays, OrderKeysWithProgress(keys, base, span, label, gauge));
}

void SortNumbersWithProgress(SortArrays& arrays, int count, double base, double span, const QString& label,
                             ProgressGauge* gauge)
{
    checkSized(arrays, count);
    std::vector<double> values(size_t(std::max(count, 0)));
    for (int j = 1; j <= count; ++j)
        values[size_t(j - 1)] = LeadingNumberValue(arrays.SortKeys[size_t(j)]);
    const SortProgress progress(base, span, label, gauge, false);
    storeOrder(arrays,
               orderWithProgress(count, [&values](qint32 a, qint32 b) { return values[a] < values[b]; }, progress));
}

double LeadingNumberValue(const QString& text)
{
    // The number's characters with the blanks left out, as the general conversion
    // of text to a number reads them.
    QByteArray number;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
    };
    auto digitAt = [&](qsizetype at) { return at < text.size() && text.at(at).isDigit() && text.at(at).unicode() < 128; };
    auto takeDigits = [&] {
        bool any = false;
        for (skipBlanks(); digitAt(i); skipBlanks()) {
            number.append(char(text.at(i).unicode()));
            ++i;
            any = true;
        }
        return any;
    };

    skipBlanks();
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        if (text.at(i) == QLatin1Char('-'))
            number.append('-');
        ++i;
    }
    bool digits = takeDigits();
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        number.append('.');
        ++i;
        digits = takeDigits() || digits;
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow its letter and sign.
    const qsizetype mark = i;
    if (i < text.size() && (text.at(i).toUpper() == QLatin1Char('E') || text.at(i).toUpper() == QLatin1Char('D'))) {
        ++i;
        skipBlanks();
        QByteArray exponent("e");
        if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
            exponent.append(char(text.at(i).unicode()));
            ++i;
        }
        const qsizetype before = number.size();
        if (takeDigits()) {
            number.insert(before, exponent);
        } else {
            i = mark;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace wf
