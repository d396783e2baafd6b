// An untitled document shown in its active window, its first text view focused and holding
// "abc\ndef", for key-binding tests that watch a document follow the current set.
#pragma once

#include "app/Vx5DocumentController.h"
#include "document/Vx5Document.h"
#include "support/EditorFixture.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QTest>

class DocumentWindowFixture : public EditorFixture
{
protected:
    void showDocument()
    {
        document = openInActiveWindow();
        ASSERT_TRUE(document);
        window = document->window();
        view = document->splitView()->firstTextView();
        view->insertText("abc\ndef");
        settle();
    }
    static void activate(QWidget *shown)
    {
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    }

    Vx5Document *document = nullptr;
    Vx6TabbedWindow *window = nullptr;
    Vx5TextView *view = nullptr;
};
