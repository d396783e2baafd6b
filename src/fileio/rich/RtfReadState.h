// What an RTF group holds while it is read: where its text goes and the character and
// paragraph formatting in effect. Each group starts as a copy of its parent's.
#pragma once

#include "platform/text/ParagraphStyle.h"

#include <QString>
#include <QUrl>

namespace rtf {

enum class Destination {
    Body,
    Skipped,
    Info, // the information group: only its entries hold text
    FontTable,
    ColorTable,
    InfoText, // an information entry (\title, \author …); infoKey names it
    InfoTime, // \creatim, \revtim
    Picture,
    FieldInstruction,
    Attachment, // an RTFD attachment: its file name
};

struct CharacterState
{
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    int underline = 0;
    int strikethrough = 0;
    int superscript = 0;
    int baselineHalfPoints = 0;
    int foreground = 0; // colour table index; 0: automatic
    int background = 0;

    bool operator==(const CharacterState &) const = default;
};

struct GroupState
{
    Destination destination = Destination::Body;
    QString infoKey;
    CharacterState character;
    platform::ParagraphStyle paragraph;
    int pendingTabAlignment = 0; // 0 left, 1 right, 2 centre, for the next \tx
    int unicodeSkipCount = 1;
    QUrl link;                    // inside the result of a link field
    bool pictureFallback = false; // \nonshppict: a copy of a picture already read
    bool listMarker = false;      // \listtext, \pntext: the marker of a list item
};

} // namespace rtf
