/*
 * Reads, checks and writes back a small text file whose first line holds the truck type names and
 * whose further lines each hold one truck listing. Reading turns a FileError into a result the
 * caller can test, while saving lets it pass on to the caller. Checking a listing stands apart
 * from saving: SaveTruckList writes the listings it is handed without a check of its own.
 * ReadTruckList takes apart what TrucksFileContent builds, so a change to the line layout has to
 * be made in both.
 */
#include "inventory/trucklist.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/filenames.h"
#include "core/station.h"
#include "core/text.h"
#include "core/writeintent.h"
#include "files/stafftables.h"
#include "platform/cp1252.h"

#include <QFile>

#include <cmath>

namespace wf {

namespace {

bool blank(const QString& text) { return TrimBlanks(text).isEmpty(); }

// The type item as the inventory reads it, when it is a whole number from 0 to 3.
bool isTruckType(const QString& item)
{
    // The item goes through a double, so "2" and "2.0" both pass, while "1.5" fails the trunc
    // comparison, "4" the range and an empty item the conversion.
    bool ok = false;
    const double value = item.toDouble(&ok);
    return ok && std::isfinite(value) && value == std::trunc(value) && value >= 0 && value <= 3;
}

} // namespace

TruckListRead ReadTruckList(Station& station)
{
    TruckListRead read;
    const QString path = station.paths.TrucksPath;
    Catalogue& files = station.catalogue;
    const int number = files.FreeFile();
    try {
        // Missing only when the server says so: a file out of reach is unreadable, so
        // the form never takes it for an empty list that its closing would write.
        if (!files.lookForFile(path, QLatin1String(TrucksFileText)))
            return read;
        files.openInPlace(number, resolveCaseInsensitive(path), Access::TextRead);
        TruckListContent content;
        // An empty file has no type line: the names stay empty and the result is still Read, not
        // Missing.
        if (!files.atEnd(number)) {
            const QString names = files.lineInput(number);
            for (int i = 0; i < TruckListContent::NamedTypes; ++i)
                content.typeNames[size_t(i)] = GetCommaItem(names, i + 1);
        }
        while (!files.atEnd(number))
            content.listings << files.lineInput(number);
        files.close(number);
        // The content is built aside and handed over once the last line is read and the file
        // closed, so a failure halfway leaves read.content empty rather than cut short.
        read.result = TruckListRead::Read;
        read.content = content;
    } catch (const FileError& error) {
        // The failure may have come before the file was open, so this close can fail too; its
        // error is dropped so that the first one is reported.
        try {
            files.close(number);
        } catch (const FileError&) {
        }
        read.result = TruckListRead::Unreadable;
        read.errorNumber = error.number();
        read.errorDescription = error.description();
    }
    return read;
}

// Stops at the first item that fails, so an entry with several mistakes gets one refusal at a
// time.
TruckListingCheck CheckTruckListing(const TechList& techs, const QString& entry)
{
    if (GetCommaItem(entry, 1).size() <= 3)
        return TruckListingCheck::NoDescription;
    if (!isTruckType(GetCommaItem(entry, 2)))
        return TruckListingCheck::BadType;
    if (!IsTechInitials(techs, GetCommaItem(entry, 3)))
        return TruckListingCheck::UnknownTech;
    return TruckListingCheck::Accepted;
}

QString TruckListingRefusal(TruckListingCheck check)
{
    switch (check) {
    case TruckListingCheck::NoDescription:
        return QStringLiteral("Must have a brief description of the truck at the beginning of your entry line");
    case TruckListingCheck::BadType:
        return QStringLiteral("Must have a number (0, 1, 2 or 3), as the second word in the listing, to indicate the "
                              "Type categorization for this truck");
    case TruckListingCheck::UnknownTech:
        return QStringLiteral("Must have initials listed for a tech (i.e., one that's named in your roster from the "
                              "Settings form) as the third word in your entry line");
    case TruckListingCheck::Accepted: break;
    }
    return QString();
}

QString FewTrucksCaution(int techCount, int listings)
{
    return QStringLiteral("We notice that while you have %1 Techs listed in your roster, you've provided listings for "
                          "only %2 truck(s).  We bring this to your attention to be sure you understand how it "
                          "works.  If there are any trucks listed in this form, the system will go by the quantity so "
                          "listed in determining inventory needs, and not by the quantity of techs.  So it's "
                          "important, if you're going to list any trucks here, to list all of them (or at least all "
                          "on which you wish to maintain inventory).  Otherwise, you should list none and let the "
                          "system assume identical stock requirements for each listed tech, instead.")
        .arg(techCount)
        .arg(listings);
}

QString TruckListUnreadableMessage(const QString& path, const TruckListRead& read)
{
    return QStringLiteral("Unable to read '%1': error # %2 (%3).  The truck list cannot be shown, and the file is "
                          "left as it stands.")
        .arg(path)
        .arg(read.errorNumber)
        .arg(read.errorDescription);
}

QString TruckTypeLine(const std::array<QString, TruckListContent::NamedTypes>& typeNames)
{
    // The index of the last name that is not blank. Names "A", "", "C" give 2 and the line "A, , C
    // "; "A" alone leaves it at 0 and gives "A ".
    int last = 0;
    for (int i = 1; i < TruckListContent::NamedTypes; ++i)
        if (!blank(typeNames[size_t(i)]))
            last = i;
    QString line = typeNames[0];
    for (int i = 1; i <= last; ++i)
        line += QStringLiteral(", ") + (blank(typeNames[size_t(i)]) ? QString() : typeNames[size_t(i)]);
    return line + QLatin1Char(' ');
}

QByteArray TrucksFileContent(const TruckListContent& content)
{
    QByteArray bytes = toCp1252(TruckTypeLine(content.typeNames)) + "\r\n";
    for (const QString& listing : content.listings)
        bytes += toCp1252(listing) + "\r\n";
    return bytes;
}

TruckListSave SaveTruckList(Station& station, const TruckListContent& content)
{
    const QString path = resolveCaseInsensitive(station.paths.TrucksPath);
    bool named = false;
    for (const QString& name : content.typeNames)
        named = named || !blank(name);
    // Opened before the choice between writing and removing, so that either happens while the
    // section is held.
    ExclusiveWriteSection section(station, path);
    if (!content.listings.isEmpty() || named) {
        section.replaceWith(TrucksFileContent(content));
        return TruckListSave::Written;
    }
    if (station.catalogue.lookForFile(path, QLatin1String(TrucksFileText))) {
        settleWriteIntent(path);
        QFile file(path);
        // QFile tells of a failure only by its return value, so it is turned into the FileError
        // that callers expect.
        if (!file.remove())
            throw FileError(err::PathFileAccessError, path, file.errorString());
    }
    return TruckListSave::Removed;
}

} // namespace wf
