/*
 * Turns toggles, sliders and check boxes into signals carrying the values the views work with, and
 * shows each slider value as a percentage. Clicks are forwarded directly, or through a slot where
 * another control has to follow, such as the opacity slider that goes with the Photo toggle.
 * Programmatic setters come in two kinds: some block the widget's signals and stay silent, while
 * others let the change be announced. Mode methods such as setViewerMode and setProfilogramMode
 * hide or remove controls, and nothing here brings them back.
 */
#include "ccontrolitemimage.h"

#include "itemform.h"
#include "translation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>

namespace {

QString percentText(int value) { return QStringLiteral("%1%").arg(value); }

// Single-precision, in this order of operations, as the views expect.
float opacityOf(int n) { return float(n) * 0.01f; }
// Slider values from -100 to 100 map to -0.5 to 0.5; 50 gives 0.25.
float brightnessOf(int n) { return (float(n) * 0.01f) * 0.5f; }
// Slider values from -100 to 100 map to 0.5 to 1.5; 50 gives 1.25 and 0 gives 1.0.
float contrastOf(int n) { return (float(n) * 0.01f) * 0.5f + 1.0f; }

} // namespace

CControlitemImage::CControlitemImage(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemImage"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 326);
    setMinimumWidth(282);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);

    // The toggles sit in a container of their own, which setViewerMode hides through
    // m_pBtnAnalysis->parentWidget(); moving that button elsewhere would hide the wrong widget.
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("wdgControlImageOn"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("grlControlitemImageOn"));
    buttonLayout->setSpacing(0);
    buttonLayout->setContentsMargins(0, 0, 0, 6);
    m_pBtnAnalysis = addToggle(buttonLayout, "btnControlImageAnalisys", "Analysis");
    m_pBtnPhoto = addToggle(buttonLayout, "btnControlImagePhoto", "Photo");
    m_pBtnXray = addToggle(buttonLayout, "btnControlImageXray", "X-ray");
    grid->addWidget(buttons, 1, 0);

    m_pSliderGrid = new QGridLayout;
    m_pSliderGrid->setObjectName(QStringLiteral("grlControlImageSlider"));
    m_pSliderGrid->setSpacing(0);
    // A slider block takes two grid rows, so blocks start at 0, 3, 6 and 9 with spacers at 2, 5
    // and 8. setViewerMode looks up the spacer at row 2, so that position must not change.
    m_opacity = addSliderBlock(m_pSliderGrid, 0, "ControlImageOpacity", "Opacity", 0, 100, 1, 50);
    m_pSliderGrid->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    m_xrayOpacity = addSliderBlock(m_pSliderGrid, 3, "ControlXRayOpacity", "X-Ray Opacity", 0, 100, 1, 50);
    m_pXrayOpacitySpacer = new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_pSliderGrid->addItem(m_pXrayOpacitySpacer, 5, 0);
    m_brightness = addSliderBlock(m_pSliderGrid, 6, "ControlImageBright", "Brightness", -100, 100, 2, 0);
    m_pSliderGrid->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 8, 0);
    m_contrast = addSliderBlock(m_pSliderGrid, 9, "ControlImageContrast", "Contrast", -100, 100, 2, 0);
    grid->addLayout(m_pSliderGrid, 2, 0);

    auto* fusion = new QGridLayout;
    fusion->setObjectName(QStringLiteral("grdControlImageFusionToOrigin"));
    m_pChkFusion = addCheckBox("chkFusionToOriginalImage", "Overlay Original Image");
    // addCheckBox fixed the height at 26; this releases the minimum and leaves 26 as the maximum.
    m_pChkFusion->setMinimumHeight(0);
    fusion->addWidget(m_pChkFusion, 0, 0);
    grid->addLayout(fusion, 3, 0);

    auto* adjust = new QGridLayout;
    adjust->setObjectName(QStringLiteral("grdControlImageAdjust"));
    adjust->setHorizontalSpacing(8);
    adjust->setContentsMargins(0, 6, 0, 0);
    m_pChkSharpen = addCheckBox("chkControlImageSharpen", "Sharpen");
    m_pChkMaxSharpen = addCheckBox("chkControlImageMaxS", "Max Sharpen");
    m_pChkInverse = addCheckBox("chkControlImageInverse", "Inverse");
    m_pChkFilm = addCheckBox("chkControlImageFilm", "Film Effect");
    adjust->addWidget(m_pChkSharpen, 0, 0);
    adjust->addWidget(m_pChkMaxSharpen, 0, 1);
    adjust->addWidget(m_pChkInverse, 1, 0);
    adjust->addWidget(m_pChkFilm, 1, 1);
    grid->addLayout(adjust, 4, 0);

    // Connected to clicked, which setChecked does not emit, so programmatic setters that should be
    // heard have to emit the signal themselves.
    connect(m_pBtnAnalysis, &QPushButton::clicked, this, &CControlitemImage::signalClickedAnlaysis);
    connect(m_pBtnPhoto, &QPushButton::clicked, this, &CControlitemImage::slotClickedPhoto);
    connect(m_pBtnXray, &QPushButton::clicked, this, &CControlitemImage::slotClickedXray);
    connect(m_opacity.slider, &QSlider::valueChanged, this, &CControlitemImage::slotChangedOpacityValue);
    connect(m_xrayOpacity.slider, &QSlider::valueChanged, this, &CControlitemImage::slotChangedXRayOpacityValue);
    connect(m_brightness.slider, &QSlider::valueChanged, this, &CControlitemImage::slotChangedBrightnessValue);
    connect(m_contrast.slider, &QSlider::valueChanged, this, &CControlitemImage::slotChangedContrastValue);
    connect(m_pChkSharpen, &QCheckBox::clicked, this, &CControlitemImage::slotCheckedSharpen);
    connect(m_pChkMaxSharpen, &QCheckBox::clicked, this, &CControlitemImage::slotCheckedMaxSharpen);
    connect(m_pChkInverse, &QCheckBox::clicked, this, &CControlitemImage::signalCheckedInverse);
    connect(m_pChkFilm, &QCheckBox::clicked, this, &CControlitemImage::signalCheckedFilm);
    connect(m_pChkFusion, &QCheckBox::clicked, this, &CControlitemImage::signalCheckedFusionToOriginal);

    m_pBtnAnalysis->setChecked(true);
    m_pBtnPhoto->setChecked(false);
    m_pBtnXray->setChecked(true);
    m_opacity.slider->setEnabled(false);
    emit signalClickedPhoto(false);
}

CControlitemImage::~CControlitemImage() = default;

QPushButton* CControlitemImage::addToggle(QLayout* layout, const char* name, const char* text)
{
    auto* button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(26);
    button->setCheckable(true);
    button->setText(kalvora::msg(text));
    layout->addWidget(button);
    return button;
}

QCheckBox* CControlitemImage::addCheckBox(const char* name, const char* text)
{
    auto* box = new QCheckBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedHeight(26);
    box->setText(kalvora::msg(text));
    return box;
}

// The widgets are created without a parent and are adopted once the layout is part of the item's
// grid. A name such as "ControlImageOpacity" yields "lblControlImageOpacity",
// "lblControlImageOpacityValue" and "sldControlImageOpacity".
CControlitemImage::SSliderBlock CControlitemImage::addSliderBlock(QGridLayout* grid, int row, const char* name,
                                                                  const char* text, int minimum, int maximum,
                                                                  int step, int value)
{
    const QString base = QString::fromLatin1(name);
    SSliderBlock block;
    block.label = new QLabel(kalvora::msg(text));
    block.label->setObjectName(QStringLiteral("lbl") + base);
    block.label->setFixedHeight(22);
    block.value = new QLabel(percentText(value));
    block.value->setObjectName(QStringLiteral("lbl%1Value").arg(base));
    block.value->setFixedHeight(22);
    block.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    block.slider = new QSlider(Qt::Horizontal);
    block.slider->setObjectName(QStringLiteral("sld") + base);
    block.slider->setRange(minimum, maximum);
    block.slider->setSingleStep(step);
    block.slider->setValue(value);
    // valueChanged then fires during a drag and not just on release, so the percentage and the
    // receivers follow live.
    block.slider->setTracking(true);
    grid->addWidget(block.label, row, 0);
    grid->addWidget(block.value, row, 1);
    grid->addWidget(block.slider, row + 1, 0, 1, 2);
    return block;
}

bool CControlitemImage::isAnalysisChecked() const { return m_pBtnAnalysis->isChecked(); }
bool CControlitemImage::isPhotoChecked() const { return m_pBtnPhoto->isChecked(); }
// setXrayAdjustEnabled switches brightness, contrast and the four adjustment boxes together, so
// one slider can answer for all of them.
bool CControlitemImage::isAdjustEnabled() const { return m_brightness.slider->isEnabled(); }
float CControlitemImage::getOpacity() const { return opacityOf(m_opacity.slider->value()); }

// Not silent: a changed value goes through slotChangedOpacityValue and is announced if the slider
// is enabled.
void CControlitemImage::setOpacity(float x) { m_opacity.slider->setValue(int(x * 100.0f)); }

void CControlitemImage::setBrightness(float x)
{
    const QSignalBlocker blocker(m_brightness.slider);
    // Inverse of brightnessOf: 0.25 becomes 50. The cast drops any fraction.
    m_brightness.slider->setValue(int(x * 200.0f));
    // Blocked signals also keep slotChangedBrightnessValue from running, so the label is set by
    // hand. It is read back from the slider, which limits the value: 0.75 gives 150, and 100% is
    // shown.
    m_brightness.value->setText(percentText(m_brightness.slider->value()));
}

void CControlitemImage::setContrast(float x)
{
    const QSignalBlocker blocker(m_contrast.slider);
    // Inverse of contrastOf: 1.25 gives t = -250 and a slider value of 50; 1.0 gives -200 and 0.
    const int t = int(x * -200.0f);
    m_contrast.slider->setValue(-200 - t);
    m_contrast.value->setText(percentText(m_contrast.slider->value()));
}

void CControlitemImage::setAnalysisChecked(bool bChecked)
{
    m_pBtnAnalysis->setChecked(bChecked);
    emit signalClickedAnlaysis(bChecked);
}

// Leaves the sliders and adjustment boxes as they are; a click, through slotClickedXray, switches
// them too.
void CControlitemImage::setXrayChecked(bool bChecked)
{
    m_pBtnXray->setChecked(bChecked);
    emit signalClickedXray(bChecked);
}

void CControlitemImage::setPhotoChecked(bool bChecked)
{
    m_pBtnPhoto->setChecked(bChecked);
    // The slot also enables or disables the opacity slider, which a bare emit would not do.
    slotClickedPhoto(bChecked);
}

void CControlitemImage::setAnalysisEnabled(bool bEnabled) { m_pBtnAnalysis->setEnabled(bEnabled); }

void CControlitemImage::setPhotoEnabled(bool bEnabled)
{
    m_pBtnPhoto->setEnabled(bEnabled);
    m_opacity.slider->setEnabled(bEnabled && m_pBtnPhoto->isChecked());
}

void CControlitemImage::setXrayEnabled(bool bEnabled)
{
    m_pBtnXray->setEnabled(bEnabled);
    m_xrayOpacity.slider->setEnabled(bEnabled && m_pBtnXray->isChecked());
}

void CControlitemImage::setXrayAdjustEnabled(bool bEnabled)
{
    // Passing true with the X-ray toggle off enables brightness, contrast and the boxes but not
    // this slider, which needs the toggle enabled and checked as well.
    m_xrayOpacity.slider->setEnabled(bEnabled && m_pBtnXray->isEnabled() && m_pBtnXray->isChecked());
    for (QWidget* widget : {static_cast<QWidget*>(m_brightness.slider), static_cast<QWidget*>(m_contrast.slider),
                            static_cast<QWidget*>(m_pChkSharpen), static_cast<QWidget*>(m_pChkMaxSharpen),
                            static_cast<QWidget*>(m_pChkInverse), static_cast<QWidget*>(m_pChkFilm)})
        widget->setEnabled(bEnabled);
}

// Silent; slotCheckedMaxSharpen and resetImageAdjust build on that and announce what they need
// themselves.
void CControlitemImage::setSharpenChecked(bool bChecked)
{
    const QSignalBlocker blocker(m_pChkSharpen);
    m_pChkSharpen->setChecked(bChecked);
}

void CControlitemImage::setMaxSharpenChecked(bool bChecked)
{
    const QSignalBlocker blocker(m_pChkMaxSharpen);
    m_pChkMaxSharpen->setChecked(bChecked);
}

void CControlitemImage::setInverseChecked(bool bChecked)
{
    const QSignalBlocker blocker(m_pChkInverse);
    m_pChkInverse->setChecked(bChecked);
}

void CControlitemImage::setFilmChecked(bool bChecked)
{
    const QSignalBlocker blocker(m_pChkFilm);
    m_pChkFilm->setChecked(bChecked);
}

void CControlitemImage::resetImageAdjust()
{
    // The enabled state comes first because slotChangedOpacityValue announces the new value only
    // while the slider is enabled.
    m_opacity.slider->setEnabled(m_pBtnPhoto->isEnabled() && m_pBtnPhoto->isChecked());
    m_opacity.slider->setValue(50);
    m_xrayOpacity.slider->setValue(50);
    m_brightness.slider->setValue(0);
    m_contrast.slider->setValue(0);
    setSharpenChecked(false);
    setMaxSharpenChecked(false);
    setInverseChecked(false);
    setFilmChecked(false);
    // The setters above are silent, so the four off states are sent here, even for boxes that were
    // already off.
    emit signalCheckedSharpen(false);
    emit signalCheckedMaxSharpen(false);
    emit signalCheckedInverse(false);
    emit signalCheckedFilm(false);
}

void CControlitemImage::hideXRayOpacity()
{
    m_xrayOpacity.label->hide();
    m_xrayOpacity.value->hide();
    m_xrayOpacity.slider->hide();
    // Hidden widgets give up their space in the layout, but a spacer does not. removeItem hands
    // ownership back, hence the delete; the null pointer makes a later call, here or in
    // setProfilogramMode, skip this step.
    if (m_pXrayOpacitySpacer) {
        m_pSliderGrid->removeItem(m_pXrayOpacitySpacer);
        delete m_pXrayOpacitySpacer;
        m_pXrayOpacitySpacer = nullptr;
    }
    m_pChkFusion->hide();
}

// The X-ray opacity block is left as it is; hideXRayOpacity deals with that one.
void CControlitemImage::showPhotoOpacityOnly()
{
    m_opacity.label->setText(kalvora::msg("Photo Opacity"));
    for (QWidget* w : {static_cast<QWidget*>(m_brightness.slider), static_cast<QWidget*>(m_brightness.label),
                       static_cast<QWidget*>(m_brightness.value), static_cast<QWidget*>(m_contrast.slider),
                       static_cast<QWidget*>(m_contrast.label), static_cast<QWidget*>(m_contrast.value),
                       static_cast<QWidget*>(m_pChkInverse), static_cast<QWidget*>(m_pChkFilm),
                       static_cast<QWidget*>(m_pChkSharpen), static_cast<QWidget*>(m_pChkMaxSharpen),
                       static_cast<QWidget*>(m_pChkFusion)})
        w->hide();
}

void CControlitemImage::setProfilogramMode()
{
    m_xrayOpacity.label->hide();
    m_xrayOpacity.value->hide();
    m_xrayOpacity.slider->hide();
    if (m_pXrayOpacitySpacer) {
        m_pSliderGrid->removeItem(m_pXrayOpacitySpacer);
        delete m_pXrayOpacitySpacer;
        m_pXrayOpacitySpacer = nullptr;
    }
    for (QWidget* w : {static_cast<QWidget*>(m_brightness.slider), static_cast<QWidget*>(m_brightness.label),
                       static_cast<QWidget*>(m_brightness.value), static_cast<QWidget*>(m_contrast.slider),
                       static_cast<QWidget*>(m_contrast.label), static_cast<QWidget*>(m_contrast.value),
                       static_cast<QWidget*>(m_pChkFilm), static_cast<QWidget*>(m_pChkInverse),
                       static_cast<QWidget*>(m_pChkMaxSharpen), static_cast<QWidget*>(m_pChkSharpen)})
        w->hide();
    // setChecked emits no click, so the off state is announced by hand before the toggle is
    // locked. The X-ray toggle keeps its state.
    m_pBtnAnalysis->setChecked(false);
    emit signalClickedAnlaysis(false);
    m_pBtnAnalysis->setEnabled(false);
    m_pBtnPhoto->setEnabled(false);
    m_pChkFusion->hide();
}

bool CControlitemImage::isXrayChecked() const { return m_pBtnXray->isChecked(); }

float CControlitemImage::getXRayOpacity() const { return m_xrayOpacity.slider->value() * 0.01f; }

void CControlitemImage::setXRayOpacity(float x)
{
    // Silent, unlike setOpacity, and rounded to the nearest step: 0.756 gives 76.
    const QSignalBlocker blocker(m_xrayOpacity.slider);
    m_xrayOpacity.slider->setValue(qRound(x * 100.0f));
    m_xrayOpacity.value->setText(percentText(m_xrayOpacity.slider->value()));
}

void CControlitemImage::setOpacitySlidersEnabled(bool bEnabled)
{
    // True enables a slider only where its toggle is enabled and checked; false disables both
    // sliders in any case.
    m_opacity.slider->setEnabled(bEnabled && m_pBtnPhoto->isEnabled() && m_pBtnPhoto->isChecked());
    m_xrayOpacity.slider->setEnabled(bEnabled && m_pBtnXray->isEnabled() && m_pBtnXray->isChecked());
}

void CControlitemImage::setViewerMode()
{
    hideXRayOpacity();
    for (QWidget* w : {static_cast<QWidget*>(m_opacity.label), static_cast<QWidget*>(m_opacity.value),
                       static_cast<QWidget*>(m_opacity.slider), m_pBtnAnalysis->parentWidget()})
        w->hide();
    // After the first call this cell is empty and itemAtPosition returns null, so a repeated call
    // deletes nothing twice.
    if (QLayoutItem* spacer = m_pSliderGrid->itemAtPosition(2, 0)) {
        if (spacer->spacerItem()) {
            m_pSliderGrid->removeItem(spacer);
            delete spacer;
        }
    }
}

void CControlitemImage::slotClickedPhoto(bool bClicked)
{
    // Set before the signal, so that a receiver answering with setOpacity finds the slider enabled
    // and the value is announced.
    m_opacity.slider->setEnabled(bClicked);
    emit signalClickedPhoto(bClicked);
}

void CControlitemImage::slotClickedXray(bool bClicked)
{
    setXrayAdjustEnabled(bClicked);
    emit signalClickedXray(bClicked);
}

void CControlitemImage::slotChangedOpacityValue(int nValue)
{
    m_opacity.value->setText(percentText(nValue));
    // The label follows every change, but a disabled slider announces nothing: 75 shows "75%" and
    // sends 0.75 only while enabled.
    if (m_opacity.slider->isEnabled())
        emit signalChangedPhotoOpacity(opacityOf(nValue));
}

void CControlitemImage::slotChangedXRayOpacityValue(int nValue)
{
    m_xrayOpacity.value->setText(percentText(nValue));
    if (m_xrayOpacity.slider->isEnabled())
        emit signalChangedXRayOpacity(opacityOf(nValue));
}

void CControlitemImage::slotChangedBrightnessValue(int nValue)
{
    m_brightness.value->setText(percentText(nValue));
    // Sent without looking at the enabled state, so resetImageAdjust is heard for a disabled
    // slider too.
    emit signalChangedBrightness(brightnessOf(nValue));
}

void CControlitemImage::slotChangedContrastValue(int nValue)
{
    m_contrast.value->setText(percentText(nValue));
    emit signalChangedContrast(contrastOf(nValue));
}

void CControlitemImage::slotCheckedSharpen(bool bChecked)
{
    // Sharpen and Max Sharpen exclude each other. The other box is cleared silently, so no
    // signalCheckedMaxSharpen(false) is sent.
    if (bChecked && m_pChkMaxSharpen->isChecked())
        setMaxSharpenChecked(false);
    emit signalCheckedSharpen(bChecked);
}

void CControlitemImage::slotCheckedMaxSharpen(bool bChecked)
{
    // The mirror of slotCheckedSharpen; unchecking leaves the other box alone.
    if (bChecked && m_pChkSharpen->isChecked())
        setSharpenChecked(false);
    emit signalCheckedMaxSharpen(bChecked);
}
