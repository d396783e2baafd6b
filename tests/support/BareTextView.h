// A text view over a storage, layout and undo manager of its own, shown and focused: the text
// system driven without a document or window controller.
#pragma once

#include "platform/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewBase.h"

#include <QSize>
#include <QString>

struct BareTextView
{
    BareTextView(const QString &text, int fontPixelSize, QSize viewSize);
    QString text() const { return storage.string(); }

    platform::TextStorage storage;
    platform::TextContainer container;
    platform::LayoutManager layout;
    platform::UndoManager undo;
    platform::TextViewBase view;
};
