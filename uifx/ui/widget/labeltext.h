#pragma once
// Shortens a label's text to fit, keeping the full text as its tool tip.

class QLabel;

namespace kalvora {

// Elides to the label's contents width.
void elideLabelText(QLabel* label);
// When the text is wider than the label, elides it at the right to `width`;
// the full text becomes the tool tip when the shown text differs.
void elideLabelText(QLabel* label, int width);

} // namespace kalvora
