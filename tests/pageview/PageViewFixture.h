// A plain-text file opened in a shown window and turned into pages through the View menu, as
// the user does, with a fixed monospaced font so that pages hold a known number of lines.
#pragma once

#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5MenuTags.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/MenuDriving.h"
#include "support/TextViewInk.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

class PageViewFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        auto &defaults = platform::UserDefaults::standard();
        defaults.setString(QStringLiteral("Vx5PlainFontName"), QStringLiteral("DejaVu Sans Mono"));
        defaults.setDouble(QStringLiteral("Vx5PlainFontSize"), 14.0);
        defaults.setBool(QStringLiteral("Vx5PlainText"), true);
    }

    // The file opened in a shown window, still in window view.
    Vx5Document *openInWindowView(const QByteArray &contents,
                                  const QString &name = QStringLiteral("pages.txt"))
    {
        Vx5Document *document =
            Vx5Document::openDocumentWithPath(makeFile(name, contents), nullptr);
        EXPECT_TRUE(document);
        if (!document)
            return nullptr;
        EXPECT_TRUE(waitUntilOpened({document}));
        document->window()->resize(700, 600);
        document->window()->show();
        document->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(document->window()));
        return document;
    }

    Vx5Document *openInPageView(const QByteArray &contents,
                                const QString &name = QStringLiteral("pages.txt"))
    {
        Vx5Document *document = openInWindowView(contents, name);
        if (!document)
            return nullptr;
        EXPECT_TRUE(menudriving::choose(document, menutag::view::wrapToPageOrWindow));
        eventloopwaits::queuedEventsHandled();
        return document;
    }

    static Vx5TextView *textView(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }

    // Scrolls a strip point into view (down for pages one under the other, across for
    // vertical ones) and answers its viewport point.
    static QPoint showStripPoint(Vx5Document *document, QPointF stripPoint)
    {
        Vx5TextView *view = textView(document);
        const qreal scale = view->scaleFactor();
        view->horizontalScrollBar()->setValue(int(stripPoint.x() / scale) - 200);
        view->verticalScrollBar()->setValue(int(stripPoint.y() / scale) - 40);
        QApplication::processEvents();
        return view->geometry().boundsToViewport(stripPoint).toPoint();
    }
    // The viewport's pixels in a strip rectangle (scrolled into view first).
    static QImage shotOf(Vx5Document *document, const QRectF &stripRect)
    {
        Vx5TextView *view = textView(document);
        const QPoint topLeft = showStripPoint(document, stripRect.topLeft());
        return textviewink::shotWithoutCaret(view).copy(
            QRect(topLeft, (stripRect.size() / view->scaleFactor()).toSize()));
    }

    static QString lines(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("line %1\n").arg(i);
        return text;
    }
};
