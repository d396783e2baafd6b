// The information tab of the document drawer: caret place, characters, visible characters,
// words, lines, paragraphs and bytes of the whole text and of the selection, the format,
// path, encoding and line endings. Words, visible characters and bytes are counted on a
// worker thread over copies of the text and the selected ranges taken on the main thread;
// the results come back to this view only, and are dropped when the view or the document
// they were counted for is gone.
#pragma once

#include "document/Vx5TextStatistics.h"
#include "platform/Range.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>

class EncodingPopUpButton;
class QComboBox;
class QLabel;
class Vx5Document;

class Vx5DocInfoView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 7;
    static constexpr int kTimerInterval = 500;

    explicit Vx5DocInfoView(QWidget *parent = nullptr);
    ~Vx5DocInfoView() override;

    void setDocumentSource(std::function<Vx5Document *()> source);

    // Shows the format, path, encoding and line endings at once and asks for a count.
    void updateAllStatus();
    // The timer's tick: starts a count when one was asked for and none runs; shows results.
    void spendTime();
    void stopSpendTimeTimer() { m_spendTimeTimer.stop(); }
    bool isCalculating() const { return m_calculating; }
    bool requestToCalculate() const { return m_requestToCalculate; }

    QLabel *entireField(int row) const { return m_entire[row]; }
    QLabel *selectionField(int row) const { return m_selection[row]; }
    QLabel *notes() const { return m_notes; }
    QLabel *documentTypeField() const { return m_documentType; }
    QLabel *pathField() const { return m_path; }
    QComboBox *lineEndingMenu() const { return m_lineEndings; }
    EncodingPopUpButton *textEncodingMenu() const { return m_encodings; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Vx5Document *document() const { return m_documentSource ? m_documentSource() : nullptr; }
    void countFinished();
    void calcRowsAndParas(Vx5Document *document);
    void updateWordsAndVisibles();
    void lineEndingsChanged(int index);
    void textEncodingChanged(int index);
    void fillEncodings();

    std::function<Vx5Document *()> m_documentSource;
    QLabel *m_entire[kRowCount] = {};
    QLabel *m_selection[kRowCount] = {};
    QLabel *m_documentType = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_notes = nullptr;
    QComboBox *m_lineEndings = nullptr;
    EncodingPopUpButton *m_encodings = nullptr;

    QTimer m_spendTimeTimer;
    QFutureWatcher<Vx5TextStatistics> m_watcher;
    QPointer<Vx5Document> m_countedDocument;
    QVector<platform::Range> m_countedRanges;
    bool m_requestToCalculate = false;
    bool m_calculating = false;
    bool m_dispcWordsAndVisibles = false;
    Vx5TextStatistics m_counts;
    quint32 m_rowsInSelection = 0, m_rowsInDoc = 0;
    quint32 m_parasInSelection = 0, m_parasInDoc = 0;
};
