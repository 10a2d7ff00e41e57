/*
 * Turns each claim record into its 200-character image through a constant layout that lists the
 * fields in file order with their widths. The toRecord methods only hand their record to that
 * layout, so a change of format is made there. Fillers cover the columns that no member supplies,
 * and the line end is not counted in the layouts.
 */
#include "files/claimrecords.h"

#include "core/records.h"

namespace wf {

namespace {

using namespace fields;
using maytagclaim::KeyWidth;
using maytagclaim::RecordLength;

constexpr auto HeaderFields = layout<MaytagHeaderRecord>(
    text(&MaytagHeaderRecord::Key, KeyWidth), text(&MaytagHeaderRecord::Type, 2),
    text(&MaytagHeaderRecord::ClaimType, 1), text(&MaytagHeaderRecord::Box0, 15),
    text(&MaytagHeaderRecord::Box3, 18), text(&MaytagHeaderRecord::Box4, 15), text(&MaytagHeaderRecord::Mileage, 3),
    text(&MaytagHeaderRecord::Date8, 6), text(&MaytagHeaderRecord::Date9, 6), text(&MaytagHeaderRecord::Date10, 6),
    text(&MaytagHeaderRecord::Amount30, 6), text(&MaytagHeaderRecord::Amount31, 6),
    text(&MaytagHeaderRecord::Amount34, 6), text(&MaytagHeaderRecord::Amount35, 6),
    text(&MaytagHeaderRecord::Box23, 20), text(&MaytagHeaderRecord::DealerName, 30),
    text(&MaytagHeaderRecord::DealerCity, 15), text(&MaytagHeaderRecord::DealerState, 2), filler(21));
// The named fields take 179 characters and the filler 21. A field made wider needs its filler cut
// by as much, but two fields in the wrong order would pass this check.
static_assert(HeaderFields.bytes() == RecordLength);

// The zip ends at column 111, the ten zeros fill 112 to 121, and 79 more characters complete the
// record.
constexpr auto CustomerFields = layout<MaytagCustomerRecord>(
    text(&MaytagCustomerRecord::Key, KeyWidth), text(&MaytagCustomerRecord::Type, 2),
    text(&MaytagCustomerRecord::FirstName, 15), filler(1), text(&MaytagCustomerRecord::LastName, 15),
    text(&MaytagCustomerRecord::Street, 25), text(&MaytagCustomerRecord::City, 25),
    text(&MaytagCustomerRecord::State, 2), text(&MaytagCustomerRecord::Zip, 10), filler(10, '0'), filler(79));
static_assert(CustomerFields.bytes() == RecordLength);

// This layout serves two record types, so Type has no default and must be set before encoding. A
// piece over 50 characters is cut, so longer text has to be split beforehand.
constexpr auto TextFields =
    layout<MaytagTextRecord>(text(&MaytagTextRecord::Key, KeyWidth), text(&MaytagTextRecord::Type, 2),
                             text(&MaytagTextRecord::Piece, 50), filler(132));
static_assert(TextFields.bytes() == RecordLength);

// A visit from 9:30 to 10:15 in the morning stands as "0930A1015A" in columns 19 to 28.
constexpr auto VisitFields = layout<MaytagVisitRecord>(
    text(&MaytagVisitRecord::Key, KeyWidth), text(&MaytagVisitRecord::Type, 2),
    text(&MaytagVisitRecord::StartHour, 2), text(&MaytagVisitRecord::StartMinute, 2),
    text(&MaytagVisitRecord::StartMark, 1), text(&MaytagVisitRecord::EndHour, 2),
    text(&MaytagVisitRecord::EndMinute, 2), text(&MaytagVisitRecord::EndMark, 1), text(&MaytagVisitRecord::Date, 6),
    filler(166));
static_assert(VisitFields.bytes() == RecordLength);

// The price is digits without a point: 12.50 is "001250" in columns 72 to 77.
constexpr auto PartFields = layout<MaytagPartRecord>(
    text(&MaytagPartRecord::Key, KeyWidth), text(&MaytagPartRecord::Type, 2),
    text(&MaytagPartRecord::DistributorAccount, 6), text(&MaytagPartRecord::Quantity, 3),
    text(&MaytagPartRecord::PartNumber, 14), text(&MaytagPartRecord::Reference, 15),
    text(&MaytagPartRecord::DealerAccount, 15), text(&MaytagPartRecord::UnitPrice, 6), filler(123));
static_assert(PartFields.bytes() == RecordLength);

} // namespace

QByteArray MaytagHeaderRecord::toRecord() const { return HeaderFields.encode(*this); }
QByteArray MaytagCustomerRecord::toRecord() const { return CustomerFields.encode(*this); }
QByteArray MaytagTextRecord::toRecord() const { return TextFields.encode(*this); }
QByteArray MaytagVisitRecord::toRecord() const { return VisitFields.encode(*this); }
QByteArray MaytagPartRecord::toRecord() const { return PartFields.encode(*this); }

} // namespace wf
