#pragma once
// How a standard value is shown in a field: -999999 (no value) as an empty
// field, any other value with two decimals.

class QLineEdit;

namespace formulary {

constexpr float kNoStandardValue = -999999.0f;

void setValueText(QLineEdit* edit, float value);

} // namespace formulary
