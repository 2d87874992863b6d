/*
 * Builds the dialog in code, starts it from the two print options in the local settings, and
 * copies the choices back into members when the user accepts. While the dialog is open, the chart
 * and image choices live in the widgets and only steer whether Ok is enabled; the size choice is
 * written to its member at each toggle. Callers should therefore read the getters after the dialog
 * was accepted.
 */
#include "cprintchartwithimagedialog.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

// Every widget gets a parent inside the dialog, so Qt's parent-child ownership destroys them; the
// struct keeps only the pointers needed later.
void CPrintChartWithImageDialog::SUi::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("CPrintChartWithImageDialog"));
    dialog->resize(414, 191);
    dialog->setMinimumWidth(414);
    dialog->setMaximumWidth(414);
    dialog->setWindowTitle(QStringLiteral("Print"));

    auto* gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    auto* center = new QWidget(dialog);
    center->setObjectName(QStringLiteral("widgetDialogCenter"));
    auto* gridLayout3 = new QGridLayout(center);
    gridLayout3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout3->setSpacing(0);

    auto* gridCenter = new QGridLayout;
    gridCenter->setObjectName(QStringLiteral("gridCenter_1"));
    gridCenter->setHorizontalSpacing(20);
    gridCenter->setContentsMargins(20, 12, 20, 16);

    chkAnalysisChart = new QCheckBox(QStringLiteral("Analysis Chart"), center);
    chkAnalysisChart->setObjectName(QStringLiteral("chkAnalysisChart"));
    chkAnalysisChart->setFixedHeight(26);
    gridCenter->addWidget(chkAnalysisChart, 0, 0);
    // Takes up the spare height below the check box, because the group box beside it spans three
    // rows of the grid.
    gridCenter->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0, 2, 1);

    grbAnalysisImage = new QGroupBox(QStringLiteral("Analysis Image"), center);
    grbAnalysisImage->setObjectName(QStringLiteral("grbAnalysisImage"));
    // Unticking a checkable group box also disables the radio buttons inside it, so no size can be
    // picked without the image.
    grbAnalysisImage->setCheckable(true);
    auto* gridLayout2 = new QGridLayout(grbAnalysisImage);
    gridLayout2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout2->setHorizontalSpacing(0);
    gridLayout2->setVerticalSpacing(8);
    gridLayout2->setContentsMargins(16, 16, 16, 16);
    // Both radio buttons share the group box as parent, which makes them exclusive: checking one
    // unchecks the other.
    rdoActualImageSize = new QRadioButton(QStringLiteral("Actual Image Size"), grbAnalysisImage);
    rdoActualImageSize->setObjectName(QStringLiteral("rdoActualImageSize"));
    rdoActualImageSize->setFixedHeight(26);
    rdoFitonA4Paper = new QRadioButton(QStringLiteral("Fit on A4 Paper"), grbAnalysisImage);
    rdoFitonA4Paper->setObjectName(QStringLiteral("rdoFitonA4Paper"));
    rdoFitonA4Paper->setFixedHeight(26);
    gridLayout2->addWidget(rdoActualImageSize, 0, 0);
    gridLayout2->addWidget(rdoFitonA4Paper, 1, 0);
    gridCenter->addWidget(grbAnalysisImage, 0, 1, 3, 1);

    gridLayout3->addLayout(gridCenter, 0, 0);
    gridLayout->addWidget(center, 0, 0);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setFixedHeight(46);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setCenterButtons(true);
    gridLayout->addWidget(buttonBox, 1, 0);
}

CPrintChartWithImageDialog::CPrintChartWithImageDialog(int mode, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_mode(mode)
    , m_pUi(new SUi)
{
    m_pUi->setupUi(this);
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData()) {
        m_bWithChart = settings->getLocalSettingData()->getPrintAnalysisWithChart();
        m_bWithImage = settings->getLocalSettingData()->getPrintAnalysisWithImage();
    }
    // Covers both stored options being off and missing settings; the dialog then opens with the
    // chart ticked and Ok usable.
    if (!m_bWithChart && !m_bWithImage)
        m_bWithChart = true;

    // Any mode other than ePrint is handled as an export, where the actual size cannot be chosen
    // and fitting on A4 stays selected.
    if (m_mode != ePrint) {
        setWindowTitle(kalvora::msg("Export"));
        m_pUi->rdoActualImageSize->setEnabled(false);
    } else {
        setWindowTitle(kalvora::msg("Print"));
    }
    translateButtonBox(m_pUi->buttonBox);
    m_pUi->chkAnalysisChart->setText(kalvora::msg("Analysis Chart"));
    m_pUi->grbAnalysisImage->setTitle(kalvora::msg("Analysis Image"));

    m_pUi->chkAnalysisChart->setChecked(m_bWithChart);
    m_pUi->grbAnalysisImage->setChecked(m_bWithImage);
    // Matches the initial false of m_bActualSize, so both agree before the first toggle.
    m_pUi->rdoFitonA4Paper->setChecked(true);

    // The clicked signal comes from user action only; a later setChecked call in code would not
    // refresh the Ok button.
    connect(m_pUi->chkAnalysisChart, &QCheckBox::clicked, this, &CPrintChartWithImageDialog::slotCheckPressed);
    connect(m_pUi->grbAnalysisImage, &QGroupBox::clicked, this, &CPrintChartWithImageDialog::slotCheckPressed);
    connect(m_pUi->rdoActualImageSize, &QRadioButton::toggled, this,
            &CPrintChartWithImageDialog::slotPrintActualSize);
    connect(m_pUi->buttonBox, &QDialogButtonBox::clicked, this, &CPrintChartWithImageDialog::slotClickedButtonBox);
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(m_bWithChart || m_bWithImage);
}

CPrintChartWithImageDialog::~CPrintChartWithImageDialog()
{
    // Frees only the struct of pointers; the widgets are destroyed afterwards by the base class as
    // children of the dialog.
    delete m_pUi;
}

// Reads the widgets, not the members, which still hold the starting values. With the image off,
// unticking the chart gives false || false and disables Ok; ticking either one enables it again.
void CPrintChartWithImageDialog::slotCheckPressed()
{
    const bool withChart = m_pUi->chkAnalysisChart->isChecked();
    const bool withImage = m_pUi->grbAnalysisImage->isChecked();
    m_pUi->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(withChart || withImage);
}

void CPrintChartWithImageDialog::slotClickedButtonBox(QAbstractButton* button)
{
    // Decides by role, not by button identity: Ok carries AcceptRole, and everything else closes
    // the dialog without touching the chart and image members.
    if (m_pUi->buttonBox->buttonRole(button) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    // The members must be set before accept(), since code reacting to the accepted signal may
    // already read the getters.
    m_bWithChart = m_pUi->chkAnalysisChart->isChecked();
    m_bWithImage = m_pUi->grbAnalysisImage->isChecked();
    accept();
}

// Runs for both directions of the toggle: choosing the A4 button switches the other one off and
// arrives here with false.
void CPrintChartWithImageDialog::slotPrintActualSize(bool on)
{
    m_bActualSize = on;
}
