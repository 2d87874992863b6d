/*
 * Lets the user pick one of the offered chart images and switch the tracing and the X-ray on it. A
 * user change enters through a slot, which announces it by signal first and then disables the
 * control for kDebounceMs. The setters take bSilent and, when it is set, cut the connection to the
 * slot around the change and restore it afterwards. Whether a control may be enabled follows from
 * the last list given to setImageList, and the delayed re-enabling checks that state again instead
 * of assuming it.
 */
#include "ccontrolitemanalysisimage.h"

#include "itemform.h"
#include "translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QTimer>

CControlitemAnalysisImage::CControlitemAnalysisImage(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemAnalysisImage"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 114);
    auto* lblImage = new QLabel(kalvora::msg("Analysis Image"));
    lblImage->setObjectName(QStringLiteral("lblControlChartImage"));
    lblImage->setFixedHeight(24);
    m_pCmbImage = new QComboBox;
    m_pCmbImage->setObjectName(QStringLiteral("cmbControlChartImage"));
    m_pCmbImage->setFixedHeight(26);
    auto* lblType = new QLabel(kalvora::msg("Image Type"));
    lblType->setObjectName(QStringLiteral("lblControlChartImageType"));
    lblType->setFixedHeight(24);
    m_pChkTracing = new QCheckBox(kalvora::msg("Tracing"));
    m_pChkTracing->setObjectName(QStringLiteral("chkControlChartImageTracing"));
    m_pChkXray = new QCheckBox(kalvora::msg("X-ray"));
    m_pChkXray->setObjectName(QStringLiteral("chkControlChartImageXray"));
    grid->addWidget(lblImage, 0, 0, 1, 2);
    grid->addWidget(m_pCmbImage, 1, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    grid->addWidget(lblType, 3, 0, 1, 2);
    grid->addWidget(m_pChkTracing, 4, 0);
    grid->addWidget(m_pChkXray, 4, 1);

    // Starting with an empty list leaves all three controls disabled until a list with images is
    // set.
    setImageList(QStringList(), QString(), true);
    m_pCmbImage->setItemDelegate(new QStyledItemDelegate(m_pCmbImage));
    // The silent call above has already connected the combo; Qt::UniqueConnection keeps this from
    // adding a second connection, which would announce each choice twice.
    connectCombo(true);
    connectTracing(true);
    connectXray(true);
}

CControlitemAnalysisImage::~CControlitemAnalysisImage() = default;

void CControlitemAnalysisImage::connectCombo(bool bConnect)
{
    if (bConnect)
        connect(m_pCmbImage, &QComboBox::currentTextChanged, this, &CControlitemAnalysisImage::slotIndexChanged,
                Qt::UniqueConnection);
    else
        disconnect(m_pCmbImage, &QComboBox::currentTextChanged, this, &CControlitemAnalysisImage::slotIndexChanged);
}

void CControlitemAnalysisImage::connectTracing(bool bConnect)
{
    if (bConnect)
        connect(m_pChkTracing, &QCheckBox::clicked, this, &CControlitemAnalysisImage::slotCheckedAnalysis,
                Qt::UniqueConnection);
    else
        disconnect(m_pChkTracing, &QCheckBox::clicked, this, &CControlitemAnalysisImage::slotCheckedAnalysis);
}

void CControlitemAnalysisImage::connectXray(bool bConnect)
{
    if (bConnect)
        connect(m_pChkXray, &QCheckBox::clicked, this, &CControlitemAnalysisImage::slotCheckedXray,
                Qt::UniqueConnection);
    else
        disconnect(m_pChkXray, &QCheckBox::clicked, this, &CControlitemAnalysisImage::slotCheckedXray);
}

void CControlitemAnalysisImage::setImageList(const QStringList& images, const QString& imageType, bool bSilent)
{
    // clear() and addItems() both move the current entry, so the slot has to be detached before
    // either runs.
    if (bSilent)
        connectCombo(false);
    m_pCmbImage->clear();
    const bool any = !images.isEmpty();
    m_pCmbImage->setEnabled(any);
    m_pChkTracing->setEnabled(any);
    // The comparison ignores case: three images of type "modelphoto" enable the combo and Tracing
    // but keep X-ray disabled. The result is kept in a member because holdBriefly needs it later.
    m_bXrayAllowed = any && imageType.compare(QLatin1String("ModelPhoto"), Qt::CaseInsensitive) != 0;
    m_pChkXray->setEnabled(m_bXrayAllowed);
    if (any) {
        m_pCmbImage->addItems(images);
        if (m_pCmbImage->currentIndex() != 0)
            m_pCmbImage->setCurrentIndex(0);
    }
    if (bSilent)
        connectCombo(true);
}

void CControlitemAnalysisImage::setCurrentImage(const QString& text, bool bSilent)
{
    if (bSilent)
        connectCombo(false);
    // The combo is not editable, so a text that is not in the list leaves the selection as it was.
    m_pCmbImage->setCurrentText(text);
    if (bSilent)
        connectCombo(true);
}

void CControlitemAnalysisImage::setTracingChecked(bool bChecked, bool bSilent)
{
    // A programmatic check state change does not click; silent or not, nothing is emitted.
    if (bSilent)
        connectTracing(false);
    m_pChkTracing->setChecked(bChecked);
    if (bSilent)
        connectTracing(true);
}

void CControlitemAnalysisImage::setXrayChecked(bool bChecked, bool bSilent)
{
    if (bSilent)
        connectXray(false);
    m_pChkXray->setChecked(bChecked);
    if (bSilent)
        connectXray(true);
}

void CControlitemAnalysisImage::holdBriefly(QWidget* widget)
{
    if (!widget->isEnabled())
        return;
    widget->setEnabled(false);
    // The item is the timer's context: the call is dropped when the item goes.
    // A list given meanwhile decides: the hold never enables what it disabled.
    QTimer::singleShot(kDebounceMs, this, [this, widget] {
        // With a choice at 0 ms and an empty list at 200 ms, the count is 0 at 500 ms and the
        // combo stays disabled.
        const bool any = m_pCmbImage->count() > 0;
        widget->setEnabled(widget == m_pChkXray ? m_bXrayAllowed : any);
    });
}

void CControlitemAnalysisImage::slotIndexChanged(const QString& strCurrent)
{
    // Announced before the hold: if a receiver answers with an empty list, the combo is disabled
    // already and holdBriefly returns at once.
    emit signalAnalysisImageSelectionChanged(strCurrent);
    holdBriefly(m_pCmbImage);
}

void CControlitemAnalysisImage::slotCheckedAnalysis(bool bChecked)
{
    emit signalCheckedAnalysis(bChecked);
    holdBriefly(m_pChkTracing);
}

void CControlitemAnalysisImage::slotCheckedXray(bool bChecked)
{
    emit signalCheckedXray(bChecked);
    holdBriefly(m_pChkXray);
}
