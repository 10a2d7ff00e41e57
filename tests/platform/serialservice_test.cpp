/*
 * Checks the parsing of line settings, the mapping of COM ports to devices, and the sharing of
 * ports and ticks, all without hardware. A scripted modem supplies the device, and each manual
 * tick pumps it, so replies arrive while a port's user waits. Ports are held by one user at a
 * time, whereas the tick source is common to all users.
 */
#include "platform/serialservice.h"
#include "platform/ticks.h"
#include "support/scripted_modem.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace wf {
namespace {

using test::ScriptedModem;

class SerialServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modem.isReady());
        ASSERT_TRUE(service.addMapping(QStringLiteral("com2=") + modem.devicePath()));
        ticks.onTick = [this](qint64) { modem.pump(); };
    }
    // The service is declared last and so destroyed first, while the tick source it points to and
    // the modem that the tick handler pumps still exist.
    ScriptedModem modem;
    ManualTickSource ticks;
    SerialService service{&ticks};
};

TEST(SerialLineSettingsTest, ReadsTheSettingsTextAndRefusesOthers)
{
    SerialLineSettings s;
    ASSERT_TRUE(SerialLineSettings::parse(QStringLiteral("1200,e,7,2"), s));
    // The parity letter is accepted in lower case and stored in upper case.
    EXPECT_EQ(s.baud, 1200);
    EXPECT_EQ(s.parity, 'E');
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.stopBits, 2);
    for (const char* bad : {"", "9600,N,8", "fast,N,8,1", "9600,X,8,1", "9600,N,9,1", "9600,N,8,3"})
        EXPECT_FALSE(SerialLineSettings::parse(QString::fromLatin1(bad), s)) << bad;
}

TEST(SerialServiceMappingTest, MapsComPortsToDevices)
{
    SerialService service;
    EXPECT_TRUE(service.addMapping(QStringLiteral("COM1=/dev/ttyS0")));
    EXPECT_TRUE(service.addMapping(QStringLiteral("com4 = /dev/ttyUSB0")));
    // In turn: no device part, port 0, a port that is not COM, an empty device, and a number that
    // is too high.
    for (const char* bad : {"COM1", "COM0=/dev/x", "LPT1=/dev/x", "COM1=", "COM12=/dev/x"})
        EXPECT_FALSE(service.addMapping(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(service.device(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(service.device(4), QStringLiteral("/dev/ttyUSB0"));
    int error = 0;
    EXPECT_EQ(service.open(3, QStringLiteral("9600,N,8,1"), error), nullptr);
    EXPECT_EQ(error, SerialService::PortNotAvailable);
}

TEST_F(SerialServiceTest, OneUserHoldsThePortAndTalksToTheModem)
{
    // Starts at -1 so that the 0 checked below must have been written by open().
    int error = -1;
    auto first = service.open(2, QStringLiteral("9600,N,8,1"), error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(error, 0);

    // A second user is refused while the first holds the port, and served after.
    auto second = service.open(2, QStringLiteral("1200,E,7,2"), error);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(error, SerialService::PortNotAvailable);

    ASSERT_TRUE(first->write("ATZ\r"));
    QByteArray received;
    // Limited to 20 ticks so that a silent modem fails the test instead of hanging it. The reply
    // may come in pieces, so it is collected.
    for (int i = 0; i < 20 && !received.contains("OK"); ++i) {
        first->waitTick();
        if (first->bytesWaiting() > 0)
            received += first->readAll();
    }
    EXPECT_TRUE(received.contains("OK"));
    EXPECT_EQ(modem.commands(), QList<QByteArray>{"ATZ"});

    // The port is freed by close() itself; the first user's object still exists.
    first->close();
    EXPECT_FALSE(service.isHeld(2));
    second = service.open(2, QStringLiteral("1200,E,7,2"), error);
    EXPECT_NE(second, nullptr) << error;
}

TEST_F(SerialServiceTest, EveryUserCountsItsOwnTicks)
{
    ScriptedModem secondModem;
    int error = 0;
    // The tick handler does not pump this modem; it is here so that port 3 can be opened.
    service.setDevice(3, secondModem.devicePath());
    auto a = service.open(2, QStringLiteral("9600,N,8,1"), error);
    ASSERT_NE(a, nullptr);
    a->startCounting();
    for (int i = 0; i < 5; ++i)
        a->waitTick();
    // A second counter starts from 0 and does not restart the first.
    auto b = service.open(3, QStringLiteral("9600,N,8,1"), error);
    ASSERT_NE(b, nullptr);
    b->startCounting();
    b->waitTick();
    b->waitTick();
    EXPECT_EQ(b->ticksCounted(), 2);
    // Ticks are shared: a had 5 and also counts the 2 that b waited for, making 7.
    EXPECT_EQ(a->ticksCounted(), 7);
    a->stopCounting();
    b->waitTick();
    EXPECT_EQ(a->ticksCounted(), 7);
    EXPECT_EQ(b->ticksCounted(), 3);
    b->stopCounting();
    // The source is switched off once the last counter has stopped.
    EXPECT_FALSE(ticks.isEnabled());
}

} // namespace
} // namespace wf
