#pragma once
// The serial port the modem dialogue talks through: a small interface with QSerialPort behind
// it, and the mapping of the port numbers COM1 to COM16 to device paths.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSerialPort;

namespace modem {

// The device path of COMn: the per-user setting "COMn", by default /dev/ttyUSB0-3 for COM1-4,
// /dev/ttyACM0-3 for COM5-8 and /dev/ttyS0-7 for COM9-16.
QString DevicePath(int n);

class Port {
public:
    using Log = std::function<void(const QString&)>;
    virtual ~Port() = default;
    // Opens the device with the modem's line settings (19200 baud, no parity, 8 data bits,
    // 1 stop bit, RTS/CTS handshaking, DTR on). A line setting the device does not support is
    // logged and does not fail the opening; false only when the device does not open.
    virtual bool open(const QString& devicePath) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray& bytes) = 0;
    // Called on the caller's thread with the bytes that arrived.
    std::function<void(const QByteArray&)> onReceived;
    // Where the port reports its own troubles (a removed device, a refused setting).
    Log log;
};

class SerialPort final : public Port {
public:
    SerialPort();
    ~SerialPort() override;
    bool open(const QString& devicePath) override;
    void close() override;
    bool isOpen() const override;
    void write(const QByteArray& bytes) override;

private:
    std::unique_ptr<QSerialPort> port_;
    bool settingUp_ = false;  // refusals while setting up are logged once, by open()
};

// True when the device of COMn can be opened (it is closed again at once). A device that exists
// but may not be opened is named in one log line.
bool COMAvailable(int n, const Port::Log& log = {});

}  // namespace modem
