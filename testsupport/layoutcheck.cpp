/*
 * Inspects shown widgets and Qt Quick scenes as a user meets them and returns each defect as a
 * line of text; an empty list means nothing was found. The check functions append to one list that
 * the entry point hands down, and several entry points then drop duplicates and sort, so the
 * result does not depend on the order of the children. Widget texts are judged by asking the style
 * for the room a text gets and comparing it with the font's metrics. Overlay texts are first
 * gathered into records with rectangles in scene coordinates and then compared with one another,
 * with their picture and with the figures drawn there. The contrast and button checks count pixels
 * in a grabbed picture. Some checks open a popup, move the focus or alter a button while they run,
 * so they need a shown window and may run events.
 */
#include "layoutcheck.h"

#include "segmentbox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QLineF>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace ktest {

namespace {

// Rounding of text metrics against pixel rectangles.
constexpr int kSlack = 1;
// A value text's glyph pixels differ from its colour by at most this much a
// channel more than its nearest pixel (the cores of the strokes; their
// smoothed rims are neither ink nor ground).
constexpr int kInkTolerance = 40;
// A value text none of whose pixels comes nearer to its colour than this (a
// channel) draws no glyphs of it.
constexpr int kFarthestInk = 120;
// Fewest glyph pixels a value text draws.
constexpr int kTextInk = 6;
// The share of the ground beside a value text's glyphs that must stand at the
// contrast asked for: its middle (the smoothed, coloured fringes of dense
// glyphs pass for ground in places; a text without a ground of its own has
// next to none).
constexpr double kReadableShare = 0.5;
// The contrast a value text needs against what lies under it.
constexpr double kValueContrast = 4.5;

QString shortText(const QString& text)
{
    // Line breaks and runs of blanks become single spaces, so a finding stays on one line. A text
    // of 50 characters keeps its first 37 and gets three dots, 40 in all, before the quotes are
    // put around it; one of exactly 40 is left whole.
    QString plain = text.simplified();
    if (plain.size() > 40)
        plain = plain.left(37) + QStringLiteral("...");
    return QLatin1Char('"') + plain + QLatin1Char('"');
}

// Text width as drawn with a mnemonic "&" (shown as an underline).
int mnemonicTextWidth(const QFontMetrics& metrics, const QString& text)
{
    // With this flag "&File" is measured as "File" and a doubled "&&" as one sign. A plain advance
    // of the raw string would count the mark as well and report buttons that have room enough.
    return metrics.size(Qt::TextShowMnemonic, text).width();
}

bool ignored(const QWidget* widget, const QWidget* top, const SLayoutCheckOptions& options)
{
    // The walk goes from the widget up to top, so naming a container leaves out everything inside
    // it. The name is compared before the test for top, so top can be ignored by its own name too;
    // names above top have no effect.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && options.ignoredNames.contains(w->objectName()))
            return true;
        if (w == top)
            break;
    }
    return false;
}

// Visible as the user sees it: shown, not a separate window below top.
bool shownBelow(const QWidget* widget, const QWidget* top)
{
    // isVisibleTo() alone would hold for a child of a hidden top, so isVisible() is asked as well.
    // A dialog whose parent lies below top is a window of its own and is left out; top itself may
    // be a window.
    return widget->isVisibleTo(top) && widget->isVisible() && (widget == top || !widget->isWindow());
}

// The viewport of a scroll area clips on purpose: its contents scroll.
bool isScrollViewport(const QWidget* widget)
{
    // A null widget is allowed and gives false. The comparison with viewport() matters because
    // scroll bars and corner widgets also live inside a scroll area but do not scroll.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget ? widget->parentWidget() : nullptr);
    return area && area->viewport() == widget;
}

QString clipped(const QWidget* widget, const QString& text, int needed, int available, const char* what = "wide")
{
    // The unit word tells the direction of both numbers: needed 120 and available 90 read "needs
    // 120 px wide, has 90". Callers that compare heights pass "high" instead.
    return QStringLiteral("clipped text: %1: %2 needs %3 px %4, has %5")
        .arg(describeWidget(widget), shortText(text))
        .arg(needed)
        .arg(QString::fromLatin1(what))
        .arg(available);
}

// Characters of the text that neither the font nor its fallbacks can draw:
// they show as boxes.
int missingGlyphs(const QFont& font, const QString& text)
{
    QString plain = text;
    // Tags are not drawn, so rich text is reduced to the characters that remain of it. Otherwise
    // the letters of the markup would be tested in place of what the reader sees.
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        plain = document.toPlainText();
    }
    // Blanks, control and format characters have no picture of their own, and a font without a
    // glyph for them would be counted as lacking one. Halves of surrogate pairs fall in neither
    // category and stay as they are, so characters beyond the basic plane remain whole.
    for (QChar& c : plain) {
        if (c.isSpace() || c.category() == QChar::Other_Format || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    // No width is set on the line, as only the choice of glyphs matters here and not where the
    // text would break.
    QTextLayout layout(plain, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        // Index 0 is a font's glyph for a missing character. The layout has already tried the
        // fallback fonts by now, so a 0 that remains stands for a character none of them could
        // draw.
        const QVector<quint32> glyphs = run.glyphIndexes();
        missing += int(std::count(glyphs.cbegin(), glyphs.cend(), 0u));
    }
    return missing;
}

void checkGlyphs(const QWidget* widget, const QFont& font, const QString& text, QStringList& out)
{
    if (const int missing = missingGlyphs(font, text))
        out << QStringLiteral("text shown as boxes: %1: %2 has %3 characters no installed font draws")
                   .arg(describeWidget(widget), shortText(text))
                   .arg(missing);
}

void checkLabel(const QLabel* label, QStringList& out)
{
    // A label shows either a text or a pixmap. With a pixmap set there is no text on the screen to
    // be cut, so both cases leave here.
    if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
        return;
    checkGlyphs(label, label->font(), label->text(), out);
    if (label->wordWrap()) {
        // For a label that wraps, the minimum size hint tells how narrow it may get. Asking for
        // the full sizeHint() width here would report labels that only broke their lines as they
        // should.
        const int width = label->minimumSizeHint().width();
        if (label->width() + kSlack < width)
            out << clipped(label, label->text(), width, label->width());
        // The height a wrapped text takes depends on its width, so it is asked for the width the
        // label really has. A text that needs 48 px at this width in a label 46 px high is
        // reported, since 46 + 1 is below 48; at 47 px it passes.
        const int height = label->heightForWidth(label->width());
        if (label->height() + kSlack < height)
            out << clipped(label, label->text(), height, label->height(), "high");
        return;
    }
    const QSize needed = label->sizeHint();
    if (label->width() + kSlack < needed.width())
        out << clipped(label, label->text(), needed.width(), label->width());
    if (label->height() + kSlack < needed.height())
        out << clipped(label, label->text(), needed.height(), label->height(), "high");
}

QStyleOptionButton pushButtonOption(const QPushButton* button)
{
    // The button's own function for filling this option is protected, so the fields are set by
    // hand. The style works out the contents from them: a flag left out, such as the one for the
    // default button, can give a rectangle that differs from the one the button paints with.
    // checkPushButton() and buttonContents() share it so that both use the same rectangle.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->menu())
        option.features |= QStyleOptionButton::HasMenu;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return option;
}

void checkPushButton(const QPushButton* button, QStringList& out)
{
    if (button->text().isEmpty())
        return;
    const QStyleOptionButton option = pushButtonOption(button);
    // This is the room inside border and padding, not the widget's size. A button with a menu also
    // draws an arrow there, whose width is taken off before the text is compared.
    QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    if (button->menu())
        contents.setWidth(contents.width() - button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button));
    // Icon and text stand side by side, with 4 px counted for the gap. A text of 60 px beside a 16
    // px icon needs 80: contents 79 px wide pass through the one pixel of slack, 78 px are
    // reported.
    int needed = mnemonicTextWidth(button->fontMetrics(), button->text());
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    if (contents.width() + kSlack < needed)
        out << clipped(button, button->text(), needed, contents.width());
    // One line of the font must fit, whatever the text is. A low button with thick padding is
    // caught here even when its width is ample.
    const int height = button->fontMetrics().height();
    if (contents.height() + kSlack < height)
        out << clipped(button, button->text(), height, contents.height(), "high");
}

void checkIndicatorButton(const QAbstractButton* button, QStyle::SubElement contentsElement, QStringList& out)
{
    if (button->text().isEmpty())
        return;
    // Check boxes and radio buttons differ here only in the style element that names the room
    // beside the indicator, so the caller passes it. The height is not compared, only the width of
    // icon, gap and text.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents = button->style()->subElementRect(contentsElement, &option, button);
    int needed = mnemonicTextWidth(button->fontMetrics(), button->text());
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    if (contents.width() + kSlack < needed)
        out << clipped(button, button->text(), needed, contents.width());
}

void checkToolButton(const QToolButton* button, QStringList& out)
{
    // No text is drawn in the icon-only style. A button that follows the style's setting and has
    // an icon is taken for icon-only as well, so its text is not measured.
    if (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly
        || (button->toolButtonStyle() == Qt::ToolButtonFollowStyle && !button->icon().isNull()))
        return;
    // The hint already counts the icon, the frame and the place of the text for this button's
    // style, so the whole width is compared and not an inner rectangle.
    const QSize needed = button->sizeHint();
    if (button->width() + kSlack < needed.width())
        out << clipped(button, button->text(), needed.width(), button->width());
}

void checkGroupBox(const QGroupBox* box, QStringList& out)
{
    if (box->title().isEmpty())
        return;
    // The style places the title by these fields: the alignment moves it, and the box of a
    // checkable group takes room before it. initFrom() fills in only what every widget has, so
    // they have to be set here.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(box->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int needed = mnemonicTextWidth(box->fontMetrics(), box->title());
    // The style may give a title rectangle that reaches past the box. The part outside is not
    // drawn, so only the overlap with the box counts as shown.
    const QRect shown = label & box->rect();
    if (shown.width() + kSlack < needed)
        out << clipped(box, box->title(), needed, shown.width());
}

void checkTabBar(const QTabBar* bar, QStringList& out)
{
    // A bar that elides shortens its titles by design and the dots tell the user so. Only bars set
    // to show their titles whole are measured.
    if (bar->elideMode() != Qt::ElideNone)
        return;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
            continue;
        // initFrom() sets the rectangle to that of the whole bar, so the tab's own must be put in
        // after it. In the other order every tab would be measured with the room of the entire
        // bar.
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = bar->tabRect(i);
        option.text = bar->tabText(i);
        option.icon = bar->tabIcon(i);
        option.iconSize = bar->iconSize();
        option.shape = bar->shape();
        option.documentMode = bar->documentMode();
        if (!bar->rect().intersects(option.rect))
            continue; // scrolled away on purpose
        const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        const bool vertical = bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast
                              || bar->shape() == QTabBar::TriangularWest || bar->shape() == QTabBar::TriangularEast;
        const int available = vertical ? text.height() : text.width();
        const int needed = mnemonicTextWidth(bar->fontMetrics(), bar->tabText(i));
        if (available + kSlack < needed)
            out << clipped(bar, bar->tabText(i), needed, available);
    }
}

// The calendar's day names and numbers are items of its own table view,
// which the item delegate elides.
void checkCalendar(const QCalendarWidget* calendar, QStringList& out)
{
    // The view is found by the object name Qt gives it inside the calendar. If it is not there, or
    // has no model, or is hidden, the calendar is passed over without a finding.
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view || !view->model() || !view->isVisible())
        return;
    const QAbstractItemModel* model = view->model();
    const QFontMetrics metrics(view->font());
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            // A cell may carry a font of its own, such as a bold one, which is wider than the
            // view's. The font is therefore chosen anew for each cell before its text is measured.
            QFont font = view->font();
            const QVariant itemFont = index.data(Qt::FontRole);
            if (itemFont.canConvert<QFont>())
                font = itemFont.value<QFont>();
            // The delegate keeps a margin of PM_FocusFrameHMargin + 1 on each side.
            const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
            const QRect cell = view->visualRect(index);
            // With a focus margin of 2 px the two sides take 2 * (2 + 1) = 6 px, so a number 14 px
            // wide needs 20. A cell of 19 px passes by the slack, one of 18 is reported.
            const int needed = QFontMetrics(font).horizontalAdvance(text) + margin;
            if (cell.width() + kSlack < needed) {
                out << QStringLiteral("clipped text: %1: day cell %2 needs %3 px wide, has %4")
                           .arg(describeWidget(calendar), shortText(text))
                           .arg(needed)
                           .arg(cell.width());
                // The first cut cell speaks for the calendar. Going on would add a line for each
                // further day that is too wide and bury other findings.
                return;
            }
        }
    }
}

// A field's text wider than the field: its start or end is scrolled away.
void checkLineEdit(const QLineEdit* edit, QStringList& out)
{
    // In the password modes the field draws something other than text(), so its width would tell
    // nothing. An empty field is left out as well; its placeholder is not measured.
    if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
        return;
    // Filled by hand since the field's own function for it is protected. The frame width must be
    // known before the style is asked for the contents, or the room would come out too large by
    // the frame.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    const QMargins margins = edit->textMargins();
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(margins);
    // QLineEdit keeps a horizontal margin of 2 px on each side of its text.
    const int available = contents.width() - 2 * 2;
    // Contents of 100 px leave 96 for the text. A text of 97 px still passes through the slack and
    // one of 98 is reported.
    const int needed = edit->fontMetrics().horizontalAdvance(edit->text());
    if (available + kSlack < needed)
        out << clipped(edit, edit->text(), needed, available);
}

void checkText(const QWidget* widget, QStringList& out)
{
    // None of the classes in this chain derives from another one in it, so their order is free and
    // at most one check runs for a widget. Line edits are missing on purpose: layoutFindings()
    // checks them only when the options ask for it. A new kind of widget with text needs a branch
    // here, or it is passed over in silence.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        checkLabel(label, out);
    else if (auto* push = qobject_cast<const QPushButton*>(widget))
        checkPushButton(push, out);
    else if (auto* check = qobject_cast<const QCheckBox*>(widget))
        checkIndicatorButton(check, QStyle::SE_CheckBoxContents, out);
    else if (auto* radio = qobject_cast<const QRadioButton*>(widget))
        checkIndicatorButton(radio, QStyle::SE_RadioButtonContents, out);
    else if (auto* tool = qobject_cast<const QToolButton*>(widget))
        checkToolButton(tool, out);
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        checkGroupBox(group, out);
    else if (auto* bar = qobject_cast<const QTabBar*>(widget))
        checkTabBar(bar, out);
    else if (auto* calendar = qobject_cast<const QCalendarWidget*>(widget))
        checkCalendar(calendar, out);
}

// Only the outermost cut widget is named: its children lie inside it.
void checkInsideParent(const QWidget* widget, QStringList& out)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent || widget->isWindow())
        return;
    // Everything under a viewport leaves in this branch, because lying outside the visible part is
    // normal there. The rest of the function is for parents that do not scroll.
    if (isScrollViewport(parent)) {
        // Scrolled contents are reachable, except along a scroll bar that is never shown.
        auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget());
        // Only the widget that a QScrollArea scrolls is judged. Children of the viewports of other
        // classes, such as editors in an item view, are left alone.
        if (!area || area->widget() != widget)
            return;
        // Contents 340 px wide in a viewport of 300 px, with the horizontal bar switched off, give
        // "40 px of its width". With a bar that can appear the same contents are within reach and
        // nothing is said.
        QStringList cut;
        if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && widget->width() > parent->width())
            cut << QStringLiteral("%1 px of its width").arg(widget->width() - parent->width());
        if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && widget->height() > parent->height())
            cut << QStringLiteral("%1 px of its height").arg(widget->height() - parent->height());
        if (!cut.isEmpty())
            out << QStringLiteral("outside its parent: %1: the scroll area hides %2 without a scroll bar")
                       .arg(describeWidget(widget), cut.join(QStringLiteral(", ")));
        return;
    }
    // geometry() is in the parent's coordinates and rect() starts at 0,0, so the two can be
    // compared directly. A widget of no size draws nothing and cannot be cut.
    const QRect shown = widget->geometry();
    const QRect room = parent->rect();
    if (room.contains(shown) || shown.isEmpty())
        return;
    QStringList sides;
    if (shown.left() < room.left())
        sides << QStringLiteral("left by %1").arg(room.left() - shown.left());
    // Both right() values are the last column inside, so their difference is the true number of
    // lost pixels. A widget at x 150, 60 px wide, in a parent of 200 px ends in column 209 against
    // 199: right by 10.
    if (shown.right() > room.right())
        sides << QStringLiteral("right by %1").arg(shown.right() - room.right());
    if (shown.top() < room.top())
        sides << QStringLiteral("top by %1").arg(room.top() - shown.top());
    if (shown.bottom() > room.bottom())
        sides << QStringLiteral("bottom by %1").arg(shown.bottom() - room.bottom());
    out << QStringLiteral("outside its parent: %1: cut at the %2 px").arg(describeWidget(widget), sides.join(QStringLiteral(", ")));
}

// A plain area that lays out widgets but shows none of them takes room from
// the page for nothing (a side panel left empty). Smaller ones are gaps.
constexpr int kEmptyAreaMinimum = 100;

void checkEmptyArea(const QWidget* widget, QStringList& out)
{
    // The meta object must be that of QWidget itself. Classes with a meta object of their own may
    // paint something without any child, and a widget without a layout may be left blank
    // deliberately, so neither is judged.
    if (widget->metaObject() != &QWidget::staticMetaObject || !widget->layout()
        || widget->width() < kEmptyAreaMinimum || widget->height() < kEmptyAreaMinimum)
        return;
    // One visible direct child is enough to clear the area, even if that child shows nothing; a
    // plain child is then judged in its own turn. Child windows do not count, as they are not
    // drawn inside the area.
    for (const QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow())
            return;
    }
    out << QStringLiteral("empty column: %1: %2x%3 px show nothing")
               .arg(describeWidget(widget))
               .arg(widget->width())
               .arg(widget->height());
}

// Rows of the open popup wholly inside its viewport's height (a row's width
// follows the column, not the popup).
int wholeRowsShown(QAbstractItemView* view, const QComboBox* box)
{
    // Rows are counted below the box's root index, since a combo box may show a branch of a larger
    // model. A row that is hidden has an empty rectangle and is not counted. A row cut at the top
    // or bottom edge does not count either, so a popup with room for nine and a half rows shows 9.
    const QAbstractItemModel* model = view->model();
    const QRect room = view->viewport()->rect();
    int rows = 0;
    for (int row = 0; row < model->rowCount(box->rootModelIndex()); ++row) {
        const QRect rect = view->visualRect(model->index(row, box->modelColumn(), box->rootModelIndex()));
        if (!rect.isEmpty() && rect.top() >= room.top() && rect.bottom() <= room.bottom())
            ++rows;
    }
    return rows;
}

void checkComboPopup(QComboBox* box, QStringList& out)
{
    // A disabled box cannot be opened by a user and an empty one has no rows to show, so neither
    // is opened here.
    if (!box->isEnabled() || box->count() == 0)
        return;
    // Opened as a click opens it: the box takes focus first, which changes its style.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // A box that does not take focus by a click is opened without it, as a user would see it. The
    // widget that had the focus is held by a guarded pointer, because the events run below may
    // delete it.
    const bool takesFocus = box->focusPolicy() & Qt::ClickFocus;
    if (takesFocus) {
        if (!box->window()->isActiveWindow())
            QApplication::setActiveWindow(box->window());
        box->setFocus(Qt::MouseFocusReason);
    }
    box->showPopup();
    // The view sits in a window of its own while the popup is open, and it is that window whose
    // appearance is waited for. Rows measured before it is exposed may not have their final
    // places.
    QAbstractItemView* view = box->view();
    QWidget* popup = view->window();
    if (!QTest::qWaitForWindowExposed(popup, 5000)) {
        out << QStringLiteral("drop-down: %1: the popup did not open").arg(describeWidget(box));
        box->hidePopup();
        return;
    }
    QCoreApplication::processEvents();
    // A box of 25 entries that shows at most 10 at once must show 10 whole rows, one of 3 entries
    // must show 3.
    const int expected = std::min(box->count(), box->maxVisibleItems());
    const int shown = wholeRowsShown(view, box);
    // The popup is closed before anything is reported, and the events after it let the closing and
    // the change of focus take effect. The next box then starts from a window without an open
    // popup.
    box->hidePopup();
    if (takesFocus) {
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        else
            box->clearFocus();
    }
    QCoreApplication::processEvents();
    if (shown < expected)
        out << QStringLiteral("drop-down: %1: the popup shows %2 whole rows of %3").arg(describeWidget(box)).arg(shown).arg(expected);
}

double relativeLuminance(const QColor& colour)
{
    // Undoes the sRGB transfer curve for one channel, so that the weighted sum below is
    // proportional to light and not to the stored value. The result runs from 0 for black to 1 for
    // white, with green weighing the most.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The colour most pixels of the label's area have in the window's picture.
QColor backgroundBehind(const QWidget* widget, const QWidget* window, const QImage& picture)
{
    // The widget's rectangle is used as pixel positions, so the picture must be one of the whole
    // window with one pixel to each widget unit. The overlap with the picture keeps the reads
    // below inside the scan lines.
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()) & picture.rect();
    // Glyphs cover less of a label than the ground between them, so the colour counted most often
    // is taken for the ground. On a gradient or a photograph this is only the most frequent shade.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // The top byte of an RGB32 pixel carries no meaning. Setting it keeps equal colours under
        // one key.
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    // A label wholly outside the picture has no pixels; the invalid colour tells checkContrast()
    // to leave it out.
    return most < 0 ? QColor() : QColor(best);
}

void checkContrast(const QLabel* label, const QWidget* window, const QImage& picture, double minimum, QStringList& out)
{
    // Text on a disabled label is meant to be faint, and a label with a pixmap draws no text.
    // Neither is held to the contrast asked for.
    if (!label->isEnabled() || label->text().trimmed().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
        return;
    // The text colour comes from the palette and not from the picture, because smoothed strokes
    // seldom reach their full colour in pixels.
    const QColor text = label->palette().color(QPalette::Active, label->foregroundRole());
    const QColor ground = backgroundBehind(label, window, picture);
    if (!ground.isValid())
        return;
    // Grey #777777 on white comes to about 4.48:1, so a minimum of 4.5 reports it even though it
    // looks close.
    const double ratio = contrastRatio(text, ground);
    if (ratio < minimum)
        out << QStringLiteral("contrast: %1: %2 in %3 on %4 is %5:1")
                   .arg(describeWidget(label), shortText(label->text()), text.name(), ground.name())
                   .arg(ratio, 0, 'f', 2);
}

// One value text as a view drew it: its lines' glyphs and its picture, in the
// view's pixels.
using SValueText = SOverlayValueText;

QString rectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(qRound(r.x())).arg(qRound(r.y())).arg(qRound(r.width())).arg(qRound(r.height()));
}

QList<QQuickItem*> itemsBelow(QQuickItem* root)
{
    // The list grows while the index walks along it, which gives the whole tree level by level
    // with the root first. The size must be read anew at every turn for this to work. The root
    // must not be null; callers test it.
    QList<QQuickItem*> items {root};
    for (int i = 0; i < items.size(); ++i)
        items += items[i]->childItems();
    return items;
}

// The delegates of the overlay hosts' labels whose painter is a simple text
// (a measurement value), a length or an angle; the patient box is a text info
// and not one of them.
QVector<SValueText> valueTexts(QQuickItem* root)
{
    QVector<SValueText> out;
    const QList<QQuickItem*> items = itemsBelow(root);
    // First pass: plates are drawn as items of their own, apart from the label's box, and are
    // linked to it by the object in their "lbl" property. Gathering them by that object first lets
    // the second pass find each label's plate whatever the order of the items.
    QHash<const QObject*, QRectF> plates;
    for (QQuickItem* plate : items) {
        if (plate->objectName() == QLatin1String("labelPlate") && plate->isVisible())
            plates.insert(plate->property("lbl").value<QObject*>(),
                          plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height())));
    }
    for (QQuickItem* box : items) {
        if (box->objectName() != QLatin1String("overlayLabel") || !box->isVisible() || box->opacity() <= 0.0)
            continue;
        // The painter is found as the parent of the label object and told by its class name, so
        // this code needs no header of the overlay classes. A label without a parent has no
        // painter and is passed over below.
        auto* label = box->property("lbl").value<QObject*>();
        QObject* painter = label ? label->parent() : nullptr;
        const bool simple = painter && painter->inherits("Overlays::SimpleTextOverlayImpl")
            && !painter->inherits("Overlays::TextInfoOverlayImpl");
        const bool measured = painter
            && (painter->inherits("Overlays::LengthOverlayImpl") || painter->inherits("Overlays::AngleOverlayImpl"));
        // The label's own "visible" property is tested besides the item's visibility, so a label
        // switched off in the overlay is not judged even when its item still stands in the scene.
        if (!(simple || measured) || !label->property("visible").toBool())
            continue;
        SValueText value;
        value.host = box->parentItem();
        value.plate = plates.value(label);
        // Second source for the plate: one that lies inside the label's box. It is used only when
        // the first pass found none. A label without either keeps an empty rectangle, which later
        // checks read as "no plate".
        for (QQuickItem* plate : itemsBelow(box)) {
            if (value.plate.isEmpty() && plate->objectName() == QLatin1String("labelPlate") && plate->isVisible())
                value.plate = plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height()));
        }
        QStringList lines;
        for (QQuickItem* line : itemsBelow(box)) {
            if ((line->objectName() != QLatin1String("labelText") && line->objectName() != QLatin1String("labelName"))
                || !line->isVisible())
                continue;
            const QString text = line->property("text").toString();
            if (text.isEmpty())
                continue;
            // Only the part filled by the text counts, moved in by the padding. The item itself
            // may be larger, and using its full size would report texts as touching that have
            // clear space between them.
            const QRectF inside(line->property("leftPadding").toReal(), line->property("topPadding").toReal(),
                                line->property("contentWidth").toReal(), line->property("contentHeight").toReal());
            // The rectangle is widened to take in each line, so a name above a value forms one
            // block with it. The colour is that of the last line read.
            value.glyphs |= line->mapRectToScene(inside);
            value.color = line->property("color").value<QColor>();
            lines << text;
        }
        // A box whose lines are all hidden or empty shows nothing to judge, and without a host
        // there is no picture to hold the text against.
        if (lines.isEmpty() || value.glyphs.isEmpty() || !value.host)
            continue;
        value.text = lines.join(QLatin1Char(' '));
        value.picture = value.host->mapRectToScene(QRectF(0, 0, value.host->width(), value.host->height()));
        out << value;
    }
    return out;
}

void checkValueTexts(const QString& where, const QVector<SValueText>& texts, double minimumGap, QStringList& out)
{
    for (int i = 0; i < texts.size(); ++i) {
        const SValueText& a = texts[i];
        QStringList sides;
        // The picture is widened by one pixel on each side for the test only. The distances in the
        // report are measured from its true edge, so a text 3 px past the left edge reads "left by
        // 3".
        const QRectF room = a.picture.adjusted(-kSlack, -kSlack, kSlack, kSlack);
        if (a.glyphs.left() < room.left())
            sides << QStringLiteral("left by %1").arg(qRound(a.picture.left() - a.glyphs.left()));
        if (a.glyphs.right() > room.right())
            sides << QStringLiteral("right by %1").arg(qRound(a.glyphs.right() - a.picture.right()));
        if (a.glyphs.top() < room.top())
            sides << QStringLiteral("top by %1").arg(qRound(a.picture.top() - a.glyphs.top()));
        if (a.glyphs.bottom() > room.bottom())
            sides << QStringLiteral("bottom by %1").arg(qRound(a.glyphs.bottom() - a.picture.bottom()));
        if (!sides.isEmpty())
            out << QStringLiteral("value text outside its picture: %1: \"%2\" at %3 on a picture at %4: out at the %5 px")
                       .arg(where, a.text, rectText(a.glyphs), rectText(a.picture),
                            sides.join(QStringLiteral(", ")));
        // Starting at i + 1 visits each pair once and never a text with itself. Texts of different
        // hosts lie on different pictures and are not compared.
        for (int j = i + 1; j < texts.size(); ++j) {
            const SValueText& b = texts[j];
            if (a.host != b.host)
                continue;
            // Gaps between the boxes; negative where they overlap.
            const double dx = std::max(a.glyphs.left(), b.glyphs.left()) - std::min(a.glyphs.right(), b.glyphs.right());
            // With one box ending at x 50, a neighbour that starts at 55 gives a gap of 5 and one
            // that starts at 45 gives -5. It is enough that the gap reaches the minimum in one
            // direction: texts in the same column may share all of their width if they stand far
            // enough apart in height.
            const double dy = std::max(a.glyphs.top(), b.glyphs.top()) - std::min(a.glyphs.bottom(), b.glyphs.bottom());
            if (dx >= minimumGap || dy >= minimumGap)
                continue;
            // The pair is named in the order of its texts and not of the scene, so the same pair
            // gives the same line whichever item comes first.
            const bool first = a.text < b.text;
            const SValueText& p = first ? a : b;
            const SValueText& q = first ? b : a;
            out << QStringLiteral("value texts on one another: %1: \"%2\" at %3 and \"%4\" at %5")
                       .arg(where, p.text, rectText(p.glyphs), q.text, rectText(q.glyphs));
        }
        // Plates that touch read as one box.
        for (int j = i + 1; j < texts.size(); ++j) {
            const SValueText& b = texts[j];
            if (a.host != b.host || a.plate.isEmpty() || b.plate.isEmpty())
                continue;
            // The same measure taken on the plates. A plate reaches beyond its glyphs, so two
            // plates can touch while the texts on them still keep their distance; texts without a
            // plate drop out above.
            const double dx = std::max(a.plate.left(), b.plate.left()) - std::min(a.plate.right(), b.plate.right());
            const double dy = std::max(a.plate.top(), b.plate.top()) - std::min(a.plate.bottom(), b.plate.bottom());
            if (dx >= minimumGap || dy >= minimumGap)
                continue;
            const bool first = a.text < b.text;
            const SValueText& p = first ? a : b;
            const SValueText& q = first ? b : a;
            out << QStringLiteral("value plates touching: %1: \"%2\" at %3 and \"%4\" at %5")
                       .arg(where, p.text, rectText(p.plate), q.text, rectText(q.plate));
        }
    }
}

// The largest difference of one channel.
int colourDistance(QRgb pixel, const QColor& color)
{
    // From (200, 100, 50) to (190, 130, 50) the distance is 30, set by green alone. Taking the
    // largest difference and not the sum keeps the tolerances readable as steps of one channel.
    return std::max({std::abs(qRed(pixel) - color.red()), std::abs(qGreen(pixel) - color.green()),
                     std::abs(qBlue(pixel) - color.blue())});
}

bool isInk(QRgb pixel, const QColor& color, int tolerance = kInkTolerance)
{
    return colourDistance(pixel, color) <= tolerance;
}

// The child of host that holds item (item itself when it is one).
QQuickItem* childOf(QQuickItem* host, QQuickItem* item)
{
    // Gives null when the item does not lie below host, because the walk then runs past the root.
    while (item && item->parentItem() != host)
        item = item->parentItem();
    return item;
}

// Drawn after (above) b among their parent's children.
bool drawnAbove(QQuickItem* a, QQuickItem* b)
{
    // Both items must be children of the same parent, as z and the order among children only rank
    // siblings. A higher z wins; with equal z the later child is painted over the earlier one.
    if (a->z() != b->z())
        return a->z() > b->z();
    const QList<QQuickItem*> children = a->parentItem()->childItems();
    return children.indexOf(a) > children.indexOf(b);
}

// The segments a shape renderer of an overlay host draws, in its scene's
// pixels, as the host tells them.
QVector<QLineF> drawnSegments(QQuickItem* host, QQuickItem* renderer)
{
    // The method is called by its name, so the host's class need not be known here. A host that
    // has no such method gives an empty list, and its figures then count as crossing nothing.
    QVariantList lines;
    QVector<QLineF> out;
    if (!QMetaObject::invokeMethod(host, "drawnLines", Q_RETURN_ARG(QVariantList, lines), Q_ARG(QQuickItem*, renderer)))
        return out;
    for (const QVariant& line : qAsConst(lines)) {
        const QLineF l = line.toLineF();
        // The lines come in the renderer's coordinates. Both ends are mapped to the scene, where
        // the glyph rectangles are, before the two are compared.
        out << QLineF(renderer->mapToScene(l.p1()), renderer->mapToScene(l.p2()));
    }
    return out;
}

// The value texts a drawn figure crosses: a segment of a shape renderer of
// the text's overlay host through its glyphs, where the renderer is drawn
// above the text's plate, or the text has no plate to hide what lies under it.
void checkValueCrossings(const QString& where, QQuickItem* root, QStringList& out)
{
    const QList<QQuickItem*> items = itemsBelow(root);
    QHash<const QObject*, QQuickItem*> plates;
    for (QQuickItem* item : items) {
        if (item->objectName() == QLatin1String("labelPlate") && item->isVisible()) {
            // A plate inside a label's box may not name its label itself. The walk upwards then
            // takes it from the nearest enclosing box, and stops as soon as a label is found.
            QObject* label = item->property("lbl").value<QObject*>();
            for (QQuickItem* up = item; !label && up; up = up->parentItem())
                if (up->objectName() == QLatin1String("overlayLabel"))
                    label = up->property("lbl").value<QObject*>();
            plates.insert(label, item);
        }
    }
    for (const SValueText& text : valueTexts(root)) {
        // The record holds its host as const, but the calls below need a plain pointer. Nothing in
        // the host is changed.
        auto* host = const_cast<QQuickItem*>(text.host);
        // The record does not keep the box it was read from, so the box is found again as the
        // child of the host whose area meets the glyphs. Its label then leads to the plate.
        QQuickItem* box = nullptr;
        for (QQuickItem* candidate : host->childItems()) {
            if (candidate->objectName() == QLatin1String("overlayLabel")
                && candidate->mapRectToScene(QRectF(0, 0, candidate->width(), candidate->height())).intersects(text.glyphs))
                box = candidate;
        }
        QQuickItem* plate = box ? plates.value(box->property("lbl").value<QObject*>()) : nullptr;
        // Stacking can only be compared between siblings. The plate is therefore replaced by the
        // child of the host that contains it, and the same is done for each figure below.
        QQuickItem* under = plate ? childOf(host, plate) : nullptr;
        // Drawn in by one pixel on each side, so a line that runs along the edge of the text or
        // just grazes it is not taken for one that crosses it.
        const QRectF glyphs = text.glyphs.adjusted(1, 1, -1, -1);
        int crossed = 0;
        for (QQuickItem* figure : itemsBelow(host)) {
            if (!figure->inherits("Shapes::ShapesRenderer") || !figure->isVisible())
                continue;
            // A figure below the plate is hidden by it where the text stands. Without a plate
            // nothing hides the figure, so every visible one is tested.
            if (under && !drawnAbove(childOf(host, figure), under))
                continue;
            for (const QLineF& line : drawnSegments(figure->parentItem(), figure))
                crossed += kalvora::segmentCrossesBox(line, glyphs) ? 1 : 0;
        }
        if (crossed > 0)
            out << QStringLiteral("value text crossed by a drawn figure: %1: \"%2\" at %3: %4 lines")
                       .arg(where, text.text, rectText(text.glyphs))
                       .arg(crossed);
    }
}

// What lies under each value text, from the picture's pixels: beside each
// glyph pixel, a little way off in the four directions, the ground it is
// read against (where the two pixels beyond have the same colour, so not the
// rim of a stroke). Most of that ground must stand at minimum against the text.
void checkValueContrast(const QString& where, const QVector<SValueText>& texts, const QImage& shown, double scale,
                        double minimum, QStringList& out)
{
    const QImage picture = shown.convertToFormat(QImage::Format_RGB32);
    // The distance from a glyph pixel to the ground it is compared with: 2 px at scale 1, 3 at
    // 1.5, 4 at 2. It grows with the scale because the smoothed rims do, and never falls below 2,
    // where the probe would land on the rim itself.
    const int reach = std::max(2, int(std::lround(2 * scale)));
    for (const SValueText& text : texts) {
        if (!text.color.isValid())
            continue;
        // Scene units times the scale give the pixels of the picture, so scale must be the one the
        // picture was taken at. A text that lies wholly outside the picture leaves nothing to read
        // and is skipped.
        const QRect glyphs = QRectF(text.glyphs.x() * scale, text.glyphs.y() * scale, text.glyphs.width() * scale,
                                    text.glyphs.height() * scale)
                                 .toAlignedRect()
            & picture.rect();
        if (glyphs.isEmpty())
            continue;
        // Limits how far out the ground is probed: just beyond the glyph box and not past the
        // picture's edge.
        const QRect around = glyphs.adjusted(-reach, -reach, reach, reach) & picture.rect();
        // Thin strokes, smoothed (per subpixel too), reach the text's colour
        // only in part: the glyph pixels are those nearest to it.
        int nearest = 255;
        // First pass over the pixels: how near the drawing comes to the text's colour at all. The
        // second pass needs this number before it can tell ink from rim.
        for (int y = glyphs.top(); y <= glyphs.bottom(); ++y)
            for (int x = glyphs.left(); x <= glyphs.right(); ++x)
                nearest = std::min(nearest, colourDistance(picture.pixel(x, y), text.color));
        // If the best pixel is 30 steps off, pixels up to 70 off count as ink; where the full
        // colour is reached the limit is 40. A fixed limit would find no ink in thin text.
        const int tolerance = nearest + kInkTolerance;
        int ink = 0;
        QVector<double> ratios;
        QHash<QRgb, double> known;
        for (int y = glyphs.top(); y <= glyphs.bottom(); ++y)
            for (int x = glyphs.left(); x <= glyphs.right(); ++x) {
                if (!isInk(picture.pixel(x, y), text.color, tolerance))
                    continue;
                ++ink;
                // The same ground pixel may be met from several glyph pixels and is then counted
                // each time, so ground enclosed by strokes weighs more than ground at the outside.
                for (const QPoint unit : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint at = QPoint(x, y) + unit * reach;
                    // Two pixels past the probe, used to test that the ground stays even. It may
                    // lie outside the surroundings of the text but must be inside the picture, or
                    // the read would leave the image.
                    const QPoint beyond = at + unit * 2;
                    if (!around.contains(at) || !picture.rect().contains(beyond))
                        continue;
                    const QRgb ground = picture.pixel(at);
                    // Ink, or an edge (the smoothed rim of a stroke, its
                    // coloured fringes): not ground.
                    if (isInk(ground, text.color, tolerance) || !isInk(picture.pixel(at + unit), QColor(ground))
                        || !isInk(picture.pixel(beyond), QColor(ground)))
                        continue;
                    // The ratio takes several powers to work out and the same few colours recur at
                    // thousands of pixels, so each colour is computed once and kept.
                    auto ratio = known.find(ground);
                    if (ratio == known.end())
                        ratio = known.insert(ground, contrastRatio(text.color, QColor(ground)));
                    ratios << ratio.value();
                }
            }
        const QString what = QStringLiteral("value text hard to read: %1: \"%2\" in %3 at %4: ")
                                 .arg(where, text.text, text.color.name(), rectText(QRectF(glyphs)));
        // Either too few pixels or none near enough to the colour: the text was most likely not
        // drawn, or is covered. A contrast figure would mean nothing then, so this is reported in
        // its place and the next text is taken.
        if (ink < kTextInk || nearest > kFarthestInk) {
            out << what + QStringLiteral("no glyphs of its colour drawn");
            continue;
        }
        // Glyphs were found, but every probe hit ink, an uneven spot or the edge. This is reported
        // and not passed, since nothing shows that the text can be read.
        if (ratios.isEmpty()) {
            out << what + QStringLiteral("no plain ground beside its glyphs");
            continue;
        }
        std::sort(ratios.begin(), ratios.end());
        // In sorted order all ratios from the first one not below the minimum onwards are
        // readable. Of 2, 3, 5, 8 and 12 with a minimum of 4.5 three pass, more than half. Of 2,
        // 3, 3, 8 and 12 only two do: reported as 40%, with 3.00 in the middle.
        const int readable = int(ratios.end() - std::lower_bound(ratios.begin(), ratios.end(), minimum));
        if (readable < kReadableShare * ratios.size())
            out << what
                    + QStringLiteral("%1% of the ground beside its glyphs at %2:1, the middle of it at %3:1")
                          .arg(qRound(100.0 * readable / ratios.size()))
                          .arg(minimum, 0, 'f', 1)
                          .arg(ratios[ratios.size() / 2], 0, 'f', 2);
    }
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    // The order of the two colours does not matter. Equal colours give 1, black on white gives (1
    // + 0.05) / (0 + 0.05) = 21; the added 0.05 also keeps the divisor above zero.
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

bool wrapsWords(const QAbstractItemView* view)
{
    // The setting is not part of the common base class, so each kind of view is asked by itself. A
    // view of another class counts as one that does not wrap.
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return table->wordWrap();
    if (const auto* list = qobject_cast<const QListView*>(view))
        return list->wordWrap();
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->wordWrap();
    return false;
}

// Takes down the texts a painter draws (each run with its baseline's start)
// and nothing else.
class CTextRecorder : public QPaintDevice
{
public:
    // The device `like` lends its resolution and depth, so that text is laid out as on the real
    // one. Only its pointer is kept: it must outlive the recorder.
    CTextRecorder(const QSize& size, const QPaintDevice* like)
        : m_size(size)
        , m_like(like)
    {
    }
    // The function is const in the base class, yet painting fills the engine; this is why the
    // member is mutable.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QVector<QPair<QPointF, QString>>& runs() const { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric which) const override
    {
        // The size in millimetres has to agree with pixels and resolution: 960 px at 96 dpi are
        // 254 mm. Numbers that contradict each other could scale fonts given in points.
        switch (which) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / m_like->logicalDpiX());
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / m_like->logicalDpiY());
        case PdmDpiX:
            return m_like->logicalDpiX();
        case PdmDpiY:
            return m_like->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like->physicalDpiY();
        case PdmNumColors:
            return m_like->colorCount();
        case PdmDepth:
            return m_like->depth();
        case PdmDevicePixelRatio:
            return m_like->devicePixelRatio();
        case PdmDevicePixelRatioScaled:
            return qRound(m_like->devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct SEngine : QPaintEngine
    {
        // Claims every feature, so QPainter hands its calls over as they are and does not emulate
        // some of them by others.
        SEngine()
            : QPaintEngine(QPaintEngine::AllFeatures)
        {
        }
        // Both must report success: a painter whose engine refuses to begin stays inactive, and no
        // text would be recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // Qt calls this once for each run of text, with the left end of its baseline. Mixed fonts
        // or a wrapped line give several runs, kept in the order they were painted.
        void drawTextItem(const QPointF& at, const QTextItem& text) override { runs.append({at, text.text()}); }
        Type type() const override { return QPaintEngine::User; }
        QVector<QPair<QPointF, QString>> runs;
    };
    QSize m_size;
    const QPaintDevice* m_like = nullptr;
    mutable SEngine m_engine;
};

// The text a view's delegate paints into an item's rectangle: the runs whose
// baseline lies inside it (a line laid out below the rectangle is cut away).
QString paintedItemText(const QAbstractItemView* view, QStyleOptionViewItem option, const QModelIndex& index)
{
    // As the view paints its items (QAbstractItemView::viewOptions).
    option.widget = view;
    // The caller's option may hold another rectangle, so the item's own is set here. The runs are
    // compared with this same rectangle below, in viewport coordinates.
    option.rect = view->visualRect(index);
    option.textElideMode = view->textElideMode();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationAlignment = Qt::AlignCenter;
    option.state |= QStyle::State_Enabled;
    // The recorder takes the viewport's size and metrics. Nothing reaches the screen, and the view
    // itself is not repainted.
    CTextRecorder recorder(view->viewport()->size(), view->viewport());
    QPainter painter(&recorder);
    view->itemDelegate(index)->paint(&painter, option, index);
    painter.end();
    QString text;
    // For a rectangle with top 20 and height 30, bottom() is 49, so baselines from 20 to 50 count.
    // A second line with its baseline at 62 was handed to the painter but would be cut away on the
    // screen, so it is dropped here too.
    for (const auto& [at, run] : recorder.runs())
        if (at.y() >= option.rect.top() && at.y() <= option.rect.bottom() + 1)
            text += run;
    return text;
}

QString withoutSpaces(const QString& text)
{
    // Where a text wraps, the blank at the break is not painted, and runs are joined without one.
    // Comparing without any blanks keeps this from looking like lost text.
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

// The column titles of a table read whole in their sections, on two lines
// where the header wraps its words.
QStringList headerTextFindings(const QAbstractItemView* view)
{
    QStringList cut;
    // Only tables are looked at. For a view of another class, a hidden header or a table without a
    // model the list stays empty.
    const auto* table = qobject_cast<const QTableView*>(view);
    const QHeaderView* header = table ? table->horizontalHeader() : nullptr;
    if (!header || !header->isVisible() || !table->model())
        return cut;
    const QFontMetrics metrics(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Of the header's alignment only the wrap bit is kept. When it is not set, the title is
    // measured as it stands, without breaking it at blanks.
    const int flags = int(header->defaultAlignment()) & int(Qt::TextWordWrap);
    for (int section = 0; section < header->count(); ++section) {
        const QString text = table->model()->headerData(section, Qt::Horizontal).toString();
        if (text.isEmpty() || header->isSectionHidden(section))
            continue;
        // A section of 80 px with a margin of 4 leaves 72 for the title: one 73 px wide passes by
        // the slack, one of 74 is reported.
        const int width = header->sectionSize(section) - 2 * margin;
        // The height given is far more than any header has, so only the width forces breaks and
        // the height that comes back is what the title really takes. A section narrower than its
        // margins is measured with 1 px, as a width below that makes no sense.
        const QRect needed = metrics.boundingRect(QRect(0, 0, qMax(1, width), 10000), flags, text);
        if (needed.width() > width + kSlack || needed.height() > header->height() + kSlack)
            cut << QStringLiteral("clipped text: %1: column title %2 needs %3x%4 px, has %5x%6")
                       .arg(describeWidget(view), shortText(text))
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(width)
                       .arg(header->height());
    }
    return cut;
}

} // namespace

QStringList itemTextFindings(const QAbstractItemView* view)
{
    QStringList cut;
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || !view->isVisible())
        return cut;
    // This option is the base for all items and is copied for each of them. A font or a rectangle
    // set for one item therefore does not leak into the next.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    // A view without an icon size of its own uses the style's small one. The delegate counts the
    // icon in its size hint, so a wrong size here would shift every width by the difference.
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(icon, icon);
    // Starts at the invisible root and takes parents from the front, while their children are put
    // at the back, so trees of any depth are walked without recursion. Only column 0 is followed,
    // as Qt's models hang children there.
    QList<QModelIndex> pending {QModelIndex()};
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                if (column == 0)
                    pending << index;
                // Items scrolled out of view or below a collapsed parent leave no area in the
                // viewport and are skipped. An item that is partly scrolled out sideways is
                // measured by the part in view.
                const QRect cell = view->visualRect(index).intersected(view->viewport()->rect());
                const QString text = index.data().toString();
                if (cell.isEmpty() || text.isEmpty())
                    continue;
                QStyleOptionViewItem item = option;
                const QVariant font = index.data(Qt::FontRole);
                if (font.canConvert<QFont>())
                    item.font = font.value<QFont>();
                // A view that wraps its words lays the text out in the cell's
                // width: then it must fit the cell's height as well.
                const bool wraps = wrapsWords(view);
                // The hint has to know the width at which the text breaks, so the rectangle is set
                // before the delegate is asked. Without it the hint could not tell how many lines
                // the text takes.
                if (wraps) {
                    item.features |= QStyleOptionViewItem::WrapText;
                    item.rect = view->visualRect(index);
                }
                const QSize size = view->itemDelegate(index)->sizeHint(item, index);
                const int needed = size.width();
                // Three tests follow in order and the first that fails is reported: width, then
                // height, then the words really painted. The height is compared with the item's
                // full rectangle and not with the visible part, so a row cut by the lower edge of
                // the view is no finding. The last test is for strings only, as numbers and dates
                // are painted in the locale's form and would differ from the plain text.
                if (cell.width() + kSlack < needed)
                    cut << QStringLiteral("clipped text: %1: item %2 needs %3 px wide, has %4")
                               .arg(describeWidget(view), shortText(text))
                               .arg(needed)
                               .arg(cell.width());
                else if (wraps && item.rect.height() + kSlack < size.height())
                    cut << QStringLiteral("clipped text: %1: item %2 needs %3 px high, has %4")
                               .arg(describeWidget(view), shortText(text))
                               .arg(size.height())
                               .arg(item.rect.height());
                // Its lines as the style paints them: it shows a next line
                // only where another line as high as the last one fits.
                else if (wraps && index.data().userType() == QMetaType::QString
                         && withoutSpaces(paintedItemText(view, item, index)) != withoutSpaces(text))
                    cut << QStringLiteral("clipped text: %1: item %2 shows only \"%3\"")
                               .arg(describeWidget(view), shortText(text),
                                    paintedItemText(view, item, index).simplified());
            }
        }
    }
    // Column titles are not items of the model's rows, so the walk above does not meet them.
    cut += headerTextFindings(view);
    return cut;
}

QStringList menuFindings(const QMenu* menu)
{
    // A menu that is closed has no valid row geometry. This is returned as a finding, so a test
    // that forgot to open it does not pass with an empty list; describeWidget() accepts a null
    // menu.
    if (!menu || !menu->isVisible())
        return {QStringLiteral("not shown: %1").arg(describeWidget(menu))};
    QStringList out;
    const QString name = QStringLiteral("menu %1").arg(describeWidget(menu));
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        if (!action->isVisible() || action->isSeparator() || text.isEmpty())
            continue;
        const QString plain = QString(text).remove(QLatin1Char('&'));
        // The sign U+2026 in the text itself means that the entry was shortened before it came to
        // the menu, so no width test could find it. The tool tip is quoted as the whole text.
        // Three separate dots are not taken for it.
        if (plain.contains(QChar(0x2026)))
            out << QStringLiteral("clipped text: %1: entry %2 is cut short (the whole text is %3)")
                       .arg(name, shortText(plain), shortText(action->toolTip()));
        // The raw text is measured with its mnemonic mark taken into account, against the full
        // row. The row also holds margins and a place for icons or ticks, so this finds only
        // entries whose text alone is too wide.
        const int needed = mnemonicTextWidth(menu->fontMetrics(), text);
        const int row = menu->actionGeometry(action).width();
        if (row + kSlack < needed)
            out << QStringLiteral("clipped text: %1: entry %2 needs %3 px wide, its row has %4")
                       .arg(name, shortText(plain))
                       .arg(needed)
                       .arg(row);
        if (const int missing = missingGlyphs(menu->font(), plain))
            out << QStringLiteral("text shown as boxes: %1: entry %2 has %3 characters no installed font draws")
                       .arg(name, shortText(plain))
                       .arg(missing);
    }
    // Both rectangles are in global coordinates, so a menu on a second screen is compared with
    // that screen. One pixel over the edge is enough to be reported.
    const QScreen* screen = menu->screen();
    if (screen && !screen->geometry().contains(menu->geometry()))
        out << QStringLiteral("outside its screen: %1: at %2,%3 %4x%5").arg(name)
                   .arg(menu->x()).arg(menu->y()).arg(menu->width()).arg(menu->height());
    out.removeDuplicates();
    out.sort();
    return out;
}

QString describeWidget(const QWidget* widget)
{
    // Null is allowed, so the "not shown" findings can be built without a test of their own.
    if (!widget)
        return QStringLiteral("(none)");
    QString out = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        out += QLatin1Char(' ') + widget->objectName();
    // A button okButton on a page in a dialog reads "QPushButton okButton in page/dialog", nearest
    // first. Names that start with "qt_" are Qt's inner parts and help nobody find the widget. The
    // walk ends at the window or after four names. Two unnamed siblings of one class read the
    // same, and equal findings about them fall together into one line.
    QStringList ancestors;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
            ancestors << w->objectName();
        if (w->isWindow() || ancestors.size() == 4)
            break;
    }
    if (!ancestors.isEmpty())
        out += QStringLiteral(" in ") + ancestors.join(QLatin1Char('/'));
    return out;
}

QStringList layoutFindings(QWidget* top, const SLayoutCheckOptions& options)
{
    QStringList out;
    if (!top || !top->isVisible())
        return {QStringLiteral("not shown: %1").arg(describeWidget(top))};
    // Lets pending layout requests run first. Sizes read before that could be those from before
    // the last change of the contents.
    QCoreApplication::processEvents();
    QList<QWidget*> widgets {top};
    widgets += top->findChildren<QWidget*>();
    for (QWidget* widget : qAsConst(widgets)) {
        // Hidden pages of a stack and other windows are left out here, so only what can be seen in
        // top now is judged; a test has to switch pages and call again for the others.
        if (!shownBelow(widget, top) || ignored(widget, top, options))
            continue;
        checkText(widget, out);
        if (auto* edit = qobject_cast<const QLineEdit*>(widget); edit && options.checkFieldTexts)
            checkLineEdit(edit, out);
        checkEmptyArea(widget, out);
        // Top is excluded because its own parent is outside what was asked about.
        if (widget != top)
            checkInsideParent(widget, out);
    }
    if (options.openComboPopups) {
        // An open popup may make the window drop widgets of its own.
        QList<QPointer<QComboBox>> boxes;
        for (QWidget* widget : qAsConst(widgets)) {
            if (auto* box = qobject_cast<QComboBox*>(widget))
                boxes << box;
        }
        // Each pointer is tested again when its turn comes: opening an earlier popup may have
        // deleted, hidden or covered up this box.
        for (QComboBox* box : qAsConst(boxes)) {
            if (box && shownBelow(box, top) && !ignored(box, top, options))
                checkComboPopup(box, out);
        }
        // The old list may hold widgets that the popups made the window delete. The contrast loop
        // below would follow dead pointers, so the list is gathered afresh.
        widgets = QList<QWidget*> {top} + top->findChildren<QWidget*>();
    }
    if (options.checkContrast) {
        // The whole window is grabbed once and shared by all labels, so a label without a ground
        // of its own is seen on that of the widgets behind it. This comes after the popups are
        // closed.
        QWidget* window = top->window();
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QWidget* widget : qAsConst(widgets)) {
            auto* label = qobject_cast<QLabel*>(widget);
            if (label && shownBelow(label, top) && !ignored(label, top, options))
                checkContrast(label, window, picture, options.minimumContrast, out);
        }
    }
    out.removeDuplicates();
    out.sort();
    return out;
}

namespace {

// The shown Qt Quick views below top, each with a fresh frame: its items
// polished and laid out as the user sees them.
QList<QQuickWidget*> shownQuickViews(QWidget* top)
{
    QList<QQuickWidget*> shown;
    QList<QQuickWidget*> views = top->findChildren<QQuickWidget*>();
    // findChildren() does not return the widget it is called on, so top is added by hand when it
    // is a Quick view itself.
    if (auto* self = qobject_cast<QQuickWidget*>(top))
        views.prepend(self);
    for (QQuickWidget* view : qAsConst(views)) {
        // A view has no root object until its scene has loaded. Leaving it out here is what lets
        // the callers pass rootObject() on without a test for null.
        if (!shownBelow(view, top) || !view->rootObject())
            continue;
        // The picture is thrown away. Grabbing renders a frame, and with it the scene is polished,
        // so text sizes and positions are up to date when they are read.
        view->grabFramebuffer();
        shown << view;
    }
    QCoreApplication::processEvents();
    return shown;
}

} // namespace

QStringList overlayLabelFindings(QWidget* top, double minimumGap)
{
    if (!top || !top->isVisible())
        return {QStringLiteral("not shown: %1").arg(describeWidget(top))};
    QStringList out;
    // Each view is judged by itself, since scene coordinates start anew in every view. Texts of
    // two views are never compared with one another.
    for (QQuickWidget* view : shownQuickViews(top)) {
        checkValueTexts(describeWidget(view), valueTexts(view->rootObject()), minimumGap, out);
        checkValueCrossings(describeWidget(view), view->rootObject(), out);
    }
    out.removeDuplicates();
    out.sort();
    return out;
}

QStringList overlayLabelFindings(QQuickItem* root, const QString& where, double minimumGap)
{
    QStringList out;
    // No widget is known here, so no fresh frame is made: the caller has to see to it that the
    // scene is laid out. Crossed texts are not looked for either; overlayCrossingFindings() does
    // that for a bare root.
    if (root)
        checkValueTexts(where, valueTexts(root), minimumGap, out);
    out.removeDuplicates();
    out.sort();
    return out;
}

QStringList overlayCrossingFindings(QQuickItem* root, const QString& where)
{
    QStringList out;
    if (root)
        checkValueCrossings(where, root, out);
    // Sorted but not freed of duplicates: two texts with the same words, place and number of lines
    // give two equal entries.
    out.sort();
    return out;
}

QVector<SOverlayValueText> overlayValueTextsAt(QQuickItem* root)
{
    // The records are a snapshot of the scene at this moment. A null root gives an empty list.
    return root ? valueTexts(root) : QVector<SOverlayValueText>();
}

QStringList overlayLabelFindings(const QVector<SOverlayValueText>& texts, const QImage& picture, double scale,
                                 const QString& where, double minimumGap)
{
    QStringList out;
    // Works on texts gathered earlier, so they and the picture must belong to the same frame and
    // the scale must fit both. The host in a record is only compared here and not followed, so the
    // scene itself need not exist any more.
    checkValueTexts(where, texts, minimumGap, out);
    checkValueContrast(where, texts, picture, scale, kValueContrast, out);
    out.removeDuplicates();
    out.sort();
    return out;
}

QStringList overlayValueTexts(QQuickItem* root)
{
    QStringList out;
    if (root) {
        // The texts keep the order of the items in the scene, and equal ones stay in the list, so
        // a test can count them.
        for (const SValueText& text : valueTexts(root))
            out << text.text;
    }
    return out;
}

QStringList overlayValueTexts(QWidget* top)
{
    QStringList out;
    // An empty list and not a "not shown" line, because callers would take that line for a value
    // text.
    if (!top || !top->isVisible())
        return out;
    for (QQuickWidget* view : shownQuickViews(top)) {
        for (const SValueText& text : valueTexts(view->rootObject()))
            out << text.text;
    }
    return out;
}

namespace {

// Where a text item draws its text: its content size placed by its alignment
// inside the item, in scene pixels.
QRectF drawnTextRect(const QQuickItem* text)
{
    const QSizeF content(text->property("contentWidth").toReal(), text->property("contentHeight").toReal());
    // The effective alignment already takes a mirrored layout into account, which the plain
    // property does not. Its values are those of the Qt alignment flags, so they can be tested as
    // bits.
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    // Left and top alignment need no branch, as the text then starts at 0. A text 80 px wide in an
    // item of 200 px starts at 60 when centred and at 120 when aligned to the right. Text wider
    // than its item gets a negative start, which is right: it hangs over on that side.
    qreal x = 0;
    qreal y = 0;
    if (horizontal & Qt::AlignRight)
        x = text->width() - content.width();
    else if (horizontal & Qt::AlignHCenter)
        x = (text->width() - content.width()) / 2;
    if (vertical & Qt::AlignBottom)
        y = text->height() - content.height();
    else if (vertical & Qt::AlignVCenter)
        y = (text->height() - content.height()) / 2;
    return text->mapRectToScene(QRectF(QPointF(x, y), content));
}

} // namespace

QStringList viewFrameTextFindings(QWidget* top)
{
    if (!top || !top->isVisible())
        return {QStringLiteral("not shown: %1").arg(describeWidget(top))};
    QStringList out;
    for (QQuickWidget* view : shownQuickViews(top)) {
        QVector<const QQuickItem*> texts;
        for (QQuickItem* item : itemsBelow(view->rootObject())) {
            if (item->objectName() != QLatin1String("titleText") && item->objectName() != QLatin1String("informationText"))
                continue;
            if (!item->isVisible() || item->property("text").toString().trimmed().isEmpty())
                continue;
            // Opacity is kept for each item alone, so the chain up to the root has to be walked: a
            // title with opacity 1 inside a panel faded to 0 cannot be seen.
            bool shown = true;
            for (const QQuickItem* up = item; shown && up; up = up->parentItem())
                shown = up->isVisible() && up->opacity() > 0;
            if (shown)
                texts << item;
        }
        // All pairs of one view are compared, whichever frame they belong to. Rectangles that only
        // share an edge do not intersect and give no finding.
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j) {
                const QRectF a = drawnTextRect(texts[i]);
                const QRectF b = drawnTextRect(texts[j]);
                if (!a.intersects(b))
                    continue;
                out << QStringLiteral("%1: %2 at %3 and %4 at %5 lie on one another")
                           .arg(describeWidget(view), shortText(texts[i]->property("text").toString()), rectText(a),
                                shortText(texts[j]->property("text").toString()), rectText(b));
            }
    }
    out.removeDuplicates();
    out.sort();
    return out;
}

namespace {

// Fewest pixels at the contrast asked for that a picture or a text draws.
constexpr int kButtonInk = 4;
// A disabled button is spared the contrast of the others, not the showing.
constexpr double kDisabledContrast = 1.5;

// Where a button draws its picture and text: a push button's contents (inside
// its border and padding), a tool button inside its frame, a check box's or
// radio button's indicator. A button whose padding leaves no room is looked
// at inside its border, where nothing is drawn then.
QRect buttonContents(const QAbstractButton* button)
{
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        const QStyleOptionButton option = pushButtonOption(push);
        const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        // Below 4 px in either direction the style's answer gives too little to count pixels in,
        // so the wider area inside the border is taken.
        if (contents.width() >= 4 && contents.height() >= 4)
            return contents;
        return button->rect().adjusted(4, 4, -4, -4);
    }
    if (qobject_cast<const QToolButton*>(button))
        return button->rect().adjusted(3, 3, -3, -3);
    // For check boxes, radio buttons and other classes the whole face is searched.
    // buttonFindings() passes check boxes and radio buttons on only when they have no text, so no
    // text mixes with the indicator.
    return button->rect();
}

struct SButtonInk
{
    QRgb ground = 0;
    int drawn = 0;    // pixels that differ from the ground at all
    int readable = 0; // pixels at the contrast asked for
    double best = 1.0;
    int left = 0;     // the columns they span
    // Together with left 0 this makes the span right - left + 1 come to 0 as long as no readable
    // pixel was found.
    int right = -1;
};

// The button as it is drawn now, grabbed through its window so that a button
// without a ground of its own shows its parent's.
SButtonInk buttonInk(QAbstractButton* button, double minimum)
{
    QWidget* window = button->window();
    // The place of the button in its window, as the window is what gets grabbed. buttonFindings()
    // has already made sure that nothing covers the button and that it lies wholly inside.
    const QRect where(button->mapTo(window, QPoint(0, 0)), button->size());
    QImage grab = window->grab(where).toImage().convertToFormat(QImage::Format_RGB32);
    // On a screen with a device pixel ratio above 1 the grab is larger than the button. Bringing
    // it to the button's size lets the rectangles from buttonContents() be used as pixel
    // positions.
    if (grab.size() != button->size())
        grab = grab.scaled(button->size());
    // The outer 2 px are left out of the count for the ground, so the border does not weigh in. A
    // button of 8 px or less is taken whole, as little would be left of it otherwise.
    const QRect face = button->width() > 8 && button->height() > 8 ? grab.rect().adjusted(2, 2, -2, -2) : grab.rect();
    QHash<QRgb, int> counts;
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x)
            ++counts[grab.pixel(x, y)];
    SButtonInk ink;
    // The most frequent colour of the face is the ground. This fits as long as picture and text
    // cover less of the button than its plain surface.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ink.ground = it.key();
        }
    const QColor ground(ink.ground);
    // Each colour is worked out once. Ground pixels make up the bulk of the area and would
    // otherwise repeat the same sum.
    QHash<QRgb, double> ratios;
    const QRect contents = buttonContents(button) & grab.rect();
    for (int y = contents.top(); y <= contents.bottom(); ++y)
        for (int x = contents.left(); x <= contents.right(); ++x) {
            const QRgb pixel = grab.pixel(x, y);
            auto ratio = ratios.find(pixel);
            if (ratio == ratios.end())
                ratio = ratios.insert(pixel, contrastRatio(QColor(pixel), ground));
            // Adds one when the test holds. The limit a little above 1 keeps tiny differences,
            // such as those of a gradient in the face, from passing for something drawn.
            ink.drawn += ratio.value() >= 1.04;
            if (ratio.value() >= minimum) {
                // The count is raised inside the condition: for the first readable pixel it was
                // still 0 and left takes x as it is, later it takes the smaller of the two.
                // Without this the initial 0 would remain the minimum for ever.
                ink.left = ink.readable++ ? std::min(ink.left, x) : x;
                ink.right = std::max(ink.right, x);
            }
            ink.best = std::max(ink.best, ratio.value());
        }
    return ink;
}

// A state a button can take, set and taken back.
struct SButtonState
{
    // Plain function pointers, so the states fit in a constant table. Whatever set(button, true)
    // does, set(button, false) must undo, because the next state is grabbed from the same button.
    const char* name = nullptr;
    bool (*applies)(const QAbstractButton*) = nullptr;
    void (*set)(QAbstractButton*, bool on) = nullptr;
};

// As the pointer makes it: under the mouse, entered and hovered, and moved
// over (a push button that tracks the mouse is hovered only where it hits).
void setHovered(QAbstractButton* button, bool on)
{
    const QPoint inside = button->rect().center();
    const QPoint outside(-1, -1);
    const QPoint at = on ? inside : outside;
    if (on) {
        // The attribute is set before the events are sent, because a style reads it to decide on
        // the hovered look when the button repaints.
        button->setAttribute(Qt::WA_UnderMouse, true);
        QEnterEvent enter(inside, button->mapTo(button->window(), inside), button->mapToGlobal(inside));
        QApplication::sendEvent(button, &enter);
    }
    // Hover and move events carry the new position, and the hover event the old one too. For
    // taking the state back, the point at -1,-1 lies outside the button, so code that tests where
    // the pointer is finds it gone.
    QHoverEvent hover(on ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(at), QPointF(on ? outside : inside));
    QApplication::sendEvent(button, &hover);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(button->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    if (!on) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        // Cleared last, after the Leave event, in the reverse order of entering.
        button->setAttribute(Qt::WA_UnderMouse, false);
    }
}

// The other check state, with the button's and its group's signals blocked
// and their exclusiveness lifted while it lasts.
void setOtherCheckState(QAbstractButton* button, bool)
{
    // The second argument has no name because the call turns the state over either way. Two calls
    // in a row restore the button; a single one would leave it changed.
    QButtonGroup* group = button->group();
    const QSignalBlocker blockButton(button);
    // The group may be null, which QSignalBlocker accepts. Blocking both keeps slots of the
    // program from acting on a change that no user made.
    const QSignalBlocker blockGroup(group);
    // An exclusive group refuses to uncheck its checked button, and checking another one would
    // uncheck the first. With both kinds of exclusiveness lifted only this button changes.
    const bool exclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (group)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(!button->isChecked());
    // The old settings come back right after the change and not only at the end of the grab, so
    // each call leaves the group as it found it apart from the check state.
    button->setAutoExclusive(autoExclusive);
    if (group)
        group->setExclusive(exclusive);
}

// The first entry must stay first: checkButton() knows it by its address and takes its pixel count
// as the measure for the others. It also tells the check state entry by its function and the
// disabled one by its name, so a change of either has to be made there as well.
const SButtonState kButtonStates[] = {
    {"as shown", [](const QAbstractButton*) { return true; }, [](QAbstractButton*, bool) {}},
    {"hovered", [](const QAbstractButton* b) { return b->isEnabled(); }, setHovered},
    {"pressed", [](const QAbstractButton* b) { return b->isEnabled(); },
     [](QAbstractButton* b, bool on) { b->setDown(on); }},
    {"with the other check state", [](const QAbstractButton* b) { return b->isCheckable(); }, setOtherCheckState},
    // A focused button would hand its focus on.
    {"disabled", [](const QAbstractButton* b) { return b->isEnabled() && !b->hasFocus(); },
     [](QAbstractButton* b, bool on) { b->setEnabled(!on); }},
};

// What a button draws of its own: its picture (icon, arrow, the skin's image
// or what it paints), its text, or both.
void drawnParts(const QAbstractButton* button, bool& picture, bool& text)
{
    picture = !button->icon().isNull();
    text = !button->text().isEmpty();
    if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        Qt::ToolButtonStyle style = tool->toolButtonStyle();
        // The style decides here, so its answer is put in before the tests below. Left as it is,
        // this value would match neither of them and both parts would be expected.
        if (style == Qt::ToolButtonFollowStyle)
            style = Qt::ToolButtonStyle(tool->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
        picture = picture || tool->arrowType() != Qt::NoArrow;
        // An icon-only button without a picture keeps its text in the check, and a text-only one
        // without text keeps its picture. So a button is not left with nothing to look for.
        if (style == Qt::ToolButtonIconOnly && picture)
            text = false;
        else if (style == Qt::ToolButtonTextOnly && text)
            picture = false;
    }
    // A button with neither icon nor text may paint itself or get an image from a style sheet. It
    // is expected to show something, so an empty one is reported and not passed over.
    if (!text)
        picture = true;
}

void checkButton(QAbstractButton* button, double minimum, QStringList& out)
{
    bool picture = false;
    bool text = false;
    drawnParts(button, picture, text);
    struct SPart
    {
        const char* name = nullptr;
        bool drop = false; // the other part is taken away while this one is grabbed
    };
    // A button with both parts is looked at twice, each time with the other part removed.
    // Otherwise a clear text would hide that the icon beside it cannot be seen.
    QVector<SPart> parts;
    if (picture)
        parts << SPart {"picture", text};
    if (text)
        parts << SPart {"text", picture};
    for (const SPart& part : qAsConst(parts)) {
        const bool isPicture = qstrcmp(part.name, "picture") == 0;
        // Both are kept before either is removed: they are put back after the last state, and the
        // label also serves to measure how wide the text should be.
        const QString label = button->text();
        const QIcon icon = button->icon();
        if (part.drop && isPicture)
            button->setText(QString());
        else if (part.drop)
            button->setIcon(QIcon());
        int shown = 0;
        for (const SButtonState& state : kButtonStates) {
            if (!state.applies(button))
                continue;
            // A button that was disabled from the start is judged mildly in all its states, not
            // just in the entry of that name.
            const bool disabled = qstrcmp(state.name, "disabled") == 0 || !button->isEnabled();
            // A minimum of 3.0 falls to 1.5 for a disabled button. The smaller of the two is
            // taken, so a caller that asks for less than 1.5 does not get a stricter test here.
            const double contrast = disabled ? std::min(minimum, kDisabledContrast) : minimum;
            state.set(button, true);
            // The grab happens between setting the state and taking it back, and everything after
            // works on the counted numbers alone, so the button is back to normal before the
            // result is judged.
            const SButtonInk ink = buttonInk(button, contrast);
            state.set(button, false);
            const bool first = &state == &kButtonStates[0];
            if (first)
                shown = ink.readable;
            // The other check state is another picture (an empty box for a ticked one).
            const bool checkState = state.set == setOtherCheckState;
            // If 80 readable pixels were counted as shown, the hovered button needs 80 / 4 = 20
            // and the disabled one 80 / 8 = 10. From 12 pixels the quarter would be 3, so the
            // floor of 4 applies. The state as shown and the other check state have only the
            // floor.
            const int needed = first || checkState ? kButtonInk : std::max(kButtonInk, shown / (disabled ? 8 : 4));
            // A text cut to a sliver of itself reads as another.
            const int wide = isPicture ? 0 : mnemonicTextWidth(button->fontMetrics(), label);
            // A text 60 px wide must span at least 30 px of readable columns. For a picture the
            // width asked for is 0, so only the number of pixels decides.
            if (ink.readable >= needed && ink.right - ink.left + 1 >= wide / 2)
                continue;
            // Three causes are told apart below: enough pixels but too narrow a span, hardly a
            // pixel that differs from the ground, or something drawn that is too faint or too
            // small.
            const QString where = QStringLiteral("button: %1: %2 %3: ")
                                      .arg(describeWidget(button), QLatin1String(part.name), QLatin1String(state.name));
            if (ink.readable >= needed)
                out << where + QStringLiteral("cut to %1 px of its %2").arg(ink.right - ink.left + 1).arg(wide);
            else if (ink.drawn < kButtonInk)
                out << where + QStringLiteral("nothing drawn on %1").arg(QColor(ink.ground).name());
            else
                out << where
                           + QStringLiteral("%1 px at %2:1 on %3, %4 needed; at best %5:1")
                                 .arg(ink.readable)
                                 .arg(contrast)
                                 .arg(QColor(ink.ground).name())
                                 .arg(needed)
                                 .arg(ink.best, 0, 'f', 1);
        }
        // Undoes the removal made before the states were run. It has to come before the next part
        // is looked at, which saves label and icon anew and would otherwise save the emptied ones.
        if (part.drop && isPicture)
            button->setText(label);
        else if (part.drop)
            button->setIcon(icon);
    }
}

} // namespace

QStringList buttonFindings(QWidget* top, const QStringList& ignoredNames, double minimumContrast)
{
    if (!top || !top->isVisible())
        return {QStringLiteral("not shown: %1").arg(describeWidget(top))};
    QCoreApplication::processEvents();
    // Made only to hand the names to ignored(), so naming a container leaves out the buttons
    // inside it here too.
    SLayoutCheckOptions options;
    options.ignoredNames = ignoredNames;
    QList<QAbstractButton*> buttons = top->findChildren<QAbstractButton*>();
    if (auto* self = qobject_cast<QAbstractButton*>(top))
        buttons.prepend(self);
    QStringList out;
    for (QAbstractButton* button : qAsConst(buttons)) {
        // Scrolled out of sight or covered in part, its picture is not what the window shows.
        if (!shownBelow(button, top) || ignored(button, top, options) || button->width() < 4 || button->height() < 4
            || button->visibleRegion().boundingRect() != button->rect()
            || !button->window()->rect().contains(QRect(button->mapTo(button->window(), QPoint(0, 0)), button->size())))
            continue;
        // A check box or radio button with a text draws indicator and label in one area, where the
        // label's pixels would stand in for a missing indicator. Only bare indicators go on.
        const bool indicator = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        if (indicator && !button->text().isEmpty())
            continue;
        // Alters the button for a short time, but puts its states, text and icon back before the
        // next button is taken.
        checkButton(button, minimumContrast, out);
    }
    out.removeDuplicates();
    out.sort();
    return out;
}

} // namespace ktest
