// The layout lists: the "Show" check box, the layout tiles with their
// thumbnails and marks, the viewer's favourite item and the designer's table.
#include "buttonpicture.h"
#include "ccontrolitemlayout.h"
#include "ccontrolitemlayoutlist.h"
#include "clayoutitemdelegate.h"
#include "clayoutlistwidgetitem.h"
#include "clclayoutitem.h"
#include "clctableitemcheckbox.h"
#include "chttpclient.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "modaldriver.h"
#include "programfolders.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

// A thumbnail pair of one colour beside a layout file in its folder.
void writeThumbnails(const QString& layoutPath, QColor colour, bool focused = true)
{
    // The order of the pair is fixed: the first path is the normal picture, the second the focused
    // one. The writes below index into it, so a swapped order would store the pictures under each
    // other's names.
    const QStringList paths = CLayoutListWidgetItem::thumbnailPaths(layoutPath);
    // QImage::save creates no folders, so the layout folder has to exist before the first write.
    QDir().mkpath(QFileInfo(layoutPath).absolutePath());
    // The picture is 6 pixels smaller each way than the 136 x 118 tile the delegate asks for,
    // which leaves 3 pixels on each side when it is centred.
    QImage image(130, 112, QImage::Format_ARGB32);
    image.fill(colour);
    // A failing QVERIFY in a helper marks the running test as failed but returns from the helper
    // alone; the calling test goes on with its next line.
    QVERIFY(image.save(paths.at(0)));
    if (focused)
        QVERIFY(image.save(paths.at(1)));
}

// An editor whose replies the test sets through its public fields. It counts how often it was
// asked, so a test can tell "not asked" and "asked twice" from the one question it expects.
class CEditor : public ILayoutEditor
{
public:
    bool editing = false;
    bool answer = true;
    int asked = 0;
    bool isEditing() const override { return editing; }
    bool confirmSaveChanges() override
    {
        ++asked;
        return answer;
    }
};

} // namespace

// The slots run in the order they are declared and share the layout folder on disk: the thumbnails
// of Both.lay written in the first test are loaded again by the delegate's test, so these two
// cannot be reordered.
class TestLayoutList : public QObject
{
    Q_OBJECT
    kprestclient::CHttpClient m_client;
    // Declared after m_client, whose address it is given: members are destroyed in reverse order,
    // so the settings go before the client they were built with.
    std::unique_ptr<CSettingData> m_settings;

private slots:
    void initTestCase()
    {
        // A signal spy can only record an argument whose type the meta-type system knows;
        // designerTable reads the layout pointer back from such a record.
        qRegisterMetaType<CLCLayoutItem*>();
        m_settings = std::make_unique<CSettingData>(&m_client);
        // The store gets the bare pointer while m_settings keeps ownership. That is why
        // cleanupTestCase sets the pointer to null before this object is destroyed.
        CCommonstore::getInstance().setSettingData(m_settings.get());
    }
    void cleanupTestCase() { CCommonstore::getInstance().setSettingData(nullptr); }

    void thumbnailsOfAnItem()
    {
        // Only the last suffix is replaced: "A.B.lay" keeps its inner dot and becomes
        // "A.B_normal.png", not "A_normal.png".
        QCOMPARE(CLayoutListWidgetItem::thumbnailPaths(QStringLiteral("/x/A.B.lay")),
                 (QStringList {"/x/A.B_normal.png", "/x/A.B_focused.png"}));
        const QString folder = getCustomLayoutFolder();
        // Both pictures are red on purpose of the next test: a red pixel there proves that a
        // thumbnail was drawn, whichever of the two the state selects.
        writeThumbnails(folder + QStringLiteral("/Both.lay"), Qt::red);
        writeThumbnails(folder + QStringLiteral("/NormalOnly.lay"), Qt::blue, false);

        CLayoutListWidgetItem both(QStringLiteral("Both.lay"), QStringLiteral("Both"));
        QVERIFY(both.loadViewerThumbnails(QStringLiteral("Both.lay")));
        CLayoutListWidgetItem normalOnly(QStringLiteral("NormalOnly.lay"), QStringLiteral("N"));
        // The result is true only when both pictures load. A false result can still leave the
        // normal one in its role, as the next two checks show.
        QVERIFY(!normalOnly.loadViewerThumbnails(QStringLiteral("NormalOnly.lay")));
        QVERIFY(!normalOnly.data(CLayoutListWidgetItem::NormalThumbnailRole).value<QPixmap>().isNull());
        QVERIFY(normalOnly.data(CLayoutListWidgetItem::FocusedThumbnailRole).isNull());
        CLayoutListWidgetItem missing(QStringLiteral("Missing.lay"), QStringLiteral("M"));
        QVERIFY(!missing.loadViewerThumbnails(QStringLiteral("Missing.lay")));
        QVERIFY(missing.data(CLayoutListWidgetItem::NormalThumbnailRole).isNull());

        // A mark stored as text still reads as a bool.
        both.setData(CLayoutListWidgetItem::DefaultRole, QStringLiteral("true"));
        QVERIFY(both.isDefault());
        // The text "false" is not empty, so a check for mere presence would read this mark as set.
        both.setData(CLayoutListWidgetItem::FavoriteRole, QStringLiteral("false"));
        QVERIFY(!both.isFavorite());
    }

    // Paints tiles into an image without a window, so that single pixels can be compared for each
    // state of the option.
    void delegatePaintsTheCurrentCaption()
    {
        QListWidget list;
        CLayoutItemDelegate delegate;
        list.setItemDelegate(&delegate);
        auto* item = new CLayoutListWidgetItem(QStringLiteral("Both.lay"), QStringLiteral("Both"), &list);
        QVERIFY(item->loadViewerThumbnails(QStringLiteral("Both.lay")));
        QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), list.model()->index(0, 0)), QSize(136, 118));

        // The option's rectangle covers the whole canvas, so tile coordinates and canvas
        // coordinates are the same. The white fill shows up wherever the delegate paints nothing.
        auto render = [&](QStyle::State state) {
            QImage canvas(136, 118, QImage::Format_ARGB32);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 136, 118);
            option.state = state;
            delegate.paint(&painter, option, list.model()->index(0, 0));
            return canvas;
        };
        // The thumbnail covers the tile; no caption without the current mark.
        const QImage plain = render(QStyle::State_Enabled);
        QCOMPARE(plain.pixelColor(60, 100), QColor(Qt::red));
        // The mark stays set for all the renders that follow; from here on the state alone decides
        // whether the caption appears.
        item->setCurrent(true);
        // Selected: the caption strip across the bottom, "#26805c".
        const QImage selected = render(QStyle::State_Enabled | QStyle::State_Selected);
        // Column 3 is at the left end of the strip, clear of the centred text, so the pixel is
        // pure strip colour. Row 40 in the next check lies above the strip and must still be
        // thumbnail.
        QCOMPARE(selected.pixelColor(3, 104), QColor(QStringLiteral("#26805c")));
        QCOMPARE(selected.pixelColor(60, 40), QColor(Qt::red));
        // Disabled: no caption, the normal thumbnail.
        const QImage disabled = render(QStyle::State_None);
        // The same pixel as in the selected render: red here means that no strip was painted,
        // although the item is still marked as current.
        QCOMPARE(disabled.pixelColor(3, 104), QColor(Qt::red));
        // In each state "Current" reads at 4.5:1 on its strip, whatever the thumbnail's colour.
        item->setData(CLayoutListWidgetItem::NormalThumbnailRole, QVariant());
        item->setData(CLayoutListWidgetItem::FocusedThumbnailRole, QVariant());
        // The seemingly useless "| State_None" turns the first entry into a QStyle::State like the
        // others; a braced list in a range-for needs one common element type.
        for (QStyle::State state : {QStyle::State_Enabled | QStyle::State_None, QStyle::State_Enabled | QStyle::State_MouseOver,
                                    QStyle::State_Enabled | QStyle::State_Selected}) {
            const QImage shown = render(state);
            // The strip inside the tile's frame.
            const QRect strip(10, 101, 116, 15);
            // The letters cover less of the strip than its ground does, so the most frequent
            // colour is taken as the ground.
            const QRgb ground = ktest::commonestColour(shown, strip);
            // 1 is the contrast of a colour with itself. A strip without any text would leave the
            // value at 1 and fail the check.
            double best = 1;
            for (int y = strip.top(); y <= strip.bottom(); ++y) {
                // The highest contrast counts, not the average: the smoothed edges of letters are
                // blends with the ground and would pull the value below that of the letter colour
                // itself.
                for (int x = strip.left(); x <= strip.right(); ++x)
                    best = qMax(best, ktest::contrastRatio(shown.pixel(x, y), ground));
            }
            QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("state %1: \"Current\" at %2:1 on %3")
                                                 .arg(int(state))
                                                 .arg(best, 0, 'f', 1)
                                                 .arg(QColor(ground).name())));
        }
    }

    void favouriteTilesScrollInPages()
    {
        const QString folder = getCustomLayoutFolder();
        CControlitemLayout item;
        item.show();
        // The tile rectangles checked below depend on the real size of the list, which is settled
        // once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        // A layout without thumbnails is refused and leaves no tile behind; the count of 9 further
        // down would be 10 otherwise.
        QVERIFY(!item.addLayout(QStringLiteral("Missing.lay"), QStringLiteral("Missing")));
        for (int i = 0; i < 9; ++i) {
            const QString name = QStringLiteral("Fav%1.lay").arg(i);
            // The hues run from 0 to 240 in steps of 30, one for each tile.
            writeThumbnails(folder + QLatin1Char('/') + name, QColor::fromHsv(i * 30, 200, 200));
            QVERIFY(item.addLayout(name, name));
        }
        QCOMPARE(item.list()->count(), 9);
        item.slotCheckScrollButtonState();
        QVERIFY(!item.scrollUpButton()->isEnabled());
        QVERIFY(item.scrollDownButton()->isEnabled());
        item.slotScrollDown();
        const QRect viewport = item.list()->viewport()->rect();
        // QRect::contains is true only for a tile that lies wholly inside. Tiles 4 to 7 filling
        // the view after one step means that a page is four tiles: 0 to 3 before, 4 to 7 after.
        for (int i = 4; i <= 7; ++i)
            QVERIFY2(viewport.contains(item.list()->visualItemRect(item.list()->item(i))), qPrintable(QString::number(i)));
        // The state is not refreshed by hand here, so scrolling itself must have enabled the
        // button.
        QVERIFY(item.scrollUpButton()->isEnabled());

        // The file name is matched without regard to case: "fav8.LAY" finds "Fav8.lay".
        QVERIFY(item.selectLayout(QStringLiteral("fav8.LAY")));
        auto* eighth = static_cast<CLayoutListWidgetItem*>(item.list()->item(8));
        QVERIFY(eighth->isCurrent());
        QCOMPARE(item.list()->currentItem(), eighth);
        QVERIFY(item.selectLayout(QStringLiteral("Fav1.lay")));
        // Choosing another layout takes the mark away from the old tile, so two tiles never show
        // "Current" here.
        QVERIFY(!eighth->isCurrent());
        QVERIFY(!item.selectLayout(QStringLiteral("Other.lay")));
        item.clearLayouts();
        item.slotCheckScrollButtonState();
        // With no tiles there is nothing to scroll to, and both buttons must go off, including the
        // one the earlier scrolling had enabled.
        QVERIFY(!item.scrollUpButton()->isEnabled() && !item.scrollDownButton()->isEnabled());
    }

    void designerTable()
    {
        // The folder decides whether a layout counts as custom. The three layouts live on the
        // stack ahead of the list, which is handed their addresses, so they outlive it.
        CLCLayoutItem builtIn(getViewerLayoutFolder(), QStringLiteral("VWR_Frame1x2.lay"));
        builtIn.setVisible(true);
        CLCLayoutItem favourite(getCustomLayoutFolder(), QStringLiteral("Fav.lay"));
        favourite.setFavorite(true);
        favourite.setDefault(true);
        CLCLayoutItem hidden(getCustomLayoutFolder(), QStringLiteral("Hidden.lay"));
        QVERIFY(favourite.isCustom() && !builtIn.isCustom());

        CEditor editor;
        CControlitemLayoutList list(nullptr, &editor);
        QSignalSpy selected(&list, &CControlitemLayoutList::signalSelectLayout);
        // The spy is attached before this call because filling the table already selects the first
        // row and emits the signal.
        list.setLayouts({&builtIn, &favourite, &hidden}, true);
        QCOMPARE(list.table()->rowCount(), 3);
        QCOMPARE(list.table()->item(1, 1)->text(), QStringLiteral("Fav"));
        QCOMPARE(selected.count(), 1); // the first row
        // Looks the cell widget up anew on each call. After a row is removed, the same number
        // means another check box.
        auto show = [&](int row) { return qobject_cast<CLCTableItemCheckbox*>(list.table()->cellWidget(row, 0)); };
        QVERIFY(show(0)->checkBox()->isChecked() && !show(0)->isEnabled());
        // A favourite or default layout cannot be hidden by the user, nor can the built-in one
        // above; only the third, unmarked custom layout has a usable box.
        QVERIFY(!show(1)->isEnabled());
        QVERIFY(show(2)->isEnabled() && !show(2)->checkBox()->isChecked());
        list.slotLayoutShowStateChange(2, true);
        QVERIFY(hidden.isVisible());

        // Custom layouts are named with the "Custom/" prefix, built-in ones by the bare file name,
        // as the saved default below shows.
        QCOMPARE(list.getFavoriteLayoutNames(), (QList<QString> {"Custom/Fav.lay"}));
        QCOMPARE(list.getDefaultLayoutName(), QStringLiteral("Custom/Fav.lay"));

        // Unsaved changes and Cancel: the old row stays selected.
        editor.editing = true;
        editor.answer = false;
        list.table()->setCurrentCell(2, 1);
        // Exactly one question: putting the table back on the old row must not ask a second time.
        QCOMPARE(editor.asked, 1);
        QCOMPARE(list.selectedRow(), 0);
        QCOMPARE(selected.count(), 1);
        editor.answer = true;
        // The same call as before has an effect only because the refusal moved the current cell
        // back; setting a cell that is already current emits nothing.
        list.table()->setCurrentCell(2, 1);
        QCOMPARE(list.selectedRow(), 2);
        QCOMPARE(selected.last().at(0).value<CLCLayoutItem*>(), &hidden);

        // No menu on a built-in layout.
        CModalDriver driver;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        bool menuOpened = false;
        // A popup menu can block in its own event loop, so the check runs from a timer and closes
        // whatever menu it finds; otherwise the test could hang.
        QTimer::singleShot(200, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuOpened = true;
                menu->close();
            }
        });
        list.slotLayoutItemContextMenu(list.table()->visualItemRect(list.table()->item(0, 1)).center());
        // Waits longer than the 200 ms of the timer, so its lambda has run before the flag is read
        // and before the captured locals go.
        QTest::qWait(300);
        QVERIFY(!menuOpened);

        // Removing the default layout makes the built-in one the default.
        QVERIFY(list.removeLayout(&favourite));
        // A second removal finds nothing and says so, without touching the table.
        QVERIFY(!list.removeLayout(&favourite));
        QCOMPARE(list.table()->rowCount(), 2);
        QVERIFY(list.saveFavoritesAndDefault());
        const auto* environment = m_settings->getSharingSettingData()->getEnvironment();
        QCOMPARE(environment->getDefaultLayoutViewer(), QStringLiteral("VWR_Frame1x2.lay"));
        // The only favourite was the removed layout, so saving must write an empty list and not
        // leave the old name behind.
        QVERIFY(environment->getFavoriteLayout().isEmpty());
        QVERIFY(QFile::exists(getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml")));
        // The check box of the row that moved up reports its new row.
        show(1)->checkBox()->click();
        // The layout was row 2 and is row 1 now. It was made visible earlier, so one click hides
        // it; a box still reporting row 2 would leave it visible in a table of two rows.
        QVERIFY(!hidden.isVisible());
    }

    void checkboxTellsRowAndStateOncePerClick()
    {
        CLCTableItemCheckbox cell(3, true);
        // The cell is much wider than the box, so a box left at the edge would fail the centring
        // check. That check allows one pixel because integer centres are rounded.
        cell.resize(80, 24);
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QCOMPARE(cell.checkBox()->isChecked(), true);
        QSignalSpy spy(&cell, &CLCTableItemCheckbox::signalCheckStateChange);
        QTest::mouseClick(cell.checkBox(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // The signal carries the state after the click: the box began checked, so the row 3 comes
        // with false.
        QCOMPARE(spy.at(0), (QVariantList {3, false}));
        cell.checkBox()->setChecked(true); // set by code: no click, no signal
        QCOMPARE(spy.count(), 1);
        // Centred: the box sits in the middle of the cell.
        QVERIFY(qAbs(cell.checkBox()->geometry().center().x() - cell.rect().center().x()) <= 1);
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestLayoutList, QApplication)
#include "test_layoutlist.moc"
