// Thumbnail lists: height fitting, cell painting, drags and drops, sizes.
#include "buttonpicture.h"
#include "ctestenvironment.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetdelegate.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "sconsultcontent.h"

#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// Builds the record the tests put into lists. Slot 0 of the URL list gets the text plus ".dcm", so
// thumb("A") carries "A.dcm" there. Slot 7 is filled only when a local path is given; the drag
// tests look for that path in the payload.
SThumbnailInfo thumb(const QString& text, int kind = 0, const QString& localPath = QString())
{
    SThumbnailInfo info;
    // The kind travels in the id field: callers pass values such as SThumbnailInfo::kHidden or
    // kRecordsetImageSlot, and these decide how the delegate paints the cell.
    info.id = kind;
    info.text = text;
    info.name = text;
    info.setUrlText(0, text + QStringLiteral(".dcm"));
    if (!localPath.isEmpty())
        info.setUrlText(7, localPath);
    return info;
}

// Drag events cannot be sent to a widget from outside a drag; the test
// calls the list's handlers itself.
class CProbeList : public CThumbnailListWidget
{
public:
    using CThumbnailListWidget::dragMoveEvent;
    using CThumbnailListWidget::insertDropped;
};

QColor pixelAt(const QImage& image, const QPoint& p)
{
    // QColor built from a QRgb ignores the alpha byte and is opaque, so the result compares equal
    // to colours written as "#rrggbb".
    return QColor(image.pixel(p));
}

// Paints one cell of a list straight through the delegate.
QImage paintCell(CThumbnailListWidgetDelegate& delegate, const QModelIndex& index, QStyle::State state,
                 const QSize& size = QSize(160, 160))
{
    // The white ground differs from the cell fill #bfbfbf, so a spot the delegate leaves unpainted
    // is not mistaken for a filled one. The default size of 160 by 160 is a cell at ratio 1.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    // State_Enabled is added here, so callers pass only the bits that vary: hovered, selected or
    // none.
    option.state = state | QStyle::State_Enabled;
    delegate.paint(&painter, option, index);
    // The painter has to let go of the image before the image is returned, since a paint device
    // should not be copied or handed on while a painter is active on it.
    painter.end();
    return image;
}

} // namespace

// Every slot builds its own widgets, so the tests do not depend on each other. The expected
// colours and pixel offsets are those of a default SThumbnailStyle; a change of its colours,
// spacing or caption height has to be followed here. Tests on a shown widget wait for exposure and
// layout, while tests on the delegate alone paint into an image.
class TestThumbnailList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before the other slots and fixes the default locale, so that text formatted
        // through it does not depend on the machine.
        QLocale::setDefault(QLocale::c());
    }

    void heightFitting()
    {
        // The third argument can hand in a list, as the drag tests do. With null the widget still
        // has one, which listWidget() returns.
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, nullptr);
        widget.resize(700, 600);
        CThumbnailListWidget* list = widget.listWidget();
        // The widget must be visible before heights are checked, because a hidden list is not
        // fitted; hiddenListKeepsItsHeight() covers that case.
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(list->height(), 10); // empty

        for (int i = 0; i < 3; ++i)
            widget.addItem(thumb(QStringLiteral("Image%1").arg(i)));
        // Three cells need 3 * 160 = 480 of the 700 pixels, so one row is enough. The QTRY form
        // keeps the event loop running until the height has followed the added items.
        QTRY_COMPARE(list->height(), 160); // one row of 160-pixel cells
        for (int i = 3; i < 6; ++i)
            widget.addItem(thumb(QStringLiteral("Image%1").arg(i)));
        // Six cells would need 960 pixels, more than the widget's width, so they wrap into two
        // rows: 2 * 160 = 320.
        QTRY_COMPARE(list->height(), 320);

        // A visible horizontal scroll bar adds its height and 2.
        widget.setWrapping(false);
        // With wrapping off the six cells form a single row, so the height goes back to one cell
        // plus the bar. The policy keeps the bar shown whether or not the row overflows.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The height is asked for twice. This first request follows the changed policy; the second
        // comes once the bar is known to be visible, since only a visible bar is counted.
        emit list->signalCalcHeight();
        QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
        emit list->signalCalcHeight();
        // With a bar 16 pixels high, for example, this would be 160 + 16 + 2 = 178.
        QCOMPARE(list->height(), 160 + list->horizontalScrollBar()->height() + 2);
    }

    void hiddenListKeepsItsHeight()
    {
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, nullptr);
        widget.resize(700, 600);
        CThumbnailListWidget* list = widget.listWidget();
        // 42 is a height that fitting does not give for an empty list (10) or for one row (160),
        // so any fitting would show.
        list->setFixedHeight(42);
        widget.addItem(thumb(QStringLiteral("A")));
        emit list->signalCalcHeight();
        // Lets queued work run, so that a delayed fitting would also be noticed before the height
        // is compared.
        QCoreApplication::processEvents();
        QCOMPARE(list->height(), 42);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Showing the widget is enough to bring the fitting about: no further height request is
        // sent, yet the list goes from 42 to one row.
        QTRY_COMPARE(list->height(), 160);
    }

    void selectedCellColours()
    {
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, nullptr);
        widget.resize(700, 400);
        widget.addItem(thumb(QStringLiteral("Plain")));
        widget.addItem(thumb(QStringLiteral("Chosen")));
        // The hidden item still takes a place in the grid. The test needs its rectangle to show
        // that nothing is painted there.
        widget.addItem(thumb(QStringLiteral("Hidden"), SThumbnailInfo::kHidden));
        CThumbnailListWidget* list = widget.listWidget();
        list->item(1)->setSelected(true);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_COMPARE(list->height(), 160);
        // The viewport is grabbed and not the list, because visualItemRect() gives viewport
        // coordinates; a frame around the list would shift every sample.
        const QImage shot = list->viewport()->grab().toImage();
        const QRect chosen = list->visualItemRect(list->item(1));
        const QRect hidden = list->visualItemRect(list->item(2));

        // Frame pen (2 px) on the frame rectangle, fill inside.
        QCOMPARE(pixelAt(shot, chosen.topLeft() + QPoint(1, 40)), QColor(QStringLiteral("#26805c")));
        QCOMPARE(pixelAt(shot, chosen.topLeft() + QPoint(40, 1)), QColor(QStringLiteral("#26805c")));
        QCOMPARE(pixelAt(shot, chosen.topLeft() + QPoint(40, 40)), QColor(QStringLiteral("#92cbb3")));
        // The cell keeps the spacing free at the right and bottom.
        const QColor base = pixelAt(shot, QPoint(shot.width() - 2, 2));
        // Three cells end at x = 480, so the top right corner of the viewport shows the bare
        // background, and base is read there. With a spacing of 6, the columns from 160 - 6 = 154
        // to 159 of a cell stay free, and 157 lies among them.
        QCOMPARE(pixelAt(shot, chosen.topLeft() + QPoint(157, 40)), base);
        // The plain cell has the normal fill.
        const QRect plain = list->visualItemRect(list->item(0));
        QCOMPARE(pixelAt(shot, plain.topLeft() + QPoint(40, 40)), QColor(QStringLiteral("#bfbfbf")));
        // A kind-3 cell paints nothing.
        for (const QPoint& p : {QPoint(1, 40), QPoint(40, 40), QPoint(80, 150)})
            QCOMPARE(pixelAt(shot, hidden.topLeft() + p), base);
    }

    void dropInvitation()
    {
        // The list is never shown and only supplies the model index. The delegate is not installed
        // on it; paintCell() calls it directly, so hovering is just a state bit and needs no
        // mouse.
        CThumbnailListWidget list;
        CThumbnailListWidgetDelegate delegate(SThumbnailStyle(), nullptr);
        auto* item = new CThumbnailListWidgetItem(thumb(QString(), SThumbnailInfo::kRecordsetImageSlot));
        list.addItem(item); // the list owns it
        const QModelIndex index = list.model()->index(0, 0);

        const QImage invitation = paintCell(delegate, index, QStyle::State_MouseOver);
        const QImage notHovered = paintCell(delegate, index, QStyle::State_None);
        // The disabled look belongs to the delegate and not to the item. It stays on for the
        // paintings that follow until it is switched off further down.
        delegate.setDisabledLook(true);
        const QImage disabled = paintCell(delegate, index, QStyle::State_MouseOver);

        // The picture stands centred above the button: its accent border.
        const QPixmap picture(QStringLiteral(":/images/ic/ic_dragdropfile.png"));
        QVERIFY(!picture.isNull());
        QSize button;
        // With a null painter the call serves only to measure: the button's size comes back
        // through the last argument, and the layout below is worked out from it.
        CThumbnailListWidgetDelegate::drawButton(nullptr, QStringLiteral("Choose File"), QString(), QPoint(), &button);
        const int area = 160 - SThumbnailStyle().captionHeight;
        // Picture, a gap of 10 and button are centred as one block in the part of the cell above
        // the caption. With an area of 142, a picture 60 high and a button 24 high, top would be
        // (142 - 94) / 2 = 24.
        const int top = (area - (picture.height() + button.height() + 10)) / 2;
        // The sample point lies 10 pixels in from the picture's left edge and 20 below its top, on
        // the border drawn in the accent colour. A different picture file would need another
        // point.
        const QPoint border((160 - picture.width()) / 2 + 10, top + 20);
        QCOMPARE(pixelAt(invitation, border), QColor(38, 128, 92));
        // Without the invitation the same spot shows the normal cell fill, both when the mouse is
        // elsewhere and with the disabled look.
        QCOMPARE(pixelAt(notHovered, border), QColor(QStringLiteral("#bfbfbf")));
        QCOMPARE(pixelAt(disabled, border), QColor(QStringLiteral("#bfbfbf")));
        // The button is drawn below the picture, and only with the invitation.
        const QRect buttonRect((160 - button.width()) / 2, top + picture.height() + 10, button.width(), button.height());
        // Compares two paintings inside the button's rectangle only. QRect::right() and bottom()
        // are the last column and row within the rectangle, hence the "<=" in both loops.
        auto differs = [&](const QImage& a, const QImage& b) {
            for (int y = buttonRect.top(); y <= buttonRect.bottom(); ++y)
                for (int x = buttonRect.left(); x <= buttonRect.right(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        return true;
            return false;
        };
        // Both images were painted as hovered, so the disabled look is the only thing that can
        // account for the difference.
        QVERIFY(differs(invitation, disabled));
        // This compares whole images: with the disabled look, hovering leaves no trace anywhere in
        // the cell.
        QVERIFY(disabled == paintCell(delegate, index, QStyle::State_None));

        // A slot with a file is no invitation.
        item->setData(CThumbnailListWidgetDelegate::kContentRole, QStringLiteral("img.dcm"));
        // The disabled look has to go first, or it alone would suppress the invitation and the
        // check would say nothing about the slot's content.
        delegate.setDisabledLook(false);
        QCOMPARE(pixelAt(paintCell(delegate, index, QStyle::State_MouseOver), border), QColor(QStringLiteral("#bfbfbf")));
    }

    void marks()
    {
        CThumbnailListWidget list;
        CThumbnailListWidgetDelegate delegate(SThumbnailStyle(), nullptr);
        auto* item = new CThumbnailListWidgetItem(thumb(QString()));
        list.addItem(item); // the list owns it
        const QModelIndex index = list.model()->index(0, 0);
        // The two sample points come to (6, 21) and (11, 12). Both are read in the unmarked cell
        // first, to show that they have the plain fill until a mark covers them.
        const QPoint movie(2 + 2 + 2, 2 + 2 + 17); // inside the mark, clear of the play sign and the star
        const QPoint favourite(2 + 9, 2 + 10);    // the star's centre
        const QImage plain = paintCell(delegate, index, QStyle::State_None);
        QCOMPARE(pixelAt(plain, movie), QColor(QStringLiteral("#bfbfbf")));
        QCOMPARE(pixelAt(plain, favourite), QColor(QStringLiteral("#bfbfbf")));

        consultds::SConsultContent content;
        content.nContentType = consultds::SConsultContent::eImage;
        item->setData(CThumbnailListWidgetDelegate::kContentRole, QVariant::fromValue(content));
        // An item with image content must look exactly like one without content, pixel for pixel.
        QCOMPARE(paintCell(delegate, index, QStyle::State_None), plain); // only videos are marked
        content.nContentType = consultds::SConsultContent::eVideo;
        // The item holds a copy of the content inside the QVariant, so changing the type in the
        // local variable is not enough; the value has to be stored again.
        item->setData(CThumbnailListWidgetDelegate::kContentRole, QVariant::fromValue(content));
        item->setData(CThumbnailListWidgetDelegate::kFavoriteRole, true);
        const QImage marked = paintCell(delegate, index, QStyle::State_None);
        // The fill #bfbfbf has a grey value of 191, so a value below 90 can only come from the
        // dark mark.
        QVERIFY(qGray(marked.pixel(movie)) < 90);
        const QColor star = pixelAt(marked, favourite);
        // Much red with little blue means a yellow or orange star. The plain fill fails both
        // halves with 191 in each channel.
        QVERIFY2(star.red() > 200 && star.blue() < 90, qPrintable(star.name()));
    }

    // The caption reads at 4.5:1 on its band in each state, over a white and
    // over a black picture.
    void captionsReadable_data()
    {
        // The state travels as an int and is turned back into a QStyle::State just before
        // painting.
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("picture");
        const QPair<const char*, int> states[] = {{"normal", int(QStyle::State_None)},
                                                  {"hovered", int(QStyle::State_MouseOver)},
                                                  {"selected", int(QStyle::State_Selected)},
                                                  {"selected, hovered", int(QStyle::State_Selected | QStyle::State_MouseOver)}};
        // Four states times two pictures give eight rows, each with its own name, such as
        // "hovered, black".
        for (const auto& [name, state] : states) {
            QTest::addRow("%s, white", name) << state << QColor(Qt::white);
            QTest::addRow("%s, black", name) << state << QColor(Qt::black);
        }
    }
    void captionsReadable()
    {
        QFETCH(int, state);
        QFETCH(QColor, picture);
        CThumbnailListWidget list;
        CThumbnailListWidgetDelegate delegate(SThumbnailStyle(), nullptr);
        SThumbnailInfo info = thumb(QStringLiteral("Lateral"));
        // The picture is as large as the cell, so it also lies under the caption band. The band is
        // not opaque in the normal state (opacity 0.7), so the colour behind the text depends on
        // the picture, and white and black are the two extremes.
        info.image = QImage(160, 160, QImage::Format_RGB32);
        info.image.fill(picture);
        list.addItem(new CThumbnailListWidgetItem(info)); // the list owns it
        const QImage cell = paintCell(delegate, list.model()->index(0, 0), QStyle::State(state));
        // This is the inner part of the band: x = 6, y = 137, 142 wide and 14 high. The full band,
        // as captions() works it out, starts at (2, 135) and is 150 by 18; the margins of 4 and 2
        // keep its edges out of the measurement.
        const QRect band(2 + 4, 160 - 6 - 2 + 1 - 18 + 2, 160 - 2 * 2 - 6 - 8, 18 - 4);
        // The commonest colour is taken as the ground, as the letters cover less of the band than
        // the space around them.
        const QRgb ground = ktest::commonestColour(cell, band);
        // 1 is the lowest contrast ratio there is, that of a colour with itself.
        double best = 1;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x)
                best = qMax(best, ktest::contrastRatio(cell.pixel(x, y), ground));
        }
        // The best pixel counts and not the average: the smoothed edges of letters blend into the
        // ground and have lower ratios than the solid strokes.
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("at %1:1 on %2").arg(best, 0, 'f', 1).arg(QColor(ground).name())));
    }

    void captions()
    {
        CThumbnailListWidget list;
        CThumbnailListWidgetDelegate delegate(SThumbnailStyle(), nullptr);
        // Appends an item and returns the index of the new last row, so rows already handed out
        // keep their numbers.
        auto add = [&](const QString& text) {
            list.addItem(new CThumbnailListWidgetItem(thumb(text))); // the list owns it
            return list.model()->index(list.count() - 1, 0);
        };
        const QModelIndex photo3d = add(QStringLiteral("Photo_3D"));
        const QModelIndex shown = add(QStringLiteral("3D_Photo"));
        // The stored texts differ, but the painted cells must be identical: "Photo_3D" is shown as
        // "3D_Photo". Comparing pictures tests this without reading any text from the image.
        QCOMPARE(paintCell(delegate, photo3d, QStyle::State_Selected), paintCell(delegate, shown, QStyle::State_Selected));
        QCOMPARE(photo3d.data(Qt::ToolTipRole).toString(), QStringLiteral("3D_Photo"));

        // A long caption stays within 95 percent of the band, ending in an ellipsis.
        const QModelIndex longer = add(QStringLiteral("Cephalo_Lateral_with_a_very_long_caption_text"));
        const QImage cell = paintCell(delegate, longer, QStyle::State_Selected);
        // Gives 135 for the top of the band; its height is 18, so its last row is 152.
        const int bandTop = 160 - 6 - 2 + 1 - 18;
        const int bandLeft = 2;
        const int bandWidth = 160 - 2 * 2 - 6;
        // A point one pixel inside the band's corner, clear of the text, gives the band's own
        // colour to compare against.
        const QColor band = pixelAt(cell, QPoint(bandLeft + 1, bandTop + 1));
        // The bounds start out crossed, so the first text pixel sets both. If none is found,
        // rightmost stays at -1 and the check after the loops fails.
        int leftmost = cell.width();
        int rightmost = -1;
        for (int y = bandTop; y < bandTop + 18; ++y) {
            for (int x = bandLeft; x < bandLeft + bandWidth; ++x) {
                // Text counts as at least 61 grey levels brighter than the band, so this works
                // only in a state with light text on a darker band, here the selected one. Faint
                // edge pixels are passed over.
                if (qGray(cell.pixel(x, y)) > qGray(band.rgb()) + 60) {
                    leftmost = qMin(leftmost, x);
                    rightmost = qMax(rightmost, x);
                }
            }
        }
        QVERIFY(rightmost > 0);
        // The band is 160 - 4 - 6 = 150 wide, so the text may take up int(142.5) = 142 pixels.
        // Both outermost columns belong to the text, hence the + 1.
        QVERIFY2(rightmost - leftmost + 1 <= int(bandWidth * 0.95), qPrintable(QString::number(rightmost - leftmost)));
        // The lower bound is 120 pixels. It catches a caption that was cut far too short or
        // replaced by the ellipsis alone.
        QVERIFY(rightmost - leftmost + 1 >= int(bandWidth * 0.8)); // elided, not dropped
    }

    void dragWithinOneListChangesNothing()
    {
        // The probe list goes to the widget as its third argument, so the test works on the very
        // list that the widget fills and fits, with the handlers callable.
        auto* list = new CProbeList;
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, list);
        widget.resize(700, 400);
        for (const char* name : {"First", "Second", "Third"})
            widget.addItem(thumb(QString::fromLatin1(name)));
        widget.setDragDropMode(QAbstractItemView::DragDrop);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_COMPARE(list->height(), 160);

        // A whole drag from the first item: the list removes nothing.
        const QPoint from = list->visualItemRect(list->item(0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        // The move covers 8 + 8 = 16 pixels counted along both axes, more than Qt's default start
        // distance of 10, so the view takes it for a drag. The left button is passed as held, not
        // as newly pressed.
        QMouseEvent drag(QEvent::MouseMove, from + QPoint(8, 8), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drag); // the drag runs here
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(8, 8));
        QCOMPARE(list->count(), 3);

        // Its payload dropped back onto the list's last item.
        list->setCurrentRow(0);
        // The payload is made from the current selection, so the row has to be set first. The
        // caller owns the returned object.
        std::unique_ptr<QMimeData> payload(list->createDragMimeData());
        const QPoint onto = list->visualItemRect(list->item(2)).center();
        QDragMoveEvent move(onto, Qt::MoveAction, payload.get(), Qt::LeftButton, Qt::NoModifier);
        // The event is set to ignored beforehand, so it can only end up accepted if the handler
        // itself accepts it.
        move.ignore();
        list->dragMoveEvent(&move);
        QVERIFY(move.isAccepted()); // its own format
        // The first argument is the list the drag came from. When it is the target itself, nothing
        // may be inserted, even though the format is one the list accepts.
        list->insertDropped(list, payload.get(), onto);
        QCOMPARE(list->count(), 3);
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        // The count alone would not notice an item that had moved, so the order is compared as
        // well.
        QCOMPARE(texts, (QStringList{"First", "Second", "Third"}));
    }

    void dropsFromElsewhere()
    {
        CThumbnailWidget source(SThumbnailStyle(), nullptr, nullptr);
        source.addItem(thumb(QStringLiteral("A"), 0, QStringLiteral("/data/a.dcm")));
        // The blank in this path shows whether paths survive the way through URLs and back
        // unescaped.
        source.addItem(thumb(QStringLiteral("B"), 0, QStringLiteral("/data/b c.dcm")));
        CThumbnailListWidget* from = source.listWidget();
        auto* to = new CProbeList;
        CThumbnailWidget target(SThumbnailStyle(), nullptr, to);
        target.setDragDropMode(QAbstractItemView::DragDrop);
        target.addItem(thumb(QStringLiteral("Existing")));
        target.resize(600, 300);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        QTRY_COMPARE(to->height(), 160);

        // One selected item: its record, inserted at the item under the drop.
        from->setCurrentRow(1);
        // setCurrentRow() also selects the row, so exactly one item, "B", goes into the payload.
        std::unique_ptr<QMimeData> one(from->createDragMimeData());
        QVERIFY(one && one->hasFormat(QStringLiteral("KALVORA_THUMB_LIST_DATA")));
        // The drop point is the centre of row 0, so "B" takes that row and "Existing" moves down
        // to row 1.
        to->insertDropped(from, one.get(), to->visualItemRect(to->item(0)).center());
        QCOMPARE(to->count(), 2);
        QCOMPARE(to->item(0)->text(), QStringLiteral("B"));
        // The whole record arrives and not just the caption: slot 7 still holds the local path.
        QCOMPARE(static_cast<CThumbnailListWidgetItem*>(to->item(0))->itemData().urlText(7),
                 QStringLiteral("/data/b c.dcm"));
        // No item under the drop: row 0.
        to->insertDropped(from, one.get(), QPoint(590, 150));
        // The two cells present end at x = 320, so a point at x = 590 hits none. The same payload
        // is inserted a second time: an equal record already in the list does not stop it.
        QCOMPARE(to->count(), 3);
        QCOMPARE(to->item(0)->text(), QStringLiteral("B"));

        // Two selected items: only their local files, which a thumbnail list refuses.
        from->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Extended selection has to be set before this, because in single selection the second
        // setSelected() would drop the first item.
        from->item(0)->setSelected(true);
        from->item(1)->setSelected(true);
        std::unique_ptr<QMimeData> two(from->createDragMimeData());
        QVERIFY(!two->hasFormat(QStringLiteral("KALVORA_THUMB_LIST_DATA")));
        // The URLs follow the order of the items in the list, one for each, taken from slot 7.
        QCOMPARE(two->urls(), (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/data/a.dcm")),
                                           QUrl::fromLocalFile(QStringLiteral("/data/b c.dcm"))}));
        QDragMoveEvent move(QPoint(10, 10), Qt::MoveAction, two.get(), Qt::LeftButton, Qt::NoModifier);
        // Accepted beforehand, the opposite of the test above, so that the refusal must come from
        // the handler.
        move.accept();
        to->dragMoveEvent(&move);
        QVERIFY(!move.isAccepted());
        // Refusing the move is not the only barrier: insertDropped() called directly with the same
        // payload adds nothing either.
        to->insertDropped(from, two.get(), QPoint(10, 10));
        QCOMPARE(to->count(), 3);

        from->clearSelection();
        // With nothing selected there is no payload and the result is null, so a caller has to
        // check it before starting a drag.
        QVERIFY(!from->createDragMimeData());
    }

    void cellSizes_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QSize>("cell");
        // The ratio is kept between limits. 0.05 would give cells of 8 pixels but is raised to
        // 0.1, and 160 * 0.1 = 16; at the top 10.0 is lowered to 8, and 160 * 8 = 1280.
        QTest::newRow("smallest") << 0.05f << QSize(16, 16);
        QTest::newRow("one") << 1.0f << QSize(160, 160);
        QTest::newRow("largest") << 10.0f << QSize(1280, 1280);
    }
    void cellSizes()
    {
        QFETCH(float, ratio);
        QFETCH(QSize, cell);
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, nullptr);
        widget.setThumbnailRatio(ratio);
        QCOMPARE(widget.listWidget()->gridSize(), cell);
        // The grid of the list and the item size of the delegate must change together, or cells
        // would be painted at a size other than the one they are laid out with.
        QCOMPARE(widget.delegate()->itemSize(), cell);
    }

    void stepping()
    {
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, nullptr);
        widget.growThumbnails(10);
        widget.growThumbnails(10);
        // Each step multiplies the current ratio by 1 + 10 / 100, starting from 1. The steps
        // compound, so three of them give 1.331 and not 1.3.
        QCOMPARE(widget.growThumbnails(10), 1.1f * 1.1f * 1.1f);
        QCOMPARE(widget.thumbnailRatio(), 1.331f);
        for (int i = 0; i < 40; ++i)
            widget.shrinkThumbnails(50);
        // Halving from 1.331 gives 0.6655, 0.333 and 0.166; the fourth step would reach 0.083 and
        // is held at the lower limit of 0.1, where the remaining steps leave it.
        QCOMPARE(widget.thumbnailRatio(), 0.1f);
        widget.setThumbnailSize(100, 50);
        // A new base size brings the ratio back to 1, so the cells take exactly the given size,
        // which need not be square.
        QCOMPARE(widget.thumbnailRatio(), 1.0f);
        QCOMPARE(widget.listWidget()->gridSize(), QSize(100, 50));
    }

    void itemCaption()
    {
        // An invalid date adds no second line. The "Photo_3D" text is swapped here just as it is
        // in the painted caption.
        QCOMPARE(CThumbnailWidget::makeItemCaption(QStringLiteral("Photo_3D"), QDateTime()),
                 QStringLiteral("3D_Photo"));
        QCOMPARE(CThumbnailWidget::makeItemCaption(QStringLiteral("Panorama"),
                                                   QDateTime(QDate(2024, 3, 5), QTime(9, 30, 7))),
                 QStringLiteral("Panorama\n2024-03-05 09:30:07"));
    }

    void addOrUpdate()
    {
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, nullptr);
        widget.addItem(thumb(QStringLiteral("A")));
        SThumbnailInfo again = thumb(QStringLiteral("A"));
        // thumb() put "A.dcm" into this slot of the item already in the list, so the new record
        // matches it and updates it instead of adding a second one.
        again.setUrlText(0, QStringLiteral("A.DCM")); // slot 0 compared without case
        again.name = QStringLiteral("renamed");
        widget.addOrUpdateItem(again);
        QCOMPARE(widget.listWidget()->count(), 1);
        // The changed name reaches the item as its tool tip, which shows that the update was
        // carried out and not merely skipped as a duplicate.
        QCOMPARE(widget.listWidget()->item(0)->toolTip(), QStringLiteral("renamed"));
        QVERIFY(widget.removeItem(again));
        // The second removal finds no matching item and reports that by returning false.
        QVERIFY(!widget.removeItem(again));
    }
};

KALVORA_TEST_MAIN(TestThumbnailList)
#include "test_thumbnaillist.moc"
