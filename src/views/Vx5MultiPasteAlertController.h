// The sheet that asks how to paste a multiple selection: as one text, or piece by piece onto
// successive lines (box paste). It opens with the method chosen last (Vx5BoxPasteType) and
// stores the chosen one whichever button ends it.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QButtonGroup;
class QPushButton;
class QWidget;

class Vx5MultiPasteAlertController : public QObject
{
    Q_OBJECT
public:
    enum Method { PasteAsOneText = 0, BoxPaste = 1 };
    enum Return { DoPasteReturn = -1000, CancelReturn = -1001 };
    using DidEnd = std::function<void(Vx5MultiPasteAlertController *, int returnCode)>;

    explicit Vx5MultiPasteAlertController(QObject *parent = nullptr);
    ~Vx5MultiPasteAlertController() override;

    QDialog *panel() const { return m_panel; }
    QButtonGroup *methods() const { return m_methods; }
    int method() const;
    void setMethod(int column);
    bool forcePlain() const { return m_forcePlain; }
    void setForcePlain(bool on) { m_forcePlain = on; }

    // Shows the panel as a sheet on window; didEnd runs once, then the controller deletes
    // itself.
    void beginSheet(QWidget *window, DidEnd didEnd);
    void doPaste();
    void cancel();

    // Tests answer the sheet: the responder gets every controller as its sheet begins.
    using Responder = std::function<void(Vx5MultiPasteAlertController *)>;
    static void setResponder(Responder responder);

private:
    void end(int returnCode);

    QPointer<QDialog> m_panel;
    QButtonGroup *m_methods = nullptr;
    bool m_forcePlain = false;
    bool m_ended = false;
    DidEnd m_didEnd;
};
