#pragma once

#include "files/lookupfiles.h"

#include <QList>
#include <QString>

#include <memory>

namespace wf {

class LookupNameList;
class ReadView;
class Station;

// What a search found: the record numbers of the first and the last key of the run
// that matches, and how many there are (0: none, the numbers then mean nothing).
struct LookupMatches {
    qint64 FirstMatch = 0;
    qint64 LastMatch = 0;
    qint64 MatchCount = 0;
    bool operator==(const LookupMatches&) const = default;
};

// The lookup window's Models and Parts, from the first list it draws to its unloading.
// Nothing here writes them: every read and search takes the file as its path holds it
// now, through the station's read views, so a new delivery of the data is read at the
// next search and an unchanged file is not read again. The files are found ignoring
// letter case; a file that is missing or cannot be read holds nothing.
class PartsLookupFiles {
public:
    explicit PartsLookupFiles(Station& station);

    // Takes both files as they stand now, for the reads until the next opening (the
    // window opens them before every list it draws), and counts their whole records
    // into MdlsQty and PrtsQty; a count whose file cannot be read is left as it was.
    // Nothing is created and no failure is told: the searches and pages then find
    // nothing.
    void OpenPartsLookupFiles(qint64& MdlsQty, qint64& PrtsQty);
    // Ends the opening: a bad reference met after the next opening is told again.
    void ClosePartsLookupFiles();
    bool isOpen() const { return open_; }

    // The files as they stand now, taken for the reads that follow; nullptr when
    // missing or unreadable. A search takes its file afresh.
    std::shared_ptr<const ReadView> models();
    std::shared_ptr<const ReadView> parts();
    QString modelsPath() const;
    QString partsPath() const;

    // Record n of the file as last taken; a blank record when it does not hold it.
    LookupModelRecord model(qint64 n);
    LookupPartRecord part(qint64 n);

    // The record numbers in Parts of the parts of model record `modelRecord`, in
    // listing order: up to the first 0, or up to the first number that Parts does not
    // hold (negative or past its end), which is told (see tellBadReference).
    QList<qint64> partsOfModel(qint64 modelRecord, const LookupModelRecord& model);
    // The substitute or related part a part record names: its record number, or 0 for
    // none, also for a number Parts does not hold (told as above).
    qint64 substituteOf(qint64 partRecord, qint32 stored);
    // The part has more information: more-information text that is not blank, or a
    // first substitute that Parts holds.
    bool hasMoreInformation(qint64 partRecord, const LookupPartRecord& part);

private:
    // The first reference to a record Parts does not hold, met while the files are
    // open, is told once with the file and record that hold it.
    void tellBadReference(const QString& path, qint64 record, const QString& what, qint64 number);
    qint64 partsHeld();
    const ReadView* heldModels();
    const ReadView* heldParts();

    Station& station_;
    std::shared_ptr<const ReadView> models_;
    std::shared_ptr<const ReadView> parts_;
    bool modelsTaken_ = false;
    bool partsTaken_ = false;
    bool open_ = false;
    bool badReferenceTold_ = false;
};

// The run of records among 1 to count - 1 whose key begins with the typed text (its
// blanks at either end ignored, letter case ignored), or with WholeKey the keys equal
// to it. The last record is never a match; a text that is empty or blank matches
// nothing and reads no record. count is the file's record count from
// OpenPartsLookupFiles; a file that holds fewer records is searched as far as it goes.
LookupMatches FindLookupModels(PartsLookupFiles& files, const QString& Text, qint64 count, bool WholeKey);
LookupMatches FindLookupParts(PartsLookupFiles& files, const QString& Text, qint64 count, bool WholeKey);

// One line of text for part record RcrdNmbr: the part number in 16 characters, the
// description in 42 and the brand list's entry of its make as kept (24), 82 in all.
QString PrtsTxtFrmRcrdNmbr(PartsLookupFiles& files, const LookupNameList& BrandList, qint64 RcrdNmbr);

// The About box's status of the data: the date of the Parts file (its modification
// day), or the limited data set's text when it is 7 March 2001, or that the files
// were not found.
QString LookupDataStatus(Station& station);
inline const char* const LimitedDataStatus =
    "Limited Data Set from 3/7/01 -- Contact Harnwick for current, expanded data";
inline const char* const UpdatedDataStatus = "Currently loaded files were updated by Harnwick on ";
inline const char* const MissingDataStatus = "The lookup data files were not found.";

} // namespace wf
