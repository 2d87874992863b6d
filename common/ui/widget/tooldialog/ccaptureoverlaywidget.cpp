#include "ccaptureoverlaywidget.h"

#include "translation.h"

#include <QFrame>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

// At file scope: the resource's init function is declared where the macro stands.
static void initToolDialogResources()
{
    Q_INIT_RESOURCE(tooldialog);
}

CCaptureOverlayWidget::CCaptureOverlayWidget(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    initToolDialogResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CCaptureOverlayWidget"));
    setAutoFillBackground(false);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    m_pButtonBox = new QWidget(this);
    m_pButtonBox->setObjectName(QStringLiteral("wdgCaptureOverlay"));
    m_pButtonBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pButtonBox->setMinimumSize(178, 116);
    auto* buttons = new QGridLayout(m_pButtonBox);
    buttons->setObjectName(QStringLiteral("gridLayout"));
    m_pBtnCapture = new QPushButton(m_pButtonBox);
    m_pBtnCapture->setObjectName(QStringLiteral("btnCaptureOverlay"));
    m_pBtnCapture->setMinimumSize(160, 46);
    QFont font = m_pBtnCapture->font();
    font.setPointSize(8);
    m_pBtnCapture->setFont(font);
    m_pBtnWithout = new QPushButton(m_pButtonBox);
    m_pBtnWithout->setObjectName(QStringLiteral("btnCaptureWithoutOverlay"));
    m_pBtnWithout->setMinimumSize(160, 46);
    buttons->addWidget(m_pBtnCapture, 0, 0);
    buttons->addWidget(m_pBtnWithout, 1, 0);
    // The box is placed by hand (centred, or on a dragged frame), so the
    // outer grid only sets the overlay's margins.
    m_pButtonBox->resize(m_pButtonBox->minimumSize());

    // Under the button box, placed by hand.
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmCaptureOverlay"));
    m_pFrame->setGeometry(0, 0, 0, 0);
    m_pFrame->stackUnder(m_pButtonBox);

    m_pBtnCapture->setText(kalvora::msg("Capture"));
    m_pBtnWithout->setText(kalvora::msg("Capture (without Overlay)"));
    m_pBtnWithout->hide();
    setCursor(QCursor(QPixmap(QStringLiteral(":/images/cursor/cur_capture.png")), 0, 0));

    connect(m_pBtnCapture, &QPushButton::clicked, this, [this] { emit signalCapture(true); });
    connect(m_pBtnWithout, &QPushButton::clicked, this, [this] { emit signalCapture(false); });
}

void CCaptureOverlayWidget::setWithOverlay(bool bWithOverlay)
{
    m_bWithOverlay = bWithOverlay;
    m_pBtnCapture->setText(
        kalvora::msg(bWithOverlay ? "Capture (with Overlay)" : "Capture"));
    m_pBtnWithout->setVisible(bWithOverlay);
}

void CCaptureOverlayWidget::setButtonsVisible(bool bVisible)
{
    m_pBtnCapture->setVisible(bVisible);
    m_pBtnWithout->setVisible(bVisible);
}

void CCaptureOverlayWidget::showForRegion(const QRect& geometry)
{
    m_bRegionMode = true;
    setGeometry(geometry);
    m_pFrame->setGeometry(0, 0, 0, 0);
    setButtonsVisible(false);
    show();
}

void CCaptureOverlayWidget::showCentered(const QRect& target)
{
    m_bRegionMode = false;
    const QSize box = m_pButtonBox->size().expandedTo(m_pButtonBox->minimumSize());
    const QSize size(qMax(box.width(), target.width()), qMax(box.height(), target.height()));
    m_pFrame->setGeometry((size.width() - target.width()) / 2, (size.height() - target.height()) / 2,
                          target.width(), target.height());
    setGeometry(target.x() + (target.width() - size.width()) / 2, target.y() + (target.height() - size.height()) / 2,
                size.width(), size.height());
    m_pButtonBox->move((size.width() - box.width()) / 2, (size.height() - box.height()) / 2);
    m_pBtnCapture->show();
    m_pBtnWithout->setVisible(m_bWithOverlay);
    show();
}

QRect CCaptureOverlayWidget::getCaptureRect() const
{
    return m_bRegionMode ? m_pFrame->geometry() : QRect();
}

void CCaptureOverlayWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_bRegionMode && event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton) {
        m_nStartX = event->pos().x();
        m_nStartY = event->pos().y();
        setButtonsVisible(false);
    }
    QWidget::mousePressEvent(event);
}

void CCaptureOverlayWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bRegionMode && event->buttons() == Qt::LeftButton) {
        const int x = qBound(0, event->pos().x(), width());
        const int y = qBound(0, event->pos().y(), height());
        m_pFrame->setGeometry(qMin(m_nStartX, x), qMin(m_nStartY, y), qAbs(x - m_nStartX), qAbs(y - m_nStartY));
    }
    QWidget::mouseMoveEvent(event);
}

void CCaptureOverlayWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bRegionMode && event->button() == Qt::LeftButton) {
        const QRect frame = m_pFrame->geometry();
        if (frame.width() >= 1 && frame.height() >= 1) {
            setButtonsVisible(true);
            const QSize box = m_pButtonBox->size();
            m_pButtonBox->move(frame.x() + (frame.width() - box.width()) / 2,
                               frame.y() + (frame.height() - box.height()) / 2);
        }
    } else if (event->button() == Qt::RightButton) {
        emit signalCancelCapture();
    }
    QWidget::mouseReleaseEvent(event);
}
