// Save All and the review before quitting: each link starts when the previous save ended, a
// cancel stops the chain, and a chain always ends, also when a save cannot start.
#include "SaveRoadFixture.h"

#include "document/Vx5DocumentCallers.h"
#include "document/Vx5SavePanel.h"
#include "names/Vx5MenuTags.h"

#include <QDir>
#include <QSignalSpy>

using filetest::readBytes;

namespace {
// Runs Save All and the quit review against the shared document controller, with several edited
// documents open at once. The tests queue panel and alert answers in the fixture, start the chain,
// let settle() run it to its end, and then compare the recorded panels, alerts and files. Because
// each queue is consumed from the front, the order of the queued answers has to match the order in
// which the chain visits the documents.
constexpr int kChainSaveAllTag = menutag::file::saveAll;
} // namespace

class SaveChains : public SaveRoadFixture
{
protected:
    static Vx5DocumentController *controller()
    {
        return Vx5DocumentController::sharedDocumentController();
    }

    // Three edited untitled documents, in the order of the document list.
    QList<Vx5Document *> threeEditedDocuments()
    {
        QList<Vx5Document *> documents;
        for (const char *text : {"first", "second", "third"})
            documents.append(openedUntitled(QString::fromLatin1(text)));
        // The tests address documents by index, so this order has to hold: index 0 is "first" and
        // index 2 is "third".
        EXPECT_EQ(controller()->documents(), documents);
        return documents;
    }

    static void chooseSaveAll(Vx5Document *document)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so the test's own
        // expectations still run afterwards.
        ASSERT_TRUE(chooseMenuItem(document, kChainSaveAllTag));
        settle();
    }

    QStringList proposedNames() const
    {
        QStringList names;
        for (const SavePanelRequest &request : panels)
            names.append(request.fileName);
        return names;
    }
};

TEST_F(SaveChains, SaveAllSavesFromTheLastDocumentToTheFirst)
{
    const QList<Vx5Document *> documents = threeEditedDocuments();
    // Queued in visiting order: "third" asks first and takes c.txt, "second" takes b.txt and
    // "first" takes a.txt.
    for (const char *name : {"c.txt", "b.txt", "a.txt"})
        panelAnswers.push_back({true, path(QString::fromLatin1(name))});
    chooseSaveAll(documents[0]);
    EXPECT_EQ(proposedNames(),
              (QStringList{QStringLiteral("third.txt"), QStringLiteral("second.txt"),
                           QStringLiteral("first.txt")}));
    EXPECT_EQ(readBytes(path(QStringLiteral("c.txt"))), "third");
    EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), "first");
    for (Vx5Document *document : documents)
        EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(SaveChains, CancelledPanelStopsSaveAll)
{
    const QList<Vx5Document *> documents = threeEditedDocuments();
    panelAnswers.push_back({true, path(QStringLiteral("c.txt"))});
    panelAnswers.push_back({false, QString()});
    chooseSaveAll(documents[0]);
    // A chain that went on would show a third panel, and the empty queue would cancel that one
    // too. The edited flags would look the same, so only the count proves the stop.
    EXPECT_EQ(panels.size(), 2u);
    EXPECT_FALSE(documents[2]->isDocumentEdited());
    EXPECT_TRUE(documents[1]->isDocumentEdited());
    EXPECT_TRUE(documents[0]->isDocumentEdited());
}

TEST_F(SaveChains, ASaveThatCannotStartBecauseOfASheetEndsTheChain)
{
    Vx5Document *document = openedUntitled(QStringLiteral("busy"));
    Vx5Document::setSavePanelResponder(nullptr); // the real panel stays up as a sheet
    QDir::home().mkpath(QStringLiteral("Documents"));
    Done first;
    save(document, first);
    ASSERT_TRUE(document->hasSheet());

    Done refused;
    save(document, refused);
    // Checked without settle(): the refused caller hears its answer before saveDocument returns,
    // while the first save is still waiting for its panel.
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.saved);

    // The review's "Save" cannot start either: the quit is answered NO instead of hanging.
    QSignalSpy quit(controller(), &Vx5DocumentController::terminateNow);
    // With a single edited document there is no general review question, so index 0 already
    // answers the question about this document.
    alertAnswers = {0}; // Save
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateLater);
    settle();
    EXPECT_FALSE(controller()->isTerminationPending());
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(document->isDocumentEdited());

    // Ends the first save while its Done is still alive, because the completion holds a reference
    // to it. The refused saves in between must not have used up that completion.
    document->window()->findChild<Vx5SavePanel *>()->reject();
    settle();
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.saved);
}

TEST_F(SaveChains, ReviewWithNothingEditedAnswersTheQuitAtOnce)
{
    openedUntitled(QStringLiteral("unchanged"))->setDocumentEdited(false);
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateNow);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SaveChains, ReviewAsksAboutEditedDocumentsAndEnds)
{
    const QList<Vx5Document *> documents = threeEditedDocuments();
    // The spy has to exist before the quit is requested, or it would miss the signal.
    QSignalSpy quit(controller(), &Vx5DocumentController::terminateNow);
    alertAnswers = {0 /* review */, 1, 1, 1 /* Don't Save, three times */};
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateLater);
    settle();
    EXPECT_EQ(alerts.size(), 4u);
    EXPECT_FALSE(controller()->isTerminationPending());
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(SaveChains, UneditedRelayDocumentSavedBeforeIsAskedAboutAtQuit)
{
    Vx5Document *document = open(QStringLiteral("relay.txt"), "from the relay\n");
    ASSERT_TRUE(document);
    Vx5DocumentCallers *callers = Vx5DocumentCallers::of(document);
    callers->setVrlInfo({{QStringLiteral("token"), QStringLiteral("1")}}, QString());
    callers->noteSaved();
    ASSERT_EQ(Vx5DocumentCallers::vrlSaveCount(document), 1);
    // With no unsaved edits, the question below can only come from the save count that noteSaved()
    // raised to 1.
    ASSERT_FALSE(document->isDocumentEdited());
    QSignalSpy quit(controller(), &Vx5DocumentController::terminateNow);
    alertAnswers = {1}; // Don't Write Back
    EXPECT_EQ(controller()->applicationShouldTerminate(), Vx5DocumentController::TerminateLater);
    settle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title,
              QStringLiteral("Do you want to write back the text to its application?"));
    EXPECT_EQ(quit.count(), 1);
}
