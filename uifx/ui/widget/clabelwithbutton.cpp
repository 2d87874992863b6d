/*
 * Places a push button over a label and shows or hides it as the mouse enters and leaves. The
 * spacers centre the button horizontally and hold it near the bottom edge. Its click goes through
 * slotButtonClicked and leaves as signalButtonClicked, so an owner need not connect to the button
 * itself.
 */
#include "widget/clabelwithbutton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

CLabelWithButton::CLabelWithButton(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("CLabelWithButton"));
    setWindowTitle(QStringLiteral("Form"));

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pBtnCommand = new QPushButton(QStringLiteral("PushButton"), this);
    m_pBtnCommand->setObjectName(QStringLiteral("btnCommand"));
    m_pBtnCommand->setMinimumWidth(84);
    horizontalLayout->addWidget(m_pBtnCommand);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);
    // This spacer is fixed and the one at the top expands, so the button stays 10 pixels above the
    // bottom at any larger height.
    verticalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

    setAttribute(Qt::WA_Hover, true);
    // With hover display switched off before the mouse first enters, the button stays hidden until
    // the owner shows it.
    m_pBtnCommand->hide();
    connect(m_pBtnCommand, &QPushButton::clicked, this, &CLabelWithButton::slotButtonClicked);
}

void CLabelWithButton::setButtonText(const QString& text)
{
    m_pBtnCommand->setText(text);
}

void CLabelWithButton::slotButtonClicked(bool checked)
{
    emit signalButtonClicked(checked);
}

void CLabelWithButton::enterEvent(QEvent* event)
{
    if (m_bShowButtonOnHover)
        m_pBtnCommand->show();
    QLabel::enterEvent(event);
}

void CLabelWithButton::leaveEvent(QEvent* event)
{
    // Moving from the label onto the button sends the label no leave event, so the button does not
    // vanish under the pointer.
    if (m_bShowButtonOnHover)
        m_pBtnCommand->hide();
    QLabel::leaveEvent(event);
}

void CLabelWithButton::collapseSpacers()
{
    QLayout* outer = layout();
    if (!outer)
        return;
    for (int i = 0; i < outer->count(); ++i) {
        // spacerItem() is null for the row that holds the button, so the spacers left and right of
        // it keep their size.
        if (QSpacerItem* spacer = outer->itemAt(i)->spacerItem())
            spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // changeSize does not tell the layout, which would go on using its cached sizes.
    outer->invalidate();
}
