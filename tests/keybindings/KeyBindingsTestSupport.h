// Shared by the key-binding tests: keysets written briefly, a log catcher, and a store of
// sets in a temporary defaults file.
#pragma once

#include "views/KeyStroke.h"

#include <QStringList>
#include <QtGlobal>

inline QString keyset(char16_t modifier, char16_t character)
{
    return views::KeyStroke{modifier, character}.keyset();
}

inline QString keyset(char16_t m1, char16_t c1, char16_t m2, char16_t c2)
{
    return keyset(m1, c1) + keyset(m2, c2);
}

// Catches the messages logged while it lives.
class LogCatcher
{
public:
    LogCatcher() : m_previous(qInstallMessageHandler(&LogCatcher::handler)) { current() = this; }
    ~LogCatcher()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    const QStringList &messages() const { return m_messages; }

private:
    static LogCatcher *&current()
    {
        static LogCatcher *catcher = nullptr;
        return catcher;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (current())
            current()->m_messages.append(message);
    }
    QtMessageHandler m_previous;
    QStringList m_messages;
};
