/*
 * Starts an Xvfb on a free display, connects to it with xcb and keeps a table that turns keysyms
 * into key codes. start() must succeed before keys can be sent or a test can be run there. Keys go
 * through this object's own connection, while a child run of the test program reaches the same
 * server through DISPLAY. The destructor also cleans up after a start that failed halfway.
 */
#include "support/PrivateXServer.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

// Taken down in the reverse of the order it was set up: the key table uses the connection, and the
// connection needs the server.
PrivateXServer::~PrivateXServer()
{
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
}

bool PrivateXServer::start()
{
    // The server picks a free display number and writes it to standard output.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5000))
        return false;
    // The number may arrive in pieces, and only the line end shows that it is complete: "9"
    // followed by "9\n" is display 99, kept as ":99".
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(10000))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n'))
        return false;
    m_display = ':' + number.trimmed();
    m_connection = xcb_connect(m_display.constData(), nullptr);
    // xcb_connect gives an object even when it fails, so the error is asked for. The destructor
    // releases that object too.
    if (xcb_connection_has_error(m_connection))
        return false;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    return m_symbols != nullptr;
}

bool PrivateXServer::fakeKey(uint32_t keysym, bool down)
{
    // The key table is the last thing start() makes, so having it means that the connection works.
    if (!m_symbols)
        return false;
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(m_symbols, keysym), &std::free);
    if (!codes || codes.get()[0] == XCB_NO_SYMBOL)
        return false;
    // The checked request lets xcb_request_check wait for the server's verdict, so the key has
    // been handled, or refused, when this returns.
    const xcb_void_cookie_t cookie =
        xcb_test_fake_input_checked(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                                    codes.get()[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(m_connection, cookie), &std::free);
    return !error;
}

int PrivateXServer::runTestOnDisplay(const QString &testName, const QStringList &environment)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    // Set explicitly, since the parent may itself be running on another Qt platform.
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Split at the first equals sign only: "A=b=c" sets A to "b=c". Coming last, an entry can also
    // replace the two settings above.
    for (const QString &entry : environment)
        variables.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    QProcess child;
    child.setProcessEnvironment(variables);
    // The child's output appears in the parent's, so its failure messages can be read there.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + testName});
    // A child that does not start, runs for over a minute or crashes gives -1, which sets it apart
    // from a test that ran and failed.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}
