/*
 * Cuts the bytes into tokens from front to back with one cursor, m_pos, which next() moves past
 * the token it returns. The first byte decides the path: braces become group tokens, a backslash
 * leads to control() and, when a letter follows, on to controlWord(), and other bytes go to
 * text(). Words are views into the caller's bytes, not copies, so those bytes must outlive the
 * tokens.
 */
#include "fileio/rich/RtfTokenizer.h"

#include <QtGlobal>

namespace rtf {

namespace {

// Small enough that ten times this value plus a digit still fits a qint64, so the sum in
// controlWord() cannot overflow before it is capped.
constexpr qint64 maximumParameter = 9'999'999'999;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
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

// These are the bytes next() handles in cases of its own. text() therefore starts on a byte that
// does not end it and takes at least one, which keeps next() from returning empty tokens forever.
bool endsText(char c)
{
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

} // namespace

RtfTokenizer::RtfTokenizer(QByteArrayView data) : m_data(data) {}

Token RtfTokenizer::next()
{
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            return {Token::GroupStart, {}, std::nullopt, 0};
        case '}':
            ++m_pos;
            return {Token::GroupEnd, {}, std::nullopt, 0};
        case '\\':
            ++m_pos;
            return control();
        case '\r':
        case '\n':
            ++m_pos; // line breaks in the source are no text
            continue;
        default:
            return text();
        }
    }
    // A default token is End, and as the cursor stays at the end, further calls give End again.
    return {};
}

Token RtfTokenizer::control()
{
    // A lone backslash as the last byte counts as the end of the data.
    if (m_pos >= m_data.size())
        return {};
    const char c = m_data[m_pos];
    if (isLetter(c))
        return controlWord();
    ++m_pos;
    if (c == '\'') {
        // A broken escape gives no byte and drops the digits it has.
        const int high = m_pos < m_data.size() ? hexValue(m_data[m_pos]) : -1;
        if (high < 0)
            return {Token::ControlSymbol, {}, std::nullopt, '\''};
        ++m_pos;
        const int low = m_pos < m_data.size() ? hexValue(m_data[m_pos]) : -1;
        // The byte that is no digit stays unread: in \'4x the 4 is gone and x starts the next
        // token.
        if (low < 0)
            return {Token::ControlSymbol, {}, std::nullopt, '\''};
        ++m_pos;
        // For \'e9 this is 14 * 16 + 9 = 233, the raw byte; no code page is applied here.
        return {Token::HexByte, {}, std::nullopt, char(high * 16 + low)};
    }
    return {Token::ControlSymbol, {}, std::nullopt, c};
}

// Letters, an optional signed number and an optional space; \binN takes the N bytes after it.
Token RtfTokenizer::controlWord()
{
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && isLetter(m_data[m_pos]))
        ++m_pos;
    Token token{Token::ControlWord, m_data.sliced(start, m_pos - start), std::nullopt, 0};
    // A minus belongs to the number only if a digit follows: \li-720 gives -720, while \emdash-x
    // leaves "-x" as text.
    const bool negative =
        m_pos + 1 < m_data.size() && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
    if (negative)
        ++m_pos;
    if (m_pos < m_data.size() && isDigit(m_data[m_pos])) {
        qint64 value = 0;
        // The loop runs over all digits even once the value is capped, so none of them leaks into
        // the text.
        for (; m_pos < m_data.size() && isDigit(m_data[m_pos]); ++m_pos)
            value = qMin(value * 10 + (m_data[m_pos] - '0'), maximumParameter);
        token.parameter = negative ? -value : value;
    }
    // One space merely ends the word; a second one is text.
    if (m_pos < m_data.size() && m_data[m_pos] == ' ')
        ++m_pos;
    if (token.word == "bin" && token.parameter.value_or(0) > 0) {
        // A count beyond the data is cut to what is left: \bin5 with three bytes remaining yields
        // three. With a count of zero, a negative one or none, \bin stays a plain control word.
        const qsizetype length = qsizetype(qMin<qint64>(*token.parameter, m_data.size() - m_pos));
        token.kind = Token::Binary;
        token.word = m_data.sliced(m_pos, length);
        m_pos += length;
    }
    return token;
}

Token RtfTokenizer::text()
{
    const qsizetype start = m_pos;
    while (m_pos < m_data.size() && !endsText(m_data[m_pos]))
        ++m_pos;
    return {Token::Text, m_data.sliced(start, m_pos - start), std::nullopt, 0};
}

} // namespace rtf
