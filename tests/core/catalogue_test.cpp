#include "core/catalogue.h"

#include "core/errors.h"
#include "core/station.h"
#include "support/test_station.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::TestStation;

const OpenGroup everyGroup[] = {
    OpenGroup::Callsheet, OpenGroup::QuickEntries, OpenGroup::InvoiceLog, OpenGroup::CallsheetArchive,
    OpenGroup::CallsheetTemp, OpenGroup::SalesJournal, OpenGroup::ARFiles, OpenGroup::QuickEntriesTemp,
    OpenGroup::ApplicationsJournal, OpenGroup::JobsCurrent, OpenGroup::JobsCurrentAuxiliary,
    OpenGroup::PartsAuxiliary, OpenGroup::StockList, OpenGroup::StreetList, OpenGroup::ScheduleList,
    OpenGroup::ScheduleListAuxiliary, OpenGroup::FundsJournal, OpenGroup::PartsCatalog, OpenGroup::JbsCrtdQtyInput,
    OpenGroup::JbsCrtdQtyOutput, OpenGroup::CstmrDbase, OpenGroup::CstmrDbaseSorting, OpenGroup::SupplierList,
    OpenGroup::Inventory, OpenGroup::Department, OpenGroup::BlackList,
};

QByteArray patternOf(int number, int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('A' + (number + i) % 26);
    return bytes;
}

struct CatalogueTest : ::testing::Test {
    TestStation one;
    Station& station = one.station();
    Catalogue& cat = station.catalogue;
};

TEST_F(CatalogueTest, EveryFileOpensCreatedEmptyIsWrittenAndReadBackAndCloses)
{
    for (const OpenGroup group : everyGroup) {
        const OpenRule& rule = openRule(group);
        SCOPED_TRACE(rule.procedure);
        if (group == OpenGroup::JbsCrtdQtyInput)
            continue;  // a missing text file is not created; covered with the output open
        cat.openGroup(group);
        for (const int number : rule.numbers) {
            const CatalogueFile* file = catalogueFile(number);
            ASSERT_NE(file, nullptr);
            ASSERT_TRUE(cat.isOpen(number)) << number;
            const QString path = station.paths.*(file->path);
            EXPECT_EQ(cat.pathOf(number), path);
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            if (file->access == Access::Records) {
                EXPECT_EQ(cat.recordCount(number), 0);
                const QByteArray record = patternOf(number, file->recordLength);
                cat.putRecord(number, 2, record);
                EXPECT_EQ(cat.getRecord(number, 2), record);
                EXPECT_EQ(cat.getRecord(number, 1), QByteArray(file->recordLength, '\0'));
                EXPECT_EQ(cat.recordCount(number), 2);
            } else if (file->access == Access::Bytes) {
                cat.putBytes(number, 5, "call sheet");
                EXPECT_EQ(cat.getBytes(number, 5, 100), QByteArray("call sheet"));
                EXPECT_EQ(cat.lengthOf(number), 14);
            } else {
                cat.printLine(number, QStringLiteral("12,3"));
            }
        }
        for (const int number : rule.numbers)
            cat.close(number);
        for (const int number : rule.numbers) {
            EXPECT_FALSE(cat.isOpen(number));
            const CatalogueFile* file = catalogueFile(number);
            const QByteArray stored = one.readFile(station.paths.*(file->path));
            if (file->access == Access::Records) {
                EXPECT_EQ(stored.mid(file->recordLength), patternOf(number, file->recordLength));
            }
        }
    }
    cat.OpenJbsCrtdQtyForInput();
    EXPECT_EQ(cat.lineInput(41), QStringLiteral("12,3"));
    EXPECT_TRUE(cat.atEnd(41));
    cat.CloseJbsCrtdQtyFile();
    EXPECT_EQ(one.ticks.elapsedTicks(), 0);
}

TEST_F(CatalogueTest, ClosingAnUnopenedNumberDoesNothing)
{
    cat.close(3);
    cat.CloseStockListFiles();
    cat.CloseInventoryFiles();
    cat.CloseApplicationsJournal();
    cat.OpenSalesJournalFile();
    cat.CloseARFiles();
    EXPECT_TRUE(cat.isOpen(10));
    EXPECT_TRUE(one.dialogs.transcript().isEmpty());
}

} // namespace
} // namespace wf
