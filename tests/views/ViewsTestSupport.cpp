#include "ViewsTestSupport.h"

namespace vxviews {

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

void MessageLog::handler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (gLog)
        gLog->m_messages.append(message);
}

TemporaryDefaults::TemporaryDefaults(const QVariantMap &registered)
    : defaults(std::make_unique<platform::UserDefaults>(folder.filePath("defaults.plist")))
{
    defaults->registerDefaults(registered);
}

} // namespace vxviews
