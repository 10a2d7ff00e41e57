/*
 * Opens serial ports for one holder at a time and lets each holder time its waits on one shared
 * tick timer. open() looks up the device for a COM number, refuses a port already held, applies
 * the parsed line settings and hands the caller a connection, which the service tracks but does
 * not own. Closing or destroying that connection gives back its share of the timer and then the
 * port. Connections keep a reference to the service, so it must outlive them.
 */
#include "platform/serialservice.h"

#include "platform/ticks.h"

#include <QSerialPort>

namespace wf {

bool SerialLineSettings::parse(const QString& text, SerialLineSettings& out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    SerialLineSettings s;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return false;
    const QString parity = parts[1].trimmed().toUpper();
    // The length is tested first because contains() looks for a substring: an empty part or "NE"
    // would otherwise pass.
    if (parity.size() != 1 || !QStringLiteral("NEOMS").contains(parity))
        return false;
    s.parity = parity[0].toLatin1();
    s.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.dataBits < 5 || s.dataBits > 8)
        return false;
    s.stopBits = parts[3].trimmed().toInt(&ok);
    if (!ok || (s.stopBits != 1 && s.stopBits != 2))
        return false;
    // Written only once all four parts hold, so a refused text leaves the caller's settings as
    // they were.
    out = s;
    return true;
}

namespace {

QSerialPort::Parity parityOf(char c)
{
    switch (c) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

int errorNumber(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    // A timeout only means that nothing arrived in time, so it counts as no error.
    case QSerialPort::TimeoutError: return 0;
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::ResourceError: return SerialService::PortNotAvailable;
    default: return SerialService::PortFault;
    }
}

} // namespace

SerialConnection::SerialConnection(SerialService& service, int comPort, std::unique_ptr<QSerialPort> port)
    : service_(service)
    , comPort_(comPort)
    , port_(std::move(port))
{
    connect(port_.get(), &QSerialPort::errorOccurred, this, [this] { noteError(); });
    connect(&service_.ticks(), &TickSource::tick, this, [this] {
        if (counting_)
            ++counted_;
    });
}

SerialConnection::~SerialConnection()
{
    close();
}

bool SerialConnection::isOpen() const
{
    return port_ && port_->isOpen();
}

// Can run twice, by hand and again from the destructor: the second run finds counting off, the
// port closed and the hold gone or passed on.
void SerialConnection::close()
{
    stopCounting();
    if (port_ && port_->isOpen())
        port_->close();
    service_.release(this);
}

void SerialConnection::noteError()
{
    // Clearing reports NoError through the same signal.
    if (port_->error() == QSerialPort::NoError)
        return;
    // A timeout maps to 0 and leaves an earlier fault in lastError_.
    if (const int n = errorNumber(port_->error()); n != 0)
        lastError_ = n;
    port_->clearError();
}

bool SerialConnection::write(const QByteArray& bytes)
{
    if (!isOpen())
        return false;
    if (port_->write(bytes) != bytes.size())
        return false;
    // Written through at once: the caller's waits count from the moment it went out.
    port_->flush();
    return true;
}

qint64 SerialConnection::bytesWaiting()
{
    if (!isOpen())
        return 0;
    if (port_->bytesAvailable() == 0) {
        // A wait of 0 ms fetches input that has arrived without blocking, so a caller polling in a
        // loop sees it without returning to the event loop.
        port_->waitForReadyRead(0);
        if (port_->error() == QSerialPort::TimeoutError)
            port_->clearError();
    }
    return port_->bytesAvailable();
}

QByteArray SerialConnection::readAll()
{
    return isOpen() ? port_->readAll() : QByteArray();
}

void SerialConnection::discardInput()
{
    if (!isOpen())
        return;
    port_->clear(QSerialPort::Input);
    port_->readAll();
}

void SerialConnection::startCounting()
{
    counted_ = 0;
    // A restart while counting only resets the count; registering again would leave the service's
    // counter one too high after the single stop.
    if (!counting_) {
        counting_ = true;
        service_.counterStarted();
    }
}

void SerialConnection::stopCounting()
{
    if (counting_) {
        counting_ = false;
        service_.counterStopped();
    }
}

void SerialConnection::waitTick()
{
    if (!counting_)
        startCounting();
    const qint64 start = counted_;
    TickSource& ticks = service_.ticks();
    // With 7 ticks counted, this runs events until the count changes to 8. It also ends when a
    // handler stops the counting or closes the connection, as no further tick would be counted.
    while (counting_ && counted_ == start) {
        // Kept running even if something else switched the timer off meanwhile.
        if (!ticks.isEnabled())
            ticks.setEnabled(true);
        ticks.runPendingEvents();
    }
}

SerialService::SerialService(TickSource* ticks, QObject* parent)
    : QObject(parent)
{
    if (!ticks) {
        ownTicks_ = std::make_unique<TimerTickSource>();
        ticks = ownTicks_.get();
    }
    ticks_ = ticks;
}

SerialService::~SerialService() = default;

bool SerialService::addMapping(const QString& text)
{
    const qsizetype split = text.indexOf(QLatin1Char('='));
    if (split < 0)
        return false;
    const QString name = text.left(split).trimmed().toUpper();
    const QString path = text.mid(split + 1).trimmed();
    if (name.size() != 4 || !name.startsWith(QLatin1String("COM")) || !name[3].isDigit() || name[3] == QLatin1Char('0')
        || path.isEmpty())
        return false;
    setDevice(name[3].digitValue(), path);
    return true;
}

void SerialService::setDevice(int comPort, const QString& device)
{
    devices_.insert(comPort, device);
}

std::unique_ptr<SerialConnection> SerialService::open(int comPort, const QString& lineSettings, int& error)
{
    error = PortNotAvailable;
    const QString path = device(comPort);
    // Both cases return with the PortNotAvailable set above.
    if (path.isEmpty() || isHeld(comPort))
        return nullptr;
    SerialLineSettings line;
    if (!SerialLineSettings::parse(lineSettings, line)) {
        error = PortFault;
        return nullptr;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    if (!port->open(QIODevice::ReadWrite)) {
        error = errorNumber(port->error());
        // A failed open must not report 0, which callers read as no error.
        if (error == 0)
            error = PortFault;
        return nullptr;
    }
    // A line the device cannot hold (a pseudo-terminal keeps 8 data bits and no
    // parity) does not stop the open; the connection reports it as its last error.
    const bool set = port->setBaudRate(line.baud) && port->setParity(parityOf(line.parity))
                     && port->setDataBits(QSerialPort::DataBits(line.dataBits))
                     && port->setStopBits(line.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
                     && port->setFlowControl(QSerialPort::NoFlowControl);
    // The connection listens for errors only from its construction on, so a refused setting is
    // recorded by hand below.
    port->clearError();
    error = 0;
    std::unique_ptr<SerialConnection> connection(new SerialConnection(*this, comPort, std::move(port)));
    if (!set)
        connection->lastError_ = PortFault;
    held_.insert(comPort, connection.get());
    return connection;
}

void SerialService::release(SerialConnection* connection)
{
    // The comparison matters when a closed connection is destroyed late: by then another user may
    // hold the same port, and that entry must stay.
    if (held_.value(connection->comPort()) == connection)
        held_.remove(connection->comPort());
}

void SerialService::counterStarted()
{
    // The timer runs while at least one connection counts: with two counting, the first stop takes
    // 2 to 1 and leaves it on, the second turns it off.
    if (counters_++ == 0)
        ticks_->setEnabled(true);
}

void SerialService::counterStopped()
{
    if (--counters_ == 0)
        ticks_->setEnabled(false);
}

} // namespace wf
