#pragma once
// Fitting texts into widgets: elided texts keep the full text as their tool
// tip. Texts are shown as text (showntext.h).

class QAbstractButton;
class QFont;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;

namespace kalvora {

// True when the text, in the widget's font, is at least as wide as its contents.
bool isTextWiderThanWidget(const QWidget* widget, const QString& text);
// Elides the button's text to its contents width when it does not fit.
void adjustButtonText(QAbstractButton* button);
// Elides the button's text to its contents width, fitting or not.
void elideButtonText(QAbstractButton* button);
// Elides to the label's contents width.
void elideLabelText(QLabel* label);
// When the text is wider than the label, elides it at the right to `width`
// and shows it as plain text; the full text becomes the tool tip when the
// shown text differs.
void elideLabelText(QLabel* label, int width);
// Shows the text in the label as it is, never read as markup: every label
// that shows outside text is set here.
void setPlainLabelText(QLabel* label, const QString& text);
// Elides the texts of the widget's actions to width + 16 in `font`.
void elideText(QWidget* widget, const QFont& font, int width);
// Keeps the edit's text within maxLength: deletes before the cursor at most
// maxDeletions times, then cuts what is still too long.
void limitPlainTextLength(QPlainTextEdit* edit, int maxLength, int maxDeletions);

} // namespace kalvora
