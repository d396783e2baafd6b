// A document as scripts see it: its properties by key ("selectedrange", "encoding", …) and one
// handler per command, each taking the command's argument record and answering a value or a
// ScriptError. D-Bus and the script engine call these same handlers.
#pragma once

#include "document/DocumentSaveInfo.h"
#include "scripting/ScriptConventions.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Vx5Document;

class Vx5DocumentScripting
{
public:
    explicit Vx5DocumentScripting(Vx5Document &document) : m_document(document) {}

    // The property keys a script may read and write.
    static const QStringList &propertyKeys();
    ScriptAnswer valueForKey(const QString &key) const;
    // A key that is read only, or unknown, is accepted and ignored as the object model says;
    // an unknown key is an invalid-argument error.
    ScriptAnswer setValueForKey(const QString &key, const QVariant &value);

    // Commands by their bus name ("Save", "ReplaceAll", "StackUndo"); empty when unknown.
    static QStringList commandNames();
    static bool hasCommand(const QString &name);
    ScriptAnswer perform(const QString &command, const QVariantMap &arguments);

    // --- basic commands
    ScriptAnswer handleSaveScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleCloseScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handlePrintScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleDoMenuScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleActivateScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleBookmarkScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleClearFindResultsScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleClearBookMarksScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleAddFindResultCommand(const QVariantMap &arguments);
    ScriptAnswer handleDisplayShortMsgCommand(const QVariantMap &arguments);
    ScriptAnswer handleJumpCommand(const QVariantMap &arguments);
    // --- find and replace
    ScriptAnswer handleFindScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleReplaceScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleReplaceAllScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleFindAllScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleMultiReplaceScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleStackUndoScriptCommand(const QVariantMap &arguments);
    // A text tool run on the selection (the whole text with "selectAll"), its options for this
    // run only.
    ScriptAnswer handleToolScriptCommand(const QString &command, const QVariantMap &arguments);
    // --- HTML (Vx5DocumentScripting_HTML.cpp): all but the first and the last need the
    // proofreading plug-in
    ScriptAnswer handleIsXHTMLScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleGetHTMLDoctypeScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleSelectElementScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleSelectTagScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleGetTagNameScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleGetAttributesScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleSelectAttributeScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleSetAttributeScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleValidateHTMLScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleCheckLinksScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleRecursiveCheckScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleCorrectHTMLScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleMinimizeHTMLScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleBeautifyHTMLScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleIsEmptyElementScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleConvertToRelativeURLScriptCommand(const QVariantMap &arguments);
    // Forwarded to the application's handlers of the same names.
    ScriptAnswer handleGetVetrixVersionScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleClearErrorResultsScriptCommand(const QVariantMap &arguments);
    ScriptAnswer handleSaveErrorResultsScriptCommand(const QVariantMap &arguments);
    // The text tools' commands ("ToUpper", "Sort", …), each run on the selection.
    static QStringList toolCommandNames();

    // The name of a document type code, as scripts read "doctype".
    static QString documentTypeName(int typeCode);

private:
    platform::Range selectedRange() const;
    qint64 textLength() const;
    void applySelectAll(const QVariantMap &arguments);
    ScriptAnswer selectRecord(const QVariant &value, bool runs);
    ScriptAnswer runOrParagraphRecord(bool runs) const;
    QVariant richTextValue(platform::Range range) const;
    void replaceSelection(const QString &text);
    void replaceAllText(const QString &text);
    void rename(const QString &name);
    ScriptAnswer setEncoding(const QVariant &value);
    // Saves in place; Saved only when the save left the document saved.
    SaveOutcome saveInPlace(const QString &path);
    QVariantMap defaultAttributes() const;

    Vx5Document &m_document;
};
