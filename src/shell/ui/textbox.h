#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace wf {

// A call sheet's text box: one line, or several for the description, with a
// maximum length (typing stops there and a text put in is cut to it), a
// background and a text colour.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);

    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);

    QColor backColor() const;
    void setBackColor(const QColor& colour);
    QColor foreColor() const;
    void setForeColor(const QColor& colour);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many more characters fit, the selection being replaced.
    int room() const;

    int maxLength_ = 0;  // 0: no limit
    bool multiLine_ = false;
};

} // namespace wf
