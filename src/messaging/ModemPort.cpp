/*
 * Wraps a QSerialPort behind the Port interface and maps port numbers to device paths. Bytes that
 * arrive are passed on through onReceived, and port errors go through log. open applies the modem
 * line settings and then raises RTS and DTR; while it does so, settingUp_ keeps the error handler
 * quiet so that open reports each refusal only once. COMAvailable does not touch any SerialPort:
 * it opens a separate probe port and closes it again at once.
 */
#include "messaging/ModemPort.h"

#include "platform/runtime/UserStore.h"

#include <QFileInfo>
#include <QSerialPort>

namespace modem {

// COM3 falls back to /dev/ttyUSB2, COM6 to /dev/ttyACM1 and COM12 to /dev/ttyS3; an n outside
// 1..16 has an empty fallback, so only the setting can give it a path.
QString DevicePath(int n) {
    QString fallback;
    if (n >= 1 && n <= 4)
        fallback = QStringLiteral("/dev/ttyUSB%1").arg(n - 1);
    else if (n >= 5 && n <= 8)
        fallback = QStringLiteral("/dev/ttyACM%1").arg(n - 5);
    else if (n >= 9 && n <= 16)
        fallback = QStringLiteral("/dev/ttyS%1").arg(n - 9);
    return settings::text(QStringLiteral("COM%1").arg(n), fallback);
}

SerialPort::SerialPort() : port_(std::make_unique<QSerialPort>()) {
    // Everything waiting is read at once; an empty read is dropped, and so is any data that
    // arrives while no onReceived is set.
    QObject::connect(port_.get(), &QSerialPort::readyRead, [this] {
        const QByteArray bytes = port_->readAll();
        if (!bytes.isEmpty() && onReceived) onReceived(bytes);
    });
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
        // While open() is raising RTS and DTR, its refused lambda logs the trouble instead, so the
        // error is not logged twice.
        if (error == QSerialPort::NoError || !isOpen() || settingUp_) return;
        if (log) log(QStringLiteral("Port %1: %2").arg(port_->portName(), port_->errorString()));
        // After a ResourceError the port is closed, so isOpen() turns false and any later errors
        // on it are ignored by the check above.
        if (error == QSerialPort::ResourceError) port_->close();  // the device went away
    });
}

SerialPort::~SerialPort() { close(); }

bool SerialPort::open(const QString& devicePath) {
    // Reopening always closes the current device first, even when the path is the same.
    close();
    port_->setPortName(devicePath);
    port_->setBaudRate(19200);
    port_->setParity(QSerialPort::NoParity);
    port_->setDataBits(QSerialPort::Data8);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::HardwareControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        // The failed open's error is cleared so it does not linger in the port's error state.
        port_->clearError();
        return false;
    }
    auto refused = [this](const char* what) {
        if (log) log(QStringLiteral("Port %1: %2 not set (%3)").arg(port_->portName(), QLatin1String(what), port_->errorString()));
        port_->clearError();
    };
    // Under RTS/CTS handshaking the driver owns RTS, so Qt refuses to set it; a pseudo-terminal
    // has no modem lines at all.
    settingUp_ = true;
    if (!port_->setRequestToSend(true)) refused("RTS");
    if (!port_->setDataTerminalReady(true)) refused("DTR");
    settingUp_ = false;
    return true;
}

void SerialPort::close() {
    if (port_->isOpen()) port_->close();
}

bool SerialPort::isOpen() const { return port_->isOpen(); }

void SerialPort::write(const QByteArray& bytes) {
    if (port_->isOpen()) port_->write(bytes);
}

bool COMAvailable(int n, const Port::Log& log) {
    const QString path = DevicePath(n);
    QSerialPort probe;
    probe.setPortName(path);
    if (probe.open(QIODevice::ReadWrite)) {
        probe.close();
        return true;
    }
    // Only a permission refusal on a path that exists is logged; a missing device just returns
    // false.
    if (probe.error() == QSerialPort::PermissionError && QFileInfo::exists(path) && log)
        log(QStringLiteral("COM%1: %2 may not be opened by this user (%3)").arg(n).arg(path, probe.errorString()));
    return false;
}

}  // namespace modem
