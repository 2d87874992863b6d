/*
 * Provides the chart page's shapes, its item group and the proxy that puts real Qt widgets on the
 * page. A create method builds a widget, hands it to the proxy and links its change signal to the
 * page's modified flag. Widgets that belong together share a group as parent: on a mouse press the
 * proxy looks through that group for sibling radio buttons and tooth code labels, or through the
 * group's area for signature strokes. Painting differs between screen and paper, depending on the
 * page's rendering state.
 */
#include "patientchartitems.h"

#include "cchartdialogs.h"
#include "cchartitemlabel.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "cchartmanager.h"
#include "datetimetext.h"
#include "spatientdisplayinfo.h"
#include "toothcodes.h"

#include <QCheckBox>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

const char* const kCheckBoxStyle =
    "QCheckBox { padding-right: 5px; color: #000000; font: 12px; margin-right: 3px; background: transparent; }"
    "QCheckBox:hover, QCheckBox:focus { color: #000000; }"
    "QCheckBox:pressed { color: #000000; }"
    "QCheckBox:checked { color: #000000; font-weight: bold; }"
    "QCheckBox:checked:hover, QCheckBox:checked:focus { color: #000000; font-weight: bold; }"
    ":checked:pressed { color: #000000; }"
    "QCheckBox:unchecked { color: #000000; }"
    "QCheckBox:disabled, QCheckBox:checked:disabled { color: #000000; }"
    // A widget on a page is outside the window's style sheet, and the
    // transparent background leaves the plain style's box invisible: the
    // indicator is the skin's picture, on screen and on paper.
    "QCheckBox::indicator { width: 16px; height: 16px; }"
    "QCheckBox::indicator:unchecked { image: url(:/theme/natural/images/checkbox.png); }"
    "QCheckBox::indicator:checked { image: url(:/theme/natural/images/checkbox_checked.png); }"
    "QCheckBox::indicator:unchecked:disabled { image: url(:/theme/natural/images/checkbox_disabled.png); }"
    "QCheckBox::indicator:checked:disabled { image: url(:/theme/natural/images/checkbox_checked_disabled.png); }";

const char* const kRadioStyle =
    "QRadioButton { border: none; font: 12px; color: #000000; spacing: 5px; background: transparent; }"
    "QRadioButton:hover, QRadioButton:pressed, QRadioButton:checked, QRadioButton:checked:hover,"
    " QRadioButton:checked:pressed, QRadioButton:checked:disabled { color: #000000; font-weight: bold; }"
    "QRadioButton:unchecked, QRadioButton:disabled { color: #000000; }"
    "QRadioButton::indicator { width: 16px; height: 16px; }"
    "QRadioButton::indicator:unchecked { image: url(:/theme/natural/images/radio.png); }"
    "QRadioButton::indicator:checked { image: url(:/theme/natural/images/radio_checked.png); }"
    "QRadioButton::indicator:unchecked:disabled { image: url(:/theme/natural/images/radio_disabled.png); }"
    "QRadioButton::indicator:checked:disabled { image: url(:/theme/natural/images/radio_checked_disabled.png); }";

// The label type that clearSignature sets back to the current date.
constexpr int kDateLabel = 41;

CChartItemWidgetProxy::FToothCodeDialog& toothCodeDialog()
{
    // One hook shared by all proxies, empty until setToothCodeDialog fills it. Being local, it is
    // constructed on first use and so does not depend on the order of static initialisation.
    static CChartItemWidgetProxy::FToothCodeDialog dialog;
    return dialog;
}

} // namespace

CChartItemEllipseDraw::CChartItemEllipseDraw(QGraphicsItem* parent)
    : CChartItemFreeDraw(parent)
{
    setType(eTypeEllipse);
}

void CChartItemEllipseDraw::setEllipse(const QRectF& rect)
{
    QPainterPath path;
    // The shape is reduced to a path and handled by the free-draw base from here on; setRectangle
    // takes the same way.
    path.addEllipse(rect);
    setPathFromScene(path);
}

CChartItemRectDraw::CChartItemRectDraw(QGraphicsItem* parent)
    : CChartItemFreeDraw(parent)
{
    setType(eTypeRectangle);
}

void CChartItemRectDraw::setRectangle(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    setPathFromScene(path);
}

CChartItemGroup::CChartItemGroup(QGraphicsItem* parent)
    : QGraphicsItemGroup(parent)
    , CChartItemBox(this, CTracker::EMode::eBox)
{
    setType(eTypeGroup);
    setFlags(ItemSendsGeometryChanges);
    // By default a group takes the events of its children. The proxies inside would then get no
    // mouse press, and their widgets could not be used.
    setHandlesChildEvents(false);
}

void CProxyComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawPrimitive(QStyle::PE_FrameLineEdit, option);
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
    style()->drawItemText(&painter, rect().adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), currentText());
    // The arrow has a fixed size and height and follows the right edge: in a box 100 wide the
    // right edge is 99, the top runs from 88 to 96 and the tip is at 92.
    const int right = option.rect.right();
    QPainterPath arrow;
    arrow.moveTo(right - 11, 6);
    arrow.lineTo(right - 3, 6);
    arrow.lineTo(right - 7, 11);
    arrow.closeSubpath();
    painter.fillPath(arrow, Qt::black);
}

CChartItemWidgetProxy::CChartItemWidgetProxy(QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent)
    , CChartItemBox(this, CTracker::EMode::eBox)
{
    setType(eTypeWidgetProxy);
    setFlags(ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
}

void CChartItemWidgetProxy::setToothCodeDialog(FToothCodeDialog dialog)
{
    toothCodeDialog() = std::move(dialog);
}

void CChartItemWidgetProxy::adopt(QWidget* widget, int type)
{
    // Without a system background the page shows through wherever the widget paints nothing. The
    // proxy owns the widget after setWidget, which accepts only a widget without a parent, so the
    // create methods pass none; the pointers they return must not be deleted by the caller.
    widget->setAttribute(Qt::WA_NoSystemBackground);
    setWidget(widget);
    m_nWidgetType = type;
}

QPushButton* CChartItemWidgetProxy::createPushButton(const QString& caption)
{
    auto* button = new QPushButton(caption);
    adopt(button, ePushButton);
    // The pressed signal comes from user input and not from setChecked, so check boxes and radio
    // buttons, linked the same way, can be filled from code without marking the page as modified.
    connect(button, &QPushButton::pressed, this, &CChartItemWidgetProxy::slotModified);
    return button;
}

QRadioButton* CChartItemWidgetProxy::createRadioButton(const QString& caption)
{
    auto* button = new QRadioButton(caption);
    button->setStyleSheet(QString::fromLatin1(kRadioStyle));
    // Exclusivity is the block's, by name, across proxies.
    button->setAutoExclusive(false);
    adopt(button, eRadioButton);
    connect(button, &QRadioButton::pressed, this, &CChartItemWidgetProxy::slotModified);
    return button;
}

QCheckBox* CChartItemWidgetProxy::createCheckBox(const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setStyleSheet(QString::fromLatin1(kCheckBoxStyle));
    adopt(box, eCheckBox);
    connect(box, &QCheckBox::pressed, this, &CChartItemWidgetProxy::slotModified);
    return box;
}

CProxyComboBox* CChartItemWidgetProxy::createComboBox()
{
    auto* combo = new CProxyComboBox;
    combo->setStyleSheet(QStringLiteral("QComboBox { background-color: white }"));
    adopt(combo, eComboBox);
    // Unlike pressed, this signal also fires on changes from code, even when the first entry is
    // added to an empty box. Once the proxy is on a page, filling it marks the page as modified;
    // the same holds for textChanged of the line edit.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CChartItemWidgetProxy::slotModified);
    return combo;
}

QLineEdit* CChartItemWidgetProxy::createLineEdit()
{
    auto* edit = new QLineEdit;
    adopt(edit, eLineEdit);
    connect(edit, &QLineEdit::textChanged, this, &CChartItemWidgetProxy::slotModified);
    return edit;
}

void CChartItemWidgetProxy::setWidgetFont(const QString& family, int pixelSize)
{
    if (!widget())
        return;
    QFont font(family);
    // QFont rejects sizes of zero or less, so such a value means the default size of the family.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    widget()->setFont(font);
}

void CChartItemWidgetProxy::slotModified()
{
    // A proxy that is not on a page yet has nothing to mark, which allows widgets to be filled
    // before they are placed.
    if (CChartPage* page = chartPage())
        page->setModified(true);
}

void CChartItemWidgetProxy::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // On paper a control is what it holds: no button, no drop-down arrow,
    // no edit frame; check marks stay, they are the answers.
    const CChartPage* page = chartPage();
    if (page && (page->isRendering() || page->isRenderingImage()) && this->widget()) {
        if (m_nWidgetType == ePushButton)
            return;
        QString text;
        if (m_nWidgetType == eComboBox)
            text = static_cast<const QComboBox*>(this->widget())->currentText();
        else if (m_nWidgetType == eLineEdit)
            text = static_cast<const QLineEdit*>(this->widget())->text();
        // Check boxes and radio buttons fall through to the normal painting below, which also
        // draws their indicators on paper.
        if (m_nWidgetType == eComboBox || m_nWidgetType == eLineEdit) {
            paintFrame(painter, option, widget);
            painter->save();
            painter->setFont(this->widget()->font());
            painter->setPen(Qt::black);
            // The indent of 3 matches CProxyComboBox, so the text of a combo box starts at the
            // same place on paper as on screen.
            painter->drawText(QRectF(QPointF(0, 0), size()).adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            painter->restore();
            return;
        }
    }
    paintFrame(painter, option, widget);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    QGraphicsProxyWidget::paint(painter, option, widget);
}

void CChartItemWidgetProxy::onRectChanged(const QRectF& rect)
{
    // Fractions are cut off: a rectangle of 120.7 by 24.9 gives a widget of 120 by 24.
    if (widget())
        widget()->setFixedSize(int(rect.width()), int(rect.height()));
}

CChartItemGroup* CChartItemWidgetProxy::group() const
{
    QGraphicsItem* parent = parentItem();
    // The type is compared before the static cast; a proxy without a parent, or with another kind
    // of parent, yields null, and the block actions are then skipped.
    return parent && parent->type() == CChartItemGroup::eTypeGroup ? static_cast<CChartItemGroup*>(parent) : nullptr;
}

void CChartItemWidgetProxy::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    CChartPage* page = chartPage();
    if (!page)
        return;
    page->clearSelection();
    if (CChartItemGroup* block = group()) {
        if (m_nWidgetType == eComboBox) {
            // The drop-down list is embedded in the scene as a child of this proxy, so the whole
            // block must rise above the other items or they would cover the list. With everything
            // at 0 the block goes to 0.1, and on the next press, now being the highest itself, to
            // 0.2.
            qreal z = 0;
            for (QGraphicsItem* item : page->items()) {
                if (item->zValue() >= z)
                    z = item->zValue() + 0.1;
            }
            block->setZValue(z);
        } else if (m_nWidgetType == eRadioButton) {
            for (QGraphicsItem* child : block->childItems()) {
                auto* other = child->type() == eTypeWidgetProxy ? static_cast<CChartItemWidgetProxy*>(child) : nullptr;
                // Radio buttons with the same name form one question; those with another name in
                // the same block keep their answer. The pressed button is left to the base
                // handler.
                if (!other || other == this || other->m_strName != m_strName)
                    continue;
                if (auto* radio = qobject_cast<QRadioButton*>(other->widget()))
                    radio->setChecked(false);
            }
        } else if (m_nWidgetType == ePushButton) {
            const QString caption = qobject_cast<QPushButton*>(widget()) ? qobject_cast<QPushButton*>(widget())->text()
                                                                         : QString();
            // The caption alone selects the action, so a button with a changed or translated
            // caption would no longer do anything here.
            if (caption == QLatin1String("Clear")) {
                clearSignature();
            } else if (caption == QLatin1String("+")) {
                QMap<int, bool> codes;
                collectToothCodes(codes);
                QWidget* parentWidget = page->views().isEmpty() ? nullptr : page->views().first();
                bool accepted = false;
                // The hook works on the codes directly, while the built-in dialog keeps its own
                // map, which is copied back only on acceptance. After a cancel the labels stay as
                // they are.
                if (toothCodeDialog()) {
                    accepted = toothCodeDialog()(codes, parentWidget);
                } else {
                    CChartToothCode dialog(parentWidget);
                    dialog.setToothCodes(codes);
                    accepted = dialog.exec() == QDialog::Accepted;
                    if (accepted)
                        codes = dialog.m_mapSelectedCode;
                }
                if (accepted)
                    applyToothCodes(codes);
            }
        }
    }
    // Forwarded last, so the sibling buttons are already cleared and any dialog is closed when the
    // widget itself sees the press and emits its pressed signal.
    QGraphicsProxyWidget::mousePressEvent(event);
}

void CChartItemWidgetProxy::clearSignature()
{
    CChartItemGroup* block = group();
    CChartPage* page = chartPage();
    if (!block || !page)
        return;
    // Leaves out a margin of 10 on each side: a block of 200 by 100 is searched in its inner 180
    // by 80.
    const QRectF area = block->sceneBoundingRect().adjusted(10, 10, -10, -10);
    CChartItemLabel* dateLabel = nullptr;
    QList<QGraphicsItem*> strokes;
    for (QGraphicsItem* item : page->items(area)) {
        if (item->type() == CChartItem::eTypeFreeDraw) {
            const QPainterPath path = static_cast<CChartItemFreeDraw*>(item)->scenePath();
            // The search also returns strokes that merely cross the area. Only those that begin
            // inside count as part of the signature, so a line drawn from elsewhere on the page
            // survives. An empty path has no first element to read, hence the test before it.
            if (!path.isEmpty() && area.contains(path.elementAt(0)))
                strokes << item;
        } else if (auto* label = dynamic_cast<CChartItemLabel*>(item)) {
            if (label->labelType() == kDateLabel)
                dateLabel = label;
        }
    }
    // Deleted after the loop, when the items found by the search are no longer being visited.
    qDeleteAll(strokes);
    if (dateLabel)
        dateLabel->setLabelText(kalvora::dateToString(kalvora::currentDate(), kalvora::getDateFormat()));
}

void CChartItemWidgetProxy::collectToothCodes(QMap<int, bool>& selection) const
{
    CChartItemGroup* block = group();
    if (!block)
        return;
    for (QGraphicsItem* child : block->childItems()) {
        auto* label = dynamic_cast<CChartItemLabel*>(child);
        // The labels add to the same map, so the dialog starts with the codes of the whole block.
        // An empty label splits into no parts and adds nothing.
        if (label && label->isToothCodeLabel())
            kalvora::toothCodesFromTexts(label->labelText().split(QLatin1Char(' '), Qt::SkipEmptyParts), selection);
    }
}

void CChartItemWidgetProxy::applyToothCodes(const QMap<int, bool>& selection)
{
    CChartItemGroup* block = group();
    if (!block)
        return;
    for (QGraphicsItem* child : block->childItems()) {
        auto* label = dynamic_cast<CChartItemLabel*>(child);
        if (!label || !label->isToothCodeLabel())
            continue;
        // The label types for tooth lists are consecutive, so the distance from the first one is
        // the zero-based quadrant: first type plus 2 gives 2. The test above keeps other label
        // types out of this subtraction.
        const int quadrant = label->labelType() - CChartItemLabel::eToothListFirst;
        // Joined with the same space that collectToothCodes splits on, so the text can be read
        // back the next time the dialog opens.
        label->setLabelText(kalvora::quadrantToothCodeTexts(selection, quadrant, true).join(QLatin1Char(' ')));
    }
    slotModified();
}
