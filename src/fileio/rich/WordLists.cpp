/*
 * Reads the list table and the list format table, then answers markers for paragraphs. A paragraph
 * gives a format number, which leads to a list identifier in m_formats and from there to the
 * levels in m_levels. Numbering state is held in m_markers across calls, so nextMarker changes the
 * object.
 */
#include "fileio/rich/WordLists.h"

#include <algorithm>

namespace rich::word {

namespace {

constexpr qint64 ListSize = 28;   // LSTF
constexpr qint64 LevelSize = 28;  // LVLF
constexpr qint64 FormatSize = 16; // LFO
constexpr int LevelsOfSimpleList = 1;
constexpr int LevelsOfList = 9;
constexpr int MaximumLists = 4096;

// One level; at answers where the next begins. Its text holds the numbers of the levels as
// the characters 0–8.
ListLevel levelAt(const ByteView &table, qint64 &at)
{
    ListLevel level;
    level.start = table.i32(at);
    level.numbering = ListMarkers::numberingOfWordCode(table.u8(at + 4));
    const int characterProperties = table.u8(at + 24);
    const int paragraphProperties = table.u8(at + 25);
    // Both property blocks are skipped unread, but their sizes must be added or the text length
    // would be read from the wrong place.
    at += LevelSize + paragraphProperties + characterProperties;
    const int length = table.u16(at);
    at += 2;
    for (int i = 0; i < length; ++i) {
        const char16_t c = table.u16(at + 2 * i);
        // A level number becomes a one-based placeholder, so character 0 turns into "%1" and 8
        // into "%9". A bullet's text is kept as it stands.
        if (c < 9 && level.numbering != ListNumbering::Bullet)
            level.pattern += QLatin1Char('%') + QString::number(c + 1);
        else
            level.pattern += QChar(c);
    }
    at += 2 * qint64(length);
    return level;
}

} // namespace

WordLists WordLists::parse(const ByteView &table, FcLcb lists, FcLcb formats)
{
    WordLists result;
    try {
        result.readLists(table, lists);
        result.readFormats(table, formats);
    } catch (const WordFault &) {
        // A fresh object drops whatever was read before the fault, so no half-filled tables are
        // used.
        return {};
    }
    return result;
}

void WordLists::readLists(const ByteView &table, FcLcb lists)
{
    if (lists.lcb < 2)
        return;
    // The levels follow the list table, outside the length the file information gives it.
    const ByteView view = table.view(lists.fc, table.size() - lists.fc);
    const int count = std::clamp<int>(view.i16(0), 0, MaximumLists);
    // The levels of all lists lie one after another behind the last list record: with 3 lists they
    // start at 2 + 3 * 28 = 86. Their sizes vary, so levelAt must go through them in list order,
    // moving nextLevel along.
    qint64 nextLevel = 2 + count * ListSize;
    for (int i = 0; i < count; ++i) {
        const qint64 list = 2 + i * ListSize;
        const qint32 identifier = view.i32(list);
        const bool simple = view.u8(list + 26) & 1;
        QList<ListLevel> levels;
        for (int l = 0; l < (simple ? LevelsOfSimpleList : LevelsOfList); ++l)
            levels.append(levelAt(view, nextLevel));
        m_levels.insert(identifier, levels);
    }
}

void WordLists::readFormats(const ByteView &table, FcLcb formats)
{
    if (formats.lcb < 4)
        return;
    const ByteView view = table.view(formats.fc, formats.lcb);
    const int count = std::clamp<int>(view.i32(0), 0, MaximumLists);
    for (int i = 0; i < count; ++i)
        m_formats.append(view.i32(4 + i * FormatSize));
}

QString WordLists::nextMarker(int listFormat, int level)
{
    // Format numbers count from one; zero or a number past the table gives no marker.
    if (listFormat < 1 || listFormat > m_formats.size())
        return {};
    const qint32 identifier = m_formats[listFormat - 1];
    const auto levels = m_levels.constFind(identifier);
    if (levels == m_levels.constEnd())
        return {};
    // The key is the list identifier, not the format number, so two formats naming one list share
    // the same key.
    return m_markers.next(QString::number(identifier), level, *levels);
}

} // namespace rich::word
