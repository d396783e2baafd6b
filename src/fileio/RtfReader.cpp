/*
 * Turns RTF bytes into plain text in one pass. plainText checks the signature and runs a Parser,
 * which pulls tokens one at a time and hands each to a handler through step. Raw bytes gather in
 * m_bytes until flushBytes decodes them into m_text, while characters already known as Unicode go
 * to m_text directly. Whatever appends such a character, changes the code page or crosses a group
 * border flushes first, or text would come out in the wrong order or encoding.
 */
#include "fileio/RtfReader.h"

#include "fileio/rich/RtfCodePages.h"
#include "fileio/rich/RtfSymbols.h"
#include "fileio/rich/RtfTokenizer.h"

#include <QList>

#include <algorithm>
#include <vector>

namespace {

// Bounds the growth of m_stack on deeply nested input; groups past it are only counted.
constexpr int maxGroupDepth = 256;

// Groups starting with these words hold no body text.
bool isSkippedDestination(QByteArrayView word)
{
    // Matching is exact and case-sensitive, so a word missing here leaves its group's text in the
    // result unless \* marks the group.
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

// The settings scoped to one group: openGroup copies them from the parent and closeGroup drops the
// copy, so a change inside a group ends with it.
struct GroupState
{
    bool skipped = false;
    int unicodeSkipCount = 1; // \ucN: fallback characters after each \uN
};

class Parser
{
public:
    // Reading starts at the brace that opens the document.
    explicit Parser(const QByteArray &rtf)
        : m_tokens(QByteArrayView(rtf).sliced(qMax<qsizetype>(0, rtf.indexOf('{')))),
          m_encoding(rtf::encodingOfCodePage(rtf::DefaultCodePage))
    {
    }

    QString run()
    {
        // The token after the closing brace is still fetched but not handled, as m_finished is
        // checked before step.
        for (rtf::Token token = m_tokens.next(); token.kind != rtf::Token::End && !m_finished;
             token = m_tokens.next())
            step(token);
        // Input cut off before the last brace can leave bytes that no group end has flushed.
        flushBytes();
        return m_text;
    }

private:
    void step(const rtf::Token &token)
    {
        switch (token.kind) {
        case rtf::Token::GroupStart:
            openGroup();
            break;
        case rtf::Token::GroupEnd:
            closeGroup();
            break;
        case rtf::Token::ControlWord:
            controlWord(token.word, token.parameter);
            break;
        case rtf::Token::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case rtf::Token::HexByte:
            textByte(token.symbol);
            break;
        case rtf::Token::Text:
            for (const char byte : token.word) {
                if (byte != '\0')
                    textByte(byte);
            }
            break;
        case rtf::Token::Binary:
            flushBytes();
            break;
        case rtf::Token::End:
            break;
        }
    }

    void openGroup()
    {
        flushBytes();
        m_pendingSkip = 0;
        // A group too deep gets no entry and shares the state of the deepest stored one; the
        // counter lets its closing brace be matched without popping that entry.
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

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'':
            break; // a broken escape gives no byte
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

    void controlWord(QByteArrayView word, std::optional<qint64> parameter)
    {
        if (word == "u") {
            unicodeCharacter(parameter.value_or(0));
        } else if (word == "uc") {
            state().unicodeSkipCount = int(std::clamp<qint64>(parameter.value_or(1), 0, 255));
        } else if (word == "bin") { // an empty one; the tokenizer passes over the data of others
            flushBytes();
        } else if (word == "ansicpg") {
            setCodePage(int(parameter.value_or(rtf::DefaultCodePage)));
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

    // Adds one UTF-16 unit and then arms the fallback count. A parameter of 8364 gives U+20AC;
    // -10179 gives 65536 - 10179 = 55357, the surrogate 0xD83D. A surrogate pair arrives as two
    // calls whose units end up side by side in m_text.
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

    // Keeps a raw byte for later decoding unless it is fallback or lies in a skipped group;
    // filtering on the way in means flushBytes need not check.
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

    rtf::RtfTokenizer m_tokens;
    bool m_finished = false;
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0;
    int m_pendingSkip = 0;
    platform::StringEncoding m_encoding;
    QByteArray m_bytes;
    QString m_text;
};

} // namespace

// Allows a UTF-8 byte order mark and then white space before the signature; what follows \rtf is
// not checked.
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
    // The parser's tokenizer is given a view of rtf, not a copy, so the array must stay alive
    // until run returns.
    return Parser(rtf).run();
}
