#pragma once

#include "files/cstmrdbs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wf {

class Catalogue;
class ReadView;

// ---- The key order -------------------------------------------------------------
//
// Every index of the customer database is built and searched under one order, so a
// search never probes keys that were placed by another rule.
//
// Keys whose first non-blank character is a digit or a letter form the ordered run:
// compared as CompareCharByChar compares them (trimmed, ignoring case, digits before
// letters, a key before the longer keys it begins). Every other key (blank, or
// beginning with a punctuation mark or any other character) stands in the tail after
// the whole run, the tail in the same comparison among itself, so a blank telephone
// never sits between the numbers a search probes.

// A key of the tail: empty, all blanks, or its first non-blank character is neither a
// digit nor a letter A to Z of either case.
bool IsTailKey(const QString& key);
// -1, 0 or 1: the order of whole keys, the one the index builders sort by (keys that
// compare 0 keep the order they were added in).
int CompareIndexKeys(const QString& a, const QString& b);
// The order above seen from one stored byte: the character it stands for in upper
// case, and whether a key whose first non-blank byte it is stands in the ordered run
// (not the tail). The builders that sort stored keys read the order through these.
char16_t IndexOrderUpperOfByte(unsigned char byte);
bool IsIndexOrderLeadByte(unsigned char byte);
// The key rule of the searches: both texts cut to the length of the shorter of the two
// as passed, then a sorts before b in the order above. Texts equal over that length
// (and any text against an empty one) do not sort before each other. Leading blanks
// are dropped before cutting, as the order places a key by its trimmed text.
bool IsIndexKeyBefore(const QString& a, const QString& b);
// The key of an invoice number in InvNdx: its decimal digits as text, compared under
// the same order, so that 100000 stands before 99999.
QString InvoiceIndexKey(qint32 invoiceNumber);

// ---- Finding runs of keys -------------------------------------------------------

// Record numbers in the index file of the run of records whose keys begin with a
// target. count is 0 when nothing matches; first and last then mean nothing.
struct IndexRange {
    qint64 count = 0;
    qint64 last = 0;
    qint64 first = 0;
};

// The run of records of an open index (CmbNmNdx, CmbAdNdx, CmbTlNdx or InvNdx) whose
// keys begin with the first 12 characters of the target: two binary searches, the
// first record of the file included. Read errors (the index not open) throw FileError
// to the caller.
IndexRange FindIndexRange(const Catalogue& files, int indexFileNumber, const QString& target);

// The InvNdx record of one invoice number, with its record number in InvNdx; nothing
// when the number is not indexed. A record whose pointer names no slot of JobsCurrent
// (1 to jobsCurrentCount) or no archived job (-1 to -archivedJobCount) is passed over.
struct InvoiceIndexHit {
    qint64 recordNumber = 0;
    InvoiceIndex entry;
};
std::optional<InvoiceIndexHit> FindInvoiceIndex(const Catalogue& files, qint32 invoiceNumber,
                                                qint64 jobsCurrentCount, qint64 archivedJobCount);
// The same search in one view of InvNdx, for a caller that reads other facts from that
// view too and needs them all from one version of the index.
std::optional<InvoiceIndexHit> FindInvoiceIndex(const ReadView& index, qint32 invoiceNumber,
                                                qint64 jobsCurrentCount, qint64 archivedJobCount);

// The first record of an index that stands before the record ahead of it in the key
// order, or 0 when the whole index is in order. Reads the whole index: a check after a
// build or a copy, not part of a search.
qint64 FindIndexOrderFault(const Catalogue& files, int indexFileNumber);

// ---- The match list -------------------------------------------------------------

// What a chooser reads at the selected line of the match list that was filled last:
// the entry's RecordNumber and its Source ('A' archived job, 'C' current job, 'B'
// advisory), or 'N' on the overflow line, which is no item.
struct CustomerMatchMemory {
    static constexpr int Slots = 52;
    std::array<qint32, Slots> CstmrDbaseMatches{};
    std::array<char, Slots> CstmrDbaseMatchKinds{};
};

// The last line of a list that could not show every candidate.
QString TooManyMatchesLine();
// The most entry lines a match list shows.
constexpr int MaxMatchLines = 51;

// The lines of a match list as a search found them: the CstmrDbs entries as stored,
// and whether the overflow line follows them. A line's text is made from its entry's
// bytes only when it is asked for, so a list box that shows a few lines at a time
// makes the text of those alone.
class CustomerMatchList {
public:
    // Lines, the overflow line included.
    int size() const { return entryLines_ + (overflows_ ? 1 : 0); }
    bool isEmpty() const { return size() == 0; }
    // Line k (from 0 to size() - 1): 50 characters, Name, separator, Address,
    // separator, Telephone (the separator four blanks for an archived job, "****"
    // for a current job, "####" for anything else); after the entry lines, the
    // overflow line.
    QString line(int k) const;
    // Every line, in order.
    QStringList lines() const;
    void clear()
    {
        entryLines_ = 0;
        overflows_ = false;
    }

private:
    friend void FillCustomerMatchList(CustomerMatchList& list, CustomerMatchMemory& memory, const Catalogue& files,
                                      int indexFileNumber, const QString& target);

    std::array<std::array<char, CustomerDbaseEntry::Length>, MaxMatchLines> entries_;
    int entryLines_ = 0;
    bool overflows_ = false;
};

// Clears the list and fills it with the CstmrDbs entries that the index of that file
// number (42 name, 43 address, 44 telephone) finds for the target: at most 51 entry
// lines in index order, then the overflow line when more than 51 candidates existed.
// Each line written sets its slots of the memory; when nothing matches the memory
// keeps what it held. Never throws: a record that cannot be read, or an index pointer
// that names no entry of CstmrDbs, is passed over, and a search that fails leaves the
// list empty.
void FillCustomerMatchList(CustomerMatchList& list, CustomerMatchMemory& memory, const Catalogue& files,
                           int indexFileNumber, const QString& target);
// The same search for a list box that holds every line's text.
void FillCustomerMatchList(QStringList& listBox, CustomerMatchMemory& memory, const Catalogue& files,
                           int indexFileNumber, const QString& target);

} // namespace wf
