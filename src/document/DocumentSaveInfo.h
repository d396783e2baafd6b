// The record of one save. It is made when a save starts and travels through every question,
// panel and alert of that save; the step that ends the save calls whenDone once and drops it.
#pragma once

#include "fileio/FileFormat.h"
#include "fileio/LineEndings.h"
#include "platform/text/AttributedString.h"

#include <QString>

#include <functional>
#include <optional>

// How a save ended: a script is told a user's "Cancel" apart from a write that failed.
enum class SaveOutcome { Saved, Cancelled, Failed };

struct DocumentSaveInfo
{
    // The accessory the save panel shows, decided by the kind of document being saved.
    enum AccessoryKind : int {
        AccessoryNotChosen = 0,
        AccessoryPlainText = 1,
        AccessoryRichText = 2,
        AccessoryPackage = 3, // RTFD or web archive
    };
    // Whether the file's extension is hidden after the save.
    enum HideExtension : int { HideExtensionYes = 1, HideExtensionNo = 2, HideExtensionKeep = 3 };

    QString savePath;     // the target; empty while the save panel has to ask for one
    QString proposedName; // the name the save panel proposes
    QString sourcePath;   // the file the document was read from; the panel starts in its folder
    std::optional<platform::AttributedString> targetString; // Save Selection: the text to write
    // Plain text: the encoding (none until chosen) and line endings written. The kind of file
    // follows saveType; the byte-order mark is decided when the file is written.
    FileFormat format{.isRichText = false, .encoding = std::nullopt, .lineEndings = LineEnding::LF};
    int saveType = -7;                     // document type code
    bool hasUnsupportedCharacters = false; // the encoding cannot hold the text: the panel is shown
    bool allowLossyConversion = false;     // the user chose to save in it anyway
    int accessoryKind = AccessoryNotChosen;
    bool rememberName = true;   // the document takes the saved file as its own
    bool shouldClose = false;   // the document closes after a successful save
    bool askForName = false;    // the save panel is always shown (Save As, Save To)
    bool attachResource = true; // write the per-file records of plain text
    std::function<void(SaveOutcome)> whenDone;
    int hideExtension = HideExtensionKeep;
    bool convertToRTFD = false; // the RTFD question may save under the name with "rtfd"
    QString replacedFileName;   // the previous file when the target became the "rtfd" name
    int labelColor = 0;         // Finder label bits given to the saved file
    bool isBackupCopy = false;  // an autosave copy: never a "~" backup of its own
};
