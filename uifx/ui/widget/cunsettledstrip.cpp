/*
 * Builds a vertical list of rows that appears with its first row and disappears when cleared. The
 * layout itself survives clear(), so addRow() can fill the strip again.
 */
#include "cunsettledstrip.h"

#include "labeltext.h"
#include "translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CUnsettledStrip::CUnsettledStrip(const QString& kind, const QMargins& margins, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("wdg%1s").arg(kind));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(margins);
    rows->setSpacing(4);
    // An explicitly hidden child stays hidden when its parent is shown, so an empty strip takes no
    // room until addRow() calls show().
    hide();
}

void CUnsettledStrip::clear()
{
    QLayout* rows = layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // Deletion waits for the event loop, so the row is hidden now to vanish at once.
            row->hide();
            row->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete the row widget.
        delete item;
    }
    hide();
}

void CUnsettledStrip::addRow(const QString& text, std::function<void()> checkAgain)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("wdg") + m_kind);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("lbl") + m_kind);
    label->setWordWrap(true);
    kalvora::setPlainLabelText(label, text);
    auto* check = new QPushButton(kalvora::msg("Check again"), row);
    check->setObjectName(QStringLiteral("btnCheck") + m_kind);
    // With the strip as context, the callback is disconnected once the strip is destroyed.
    connect(check, &QPushButton::clicked, this, std::move(checkAgain));
    line->addWidget(label, 1);
    line->addWidget(check);
    layout()->addWidget(row);
    show();
}
