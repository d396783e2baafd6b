/*
 * Puts a split view into a shown, active window and lets a test wait until layout and idle work
 * have caught up. The constructor fills the storage before the view exists, links the document to
 * the view and settles once, so a test starts with a focused pane that has been laid out.
 */
#include "SplitViewTestSupport.h"

#include "platform/text/LayoutManager.h"
#include "views/Vx5SingleTextView.h"

#include <QApplication>
#include <QTest>

// A document passed in stays with the caller and must outlive the window, since the destructor
// still writes to it.
SplitViewWindow::SplitViewWindow(const QString &text, FakeDocument *document)
    : m_ownDocument(document ? nullptr : std::make_unique<FakeDocument>()),
      m_document(document ? document : m_ownDocument.get())
{
    m_storage.replaceCharacters(platform::Range{0, 0}, text);
    m_window.resize(640, 480);
    auto *layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitView = new Vx5SplitView(&m_storage, m_document, &m_window);
    m_document->splitView = m_splitView;
    layout->addWidget(m_splitView);
    m_window.show();
    m_window.activateWindow();
    (void)QTest::qWaitForWindowActive(&m_window);
    textView()->setFocus();
    settle();
}

SplitViewWindow::~SplitViewWindow()
{
    m_document->splitView = nullptr;
    // Deleting the view takes it out of m_window, so the window does not delete it a second time
    // when the members are destroyed.
    delete m_splitView;
}

Vx5TextView *SplitViewWindow::textView(int pane) const
{
    const auto &panes = m_splitView->textViewArray();
    return pane < panes.size() ? panes.at(pane)->textView() : nullptr;
}

void SplitViewWindow::settle()
{
    // Handling one event can queue others, so the queue is run several times. Layout is then
    // forced to the end of each text, and one more run delivers what that has queued before the
    // idle ticks.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
    for (Vx5SingleTextView *pane : m_splitView->textViewArray()) {
        if (pane->textView()->layoutManager())
            pane->textView()->layoutManager()->ensureLayoutUpToCharacterIndex(
                pane->textView()->string().size());
    }
    QApplication::processEvents();
    for (Vx5SingleTextView *pane : m_splitView->textViewArray())
        pane->textView()->spendTime();
}
