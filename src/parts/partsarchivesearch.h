#pragma once

#include "files/partsarchive.h"
#include "parts/partsordering.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace wf {

class Catalogue;
class NewestFirstScan;

// The search of the parts archive, from the newest archived request back to the
// oldest: by part number (view 0: the part number of one of the request's boxes, in
// slot order up to the first empty slot, begins with the target), customer name
// (view 8: the customer begins with the target) or invoice number (view 9: the
// target's number is the invoice); case aside. The request log is walked with the
// newest-first block scan, the box log in blocks, and both archives in large spans
// read backward, so one request costs no call to the system of its own; only the boxes
// a part-number search must test or a match shows are decoded. The auxiliary files
// must be open for as long as the search lives.
class PartsArchiveSearch {
public:
    PartsArchiveSearch(const Catalogue& files, int viewMode, const QString& target);
    ~PartsArchiveSearch();

    enum class Step { Done, Examined, Matched, Damaged };
    // Examines the next request back: Matched with the request and its boxes (up to the
    // first empty slot) filled in, Examined when it does not match, Damaged when it (or a
    // box it must test) cannot be read, `damage` then telling why; Done past the oldest.
    Step next();

    qint64 number() const { return number_; }           // the request just examined
    double requestDate() const { return requestDate_; } // its RqstDate (0 when damaged)
    const PartsRequestArchiveEntry& request() const { return request_; }
    const QList<PartsProcessArchiveEntry>& boxes() const { return boxes_; }
    const QString& damage() const { return damage_; }
    qint64 archiveRequestCount() const { return count_; }

private:
    class Span;
    // The position of archived box k, read from the box log in blocks; 0 when k lies
    // outside the log.
    qint64 boxPosition(qint64 k);

    const Catalogue& files_;
    PartsViewTest test_;
    int viewMode_;
    qint64 count_ = 0;
    qint64 boxCount_ = 0;
    std::unique_ptr<NewestFirstScan> requests_;
    std::unique_ptr<Span> requestArc_;
    std::unique_ptr<Span> boxArc_;
    qint64 boxLogFirst_ = 0;
    std::vector<qint32> boxLog_;
    qint64 number_ = 0;
    double requestDate_ = 0;
    PartsRequestArchiveEntry request_;
    QList<PartsProcessArchiveEntry> boxes_;
    QString damage_;
};

} // namespace wf
