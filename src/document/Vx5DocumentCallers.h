// What a document keeps about the program that handed it over — an external-editor client or
// the relay companion — and the notices it sends that program when the document is saved and
// closed. It lives as a child of its document, made when a caller first attaches.
#pragma once

#include "document/Vx5ExternalEditorRecord.h"

#include <QObject>
#include <QVariantMap>

#include <functional>

class Vx5Document;
class VrlWriteBackController;

class Vx5DocumentCallers : public QObject
{
    Q_OBJECT
public:
    // The document's callers, made on first use; find() answers nullptr when there are none.
    static Vx5DocumentCallers *of(Vx5Document *document);
    static Vx5DocumentCallers *find(const Vx5Document *document);
    // Documents of external editors and of the relay stay out of the recent items.
    static bool isFromOutsideCaller(const Vx5Document *document);
    // Saves since the relay handed the document over (the quit review asks about those).
    static int vrlSaveCount(const Vx5Document *document);
    // Whether closing the document asks first: the save question when it is edited, the
    // write-back question for every relay text.
    static bool asksBeforeClosing(const Vx5Document *document);
    ~Vx5DocumentCallers() override;

    // The external-editor client: told of every save and of the closing, on its bus name only.
    const Vx5ExternalEditorRecord &externalEditorRecord() const { return m_ftpRecord; }
    void setExternalEditorRecord(const Vx5ExternalEditorRecord &record);
    QString ftpCreator() const { return m_ftpRecord.ftpCreator; }
    QByteArray ftpTokData() const { return m_ftpRecord.ftpTokData; }
    QString ftpURLString() const { return m_ftpRecord.ftpURLString; }
    // The relay's dictionary (empty: not a relay document) and the unique bus name of the
    // relay that handed it over.
    QVariantMap vrlInfo() const { return m_vrlInfo; }
    void setVrlInfo(const QVariantMap &info, const QString &relayBusName);
    bool isRelayDocument() const { return !m_vrlInfo.isEmpty(); }
    int vrlSaveCount() const { return m_vrlSaveCount; }

    // FileModified to the client; when it has gone, the user is told the text stays unhandled.
    void sendFtpModifiedEvent();
    // FileClosed to the client; nothing when it has gone.
    void sendFtpClosedEvent();
    // After every successful save the document's file took; after its tab has closed.
    void noteSaved();
    void noteClosed();

    // The question a relay document asks instead of the save question: write back (save and
    // close), don't (close, telling the relay so) or cancel; continuation as the save question's.
    QString writeBackComment() const;
    void askToWriteBack(std::function<void(bool)> continuation);
    VrlWriteBackController *vrlWriteBackController();

private:
    explicit Vx5DocumentCallers(Vx5Document *document);
    void didEndWriteBackSheet(int answer, const std::function<void(bool)> &continuation);

    Vx5Document *m_document;
    Vx5ExternalEditorRecord m_ftpRecord;
    QVariantMap m_vrlInfo;
    QString m_vrlRelayBusName;
    int m_vrlSaveCount = 0;
    bool m_writeBackSheetUp = false;
    bool m_closedNoticeSent = false;
    VrlWriteBackController *m_vrlWriteBackController = nullptr;
};
