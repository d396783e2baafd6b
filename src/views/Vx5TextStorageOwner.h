// What the text storage and the layout managers ask of the document that owns them. The
// document implements it; tests use a small stand-in.
#pragma once

#include "platform/Range.h"

#include <QColor>

namespace platform {
class TextViewBase;
}

class Vx5TextStorageOwner
{
public:
    virtual ~Vx5TextStorageOwner() = default;

    // The top pane's text view: scripted edits go through it so that they undo like typing.
    virtual platform::TextViewBase *firstTextView() const = 0;
    virtual bool verticalLayoutFlag() const = 0;
    virtual platform::Range selectedRange() const = 0;
    // An invalid colour means none was chosen.
    virtual QColor insertPointColor() const = 0;
};

// A text storage that belongs to a document: the layout managers find the document through it.
class Vx5OwnedTextStorage
{
public:
    virtual ~Vx5OwnedTextStorage() = default;

    virtual Vx5TextStorageOwner *document() const = 0;
};
