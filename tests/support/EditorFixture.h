// A fixture for tests that make documents and windows: the factory defaults registered, no
// window left over from an earlier test, every alert answered by a scripted responder.
#pragma once

#include "platform/Alert.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <deque>

class QTemporaryDir;
class Vx5Document;

class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The alerts that come next are answered with these button indexes, in order; an alert
    // without a prepared answer gets the default button (0).
    void answerAlerts(std::initializer_list<int> answers);
    // Titles of every alert shown so far in this test.
    const QStringList &alertTitles() const { return m_alertTitles; }
    // Their messages, in the same order.
    const QStringList &alertMessages() const { return m_alertMessages; }
    // A file in a temporary folder of this test, with the given contents.
    QString makeFile(const QString &name, const QByteArray &contents = "text\n");
    QString temporaryFolder() const;
    // Runs the event loop until no deferred deletion or zero-time timer is left.
    static void settle(int milliseconds = 0);
    // Waits until each document has run its did-open step; false when one has not within 5 s.
    // Call it before the event loop has run since the documents were opened.
    static bool waitUntilOpened(const QList<Vx5Document *> &documents);

private:
    std::deque<int> m_answers;
    QStringList m_alertTitles;
    QStringList m_alertMessages;
    QTemporaryDir *m_folder = nullptr;
};
