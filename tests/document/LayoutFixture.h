// Documents in shown windows for the layout commands and sheets: a monospaced font big enough
// for pixel checks, and sheets answered by a responder the test sets per sheet class.
#pragma once

#include "document/Vx5Document.h"
#include "document/Vx5SheetController.h"
#include "platform/UserDefaults.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/TextViewInk.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDialog>
#include <QImage>
#include <QTest>

#include <functional>

class LayoutFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        setDefaultFonts(QStringLiteral("DejaVu Sans Mono"), 18.0);
        defaults().setBool(QStringLiteral("Vx5PlainText"), true);
        defaults().setInteger(QStringLiteral("Vx5ShowInvisibles"), 0);
        Vx5SheetController::setResponder([this](QDialog *sheet) {
            m_sheetsShown.append(sheet);
            if (m_answerSheet)
                m_answerSheet(sheet);
        });
    }
    void TearDown() override
    {
        Vx5SheetController::setResponder(nullptr);
        EditorFixture::TearDown();
    }
    static platform::UserDefaults &defaults() { return platform::UserDefaults::standard(); }
    // The plain and rich fonts of new documents.
    static void setDefaultFonts(const QString &family, double size)
    {
        for (const char *prefix : {"Vx5Plain", "Vx5Rich"}) {
            defaults().setString(QString::fromLatin1(prefix) + QStringLiteral("FontName"), family);
            defaults().setDouble(QString::fromLatin1(prefix) + QStringLiteral("FontSize"), size);
        }
    }

    // Answers the next sheets of this class with the function.
    template <typename Sheet> void answerSheets(std::function<void(Sheet *)> answer)
    {
        m_answerSheet = [answer](QDialog *sheet) {
            if (auto *typed = qobject_cast<Sheet *>(sheet))
                answer(typed);
        };
    }
    const QList<QDialog *> &sheetsShown() const { return m_sheetsShown; }

    // An untitled document in a shown window holding the text.
    Vx5Document *openDocument(const QString &text, bool rich = false)
    {
        defaults().setBool(QStringLiteral("Vx5PlainText"), !rich);
        Vx5Document *document = Vx5Document::openUntitled(false, nullptr);
        document->window()->resize(700, 500);
        document->window()->show();
        document->window()->activateWindow();
        bool opened = false;
        QObject::connect(document, &Vx5Document::didOpen, document, [&] { opened = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 3000));
        if (!text.isEmpty()) {
            document->splitView()->insertText(text);
            document->setDocumentEdited(false);
        }
        EXPECT_TRUE(QTest::qWaitForWindowActive(document->window()));
        eventloopwaits::queuedEventsHandled();
        return document;
    }
    static Vx5TextView *textView(Vx5Document *document)
    {
        return document->splitView()->firstTextView();
    }
    // What the text view shows, without the caret.
    static QImage shot(Vx5TextView *view) { return textviewink::shotWithoutCaret(view); }
    static QRect ink(Vx5Document *document)
    {
        return textviewink::inkBox(shot(textView(document)));
    }

private:
    std::function<void(QDialog *)> m_answerSheet;
    QList<QDialog *> m_sheetsShown;
};
