/*
 * Creates the button bars of the pointer and reference-line dialogs. Both containers build a bar
 * only for id 1 and leave button clicks to the handler passed to their constructor. The pointer
 * bar also carries a thickness combo and a colour button, whose changes leave as signals carrying
 * plain values. Its starting values are read from the shared settings by loadPointerSettings,
 * which can be called again to return to them.
 */
#include "cpointertoolbar.h"

#include "ccolorbutton.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "toolbarbuttons.h"

#include <QComboBox>
#include <QStyledItemDelegate>

namespace {

// Looks the settings up on each call instead of keeping a pointer, so a later change of the
// store's setting data is seen. Returns null while the store has none.
const kalvora::CSharingSettingData::CGraphicProps* pointerProps()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData()->getTools()->getPointer() : nullptr;
}

} // namespace

CPointerToolBar::CPointerToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CUIFXToolBarEx* CPointerToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    static const SToolBarButton buttons[] = {
        {ePointer, "btn_pointer", QT_TRANSLATE_NOOP("messages", "Pointer"), true, true},
        {eEraser, "btn_eraser", QT_TRANSLATE_NOOP("messages", "Eraser"), true, true},
        {eCaptureViewFrame, "btn_captureviewframe", QT_TRANSLATE_NOOP("messages", "Capture View Frame"), false, true},
        {eResetPointer, "btn_resetall", QT_TRANSLATE_NOOP("messages", "Reset Pointer"), false, false},
        {eExit, "btn_exit", QT_TRANSLATE_NOOP("messages", "Exit"), false, false},
    };
    // The count passed here must match the array, so adding a button means changing both.
    CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("Pointer"), buttons, 5);

    m_pCmbThickness = new QComboBox(this);
    m_pCmbThickness->setObjectName(QStringLiteral("cmbPointerThickness"));
    m_pCmbThickness->setFixedWidth(70);
    // Filled before the connect below: a combo moves to index 0 when its first item arrives, and
    // that change must not go out as a user's choice.
    for (int pixels : {1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 50})
        m_pCmbThickness->addItem(QStringLiteral("%1px").arg(pixels), pixels);
    auto* gap = new QWidget(this);
    gap->setFixedWidth(5);
    m_pBtnColor = new CColorButton(this);
    m_pBtnColor->setObjectName(QStringLiteral("btnPointerColor"));
    m_pBtnColor->setFixedSize(30, 30);
    // The three widgets are inserted before this action, which puts them between Eraser and
    // Capture View Frame in the order of the calls.
    QAction* capture = bar->findAction(eCaptureViewFrame);
    bar->insertWidget(capture, m_pCmbThickness);
    bar->insertWidget(capture, gap);
    bar->insertWidget(capture, m_pBtnColor);

    connect(m_pCmbThickness, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CPointerToolBar::slotCmbPointerThicknessIndexChanged);
    connect(m_pBtnColor, &CColorButton::signalColorChanged, this, &CPointerToolBar::slotPointerColorChanged);
    // Runs after the connects, so the values loaded here already pass through the slots.
    loadPointerSettings();
    m_pCmbThickness->setItemDelegate(new QStyledItemDelegate(m_pCmbThickness));
    return bar;
}

// Copies the shared stroke into the controls and announces both values. Does nothing before the
// controls exist or while there are no settings.
void CPointerToolBar::loadPointerSettings()
{
    if (!m_pCmbThickness || !m_pBtnColor)
        return;
    const kalvora::CSharingSettingData::CGraphicProps* props = pointerProps();
    if (!props)
        return;
    // The fraction is cut off, so 5.9 selects 5px. A result that is not in the list, such as 6,
    // leaves the combo as it was and announces no thickness.
    const int thickness = static_cast<int>(props->getStrokeThickness());
    const int index = m_pCmbThickness->findData(thickness);
    if (index >= 0) {
        m_pCmbThickness->setCurrentIndex(index);
        // setCurrentIndex signals only when the index changes. The direct call makes sure the
        // thickness is announced even if the combo already shows it.
        slotCmbPointerThicknessIndexChanged(index);
    }
    m_pBtnColor->setColorName(props->getStroke());
    emit signalPointerColorChanged(m_pBtnColor->getColorName());
}

QComboBox* CPointerToolBar::thicknessCombo() const
{
    return m_pCmbThickness;
}

CColorButton* CPointerToolBar::colorButton() const
{
    return m_pBtnColor;
}

QString CPointerToolBar::getPointerColor() const
{
    return m_pBtnColor ? m_pBtnColor->getColorName() : QString();
}

int CPointerToolBar::getPointerThickness() const
{
    return m_pCmbThickness ? m_pCmbThickness->currentData().toInt() : 0;
}

void CPointerToolBar::slotCmbPointerThicknessIndexChanged(int nIndex)
{
    // Index -1 means the combo has no current entry, so there is no thickness to send.
    if (m_pCmbThickness && nIndex >= 0)
        emit signalPointerThicknessChanged(m_pCmbThickness->itemData(nIndex).toInt());
}

void CPointerToolBar::slotPointerColorChanged()
{
    emit signalPointerColorChanged(getPointerColor());
}

CReferenceLineToolBar::CReferenceLineToolBar(CUIFXToolBarEx::IEventHandler* pHandler, QWidget* parent,
                                             int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CUIFXToolBarEx* CReferenceLineToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    static const SToolBarButton buttons[] = {
        {eHorizontalLine, "btn_linehorizontal", QT_TRANSLATE_NOOP("messages", "Horizontal Line"), true, true},
        {eVerticalLine, "btn_linevertical", QT_TRANSLATE_NOOP("messages", "Vertical Line"), true, true},
        {eLineHide, "btn_linehide", QT_TRANSLATE_NOOP("messages", "Line Hide"), true, false},
        {eEraser, "btn_eraser", QT_TRANSLATE_NOOP("messages", "Eraser"), true, true},
        {eDeleteAll, "btn_linereset", QT_TRANSLATE_NOOP("messages", "Delete All"), false, false},
    };
    return buildToolBar(this, QStringLiteral("Common"), buttons, 5);
}
