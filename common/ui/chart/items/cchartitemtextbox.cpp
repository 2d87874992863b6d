/*
 * Shows rich text in a box given in scene coordinates, and switches between handling it as an
 * object and editing its text. The text interaction flags are the only record of that state: a
 * double click sets them, losing the selection clears them, and the tracker is switched the
 * opposite way each time. Format setters take a cursor from formatCursor, merge just the property
 * they change and hand the cursor back. The document knows only the box's width, so painting does
 * the vertical placing and clipping, and fitHeightToText adapts the height.
 */
#include "cchartitemtextbox.h"
#include "showntext.h"

#include "cchartpage.h"

#include "translation.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtDebug>

// The document is replaced before anything else, because the font and the contentsChanged
// connection belong to the document in place at that moment; one set later would have neither.
CChartItemTextBox::CChartItemTextBox(QGraphicsItem* parent)
    : QGraphicsTextItem(parent)
    , CChartItemBox(this, CTracker::EMode::eBox)
{
    // A chart's text comes from the server: its markup draws no local file.
    setDocument(new kalvora::CResourcelessTextDocument(this));
    setType(eTypeTextBox);
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setTextInteractionFlags(Qt::NoTextInteraction);
    QFont itemFont = font();
    itemFont.setPointSize(11);
    // No ligatures: a printed "Profile" is searched for and copied as written.
    itemFont.setStyleStrategy(QFont::StyleStrategy(itemFont.styleStrategy() | QFont::PreferNoShaping));
    setFont(itemFont);
    // What the user types changes the page at once; a text set by the program
    // (a chart read, a label filled) is no change of the user's.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (isEditing())
            notifyModified();
    });
}

QString CChartItemTextBox::getTypeName() const
{
    return kalvora::msg("Text Box");
}

// A list without text still shows its bullet or number, so it counts as filled and gets no
// placeholder drawn over it.
bool CChartItemTextBox::isEmpty() const
{
    return document()->isEmpty() && !textCursor().currentList();
}

// The tracker's rect is joined in so that the parts of it lying outside the text are repainted
// too.
QRectF CChartItemTextBox::boundingRect() const
{
    return QGraphicsTextItem::boundingRect() | getTrackerRect();
}

QPainterPath CChartItemTextBox::shape() const
{
    QPainterPath result;
    // With the default odd-even rule, places where the tracker's shape overlaps the box would
    // become holes that take no mouse.
    result.setFillRule(Qt::WindingFill);
    result.addRect(mapRectFromScene(m_rect));
    result.addPath(getTrackerShape());
    return result;
}

QTextCursor CChartItemTextBox::formatCursor() const
{
    if (isEditing())
        return textCursor();
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    return cursor;
}

// textCursor() gives a copy. Merging into a selection changes the document at once, but without a
// selection the format for the next typed character lives in the copy and is lost unless it is set
// back.
void CChartItemTextBox::handBackCursor(const QTextCursor& cursor)
{
    // A whole-text cursor of our own needs no clearing; the item's own goes back.
    if (isEditing())
        setTextCursor(cursor);
}

void CChartItemTextBox::setAlignment(int alignment)
{
    QTextCursor cursor = formatCursor();
    QTextBlockFormat format;
    format.setAlignment(Qt::Alignment(alignment));
    cursor.mergeBlockFormat(format);
    handBackCursor(cursor);
    // The text layout uses the horizontal flags only; paint and fitHeightToText read the vertical
    // ones from this field.
    m_alignment = alignment;
    reportAttributes();
}

void CChartItemTextBox::setBold(bool bold)
{
    QTextCursor cursor = formatCursor();
    QTextCharFormat format;
    // getTextAttr calls a weight above 57 bold, so 75 reads back as bold and 50 does not.
    format.setFontWeight(bold ? 75 : 50);
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::setTextBackgroundColor(const QColor& color)
{
    QTextCursor cursor = formatCursor();
    QBrush brush = cursor.charFormat().background();
    brush.setColor(color);
    // A background that was never set has the style NoBrush, which paints nothing whatever its
    // colour.
    brush.setStyle(Qt::SolidPattern);
    QTextCharFormat format;
    format.setBackground(brush);
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::setTextStrikeOut(bool strikeOut)
{
    QTextCursor cursor = formatCursor();
    QTextCharFormat format;
    format.setFontStrikeOut(strikeOut);
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::setLineSpacing(double factor)
{
    QTextCursor cursor = formatCursor();
    QTextBlockFormat format;
    format.setLineHeight(factor * 100, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::changeIndent(bool increase)
{
    QTextCursor cursor = formatCursor();
    const int step = increase ? 1 : -1;
    if (QTextList* list = cursor.currentList()) {
        QTextListFormat format = list->format();
        format.setIndent(qMax(0, format.indent() + step));
        // The blocks under the cursor move to a new list with the changed indent; other items of
        // the old list keep theirs.
        cursor.createList(format);
    } else {
        QTextBlockFormat format = cursor.blockFormat();
        format.setIndent(qMax(0, format.indent() + step));
        cursor.mergeBlockFormat(format);
    }
    handBackCursor(cursor);
}

void CChartItemTextBox::setListFormat(int style, const QString& prefix, const QString& suffix)
{
    QTextCursor cursor = formatCursor();
    // Starting from the current list's format keeps its indent when only the numbering changes.
    QTextListFormat format = cursor.currentList() ? cursor.currentList()->format() : QTextListFormat();
    format.setStyle(QTextListFormat::Style(style));
    format.setNumberPrefix(prefix);
    format.setNumberSuffix(suffix);
    cursor.createList(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::setItalic(bool italic)
{
    QTextCursor cursor = formatCursor();
    QTextCharFormat format;
    format.setFontItalic(italic);
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::setUnderline(bool underline)
{
    QTextCursor cursor = formatCursor();
    QTextCharFormat format;
    format.setUnderlineStyle(underline ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::setFontFamily(const QString& family)
{
    QTextCursor cursor = formatCursor();
    QTextCharFormat format;
    format.setFontFamily(family);
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
}

void CChartItemTextBox::setFontPointSize(double size)
{
    QTextCursor cursor = formatCursor();
    QTextCharFormat format;
    format.setFontPointSize(size);
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
    // paint fits the height only while editing, so a larger font set on a box at rest has to grow
    // it here.
    fitHeightToText();
}

void CChartItemTextBox::setTextColor(const QColor& color)
{
    QTextCursor cursor = formatCursor();
    QTextCharFormat format;
    format.setForeground(QBrush(color, Qt::SolidPattern));
    cursor.mergeCharFormat(format);
    handBackCursor(cursor);
}

bool CChartItemTextBox::getTextAttr(SChartTextAttribute& attribute) const
{
    if (!chartPage())
        return false;
    // With a whole-text cursor this is the format of the last character, which then speaks for
    // text of mixed formats.
    const QTextCharFormat format = formatCursor().charFormat();
    if (!format.isCharFormat())
        return false;
    attribute.fontFamily = format.font().family();
    attribute.pointSize = format.font().pointSizeF();
    // An unset brush still reports black as its colour, so the style decides: without this test,
    // plain text would be reported as black on black.
    attribute.textColor = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
    attribute.backColor = format.background().style() == Qt::NoBrush ? QColor(Qt::white) : format.background().color();
    attribute.bold = format.font().weight() > 57;
    attribute.italic = format.font().style() != QFont::StyleNormal;
    attribute.underline = format.font().underline();
    attribute.strikeOut = format.font().strikeOut();
    return true;
}

bool CChartItemTextBox::getParaAttr(SChartParaAttribute& attribute) const
{
    if (!chartPage())
        return false;
    const QTextBlockFormat format = formatCursor().blockFormat();
    if (!format.isBlockFormat())
        return false;
    attribute.alignment = int(format.alignment());
    // Turns the stored percentage back into the factor of setLineSpacing, 150 into 1.5; a block
    // whose spacing was never set gives 0.
    attribute.lineHeight = format.lineHeight() / 100.0;
    return true;
}

void CChartItemTextBox::reportAttributes()
{
    CChartPage* page = chartPage();
    if (!page)
        return;
    const bool isLabel = getType() == eTypeLabel;
    SChartTextAttribute text;
    if (getTextAttr(text))
        page->setTextAttribute(text, isLabel);
    SChartParaAttribute para;
    para.alignment = 1;
    para.lineHeight = 0;
    if (getParaAttr(para))
        page->setParaAttribute(para, isLabel);
}

QString CChartItemTextBox::getFontFamily() const
{
    const QTextCharFormat format = textCursor().charFormat();
    return format.isValid() ? format.font().family() : QString();
}

double CChartItemTextBox::getFontPointSize() const
{
    const QTextCharFormat format = formatCursor().charFormat();
    return format.isValid() ? format.font().pointSizeF() : -1;
}

// Returns true only when it changed the box. With the page bottom at 1000, a box at 900 of height
// 50 and text 200 high, the height is cut to the 100 that remain and set; the next call finds 100
// against 100 and returns false.
bool CChartItemTextBox::fitHeightToText()
{
    const QRectF box = m_rect;
    const double H = mapRectFromScene(box).height();
    QRectF t = QGraphicsTextItem::boundingRect();
    const CChartPage* page = chartPage();
    // Without a page the limit is set so far away that the text alone decides the height.
    const QRectF P = page ? page->pageRect() : QRectF(0, 0, 99999, 99999);
    const double pageBottom = P.top() + P.height();
    if (t.height() <= H && box.top() + t.height() <= pageBottom)
        return false;
    if (box.top() + t.height() > pageBottom)
        t.setHeight(pageBottom - box.top());
    // A difference of up to 2 counts as equal. paint skips its drawing after each change, so small
    // rounding differences must not keep causing new ones.
    if (qAbs(H - t.height()) <= 2)
        return false;
    // Centred text grows both ways: from 50 to 80 the top moves up by 15, so the middle stays in
    // place.
    if (m_alignment & Qt::AlignVCenter)
        t.translate(0, (H - t.height()) / 2);
    setRect(mapRectToScene(t));
    update();
    return true;
}

// The height is not passed on, as a text item has only a position and a wrapping width; m_rect
// alone holds it.
void CChartItemTextBox::onRectChanged(const QRectF& rect)
{
    setPos(rect.topLeft());
    setTextWidth(rect.width());
    if (CChartPage* page = chartPage())
        page->update();
}

void CChartItemTextBox::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const bool editing = isEditing();
    // The box has just changed and a new paint is requested, so this pass would draw with outdated
    // geometry.
    if (editing && fitHeightToText())
        return;
    paintFrame(painter, option, widget);
    const QRectF box = mapRectFromScene(m_rect);
    // The clip is set after the frame, which it must not cut, and before the save, so that it
    // still holds for the placeholder below.
    painter->setClipRect(box);
    painter->save();
    // In a box 100 high, text 40 high moves down by 60 at the bottom and by 30 when centred. While
    // editing it stays at the top, since the text control places caret and clicks without knowing
    // of this shift.
    if (!editing && (m_alignment & (Qt::AlignBottom | Qt::AlignVCenter))) {
        double dy = box.height() - QGraphicsTextItem::boundingRect().height();
        if (m_alignment & Qt::AlignVCenter)
            dy /= 2;
        painter->translate(0, dy);
    }
    QStyleOptionGraphicsItem plain(*option);
    // With the state cleared, Qt draws no dashed selection or focus outline of its own around the
    // text.
    plain.state = QStyle::State_None;
    QGraphicsTextItem::paint(painter, &plain, widget);
    painter->restore();
    if (isEmpty() && !editing) {
        const QString placeholder = getTypeName();
        // A type with an empty name, such as CChartItemLabel, shows no hint.
        if (placeholder.isEmpty())
            return;
        painter->save();
        QFont font = painter->font();
        font.setPixelSize(12);
        painter->setFont(font);
        const bool selected = option && (option->state & QStyle::State_Selected);
        // A hint's grey, lighter than typed text yet at 4.5:1 on the boxes' light fills.
        painter->setPen(QColor(selected ? QStringLiteral("#000000") : QStringLiteral("#666666")));
        const int align = getType() == eTypeTreatmentCategory ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignTop);
        painter->drawText(box.translated(8, 4), align, placeholder);
        painter->restore();
    }
}

void CChartItemTextBox::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverEnter(event);
    QGraphicsTextItem::hoverEnterEvent(event);
}

void CChartItemTextBox::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverMove(event);
    QGraphicsTextItem::hoverMoveEvent(event);
}

void CChartItemTextBox::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    trackerHoverLeave(event);
    QGraphicsTextItem::hoverLeaveEvent(event);
}

void CChartItemTextBox::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    trackerMousePress(event);
    QGraphicsTextItem::mousePressEvent(event);
    // Comes after Qt's handling, which while editing has moved the cursor to the click, so the
    // page hears of the format found there.
    reportAttributes();
    if (isEditable() && !isSelected())
        setSelected(true);
}

void CChartItemTextBox::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (isSelectable() && isEditable()) {
        QPointF point = event->scenePos();
        // Only a drag snaps; a move without the left button reaches the tracker at its true point.
        if (event->buttons() & Qt::LeftButton)
            point = snapPoint(point);
        if (m_tracker.onMouseMove(int(event->buttons()), point)) {
            const QRectF moved(m_tracker.getPos(), m_tracker.getSize());
            // A box that may not be moved takes only the new size and keeps its top left corner.
            setRect(isMovable() ? moved : QRectF(m_rect.topLeft(), m_tracker.getSize()));
        }
    }
    // The release handler hands the event to the text control (text selection
    // while editing) without Qt's own item dragging.
    QGraphicsTextItem::mouseReleaseEvent(event);
}

void CChartItemTextBox::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    trackerMouseRelease(event);
    QGraphicsTextItem::mouseReleaseEvent(event);
}

void CChartItemTextBox::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (isEditing()) {
        QGraphicsTextItem::mouseDoubleClickEvent(event);
        return;
    }
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocus(Qt::MouseFocusReason);
    // The tracker rests so that dragging selects text instead of moving the box; itemChange wakes
    // it again.
    m_tracker.setEnabled(false);
}

bool CChartItemTextBox::overflowsPage() const
{
    const CChartPage* page = chartPage();
    if (!page)
        return false;
    // Measured by the text and not by the box, because fitHeightToText stops the box at the page
    // bottom and it would never show an overflow.
    const double textBottom = m_rect.top() + QGraphicsTextItem::boundingRect().height();
    const QRectF P = page->pageRect();
    return textBottom > P.top() + P.height();
}

void CChartItemTextBox::keyPressEvent(QKeyEvent* event)
{
    // These keys still work on a full page, so the user can shorten the text, move in it or leave.
    static const int exempt[] = {Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                 Qt::Key_Right,  Qt::Key_Up,        Qt::Key_Down};
    const bool isExempt = std::find(std::begin(exempt), std::end(exempt), event->key()) != std::end(exempt);
    if (!isExempt && overflowsPage()) {
        qDebug() << "ignore input to prevent textbox contents over flow page limit";
        // Accepting the event keeps the refused key from travelling on to a parent item.
        event->accept();
        QApplication::beep();
        return;
    }
    QGraphicsTextItem::keyPressEvent(event);
    reportAttributes();
}

QVariant CChartItemTextBox::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // onItemChange sees the value first and may replace it; Qt gets what it returns.
    const QVariant result = QGraphicsTextItem::itemChange(change, onItemChange(change, value));
    // Ends editing: from here the setters apply to the whole text again and the tracker takes the
    // mouse. A box that was not being edited passes through unchanged.
    if (change == ItemSelectedHasChanged && !value.toBool()) {
        setTextInteractionFlags(Qt::NoTextInteraction);
        m_tracker.setEnabled(true);
    }
    return result;
}
