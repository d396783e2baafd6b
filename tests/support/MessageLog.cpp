/*
 * Diverts Qt's messages into a list; the previous handler gets none until the destructor restores
 * it. A handler is a plain function without context, so it reaches the log through gLog.
 */
#include "support/MessageLog.h"

namespace vxtest {

namespace {
MessageLog *gLog = nullptr;
}

MessageLog::MessageLog() : m_previous(qInstallMessageHandler(&MessageLog::handler))
{
    gLog = this;
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(m_previous);
    gLog = nullptr;
}

bool MessageLog::contains(const QString &part) const
{
    for (const QString &message : m_messages) {
        if (message.contains(part))
            return true;
    }
    return false;
}

void MessageLog::handler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (gLog)
        gLog->m_messages.append(message);
}

} // namespace vxtest
