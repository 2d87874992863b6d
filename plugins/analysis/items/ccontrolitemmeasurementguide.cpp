/*
 * Keeps one measurement's name, value and drawn flag and ties them to an edit field and a
 * calibration button. Values come in unscaled through setMeasurement, are shown multiplied by the
 * display scale and are divided by it again when the text changes, so m_fValue and the signals
 * carry unscaled values. Accepted input goes out at once through signalMeasurementValueChanged,
 * while the button sends the last accepted value together with the name. The image is set
 * separately, through showGuide or setGuidePixmap.
 */
#include "ccontrolitemmeasurementguide.h"

#include "ccontrolitemlandmarkguide.h"

#include "analysis/canalysisdata.h"
#include "analysis/cmeasurement.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both bounds serve twice: the validator applies them to the text as typed, slotValueChanged to
// the value after the scale is divided out.
constexpr float kLowest = 0.001f;
constexpr float kHighest = 10000.0f;

// The image scale setting × 0.01, read afresh.
float displayScale()
{
    // Without settings the scale counts as 100, a factor of 1. At 50 the factor is 0.5: a value of
    // 20 is shown as 10.00, and a typed 10 is read back as 20. A change of the setting does not
    // refresh text already shown; the next setMeasurement does.
    const kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    const int scale = settings ? settings->refSharingSettingData().getEnvironment()->getImageScale() : 100;
    return float(scale) * 0.01f;
}

// The height is fixed at 26. Equal minimum and maximum widths fix the width too, as for Prev and
// Next; the parent owns the button.
QPushButton* makeButton(QWidget* parent, const char* name, int minimumWidth, int maximumWidth)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(minimumWidth, 26);
    button->setMaximumSize(maximumWidth, 26);
    return button;
}

} // namespace

CControlitemMeasurementGuide::CControlitemMeasurementGuide(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    // Connections by signature text and queued ones name the argument so.
    qRegisterMetaType<VFLOAT>("VFLOAT");
    setObjectName(QStringLiteral("CControlitemMeasurementGuide"));
    setWindowTitle(QStringLiteral("Form"));
    resize(240, 324);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(240, 0);
    setMaximumSize(240, QWIDGETSIZE_MAX);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout_2"));
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(8);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("lblControlMeasurementGuide"));
    m_pLabel->setMinimumSize(240, 240);
    m_pLabel->setMaximumSize(240, 240);
    layout->addWidget(m_pLabel, 0, 0, 1, 1);
    auto* controls = new QGridLayout();
    controls->setObjectName(QStringLiteral("gridLayout_3"));
    controls->setSpacing(8);
    controls->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(controls, 1, 0, 1, 2);
    m_pBtnPrev = makeButton(this, "btnControlPrev", 60, 60);
    m_pEdtValue = new QLineEdit(this);
    m_pEdtValue->setObjectName(QStringLiteral("edtControlValue"));
    m_pEdtValue->setMinimumSize(0, 26);
    m_pEdtValue->setMaximumSize(QWIDGETSIZE_MAX, 26);
    m_pBtnNext = makeButton(this, "btnControlNext", 60, 60);
    m_pBtnUpdateCalibration = makeButton(this, "btnControlUpdateCalibration", 0, QWIDGETSIZE_MAX);
    controls->addWidget(m_pBtnPrev, 0, 0, 1, 1);
    controls->addWidget(m_pEdtValue, 0, 1, 1, 1);
    controls->addWidget(m_pBtnNext, 0, 2, 1, 1);
    controls->addWidget(m_pBtnUpdateCalibration, 1, 0, 1, 3);

    m_pEdtValue->setAlignment(Qt::AlignHCenter);
    // The validator blocks only text that cannot become valid by further typing. An empty field or
    // a lone 0 still gets through to slotValueChanged, which therefore checks the range itself.
    // Standard notation keeps out exponents such as 1e3, and the locale option keeps out thousands
    // separators.
    auto* validator = new QDoubleValidator(double(kLowest), double(kHighest), 3, m_pEdtValue);
    validator->setNotation(QDoubleValidator::StandardNotation);
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(locale);
    m_pEdtValue->setValidator(validator);
    m_pBtnPrev->setText(kalvora::msg("Prev"));
    m_pBtnNext->setText(kalvora::msg("Next"));
    m_pBtnUpdateCalibration->setText(kalvora::msg("Update Calibration"));
    m_pBtnPrev->setEnabled(false);
    m_pBtnNext->setEnabled(false);
    m_pBtnUpdateCalibration->setEnabled(false);
    kalvora::adjustButtonText(m_pBtnPrev);
    kalvora::adjustButtonText(m_pBtnNext);

    // The UI core's receivers of Prev and Next run before the button is disabled.
    connect(m_pBtnPrev, &QPushButton::clicked, this, &CControlitemMeasurementGuide::signalMeasurementPrev);
    connect(m_pBtnPrev, &QPushButton::clicked, this, &CControlitemMeasurementGuide::slotMeasurementPrevNext);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CControlitemMeasurementGuide::signalMeasurementNext);
    connect(m_pBtnNext, &QPushButton::clicked, this, &CControlitemMeasurementGuide::slotMeasurementPrevNext);
    connect(m_pBtnUpdateCalibration, &QPushButton::clicked, this, &CControlitemMeasurementGuide::slotUpdateCalibration);
    // Unlike textEdited, textChanged also fires when code sets the text, which is why
    // setMeasurement has to block the field's signals.
    connect(m_pEdtValue, &QLineEdit::textChanged, this, &CControlitemMeasurementGuide::slotValueChanged);
}

// Without analysis data or a matching measurement nothing is touched, so the previous image stays.
// A measurement with an empty label is passed on under its name.
void CControlitemMeasurementGuide::showGuide(const QString& modality, const QString& measurementName)
{
    const kalvora::CAnalysisData* data = kalvora::CCommonstore::getInstance().getAnalysisData();
    const kalvora::CMeasurement* measurement =
        data ? data->getMeasurementsByModalityAndName(modality, measurementName) : nullptr;
    if (measurement)
        showDescriptionImage(m_pLabel, measurement->getDescriptionImage(),
                             measurement->getLabel().isEmpty() ? measurement->getName() : measurement->getLabel());
}

void CControlitemMeasurementGuide::setGuidePixmap(const QPixmap& pixmap) { setScaledGuidePixmap(m_pLabel, pixmap); }

void CControlitemMeasurementGuide::setPrevEnabled(bool enabled) { m_pBtnPrev->setEnabled(enabled); }

void CControlitemMeasurementGuide::setNextEnabled(bool enabled) { m_pBtnNext->setEnabled(enabled); }

void CControlitemMeasurementGuide::setMeasurement(const QString& name, float value, bool drawn)
{
    // With signals on, setText would run slotValueChanged, which would report the value as if
    // typed and replace m_fValue by the rounded text: at scale 100, 12.3456 would become 12.35.
    // Putting back the earlier state, not plain false, respects a block set by a caller.
    const bool blocked = m_pEdtValue->blockSignals(true);
    m_fValue = value;
    m_strMeasurement = name;
    m_bDrawn = drawn;
    // A measurement not taken yet has no value to show (-1), not 0.00.
    m_pEdtValue->setText(value < 0.0f ? QString() : QString::number(double(displayScale() * value), 'f', 2));
    m_pEdtValue->blockSignals(blocked);
    m_pBtnUpdateCalibration->setEnabled(!name.isEmpty() && value > 0.0f && drawn);
}

void CControlitemMeasurementGuide::slotValueChanged(const QString& text)
{
    // Text that toFloat cannot read, an empty field included, counts as 0, which is below kLowest
    // and ends in the else branch.
    const float value = text.toFloat() / displayScale();
    if (value >= kLowest && value <= kHighest) {
        // The signal goes out before the value is stored. If a directly connected receiver calls
        // setMeasurement, the typed value still replaces the one it set in m_fValue, while the
        // name and drawn flag tested below are the new ones.
        emit signalMeasurementValueChanged(value);
        m_fValue = value;
        m_pBtnUpdateCalibration->setEnabled(!m_strMeasurement.isEmpty() && m_bDrawn);
    } else {
        // m_fValue keeps the last accepted value here, so with the button left on, calibration
        // would use a number other than the one in the field.
        m_pBtnUpdateCalibration->setEnabled(false);
    }
}

// Runs after directly connected receivers of Prev and Next, so it also overrides a setMeasurement
// made by them. A later setMeasurement or an accepted edit can enable the button again.
void CControlitemMeasurementGuide::slotMeasurementPrevNext() { m_pBtnUpdateCalibration->setEnabled(false); }

void CControlitemMeasurementGuide::slotUpdateCalibration()
{
    emit signalMeasurementUpdateCalibration(m_strMeasurement, m_fValue);
}
