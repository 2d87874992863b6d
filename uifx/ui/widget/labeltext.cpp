/*
 * Shortens texts with an ellipsis by measuring them in a font, and trims an editor's content to a
 * length limit. The button and label functions check for null and then share elideButton() or
 * setPlainLabelText(). A tool tip is set only when the shown text was really cut, so an uncut text
 * leaves an earlier tool tip alone.
 */
#include "labeltext.h"

#include "showntext.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace kalvora {

namespace {
// The callers check for null first. Text that already fits comes back from elidedText() unchanged.
void elideButton(QAbstractButton* button)
{
    const QString text = button->text();
    const QString elided =
        QFontMetrics(button->font()).elidedText(text, Qt::ElideRight, button->contentsRect().width());
    button->setText(elided);
    if (elided != text)
        button->setToolTip(plainToolTip(text));
}
} // namespace

bool isTextWiderThanWidget(const QWidget* widget, const QString& text)
{
    if (!widget)
        return false;
    return QFontMetricsF(widget->font()).horizontalAdvance(text) >= widget->contentsRect().width();
}

void adjustButtonText(QAbstractButton* button)
{
    if (button && isTextWiderThanWidget(button, button->text()))
        elideButton(button);
}

void elideButtonText(QAbstractButton* button)
{
    if (button)
        elideButton(button);
}

void elideLabelText(QLabel* label)
{
    if (!label)
        return;
    elideLabelText(label, label->contentsRect().width());
}

void elideLabelText(QLabel* label, int width)
{
    if (!label)
        return;
    const QString text = label->text();
    // The label's own contents width decides whether to cut, and `width` only how far. With
    // contents of 100 pixels, a text of 120 and a width of 150, the text stays whole but is now
    // shown as plain text.
    if (!isTextWiderThanWidget(label, text))
        return;
    // The text is cut by characters: it is shown as text, cut markup is no markup.
    const QString elided = QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, width);
    setPlainLabelText(label, elided);
    if (elided != text)
        label->setToolTip(plainToolTip(text));
}

void setPlainLabelText(QLabel* label, const QString& text)
{
    if (!label)
        return;
    // The format is set first, so the new text is never parsed as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void elideText(QWidget* widget, const QFont& font, int width)
{
    if (!widget)
        return;
    const QFontMetrics metrics(font);
    for (QAction* action : widget->actions()) {
        const QString text = action->text();
        const QString elided = metrics.elidedText(text, Qt::ElideRight, width + 16);
        action->setText(elided);
        if (elided != text)
            action->setToolTip(plainToolTip(text));
    }
}

void limitPlainTextLength(QPlainTextEdit* edit, int maxLength, int maxDeletions)
{
    if (!edit || maxLength < 0)
        return;
    QString text = edit->toPlainText();
    // With 15 characters, maxLength 10, maxDeletions 3 and the cursor at the end, three deletions
    // leave 12 and the final cut leaves 10.
    for (int i = 0; text.size() > maxLength && i < maxDeletions; ++i) {
        QTextCursor cursor = edit->textCursor();
        // Nothing lies before the cursor, so further deletions would change nothing; the cut below
        // takes over.
        if (cursor.atStart())
            break;
        cursor.deletePreviousChar();
        text = edit->toPlainText();
    }
    // setPlainText() resets the undo history, so it is used only when the deletions were not
    // enough.
    if (text.size() > maxLength)
        edit->setPlainText(text.left(maxLength));
}

} // namespace kalvora
