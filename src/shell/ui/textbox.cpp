/*
 * A plain-text editor made to act as a one-line or multi-line box with a length limit. Text set by
 * code is cut in setText, while typed and pasted text is measured against room(), which counts the
 * selection as already gone.
 */
#include "shell/ui/textbox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <climits>

namespace wf {

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setMultiLine(false);
    document()->setDocumentMargin(1);
}

void TextBox::setText(const QString& text)
{
    // On one line a break becomes a space, so the length is unchanged: "a\nb" is shown as "a b".
    QString shown = multiLine_ ? text : QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (maxLength_ > 0 && shown.size() > maxLength_)
        shown.truncate(maxLength_);
    // Setting equal text again would reset the undo history and move the cursor.
    if (shown == toPlainText())
        return;
    setPlainText(shown);
    moveCursor(QTextCursor::End);
}

void TextBox::setMaxLength(int length)
{
    // Affects later input only; text already longer than the new limit stays as it is.
    maxLength_ = length < 0 ? 0 : length;
}

void TextBox::setMultiLine(bool on)
{
    multiLine_ = on;
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QColor TextBox::backColor() const
{
    return palette().color(QPalette::Base);
}

void TextBox::setBackColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

QColor TextBox::foreColor() const
{
    return palette().color(QPalette::Text);
}

void TextBox::setForeColor(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

int TextBox::room() const
{
    if (maxLength_ <= 0)
        return INT_MAX;
    const QTextCursor cursor = textCursor();
    // With a limit of 10, 8 characters present and 3 of them selected, 10 - (8 - 3) leaves room
    // for 5. The result is negative when the text already exceeds the limit.
    return maxLength_ - (toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart()));
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ignoring the event passes Enter on to the parent widget instead of breaking the line.
    if (enter && !multiLine_) {
        event->ignore();
        return;
    }
    const QString typed = event->text();
    // Backspace and control keys carry no printable text, so they still work in a full box. Enter
    // is named separately because its carriage return is not printable, yet it adds a character.
    const bool printable = !typed.isEmpty() && (typed.at(0).isPrint() || enter);
    if (printable && room() < typed.size()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QString text = source->text();
    if (!multiLine_)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int fits = room();
    if (fits <= 0)
        return;
    if (text.size() > fits)
        text.truncate(fits);
    insertPlainText(text);
}

} // namespace wf
