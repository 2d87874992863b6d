#include "standardvalue.h"

#include <QLineEdit>

namespace formulary {

void setValueText(QLineEdit* edit, float value)
{
    if (value == kNoStandardValue)
        edit->clear();
    else
        edit->setText(QString::number(double(value), 'f', 2));
}

} // namespace formulary
