// Which keys the X server holds down right now, asked over an xcb connection: the answer for
// keys that go down while a long loop keeps events from being delivered.
#pragma once

#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <vector>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace platform {

class X11Keyboard
{
public:
    // The server is asked at most this often; calls in between answer from the last reply.
    static constexpr int minimumQueryInterval = 20; // ms

    // The connection is not owned and must outlive this object.
    explicit X11Keyboard(xcb_connection_t *connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard &) = delete;
    X11Keyboard &operator=(const X11Keyboard &) = delete;

    // Whether a key that types the keysym (an X keysym, e.g. 0x2e for the period) is down.
    bool isKeysymDown(uint32_t keysym);
    // How often the server was asked (for tests).
    int queryCount() const { return m_queryCount; }

private:
    bool refreshKeymap();
    std::vector<uint8_t> keycodesFor(uint32_t keysym);

    xcb_connection_t *m_connection;
    _XCBKeySymbols *m_symbols = nullptr;
    std::array<uint8_t, 32> m_keys{};
    bool m_haveKeys = false;
    QElapsedTimer m_lastQuery;
    int m_queryCount = 0;
};

} // namespace platform
