// What other subsystems do for a document's edits and commands, installed by them when they
// are built. An empty hook means the subsystem is not there: the edit goes unheard and the
// command that needs it stays disabled.
#pragma once

#include "platform/EncodingNumbers.h"
#include "platform/Range.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class Vx5Document;
namespace platform {
class TextViewBase;
}

struct Vx5DocumentHooks
{
    // The mark list follows every change of characters (range after the edit, change in length).
    std::function<void(Vx5Document *, platform::Range, qsizetype)> markListDidProcessEditing;
    // The finder's replace all in the document's selection (regular expression, no history,
    // no progress sheet); used by the shift commands.
    std::function<void(Vx5Document *, const QString &pattern, const QString &replacement)>
        replaceAllInSelection;
    // The text tools' date and time stamps, formatted by the user's chosen type.
    std::function<QString()> dateStamp;
    std::function<QString()> timeStamp;
    // The mark list hears of a file opened, a tab closing and a save done.
    std::function<void(Vx5Document *)> markListDocumentDidOpen;
    std::function<void(Vx5Document *)> markListDocumentWillClose;
    std::function<void(Vx5Document *)> markListDocumentDidSave;
    // Whether the mark list holds found places of the document, and turning them into bookmarks
    // of the document's drawer.
    std::function<bool(const Vx5Document *)> markListHasMarks;
    std::function<void(Vx5Document *)> markListExportMarksAsBookMarks;
    // The text tools' encoding-compatibility check: lists and marks the characters of the
    // document's selection the encoding cannot hold. Without it "Check Encoding Compatibility"
    // and the unsupported-character sheet's "Check Encoding..." are disabled.
    std::function<void(Vx5Document *, platform::StringEncoding)> checkEncodingCompatibility;
    // The proofreading plug-in: whether the document's insertion point lies inside the named
    // element ("head"), and its tag editor on the selected tag. Without them nothing is in the
    // head and dropped links are not edited.
    std::function<bool(Vx5Document *, const QString &element)> htmlIsInElement;
    std::function<void(Vx5Document *)> htmlEditSelectedTag;

    static Vx5DocumentHooks &shared();
};
