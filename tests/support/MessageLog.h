// Collects the program's log lines (qWarning, qInfo, ...) while alive.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vxtest {

class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    QStringList messages() const { return m_messages; }
    bool contains(const QString &part) const;

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message);
    QStringList m_messages;
    QtMessageHandler m_previous;
};

} // namespace vxtest
