// The one find model behind the find panel, the toolbar fields, the menu commands and scripts:
// the find and replace strings, the option word, the effective regular-expression settings,
// the find store shared across the application's activations, and the single find and replace
// on the focused text view of the front document.
#pragma once

#include "find/Vx5FindOptions.h"
#include "find/multifile/MultiReplaceApplier.h"
#include "platform/Range.h"
#include "platform/Regex.h"
#include "tools/RangeArrays.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class QAction;
class Vx5Document;
class Vx5FindHistoryRecorder;
class Vx5FindPanelControls;
class Vx5MultiReplaceDataSource;
class Vx5ProgressSheet;
class Vx5TextView;
class StopKeyPoll;
struct ReplaceAllPattern;
namespace platform {
class TextViewBase;
class UserDefaults;
} // namespace platform

class Vx5TextFinder : public QObject
{
    Q_OBJECT
public:
    // The application's finder over the standard defaults, made on first use, never destroyed.
    static Vx5TextFinder *sharedInstance();
    // A finder of its own (tests): reads the find store now; follows the application's
    // activation only when asked.
    explicit Vx5TextFinder(platform::UserDefaults &defaults, bool observeActivation = false,
                           QObject *parent = nullptr);
    ~Vx5TextFinder() override;

    // --- the panel and the histories (filled in by the find panel)
    // Loads the find panel once through the installed loader; every caller from outside the
    // find subsystem sends it before using the finder.
    void loadUI();
    using PanelLoader = std::function<void(Vx5TextFinder *finder)>;
    static void setPanelLoader(PanelLoader loader);
    // The loaded panel's controls (not owned); nullptr while the panel is not loaded.
    void setPanelControls(Vx5FindPanelControls *controls) { m_panel = controls; }
    Vx5FindPanelControls *panelControls() const { return m_panel; }
    bool isPanelLoaded() const { return m_panel != nullptr; }
    void setHistoryRecorder(Vx5FindHistoryRecorder *recorder) { m_historyRecorder = recorder; }
    // Forwarded to the recorder while recordHistory is on.
    void regsterFindHistoryWithReplace(bool withReplace);
    void regsterReplaceHistory();

    // --- the option word and the regular-expression settings
    // Reads the option word from the panel (and stores it in the defaults) or, without the
    // panel, from the defaults; with bit 0x8 the regular-expression settings too.
    void getFindConditions();
    // Keeps the word and shows it in the panel; the defaults are not written.
    void changeFindOptions(unsigned word);
    // In regular-expression mode, whether the find string compiles ("Regular Expression
    // Error!" and a beep when not); true otherwise.
    bool checkFindConditions();
    unsigned findOptions() const { return m_findOptions; }
    // The conditions word, read afresh from the defaults.
    unsigned findConditions() const;
    platform::Regex::Options regExpOptions() const { return m_regExpOptions; }
    qint64 regExpSyntax() const { return m_regExpSyntax; }
    quint32 regEscapeChar() const { return m_regEscapeChar; }
    QString escapeCharacter() const { return m_escapeCharacter; }
    int syntax() const { return m_syntax; }
    void setEscapeCharacter(char16_t character);
    void setSyntax(int syntax);
    // The pattern of the find string compiled with the effective settings, plus extraOptions.
    platform::Regex compiledFindString(platform::Regex::Options extraOptions = 0) const;
    // The effective options for a search confined to the range: a line anchor matches at the
    // range's ends only where a line (LF or CR) really begins or ends.
    platform::Regex::Options searchTimeRegExpOptionsWithSearchRange(platform::Range range,
                                                                    QStringView text) const;

    // --- the find and replace strings
    QString findString() const { return m_findString; }
    QString replaceString() const { return m_replaceString; }
    // Writes the find store when the string changed, then records the find history.
    void setFindString(const QString &string);
    void setFindString(const QString &string, bool writeToPasteboard);
    void setReplaceString(const QString &string);
    // Both strings, then the pair in the replace history.
    void setFind(const QString &findString, const QString &replaceString);

    // --- the find store (in place of a find pasteboard)
    void loadFindStringFromPasteboard();
    void loadFindStringToPasteboard();
    void appDidActivate();
    void appDidDeactivate();
    // Set while a multi-file operation runs: activation leaves the find string alone.
    bool busyFlag() const { return m_busyFlag; }
    void setBusyFlag(bool on) { m_busyFlag = on; }

    // --- status: the panel's status line and, for 5 s, the document's message area
    void showStatusMessage(const QString &message, Vx5Document *document);
    // The document's short message, erased after 5 seconds; an empty one erases it at once.
    static void showShortMessageInDocument(const QString &message, Vx5Document *document);

    // --- the target
    Vx5Document *documentObjectToSearchIn() const;
    Vx5TextView *textObjectToSearchIn() const;
    Vx5Document *documentForScriptCommand() const;
    void setDocumentForScriptCommand(Vx5Document *document);
    bool recordHistory() const { return m_recordHistory; }
    void setRecordHistory(bool on) { m_recordHistory = on; }
    bool lastFindWasSuccessful() const { return m_lastFindWasSuccessful; }
    // An explicit target kept for callers that set one; asking clears it and answers the
    // current target's text view.
    void setTargetToFindIn(platform::TextViewBase *view);
    Vx5TextView *targetToFindIn();

    // --- commands of the menu, the panel and the toolbar (sender may be nullptr)
    Q_INVOKABLE void findNext(QAction *sender);
    Q_INVOKABLE void findPrevious(QAction *sender);
    Q_INVOKABLE void findNextButtonClicked(QAction *sender);
    Q_INVOKABLE void replace(QAction *sender);
    Q_INVOKABLE void replaceAndFind(QAction *sender);
    Q_INVOKABLE void takeFindStringFromSelection(QAction *sender);
    Q_INVOKABLE void takeReplaceStringFromSelection(QAction *sender);
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // Panel actions that only change state.
    void toggleFindBackward(bool backwardOn);
    void regExpCheckBoxClicked(bool regExpOn);
    void toggleRegExpMode();
    void scoprMatrixChange();
    // Multi-file mode (Vx5TextFinder_MultiFileMode.cpp): the box, the drawer, the buttons.
    void setMultiFileMode(bool on);
    void multiFileChkBoxClicked(bool checked);
    void drawerDidClose();

    // --- the single find and replace
    bool find(bool forward);
    bool simpleFind(bool forward);
    bool regExpFind(bool forward);
    bool simpleReplace();
    bool regExpReplace();
    // The same on a given target (the document may be nullptr).
    bool simpleFindIn(Vx5Document *document, platform::TextViewBase *view, bool forward);
    bool regExpFindIn(Vx5Document *document, platform::TextViewBase *view, bool forward);
    bool simpleReplaceIn(Vx5Document *document, platform::TextViewBase *view);
    bool regExpReplaceIn(Vx5Document *document, platform::TextViewBase *view);
    // The next find once the document has done its pending Japanese/English spacing.
    void waiteFindeNext();
    void wrapAroundSound();

    // --- programmatic entries: the user's settings are left as they were
    bool find(const QString &string, unsigned option, bool fromTop, bool record,
              Vx5Document *document);
    bool replace(const QString &findString, const QString &replaceString, unsigned option,
                 bool record, Vx5Document *document, bool scroll);

    // --- find all and replace all (Vx5TextFinder_FindAll.cpp, Vx5TextFinder_ReplaceAll.cpp)
    Q_INVOKABLE void findeAll(QAction *sender);
    Q_INVOKABLE void findAllinSelection(QAction *sender);
    Q_INVOKABLE void findAllinDocument(QAction *sender);
    Q_INVOKABLE void replaceAll(QAction *sender);
    Q_INVOKABLE void replaceAllinSelection(QAction *sender);
    Q_INVOKABLE void replaceAllinDocument(QAction *sender);
    // Every match of the find string in range of text (the document's, or the file's at path
    // for a document that is not open) becomes a mark, or a result record for a programmatic
    // caller. False when there is nothing to search with or the pattern is refused.
    bool findAllinRange(platform::Range range, const QString &text, Vx5Document *document,
                        const QString &path);
    bool findAllinRanges(const RangeArray &ranges, const QString &text, Vx5Document *document,
                         const QString &path);
    bool simpleFindAllinRange(platform::Range range, const QString &text, Vx5Document *document,
                              const QString &path);
    bool regExpFindAllinRange(platform::Range range, const QString &text, Vx5Document *document,
                              const QString &path);
    // Replace all in one range, or in several (ascending) as one undoable change; both make
    // the progress sheet, which the caller ends.
    void replaceAllinRange(platform::Range range, Vx5Document *document);
    void replaceAllinRanges(const RangeArray &ranges, Vx5Document *document);
    // The same in a range of a text no window shows (a closed file's); the number replaced.
    int replaceAllinRange(platform::Range range, QString &text);
    // last: the range is the last piece of the whole operation.
    void simpleReplaceAllinRange(platform::Range range, Vx5Document *document, bool last);
    void regExpReplaceAllinRange(platform::Range range, Vx5Document *document, bool last);
    // Lets the document's Shift Left and Shift Right commands run a replace all.
    static void installDocumentHooks();
    // Programmatic entries; the user's settings are left as they were.
    int replaceAll(const QString &findString, const QString &replaceString, unsigned option,
                   bool record, Vx5Document *document, bool gui);
    QVariantList findAll(const QString &findString, unsigned option, bool showResults, bool record,
                         Vx5Document *document);
    QVariantList findAll(const QString &findString, platform::Range range, unsigned findOption,
                         platform::Regex::Options regExpOption, qint64 regExpSyntax,
                         quint32 regEscapeChar, bool showResults, Vx5Document *document);
    // Matches found or replaced by the current operation, over all its ranges.
    int multiFileFoundCount() const { return m_multiFileFoundCount; }
    // A multi-file run keeps one total across the files it hands to the operations above.
    void setMultiFileFoundCount(int count) { m_multiFileFoundCount = count; }
    int replacedCount() const { return m_replacedCount; }
    // Whether the last find all over one range ended because the pattern was too complex.
    bool lastSearchWasTooComplex() const { return m_lastSearchWasTooComplex; }
    Vx5ProgressSheet *replaceProgressSheet() const;
    // Records {"loc": location + 1, "len": length} of the last programmatic find all.
    const QVariantList &findAllResultsArray() const { return m_findAllResultsArray; }
    // The ranges of the last replace all, counted from the end of the text.
    const RangeArray &resultReplacedRanges() const { return m_resultReplacedRanges; }

    // --- multi-replace (Vx5TextFinder_MultiReplace.cpp)
    // The rows of the multi-replace table, read from the defaults at first use.
    Vx5MultiReplaceDataSource *multiReplaceDataSource();
    // The current option word and regular-expression settings as every pair takes them.
    MultiReplaceConditions multiReplaceConditions() const;
    // The pairs multiReplaceAllinRange applies (a multi-file run sets them).
    void setMultiReplacePairs(const QList<Vx5MultiReplacePair> &pairs)
    {
        m_multiReplacePairs = pairs;
    }
    const QList<Vx5MultiReplacePair> &multiReplacePairs() const { return m_multiReplacePairs; }
    // Every pair in turn on a range of the text, at once; the number of replacements.
    int multiReplaceAllinRange(platform::Range range, platform::AttributedString &text);
    // Programmatic entry: the pairs become the table's rows, then each replaces all its matches
    // in the selection (the whole text with bit 0x40) as it grows or shrinks, in one undo group.
    // 0, changing nothing, for an empty find list or a shorter replace list.
    int multiReplace(const QStringList &findStrings, const QStringList &replaceStrings,
                     unsigned option, Vx5Document *document);

    // The frame of a programmatic entry: for its lifetime the target document, the recording
    // flag, the option word and the regular-expression settings are the entry's; the user's
    // come back when it ends.
    class ScriptScope
    {
    public:
        // The fixed settings of scripts: negate-single-line (plus ignore case with bit 0x1),
        // the default syntax and the backslash. record: nullopt leaves recording as it is.
        ScriptScope(Vx5TextFinder &finder, Vx5Document *document, unsigned optionWord,
                    std::optional<bool> record);
        // Settings of the caller's choosing.
        ScriptScope(Vx5TextFinder &finder, Vx5Document *document, unsigned optionWord,
                    platform::Regex::Options regExpOptions, qint64 syntax, quint32 escapeCode,
                    std::optional<bool> record);
        ~ScriptScope();
        ScriptScope(const ScriptScope &) = delete;
        ScriptScope &operator=(const ScriptScope &) = delete;

    private:
        Vx5TextFinder &m_finder;
        unsigned m_savedOptions;
        platform::Regex::Options m_savedRegExpOptions;
        qint64 m_savedSyntax;
        quint32 m_savedEscapeCode;
    };

private:
    class UnrecordedStrings;
    void observeActivation();
    void readRegExpSettings();
    void applyStoredOptionsToPanel(const QVariantMap &options);
    void showFindResult(Vx5Document *document, platform::TextViewBase *view, bool found);
    void failFind(Vx5Document *document);
    void bringTargetFront(Vx5Document *document, platform::TextViewBase *view);
    unsigned optionWordFromPanel() const;
    QString selectedTextOfTarget() const;
    // Find all and replace all.
    enum class FindAllScope { Options, Selection, Document };
    void runFindAllCommand(FindAllScope scope);
    void reportFindAll(Vx5Document *document, bool searched, bool selectSearchFieldWhenNone);
    bool findAllMatchesInRange(platform::Range range, const QString &text, Vx5Document *document,
                               const QString &path, bool regularExpression);
    void recordFoundMatch(platform::Range match, const QString &text, Vx5Document *document,
                          const QString &path);
    void prepareReplaceAll(Vx5Document *document);
    void replaceAllInPieces(const RangeArray &ranges, Vx5Document *document);
    void runReplaceAllLoop(platform::Range range, Vx5Document *document, bool last,
                           const ReplaceAllPattern &pattern);
    void finishReplaceAll(platform::TextViewBase *view, bool alwaysBringFront);
    void endProgressSheet();

    platform::UserDefaults &m_defaults;
    QString m_findString;
    QString m_replaceString;
    unsigned m_findOptions = 0;
    platform::Regex::Options m_regExpOptions = platform::Regex::NegateSingleLine;
    qint64 m_regExpSyntax = 0;
    quint32 m_regEscapeChar = 92;
    int m_syntax = platform::Regex::Ruby;
    QString m_escapeCharacter = QStringLiteral("\\");
    Vx5FindPanelControls *m_panel = nullptr;
    Vx5FindHistoryRecorder *m_historyRecorder = nullptr;
    QPointer<Vx5Document> m_documentForScriptCommand;
    QPointer<platform::TextViewBase> m_targetToFindIn;
    bool m_busyFlag = false;
    bool m_lastFindWasSuccessful = false;
    bool m_recordHistory = true;
    // Find all and replace all.
    int m_multiFileFoundCount = 0;
    int m_replacedCount = 0;
    QPointer<Vx5ProgressSheet> m_replaceProgressSheet;
    QVariantList m_findAllResultsArray;
    bool m_showResultsForScriptCommand = false;
    bool m_lastSearchWasTooComplex = false;
    RangeArray m_resultReplacedRanges;
    // Multi-replace.
    Vx5MultiReplaceDataSource *m_multiReplaceDataSource = nullptr;
    QList<Vx5MultiReplacePair> m_multiReplacePairs;
};
