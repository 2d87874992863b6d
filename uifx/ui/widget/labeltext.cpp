#include "labeltext.h"

#include <QFontMetrics>
#include <QLabel>

namespace kalvora {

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
    const QFontMetrics metrics(label->font());
    if (metrics.horizontalAdvance(text) <= label->width())
        return;
    const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
    label->setText(elided);
    if (elided != text)
        label->setToolTip(text);
}

} // namespace kalvora
