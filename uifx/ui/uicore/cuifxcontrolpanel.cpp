/*
 * Builds the scrolling column and routes wheel events through an event filter on the whole
 * application. addItem puts a widget into the scroll content and adjusts focus policies;
 * eventFilter does the same for controls that turn up later, then decides whether a wheel event
 * stays with its control or goes to the vertical scroll bar. It also passes on width changes of
 * the content, so that parent layouts ask minimumSizeHint again. The constructor installs the
 * filter last, because eventFilter uses the scroll content without a null test.
 */
#include "cuifxcontrolpanel.h"
#include "translation.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

CUIFXControlPanel::CUIFXControlPanel(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CUIFXControlPanel"));
    resize(400, 300);

    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setWidgetResizable(true);
    // Right-to-left puts the vertical scroll bar on the left edge.
    m_pScrollArea->setLayoutDirection(Qt::RightToLeft);

    m_pScrollContent = new QWidget();
    m_pScrollContent->setObjectName(QStringLiteral("scrollAreaControllPanel"));
    m_pScrollContent->setGeometry(0, 0, 383, 300);
    // The content would inherit right-to-left from the scroll area and mirror its items, so it is
    // set back.
    m_pScrollContent->setLayoutDirection(Qt::LeftToRight);
    m_pGrlControlPanel = new QVBoxLayout(m_pScrollContent);
    m_pGrlControlPanel->setObjectName(QStringLiteral("grlControlPanel"));
    m_pGrlControlPanel->setSpacing(0);
    m_pGrlControlPanel->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea->setWidget(m_pScrollContent);
    gridLayout->addWidget(m_pScrollArea, 0, 0, 1, 1);

    setWindowTitle(kalvora::msg("Form"));
    QMetaObject::connectSlotsByName(this);

    m_pScrollContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Wheel events go to the widget under the pointer and on to its parents;
    // one filter on the application sees them before any control of the panel.
    qApp->installEventFilter(this);
}

namespace {

// A scroll bar is a QAbstractSlider too, but it has to keep reacting to the wheel, so it does not
// count.
bool isValueControl(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget));
}

// The wheel would give such a control focus before any filter sees the event.
void keepWheelFocusOff(QWidget* widget)
{
    // WheelFocus contains all bits of StrongFocus, so only a comparison with the whole mask tells
    // them apart: StrongFocus is 11, and 11 & 15 gives 11, not 15.
    if (isValueControl(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

QSize CUIFXControlPanel::minimumSizeHint() const
{
    // A content of 280 pixels beside a bar of 17 gives 297; with the bar switched off it stays
    // 280.
    int width = m_pScrollContent->minimumSizeHint().width();
    if (m_pScrollArea->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += m_pScrollArea->verticalScrollBar()->sizeHint().width();
    return QSize(width, QWidget::minimumSizeHint().height());
}

bool CUIFXControlPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pScrollContent && event->type() == QEvent::LayoutRequest)
        updateGeometry(); // the items' widths changed
    if ((event->type() != QEvent::Wheel && event->type() != QEvent::Polish) || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // isAncestorOf does not look past a window, so the open list of a drop-down keeps its own
    // wheel.
    if (!m_pScrollContent->isAncestorOf(widget))
        return QWidget::eventFilter(watched, event);
    // Polish comes before a widget is first shown, which catches controls created inside an item
    // after addItem.
    if (event->type() == QEvent::Polish) {
        keepWheelFocusOff(widget);
        return QWidget::eventFilter(watched, event);
    }
    // The value control the pointer is over, if any (a spin box's editor is its child).
    QWidget* control = nullptr;
    for (QWidget* w = widget; w && w != m_pScrollContent; w = w->parentWidget()) {
        if (isValueControl(w)) {
            control = w;
            break;
        }
    }
    // Focus on a child of the control counts as focus on the control itself.
    if (!control || control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()))
        return QWidget::eventFilter(watched, event);
    // The scroll bar lies outside m_pScrollContent, so this nested event leaves the filter at the
    // ancestor test instead of looping. Returning true keeps the original event from the control.
    QCoreApplication::sendEvent(m_pScrollArea->verticalScrollBar(), event);
    return true;
}

void CUIFXControlPanel::addItem(QWidget* item)
{
    if (!item)
        return;
    item->setParent(m_pScrollContent);
    m_pGrlControlPanel->addWidget(item);
    keepWheelFocusOff(item);
    for (QWidget* child : item->findChildren<QWidget*>())
        keepWheelFocusOff(child);
}

void CUIFXControlPanel::addStretch()
{
    auto* spacer = new QWidget(m_pScrollContent);
    spacer->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    spacer->setMinimumHeight(0);
    m_pGrlControlPanel->addWidget(spacer);
}

void CUIFXControlPanel::setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
    m_pScrollArea->setVerticalScrollBarPolicy(policy);
    // minimumSizeHint depends on the policy, so the parent layout must ask for it again.
    updateGeometry();
}
