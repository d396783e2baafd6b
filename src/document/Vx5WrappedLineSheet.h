// The wrapped-line indent sheet: whether wrapped lines are indented, and by how much.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class Vx5Document;

class Vx5WrappedLineSheet : public QDialog
{
    Q_OBJECT
public:
    explicit Vx5WrappedLineSheet(QWidget *parent = nullptr);

    void setupWithDocument(Vx5Document *document);
    void setClicked();
    void cancelClicked();

    QCheckBox *indentCheckBox() const { return m_chkBoxIndentWrappedLine; }
    QLineEdit *indentField() const { return m_fieldIndentWarppedLine; }

private:
    QPointer<Vx5Document> m_document;
    QCheckBox *m_chkBoxIndentWrappedLine;
    QLineEdit *m_fieldIndentWarppedLine;
};
