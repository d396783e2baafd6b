#include "fileio/RtfReader.h"

#include "fileio/rich/RtfCodePages.h"
#include "fileio/rich/RtfSymbols.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace {

constexpr int maxGroupDepth = 256;
constexpr qint64 maxParameter = 9'999'999'999;

// Groups starting with these words hold no body text.
bool isSkippedDestination(QByteArrayView word)
{
    static const QList<QByteArray> words = {
        "fonttbl",      "colortbl",  "stylesheet", "info",       "pict",
        "nonshppict",   "header",    "headerl",    "headerr",    "headerf",
        "footer",       "footerl",   "footerr",    "footerf",    "footnote",
        "object",       "objdata",   "fldinst",    "listtable",  "listoverridetable",
        "rsidtbl",      "generator", "xmlnstbl",   "themedata",  "colorschememapping",
        "latentstyles", "datastore", "filetbl",    "revtbl",     "expandedcolortbl",
        "bkmkstart",    "bkmkend",   "shpinst",    "annotation", "atnid",
        "atnauthor",    "private",   "userprops",  "docvar"};
    return words.contains(word);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

struct GroupState
{
    bool skipped = false;
    int unicodeSkipCount = 1; // \ucN: fallback characters after each \uN
};

struct ControlWord
{
    QByteArrayView word;
    std::optional<qint64> parameter;
};

class Parser
{
public:
    // Reading starts at the brace that opens the document.
    explicit Parser(const QByteArray &rtf)
        : m_data(rtf), m_pos(qMax<qsizetype>(0, rtf.indexOf('{'))),
          m_encoding(rtf::encodingOfCodePage(rtf::DefaultCodePage))
    {
    }

    QString run()
    {
        while (m_pos < m_data.size() && !m_finished)
            step();
        flushBytes();
        return m_text;
    }

private:
    void step()
    {
        const char c = m_data[m_pos++];
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            readControl();
            break;
        case '\r':
        case '\n':
        case '\0':
            break;
        default:
            textByte(c);
        }
    }

    void openGroup()
    {
        flushBytes();
        m_pendingSkip = 0;
        if (m_stack.size() >= maxGroupDepth) {
            ++m_overflowDepth;
            return;
        }
        m_stack.push_back(m_stack.empty() ? GroupState{} : m_stack.back());
    }

    void closeGroup()
    {
        flushBytes();
        m_pendingSkip = 0;
        if (m_overflowDepth > 0) {
            --m_overflowDepth;
            return;
        }
        if (!m_stack.empty())
            m_stack.pop_back();
        // The outermost group ends the document; whatever follows is not part of it.
        m_finished = m_stack.empty();
    }

    GroupState &state()
    {
        if (m_stack.empty())
            m_stack.push_back(GroupState{});
        return m_stack.back();
    }

    void readControl()
    {
        if (m_pos >= m_data.size())
            return;
        const char c = m_data[m_pos];
        if (isLetter(c)) {
            controlWord(readControlWord());
            return;
        }
        ++m_pos;
        switch (c) {
        case '\'':
            hexByte();
            break;
        case '\\':
        case '{':
        case '}':
            textByte(c);
            break;
        case '*':
            state().skipped = true; // an optional destination this reader does not know
            break;
        case '~':
            character(QString(QChar(0x00A0)));
            break;
        case '_':
            character(QString(QChar(0x2011)));
            break;
        case '\r':
        case '\n':
            character(QStringLiteral("\n"));
            break;
        default: // \- optional hyphen and other symbols without a character
            skipFallback();
        }
    }

    // A word of letters, an optional signed number and an optional space. Over-long words and
    // numbers are read whole (numbers saturate), so none of their characters turn into text.
    ControlWord readControlWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
            ++m_pos;
        ControlWord control{QByteArrayView(m_data).sliced(start, m_pos - start), std::nullopt};
        const bool negative =
            m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
        if (negative)
            ++m_pos;
        if (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
            qint64 value = 0;
            for (; m_pos < m_data.size() && isDigit(m_data[m_pos]); ++m_pos)
                value = qMin(value * 10 + (m_data[m_pos] - '0'), maxParameter);
            control.parameter = negative ? -value : value;
        }
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos; // the delimiter belongs to the control word
        return control;
    }

    void controlWord(const ControlWord &control)
    {
        const QByteArrayView word = control.word;
        if (word == "u") {
            unicodeCharacter(control.parameter.value_or(0));
        } else if (word == "uc") {
            state().unicodeSkipCount =
                int(std::clamp<qint64>(control.parameter.value_or(1), 0, 255));
        } else if (word == "bin") {
            flushBytes();
            const qint64 length = qMax<qint64>(0, control.parameter.value_or(0));
            m_pos += qMin<qint64>(length, m_data.size() - m_pos);
        } else if (word == "ansicpg") {
            setCodePage(int(control.parameter.value_or(rtf::DefaultCodePage)));
        } else if (word == "mac") {
            setCodePage(10000);
        } else if (word == "pc") {
            setCodePage(437);
        } else if (word == "pca") {
            setCodePage(850);
        } else if (isSkippedDestination(word)) {
            flushBytes();
            state().skipped = true;
        } else if (const auto text = rtf::characterOfControlWord(word)) {
            character(*text);
        } else {
            skipFallback();
        }
    }

    void setCodePage(int codePage)
    {
        flushBytes();
        m_encoding = rtf::encodingOfCodePage(codePage);
    }

    // A broken escape drops the hex digits it has and gives no byte.
    void hexByte()
    {
        const int high = m_pos < m_data.size() ? hexValue(m_data[m_pos]) : -1;
        if (high < 0)
            return;
        ++m_pos;
        const int low = m_pos < m_data.size() ? hexValue(m_data[m_pos]) : -1;
        if (low < 0)
            return;
        ++m_pos;
        textByte(char(high * 16 + low));
    }

    void unicodeCharacter(qint64 value)
    {
        const int unitCount = state().unicodeSkipCount;
        // Parameters are signed 16-bit: negative values stand for the upper half.
        const char16_t unit = char16_t(std::clamp<qint64>(value, -32768, 65535) & 0xFFFF);
        m_pendingSkip = 0;
        character(QString(QChar(unit)));
        m_pendingSkip = unitCount;
    }

    // A control word or symbol counts as one character of a \uN fallback.
    bool skipFallback()
    {
        if (m_pendingSkip == 0)
            return false;
        --m_pendingSkip;
        return true;
    }

    void textByte(char byte)
    {
        if (skipFallback() || state().skipped)
            return;
        m_bytes += byte;
    }

    void character(const QString &text)
    {
        flushBytes();
        if (skipFallback() || state().skipped)
            return;
        m_text += text;
    }

    // Runs of bytes are decoded together, so double-byte characters stay whole.
    void flushBytes()
    {
        m_text += rtf::decodeBytes(m_bytes, m_encoding);
        m_bytes.clear();
    }

    const QByteArray &m_data;
    qsizetype m_pos;
    bool m_finished = false;
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0;
    int m_pendingSkip = 0;
    platform::StringEncoding m_encoding;
    QByteArray m_bytes;
    QString m_text;
};

} // namespace

bool RtfReader::isRtf(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    while (!view.isEmpty() && QChar::isSpace(uchar(view.front())))
        view = view.sliced(1);
    return view.startsWith("{\\rtf");
}

std::optional<QString> RtfReader::plainText(const QByteArray &rtf)
{
    if (!isRtf(rtf))
        return std::nullopt;
    return Parser(rtf).run();
}
