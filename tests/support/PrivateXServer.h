// A private X server (Xvfb) for tests that need a real one: keys held down through XTest, and
// a child test program run on that display. Tests skip where no Xvfb is installed.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <cstdint>

struct xcb_connection_t;
struct _XCBKeySymbols;

class PrivateXServer
{
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    // Starts the server and connects to it; false when Xvfb is missing or failed.
    bool start();
    QByteArray display() const { return m_display; } // ":N"
    xcb_connection_t *connection() const { return m_connection; }

    // Holds down or lets go the first key that types the X keysym.
    bool fakeKey(uint32_t keysym, bool down);

    // Runs this test program again on the server with only the named test (and the extra
    // environment, "NAME=value"); answers its exit code (0 passed, -1 it did not run).
    int runTestOnDisplay(const QString &testName, const QStringList &environment = {});

private:
    QProcess m_server;
    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
    _XCBKeySymbols *m_symbols = nullptr;
};
