/*
 * Builds a control panel with four pairs of radio buttons, for origin, parallel line, gender and
 * average data, and reports the choices. The constructor lets addPair make each pair and then
 * forwards the button clicks as the panel's own signals. No choice is stored beside the buttons:
 * the getters read the checked state at each call. The gender can also be set from a patient's
 * data, which sends the same signal as a click.
 */
#include "ccontrolitemprofilogram.h"

#include "translation.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

using kalvora::msg;

} // namespace

CControlitemProfilogram::CControlitemProfilogram(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    // The base's own name counts as none.
    if (objectName().isEmpty() || objectName() == QLatin1String("CUIFXControlPanelitem"))
        setObjectName(QStringLiteral("CControlitemProfilogram"));
    setWindowTitle(QStringLiteral("Form"));
    resize(282, 240);
    setMinimumSize(282, 0);
    // 16777215 is Qt's largest widget size, so the width is fixed at 282 while the height is free
    // to grow.
    setMaximumSize(282, 16777215);

    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("wdgControlPanelItem"));
    outer->addWidget(panel, 0, 0);
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(8);
    grid->setContentsMargins(10, 8, 10, 8);

    m_pRdoNasion = addPair(grid, 0, "wdgControlProfilogramOriginal", "gridLayout_3", "lblControlProfilogramOriginal",
                           msg("Point of Origin"), "rdoControlGuideline", QStringLiteral("Nasion"),
                           "rdoControlAnalysis", QStringLiteral("Sella"), &m_pRdoSella);
    m_pRdoFHLine = addPair(grid, 1, "wdgControlProfilogramParallel", "gridLayout_4", "lblControlProfilogramParallel",
                           msg("Parallel Line"), "rdoControlFHLine", QStringLiteral("FH Line"), "rdoControlSNLine",
                           QStringLiteral("S-N Line"), &m_pRdoSNLine);
    m_pRdoMale = addPair(grid, 2, "wdgControlProfilogramDistinction", "gridLayout_5",
                         "lblControlProfilogramDistinction", msg("Gender"), "rdoControlMale", msg("Male"),
                         "rdoControlFemale", msg("Female"), &m_pRdoFemale);
    m_pRdoCurrentAge = addPair(grid, 3, "wdgControlProfilogramData", "gridLayout_6", "lblControlProfilogramData",
                               msg("Average Data"), "rdoControlCurrentAge", msg("Current Age"), "rdoControlAllAge",
                               msg("All Age"), &m_pRdoAllAge);

    // Connected after the pairs are built, so the initial checks send nothing. clicked comes from
    // the button pressed, not from the one that loses its check, so one choice gives one signal.
    const std::pair<QRadioButton*, void (CControlitemProfilogram::*)()> clicks[] = {
        {m_pRdoNasion, &CControlitemProfilogram::signalNasion},
        {m_pRdoSella, &CControlitemProfilogram::signalSella},
        {m_pRdoFHLine, &CControlitemProfilogram::signalFHLine},
        {m_pRdoSNLine, &CControlitemProfilogram::signalSNLine},
        {m_pRdoMale, &CControlitemProfilogram::signalMale},
        {m_pRdoFemale, &CControlitemProfilogram::signalFemale},
        {m_pRdoCurrentAge, &CControlitemProfilogram::signalCurrentAge},
        {m_pRdoAllAge, &CControlitemProfilogram::signalAllAge},
    };
    for (const auto& [button, signal] : clicks)
        connect(button, &QRadioButton::clicked, this, signal);
}

CControlitemProfilogram::~CControlitemProfilogram() = default;

// Adds a captioned box in the given grid row and returns the first button; the second comes back
// through secondButton, which must not be null. The widgets belong to their Qt parents, so the
// returned pointers are not to be deleted.
QRadioButton* CControlitemProfilogram::addPair(QGridLayout* grid, int row, const char* group, const char* layout,
                                               const char* label, const QString& labelText, const char* first,
                                               const QString& firstText, const char* second,
                                               const QString& secondText, QRadioButton** secondButton)
{
    // Each pair has its own parent, so its two buttons exclude each other only.
    auto* box = new QWidget(grid->parentWidget());
    box->setObjectName(QString::fromLatin1(group));
    grid->addWidget(box, row, 0, 1, 2);
    auto* pair = new QGridLayout(box);
    pair->setObjectName(QString::fromLatin1(layout));
    pair->setHorizontalSpacing(6);
    pair->setVerticalSpacing(0);
    pair->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(labelText, box);
    caption->setObjectName(QString::fromLatin1(label));
    caption->setFixedHeight(24);
    pair->addWidget(caption, 0, 0, 1, 2);
    auto makeButton = [box, pair](const char* name, const QString& text, int column) {
        auto* button = new QRadioButton(text, box);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(0, 26);
        button->setMaximumSize(16777215, 26);
        pair->addWidget(button, 1, column);
        return button;
    };
    QRadioButton* firstButton = makeButton(first, firstText, 0);
    // The first button is the default, so the four getters start at 0: Nasion, FH line, male and
    // current age.
    firstButton->setChecked(true);
    *secondButton = makeButton(second, secondText, 1);
    return firstButton;
}

// Like the three getters below, it tests only the first button of its pair: 0 when that is
// checked, otherwise 1. The core uses the result as a truth value.
int CControlitemProfilogram::isSellaOrigin() const { return m_pRdoNasion->isChecked() ? 0 : 1; }

int CControlitemProfilogram::isSNLine() const { return m_pRdoFHLine->isChecked() ? 0 : 1; }

// 0 stands for male and 1 for female, the coding builtInNormalPoints expects.
int CControlitemProfilogram::getGender() const { return m_pRdoMale->isChecked() ? 0 : 1; }

int CControlitemProfilogram::isAllAge() const { return m_pRdoCurrentAge->isChecked() ? 0 : 1; }

// A text containing a capital F counts as female; everything else, an empty text included, counts
// as male.
void CControlitemProfilogram::setGenderFromPatient(const QString& gender)
{
    if (gender.contains(QLatin1Char('F'), Qt::CaseSensitive)) {
        m_pRdoFemale->setChecked(true);
        // setChecked does not send clicked, so the signal is emitted by hand. It goes out even if
        // the button was checked before.
        emit signalFemale();
    } else {
        m_pRdoMale->setChecked(true);
        emit signalMale();
    }
}
