/*
 * Builds the image-edit tool row and puts an opacity group of caption, slider and value label
 * between zoom and calibration. The slider holds the opacity as a whole percentage from 0 to 100.
 * A change by the user or through setOpacity reaches slotOpacityChanged, which rewrites the label
 * and emits the value as 0.0 to 1.0. Before createToolBar there is no slider, and setOpacity does
 * nothing.
 */
#include "cimageedittoolbar.h"

#include "toolbarbuttons.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSlider>

namespace {

QLabel* makeDivider(QWidget* parent)
{
    auto* divider = new QLabel(parent);
    divider->setPixmap(QPixmap(QStringLiteral(":/images/res/divider_toolbar.png")));
    return divider;
}

} // namespace

CImageEditToolBar::CImageEditToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CUIFXToolBarEx* CImageEditToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    // The order of the rows is independent of the ids: eFlipX is 4 but stands ahead of eFlipY,
    // which is 3.
    static const SToolBarButton buttons[] = {
        {ePanningRotate, "btn_panningrotate", QT_TRANSLATE_NOOP("messages", "Panning & Rotate"), true, true},
        {eRotate90CCW, "btn_rotate90ccw", QT_TRANSLATE_NOOP("messages", "Rotate 90CCW"), false, false},
        {eRotate90CW, "btn_rotate90cw", QT_TRANSLATE_NOOP("messages", "Rotate 90CW"), false, false},
        {eFlipX, "btn_flipx", QT_TRANSLATE_NOOP("messages", "Flip X"), false, false},
        {eFlipY, "btn_flipy", QT_TRANSLATE_NOOP("messages", "Flip Y"), false, false},
        {eZoom, "btn_zoom", QT_TRANSLATE_NOOP("messages", "Zoom"), true, true},
        {eUserCalibration, "btn_usercalibration", QT_TRANSLATE_NOOP("messages", "User Calibration"), true, true},
        {eImagingEq, "btn_imagingeq", QT_TRANSLATE_NOOP("messages", "Cal. by Imaging EQ"), false, false},
        {eCrop, "btn_crop", QT_TRANSLATE_NOOP("messages", "Crop"), true, true},
        {eResetCalibration, "btn_resetcalibration", QT_TRANSLATE_NOOP("messages", "Reset to DICOM Pixel Spacing"), false, false},
        {eResetAll, "btn_resetall", QT_TRANSLATE_NOOP("messages", "Reset All"), false, false},
    };
    // The count is given by hand and must match the rows of the table.
    CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("Common"), buttons, 11);

    for (int before : {eRotate90CCW, eZoom, eCrop, eResetCalibration})
        bar->insertWidget(bar->findAction(before), makeDivider(this));

    auto* caption = new QLabel(kalvora::msg("Opacity"), this);
    caption->setObjectName(QStringLiteral("lblImageEditOpacity"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setContentsMargins(0, 0, 12, 0);
    caption->ensurePolished(); // the skin's font
    // The added 12 is the right margin set above: a text 70 pixels wide gets 82, one of 40 gets
    // the minimum of 60.
    caption->setFixedWidth(qMax(60, caption->fontMetrics().horizontalAdvance(caption->text()) + 12));

    m_pOpacitySlider = new QSlider(Qt::Horizontal, this);
    m_pOpacitySlider->setRange(0, 100);
    m_pOpacitySlider->setFixedWidth(140);
    m_pOpacitySlider->setValue(50);

    m_pOpacityValue = new QLabel(QStringLiteral("50%"), this);
    m_pOpacityValue->setObjectName(QStringLiteral("lblImageEditOpacityValue"));
    m_pOpacityValue->setContentsMargins(8, 0, 12, 0);
    // At least 50, and wide enough for "100%" in the skin's font, so the
    // value neither clips nor moves the tools after it.
    m_pOpacityValue->ensurePolished();
    m_pOpacityValue->setFixedWidth(
        qMax(50, m_pOpacityValue->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8 + 12));

    // Each insert lands directly before calibration, so the calls run in left-to-right order:
    // caption, slider, value, divider.
    QAction* calibration = bar->findAction(eUserCalibration);
    bar->insertWidget(calibration, caption);
    bar->insertWidget(calibration, m_pOpacitySlider);
    bar->insertWidget(calibration, m_pOpacityValue);
    bar->insertWidget(calibration, makeDivider(this));
    // Connected after setValue(50), so building the bar emits no opacity; that is why the label is
    // given its "50%" by hand.
    connect(m_pOpacitySlider, &QSlider::valueChanged, this, &CImageEditToolBar::slotOpacityChanged);
    return bar;
}

void CImageEditToolBar::setOpacity(double opacity)
{
    // 1.3 gives 130, which the slider's range holds at 100. A value equal to the current one emits
    // nothing.
    if (m_pOpacitySlider)
        m_pOpacitySlider->setValue(static_cast<int>(opacity * 100.0));
}

void CImageEditToolBar::slotOpacityChanged(int nOpacity)
{
    m_pOpacityValue->setText(QStringLiteral("%1%").arg(nOpacity));
    // 25 leaves as exactly 0.25, but the float step means that 29 arrives only close to 0.29, so
    // receivers shouldn't compare for equality.
    const float opacity = static_cast<float>(nOpacity) / 100.0f;
    emit signalOpacityChanged(static_cast<double>(qBound(0.0f, opacity, 1.0f)));
}
