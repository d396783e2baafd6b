// What the save panel is shown with and what it answers. The panel itself (Vx5SavePanel) is a
// file dialog with an accessory; tests answer the same request with a responder instead.
#pragma once

#include "fileio/JapaneseFixUps.h"
#include "fileio/LineEndings.h"
#include "platform/EncodingNumbers.h"

#include <QList>
#include <QString>

struct SavePanelRequest
{
    QString title;             // "Save Plain Text", "Save RTF" or "Save RTFD"
    QString directory;         // the folder the panel starts in
    QString fileName;          // the name it proposes
    QString requiredExtension; // empty: any name
    bool allowsOtherExtensions = true;
    int accessoryKind = 0; // DocumentSaveInfo::AccessoryKind
    int documentType = -7; // the format the rich and package accessories preselect
    // The rich accessory's items (SaveFormatTags) whose formats hold the text; empty: all.
    QList<int> formatTags;

    // The plain-text accessory.
    QList<platform::StringEncoding> encodings; // the offered encodings, in menu order
    // The items that cannot hold the text (the selected one too).
    QList<platform::StringEncoding> disabledEncodings;
    platform::StringEncoding encoding{}; // the item selected
    LineEnding lineEndings = LineEnding::LF;
    bool attachResource = true;
    // The extension of the document's name ("" without one), offered by the extension checkbox.
    QString originalExtension;
};

struct SavePanelResult
{
    bool accepted = false;
    QString path;
    platform::StringEncoding encoding{};
    LineEnding lineEndings = LineEnding::LF;
    bool hideExtension = false;
    bool attachResource = true;
    int formatTag = 0; // the item chosen in the rich or package accessory's format pop-up
};

// Disabling every item that cannot hold the text means encoding the whole text once per item;
// at or above this many items × characters the pop-up leaves every item enabled.
constexpr qint64 kEncodingTestLimit = 5000000;

// The items of the encoding pop-up to disable for the text: those that cannot hold it, except
// Unicode, UTF-8 and non-lossy ASCII (which hold anything); none when items × length reaches the
// limit.
QList<platform::StringEncoding>
encodingsThatCannotHold(const QList<platform::StringEncoding> &items, const QString &text,
                        const JapaneseFixUpSwitches &fixUps);

// The pop-up's items once it shows the selected encoding: the offered encodings, with the
// selected one appended when missing (the pop-up adds it to the offered list).
QList<platform::StringEncoding> encodingPopUpItems(const QList<platform::StringEncoding> &offered,
                                                   platform::StringEncoding selected);
