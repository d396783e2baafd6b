// The relay companion on a private bus: it hands over the dictionary of a temporary file the
// editor opened and hears when that text was saved and when its tab closed.
#include "FakeBusPeers.h"
#include "names/Vx5MenuTags.h"
#include "support/PrivateBus.h"

#include "app/Vx5Application.h"
#include "app/Vx5DocumentController.h"
#include "app/Vx5MainMenu.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "document/Vx5DocumentCallers.h"
#include "platform/FinderInfo.h"
#include "platform/UserDefaults.h"
#include "support/DocumentControllerAccess.h"
#include "support/EditorFixture.h"
#include "support/EventLoopWaits.h"
#include "support/FileTestHelpers.h"
#include "support/MenuDriving.h"
#include "views/Vx5SplitView.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {
// The tests find menu items by these tags, so the wording of a menu title has no bearing on them.
constexpr int kSaveTag = menutag::file::save;
constexpr int kSaveAsTag = menutag::file::saveAs;
constexpr int kCloseTabTag = menutag::file::closeTab;
constexpr int kCloseWindowTag = menutag::file::closeWindow;
// This entry says which open document a dictionary belongs to. The other key is expected in a
// closing notice, with the value false, once the question was answered with Don't Write Back.
const QString kTempPathKey = QStringLiteral("VRL_TempPath");
const QString kWriteBackKey = QStringLiteral("VRL_WriteBack");

QVariantMap vrlInfoOf(const Vx5Document *document)
{
    // A document without callers and one whose dictionary is empty both give an empty map, so a
    // test can check isEmpty() without telling the two apart.
    const Vx5DocumentCallers *callers = Vx5DocumentCallers::find(document);
    return callers ? callers->vrlInfo() : QVariantMap();
}
} // namespace

// Runs one editor and two fake relays on a private bus. Alerts don't appear on screen unless a
// test clears the responder: each is recorded in m_alerts and answered from m_answers, so a test
// queues its answers before it triggers a question.
class Relay : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_TRUE(m_bus.isRunning());
        // With tabs preferred, a second window for a relay file shows that the preference was
        // passed over, while a plain file opened later joins the window already there.
        platform::UserDefaults::standard().setBool(QStringLiteral("Vx6AlwaysOpenWithTab"), true);
        m_editor = std::make_unique<Vx5SingleInstance>(Vx5SingleInstance::defaultServiceName(),
                                                       m_bus.connect("opener-test-editor"));
        // Asserted before the relays are made, so a failure here ends SetUp early instead of
        // surfacing later as failed handovers.
        ASSERT_TRUE(m_editor->becomePrimary());
        m_relay = std::make_unique<FakeRelay>(m_bus, "relay-test-relay");
        // This peer is the counterpart to m_relay: its handovers are expected to be refused and it
        // must hear no notices.
        m_pretender = std::make_unique<FakeRelay>(m_bus, "relay-test-pretender", false);
        // Answers are button indexes, taken in order. An empty queue answers 0, which is Write
        // Back in the write-back question, so a test wanting another button must queue it. The
        // lambda uses the fixture's members and must not run after the fixture is gone.
        platform::Alert::setResponder([this](const platform::AlertSpec &spec) {
            m_alerts.append(spec);
            return m_answers.isEmpty() ? 0 : m_answers.takeFirst();
        });
    }

    void TearDown() override
    {
        // The relays go first and the editor's bus object last, after the base fixture has taken
        // down its own state. The save panel responder is static and would otherwise carry over
        // into the next test.
        m_relay.reset();
        m_pretender.reset();
        Vx5Document::setSavePanelResponder(nullptr);
        EditorFixture::TearDown();
        m_editor.reset();
    }

    // A temporary file of the relay ('VRL1'), opened as the relay has the editor do it.
    Vx5Document *openRelayFile(const QString &name, const QByteArray &contents = "copied\n")
    {
        const QString path = makeFile(name, contents);
        platform::FinderInfo info;
        // The bytes 56 52 4C 31 are the characters V, R, L and 1. The type is written before the
        // open, so the file already carries it when the editor first sees it. write() answers an
        // optional error, and no value means success.
        info.setType(0x56524C31);
        EXPECT_FALSE(platform::FinderInfo::write(path, info).has_value());
        controller()->applicationOpenFiles({path});
        // The document is looked up by its path after the open. If there is none, the wait is
        // skipped and null goes back to the caller, which has to check it.
        Vx5Document *document = Vx5Document::documentForPath(path);
        if (document) {
            EXPECT_TRUE(waitUntilOpened({document}));
        }
        return document;
    }

    // Opens a relay file and then hands over a dictionary for it, made of the extra entries and
    // the document's path. Returns null if the file did not open; a refused handover is recorded
    // as a failure but still returns the document.
    Vx5Document *openHandedOver(const QString &name, const QVariantMap &extra = {})
    {
        Vx5Document *document = openRelayFile(name);
        if (!document)
            return nullptr;
        QVariantMap info = extra;
        // Inserted after the copy, so the real path wins over an entry of the same key in extra.
        // It is the document's own name for its file, not the path the file was made under.
        info.insert(kTempPathKey, document->documentName());
        const QDBusMessage reply = m_relay->handOver(info);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return document;
    }

    // Triggers a menu item as shown in the document's own window, which must therefore exist. A
    // missing or disabled item fails the test, but the assertion leaves only this helper; the
    // caller runs on.
    static void choose(Vx5Document *document, int tag)
    {
        QAction *action = menudriving::shownItem(document->window()->menuBar(), tag);
        ASSERT_TRUE(action) << tag;
        ASSERT_TRUE(action->isEnabled()) << tag;
        action->trigger();
        settle();
    }

    // Typing goes in at the caret, which is not moved here: the tests count on it standing at the
    // start of a fresh document, where "new " turns "copied" into "new copied". The wait makes
    // sure the document counts as edited before a test saves or closes it.
    static void type(Vx5Document *document, const QString &text)
    {
        auto *view = document->splitView()->firstTextView();
        view->setFocus();
        QTest::keyClicks(view, text);
        ASSERT_TRUE(waitFor([&] { return document->isDocumentEdited(); }));
    }

    // The question shown on the window as a real sheet, once it is up.
    static QMessageBox *shownSheet(QWidget *window)
    {
        // Polls, because the sheet may come up some events after the action. Message boxes that
        // are children of the window but not visible are passed over. Null comes back if none
        // shows in time, so callers assert the result.
        QMessageBox *shown = nullptr;
        waitFor([&] {
            for (QMessageBox *box : window->findChildren<QMessageBox *>()) {
                if (box->isVisible())
                    shown = box;
            }
            return shown != nullptr;
        });
        return shown;
    }

    static int shownSheetCount(QWidget *window)
    {
        // Counts at this moment, without waiting. To show that no further sheet appears, let the
        // queued events run first.
        const QList<QMessageBox *> boxes = window->findChildren<QMessageBox *>();
        return int(std::count_if(boxes.begin(), boxes.end(),
                                 [](QMessageBox *box) { return box->isVisible(); }));
    }

    // Presses the first button whose text equals the title exactly. If there is none, the test is
    // marked as failed and the sheet stays unanswered.
    static void click(QMessageBox *sheet, const QString &title)
    {
        for (QAbstractButton *button : sheet->buttons()) {
            if (button->text() == title)
                return QTest::mouseClick(button, Qt::LeftButton);
        }
        ADD_FAILURE() << title.toStdString();
    }

    QStringList noticeNames() const
    {
        // Notices are pairs of a name and a dictionary. The names alone, in the order of the
        // relay's list, are enough to compare a whole sequence such as Saved, Closed.
        QStringList names;
        for (const auto &notice : m_relay->notices())
            names.append(notice.first);
        return names;
    }

    // Declared before the objects that connect to it, and so destroyed after them.
    PrivateBus m_bus;
    std::unique_ptr<Vx5SingleInstance> m_editor;
    std::unique_ptr<FakeRelay> m_relay;
    std::unique_ptr<FakeRelay> m_pretender;
    QList<platform::AlertSpec> m_alerts;
    QList<int> m_answers;
};

TEST_F(Relay, ItsFileOpensInANewWindowOutOfTheRecentItemsAndTakesItsDictionary)
{
    // An ordinary file opened first gives the relay file a window it could have joined as a tab.
    const QString other = makeFile("other.txt");
    controller()->applicationOpenFiles({other});
    Vx5Document *document = openHandedOver("relay.txt", {{"VRL_Extra", 7}});
    ASSERT_TRUE(document);
    EXPECT_EQ(controller()->docWindows().size(),
              2); // not a tab, though tabs are preferred
    // The list holds the ordinary file alone, in its cleaned-up form, so opening the relay file
    // must have added nothing.
    EXPECT_EQ(controller()->recentLocalUrls(),
              QList<QUrl>{QUrl::fromLocalFile(Vx5Document::cleanedUpPath(other))});
    // The extra entry must come through untouched beside the path; the whole map is compared, so
    // an added or lost entry fails too.
    const QVariantMap expected{{kTempPathKey, document->documentName()}, {"VRL_Extra", 7}};
    EXPECT_EQ(vrlInfoOf(document), expected);
}

TEST_F(Relay, AnotherSenderIsRefusedAndAnUnknownPathIsAnError)
{
    Vx5Document *document = openRelayFile("relay.txt");
    ASSERT_TRUE(document);
    // The path is that of an open relay document, so the refusal can only be due to the sender.
    const QDBusMessage refused = m_pretender->handOver({{kTempPathKey, document->documentName()}});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_TRUE(vrlInfoOf(document).isEmpty());

    // Here the sender is the accepted relay, so the error comes from the path, and it has a
    // different name from the refusal above.
    const QDBusMessage unknown = m_relay->handOver({{kTempPathKey, "/nowhere/relay.txt"}});
    EXPECT_EQ(unknown.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(unknown.errorName(), QStringLiteral("org.vellox.VelloxX.Error.Failed"));
    EXPECT_TRUE(vrlInfoOf(document).isEmpty());
}

TEST_F(Relay, SavedIsSentOnlyAfterASuccessfulSave)
{
    Vx5Document *document = openHandedOver("relay.txt");
    ASSERT_TRUE(document);
    type(document, "edited ");
    // A default-constructed result counts as a cancelled panel, so Save As ends without writing.
    Vx5Document::setSavePanelResponder([](Vx5Document *, const SavePanelRequest &) {
        return SavePanelResult{}; // the user cancels the save panel
    });
    choose(document, kSaveAsTag);
    // A missing notice can't be waited for. The ping makes a round trip to the editor, and a
    // notice sent before the reply would have arrived ahead of it, so the empty list means none
    // was sent.
    ASSERT_TRUE(m_relay->pingEditor());
    EXPECT_TRUE(m_relay->notices().isEmpty());
    EXPECT_EQ(Vx5DocumentCallers::vrlSaveCount(document), 0);

    // The document already has a file, so plain Save writes without asking the panel. This is the
    // first save that succeeds, hence one notice and a count that goes from 0 to 1.
    choose(document, kSaveTag);
    ASSERT_TRUE(waitFor([&] { return m_relay->notices().size() == 1; }));
    EXPECT_EQ(noticeNames(), QStringList{"Saved"});
    EXPECT_EQ(m_relay->notices().first().second, vrlInfoOf(document));
    EXPECT_EQ(Vx5DocumentCallers::vrlSaveCount(document), 1);
    EXPECT_TRUE(m_pretender->notices().isEmpty());
}

// Closing asks the write-back question instead of the save question.
TEST_F(Relay, TheWriteBackQuestionDecidesWhatTheRelayHears)
{
    // One way of closing the tab and what must follow: the alert's message, the names of the
    // notices, whether the document stays open, the bytes left in the file, and whether the last
    // notice says false under VRL_WriteBack.
    struct Case
    {
        const char *name;
        bool edit;
        bool saveFirst;
        int button; // 0 Write Back, 1 Don't Write Back, 2 Cancel
        QString comment;
        QStringList notices;
        bool stillOpen;
        QByteArray file;
        bool writeBackNo;
    };
    // Writing back saves, so Saved comes before Closed and the file reads "new copied". In the
    // last row Saved comes from the earlier Save command; declining afterwards doesn't undo that
    // save, so the file keeps the new text although the notice says false. The untouched document
    // has no changes to speak of, hence the empty message.
    const QList<Case> cases = {
        {"untouched, cancelled", false, false, 2, "", {}, true, "copied\n", false},
        {"edited, not written back",
         true,
         false,
         1,
         "If you don't write back, your changes will be lost.",
         {"Closed"},
         false,
         "copied\n",
         true},
        {"edited, written back",
         true,
         false,
         0,
         "If you don't write back, your changes will be lost.",
         {"Saved", "Closed"},
         false,
         "new copied\n",
         false},
        {"saved before",
         true,
         true,
         1,
         "Your changes were saved in the file relay.txt",
         {"Saved", "Closed"},
         false,
         "new copied\n",
         true},
    };
    // The rows share one file name, so each pass must end with the document closed and the notices
    // cleared before the next begins.
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        Vx5Document *document = openHandedOver("relay.txt");
        ASSERT_TRUE(document);
        const QString path = document->documentName();
        if (each.edit)
            type(document, "new ");
        if (each.saveFirst)
            choose(document, kSaveTag);
        // Cleared just before closing, so the count of one below covers this closing alone.
        m_alerts.clear();
        m_answers = {each.button};
        choose(document, kCloseTabTag);
        ASSERT_EQ(m_alerts.size(), 1);
        EXPECT_EQ(m_alerts.first().message, each.comment);
        EXPECT_EQ(Vx5Document::documentForPath(path) != nullptr, each.stillOpen);
        // Waiting for the expected number would miss a notice too many, and returns at once where
        // none is expected. The ping that follows brings in whatever else was sent before the
        // exact comparison.
        ASSERT_TRUE(waitFor([&] { return m_relay->notices().size() == each.notices.size(); }));
        ASSERT_TRUE(m_relay->pingEditor());
        EXPECT_EQ(noticeNames(), each.notices);
        if (!m_relay->notices().isEmpty()) {
            const QVariantMap last = m_relay->notices().last().second;
            // Unless the answer was Don't Write Back, the key must be missing altogether, not
            // present with the value true.
            EXPECT_EQ(last.contains(kWriteBackKey), each.writeBackNo);
            if (each.writeBackNo) {
                EXPECT_EQ(last.value(kWriteBackKey), QVariant(false));
            }
            EXPECT_EQ(last.value(kTempPathKey).toString(), path);
        }
        EXPECT_EQ(filetest::readBytes(path), each.file);
        // After Cancel the document is still open and is closed here. Its Closed notice is
        // awaited, or it could arrive after the clearing and be counted in the next row.
        if (Vx5Document *left = Vx5Document::documentForPath(path)) {
            m_answers = {1}; // it goes without writing back
            choose(left, kCloseTabTag);
            EXPECT_TRUE(waitFor([&] { return noticeNames().endsWith("Closed"); }));
        }
        EXPECT_FALSE(Vx5Document::documentForPath(path));
        m_relay->clearNotices();
    }
}

// Quitting reviews an edited relay document with the same question.
TEST_F(Relay, QuittingAsksTheWriteBackQuestion)
{
    Vx5Document *document = openHandedOver("relay.txt");
    ASSERT_TRUE(document);
    type(document, "new ");
    // The spy is set up before the quit is asked for, so a signal sent during the call is counted
    // too.
    QSignalSpy quit(controller(), &Vx5DocumentController::terminateNow);
    m_answers = {1}; // Don't Write Back
    // The answer is Later because a document has to be reviewed; the go-ahead comes separately as
    // terminateNow, expected exactly once after the question is answered.
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateLater);
    settle();
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(m_alerts.first().message,
              QStringLiteral("If you don't write back, your changes will be lost."));
    EXPECT_EQ(quit.count(), 1);
    ASSERT_TRUE(waitFor([&] { return m_relay->notices().size() == 1; }));
    // There is no Saved here, since declining throws the typed text away.
    EXPECT_EQ(noticeNames(), QStringList{"Closed"});
    EXPECT_EQ(m_relay->notices().first().second.value(kWriteBackKey), QVariant(false));
}

// A quit asked for while the write-back sheet is up is refused at once; the sheet's own answer
// still decides about the text.
TEST_F(Relay, QuittingWhileTheWriteBackSheetIsUpIsCancelled)
{
    Vx5Document *document = openHandedOver("relay.txt");
    ASSERT_TRUE(document);
    const QString path = document->documentName();
    // Closing the only tab may destroy the window; the guarded pointer then turns null instead of
    // dangling.
    QPointer<QWidget> window = document->window();
    type(document, "new ");
    platform::Alert::setResponder(nullptr); // real sheets, answered with clicks
    choose(document, kCloseTabTag);
    QMessageBox *sheet = shownSheet(window);
    ASSERT_TRUE(sheet);

    QSignalSpy quit(controller(), &Vx5DocumentController::terminateNow);
    // The call still answers Later. The refusal shows only once the queued events have run:
    // nothing is pending, terminateNow was not sent, and no second sheet was put on the window.
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateLater);
    eventloopwaits::queuedEventsHandled();
    EXPECT_FALSE(controller()->isTerminationPending()) << "the quit must not wait forever";
    EXPECT_EQ(quit.count(), 0);
    EXPECT_EQ(shownSheetCount(window), 1);
    EXPECT_EQ(Vx5Document::documentForPath(path), document);

    // The first sheet must still work after the refused quit: it closes the document and leaves
    // the file as it was. The last check makes sure that this closing doesn't bring the quit back.
    click(sheet, QStringLiteral("Don't Write Back"));
    ASSERT_TRUE(waitFor([&] { return noticeNames() == QStringList{"Closed"}; }));
    EXPECT_FALSE(Vx5Document::documentForPath(path));
    EXPECT_EQ(filetest::readBytes(path), "copied\n");
    EXPECT_EQ(quit.count(), 0);
}

// Close Window waits for the write-back answer of a relay text saved before, though it is not
// edited; Cancel keeps the window with its tabs.
TEST_F(Relay, CloseWindowWaitsForTheWriteBackAnswer)
{
    struct Case
    {
        const char *name;
        QString answer;
        bool windowStays;
    };
    const Case cases[] = {{"cancelled", QStringLiteral("Cancel"), true},
                          {"not written back", QStringLiteral("Don't Write Back"), false}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        // The cancelled case ends with a responder of its own, and the fixture installs one as
        // well; real sheets need none.
        platform::Alert::setResponder(nullptr);
        Vx5Document *relayText = openHandedOver("relay.txt");
        ASSERT_TRUE(relayText);
        const QString relayPath = relayText->documentName();
        type(relayText, "new ");
        // The text is saved and no longer edited, so the sheet that comes up later must be due to
        // the save count, not to unsaved changes.
        choose(relayText, kSaveTag);
        ASSERT_TRUE(waitFor([&] { return !relayText->isDocumentEdited(); }));
        ASSERT_EQ(Vx5DocumentCallers::vrlSaveCount(relayText), 1);
        QPointer<Vx6TabbedWindow> window = qobject_cast<Vx6TabbedWindow *>(relayText->window());
        ASSERT_TRUE(window);
        // Opened after the relay file, so it becomes a tab in that window. Its edit gives it a
        // question of its own, which must not show until the relay text has its answer.
        const QString otherPath = makeFile("other.txt");
        controller()->applicationOpenFiles({otherPath});
        Vx5Document *other = Vx5Document::documentForPath(otherPath);
        ASSERT_TRUE(other && waitUntilOpened({other}));
        ASSERT_EQ(other->window(), window.data()) << "the second text is a tab of the window";
        type(other, "more ");

        choose(relayText, kCloseWindowTag);
        QMessageBox *sheet = shownSheet(window);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->informativeText(),
                  QStringLiteral("Your changes were saved in the file relay.txt"));
        eventloopwaits::queuedEventsHandled();
        EXPECT_EQ(shownSheetCount(window), 1) << "nothing else is asked meanwhile";
        EXPECT_EQ(Vx5Document::documentForPath(otherPath), other);

        click(sheet, each.answer);
        if (each.windowStays) {
            // Waiting also ends if the window has gone, which the assertion below then reports.
            // The null check comes first, because counting sheets needs a live window.
            ASSERT_TRUE(waitFor([&] { return window.isNull() || shownSheetCount(window) == 0; }));
            eventloopwaits::queuedEventsHandled();
            ASSERT_FALSE(window.isNull());
            EXPECT_EQ(shownSheetCount(window), 0) << "Cancel ends the closing";
            EXPECT_EQ(Vx5Document::documentForPath(relayPath), relayText);
            EXPECT_EQ(Vx5Document::documentForPath(otherPath), other);
            // Index 1 is the declining button in both questions, so this one responder closes the
            // relay text and the edited tab, leaving nothing open for the next case.
            platform::Alert::setResponder([](const platform::AlertSpec &) { return 1; });
            choose(relayText, kCloseWindowTag); // Don't Write Back, Don't Save
        } else {
            QMessageBox *next = shownSheet(window);
            ASSERT_TRUE(next) << "the edited tab asks next";
            EXPECT_EQ(next->informativeText(),
                      QStringLiteral("If you don't save, your changes will be lost."));
            click(next, QStringLiteral("Don't Save"));
        }
        ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
        // The closing notice reaches the relay over the bus after the window has gone.
        waitFor([&] { return noticeNames().size() >= 2; });
        // The cancelled attempt must add no notice: Saved is from the Save command and the single
        // Closed from the closing that went through.
        EXPECT_EQ(noticeNames(), (QStringList{"Saved", "Closed"}));
        // The text typed into the second tab was declined, so its file still holds what makeFile
        // wrote.
        EXPECT_EQ(filetest::readBytes(otherPath), "text\n");
        m_relay->clearNotices();
    }
}
