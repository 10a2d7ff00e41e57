#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QSerialPort;

namespace wf {

class TickSource;
class SerialService;

// A line setting as the settings write it: "9600,N,8,1" (baud, parity N/E/O/M/S,
// data bits 5 to 8, stop bits 1 or 2).
struct SerialLineSettings {
    qint32 baud = 9600;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;

    // False when the text is not such a setting.
    static bool parse(const QString& text, SerialLineSettings& out);
};

// One user's hold on a port of the serial service: the open port with that user's
// line settings, and that user's own count of the service's 100 ms ticks, so one
// user's time limits never shorten or stretch another's. Closing (or destroying)
// it frees the port for the next user.
class SerialConnection : public QObject {
    Q_OBJECT
public:
    ~SerialConnection() override;

    int comPort() const { return comPort_; }
    bool isOpen() const;
    void close();

    // Sends the bytes at once; false when the port refused them.
    bool write(const QByteArray& bytes);
    // How many received characters wait to be read (the port is asked first).
    qint64 bytesWaiting();
    QByteArray readAll();
    // Throws away whatever waits in the input buffer.
    void discardInput();
    // The last error the port reported, as an error number: 0 none, 68 when the
    // device is not available (gone, busy, not set up), 8020 any other fault.
    int lastError() const { return lastError_; }

    // This user's timer: counting starts at 0; waitTick lets events run until the
    // service's timer has ticked once more.
    void startCounting();
    void stopCounting();
    qint64 ticksCounted() const { return counted_; }
    void waitTick();

private:
    friend class SerialService;
    SerialConnection(SerialService& service, int comPort, std::unique_ptr<QSerialPort> port);
    void noteError();

    SerialService& service_;
    int comPort_;
    std::unique_ptr<QSerialPort> port_;
    bool counting_ = false;
    qint64 counted_ = 0;
    int lastError_ = 0;
};

// The program's one serial-port service. The station's configuration maps COM1 to
// COM4 onto devices ("COM1" -> "/dev/ttyS0"), as drive letters map onto mount
// folders; the service opens a port for one user at a time and gives every user
// its own tick count on the service's own timer.
class SerialService : public QObject {
    Q_OBJECT
public:
    static constexpr int PortNotAvailable = 68;
    static constexpr int PortFault = 8020;

    // ticks: the service's timer; nullptr makes a real 100 ms timer of its own.
    explicit SerialService(TickSource* ticks = nullptr, QObject* parent = nullptr);
    ~SerialService() override;

    // "COM1=/dev/ttyS0": false when the text is not a COM port 1 to 9 and a device.
    bool addMapping(const QString& text);
    void setDevice(int comPort, const QString& device);
    QString device(int comPort) const { return devices_.value(comPort); }

    // Opens COM comPort with the line settings for one user. nullptr when it could
    // not be opened; error then says why (PortNotAvailable: no device set up for it,
    // the device is missing or busy, or another user of the service holds it).
    std::unique_ptr<SerialConnection> open(int comPort, const QString& lineSettings, int& error);
    bool isHeld(int comPort) const { return held_.value(comPort) != nullptr; }

    TickSource& ticks() const { return *ticks_; }

private:
    friend class SerialConnection;
    void release(SerialConnection* connection);
    void counterStarted();
    void counterStopped();

    std::unique_ptr<TickSource> ownTicks_;
    TickSource* ticks_;
    QMap<int, QString> devices_;
    QMap<int, QPointer<SerialConnection>> held_;
    int counters_ = 0;
};

} // namespace wf
