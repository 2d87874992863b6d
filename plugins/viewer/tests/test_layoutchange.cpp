// The "CHANGE LAYOUT" dialog against the imaging server stand-in's demo
// layouts: the tiles and the visible layout list, the marks, the context menu
// and its refusals, what OK, Cancel and a double click store, the consultation
// mode and the layout designer opened from it.

#include "cimagingserverstandin.h"
#include "clayoutchangedialog.h"
#include "clayoutfilemanager.h"
#include "clayoutlistwidgetitem.h"
#include "clayoutmanager.h"
#include "ctestenvironment.h"
#include "cvisiblelayoutlist.h"
#include "layoutkeys.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "programfolders.h"
#include "transfer/cfiletransferhelper.h"
#include "uifxtypes.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace kalvora;

namespace {

// The demo clinic's delivered layouts, in the server's order.
const QStringList kBuiltIn = {"VWR_Frame1x2.lay", "VWR_Frame1x3.lay", "VWR_Frame2x2.lay", "VWR_FrameBlank1x1.lay"};

// A layout file with one view over the whole canvas, so only the modality tells two such files
// apart. The modality decides what the context menu offers: Photo_3D leaves out "Set as Default",
// as menuEntriesAndRefusals() checks.
QByteArray layoutXml(const QString& modality)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Layout Name=\"x\" Version=\"\" Locale=\"\">\n"
                          "  <View ID=\"1\" Left=\"0\" Top=\"0\" Width=\"1\" Height=\"1\"><Modality>%1</Modality></View>\n"
                          "</Layout>\n")
        .arg(modality)
        .toUtf8();
}

} // namespace

// The cases share one server and one hub. Settings and the visible list are put back by init(), so
// a case may change them freely; the two custom layouts uploaded in initTestCase() stay for the
// whole run.
class TestLayoutChange : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    std::unique_ptr<CHubFixture> m_hub;

    CSharingSettingData::CEnvironment* env() { return m_hub->settings()->getSharingSettingData()->getEnvironment(); }

    // Writes the bytes to a scratch file and uploads that under the given type and name. True
    // means the file was written in full and the server took it.
    bool upload(int type, const QString& name, const QByteArray& data)
    {
        const QString path = ktest::environment().root() + QStringLiteral("/upload/") + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
            return false;
        // Closing flushes the data to disk; the upload opens the file by its path and would
        // otherwise find it short or empty.
        file.close();
        return CLayoutFileManager::uploadSystemFile(type, path, name) == 0;
    }
    // The visible layout list on the server; a null list removes it there and here.
    bool setVisibleCustoms(const QStringList* customs)
    {
        const QString local = getViewerLayoutFolder() + QLatin1Char('/') + layoutkeys::VISIBLE_LAYOUT_LIST_FILE;
        // The local copy goes in both cases, so a dialog opened next cannot take its list from an
        // earlier case.
        QFile::remove(local);
        // Null and empty differ: null leaves no list on the server, while an empty list is
        // uploaded as a file whose custom section has no entries.
        if (!customs)
            return CLayoutFileManager::deleteSystemFile(CLayoutFileManager::kVisibleLayoutList,
                                                        layoutkeys::VISIBLE_LAYOUT_LIST_FILE)
                   == 0;
        const QString path = ktest::environment().root() + QStringLiteral("/upload/") + layoutkeys::VISIBLE_LAYOUT_LIST_FILE;
        CVisibleLayoutListWriter writer(kBuiltIn, *customs);
        return writer.writeFile(path)
               && CFileTransferHelper::uploadSystemFileToServer(&m_hub->client(), CLayoutFileManager::kVisibleLayoutList,
                                                                path, nullptr)
                      == 0;
    }

    // File names of the tiles in display order, so comparing the result checks the order too.
    static QStringList names(const CLayoutChangeDialog& dialog)
    {
        QStringList list;
        for (int row = 0; row < dialog.layoutList()->count(); ++row)
            list << tile(dialog, row)->getFileName();
        return list;
    }
    static CLayoutListWidgetItem* tile(const CLayoutChangeDialog& dialog, int row)
    {
        // Relies on the list holding only CLayoutListWidgetItem; another kind of item would come
        // back as null.
        return dynamic_cast<CLayoutListWidgetItem*>(dialog.layoutList()->item(row));
    }
    static CLayoutListWidgetItem* tile(const CLayoutChangeDialog& dialog, const QString& name)
    {
        // Compares exactly, case included, and returns null when no tile has the name. Most
        // callers use the result at once, so pass a name the dialog shows.
        for (int row = 0; row < dialog.layoutList()->count(); ++row) {
            if (tile(dialog, row)->getFileName() == name)
                return tile(dialog, row);
        }
        return nullptr;
    }

    // Opens the tile's context menu; returns its entries and picks `choice` (none: closes it).
    QStringList menuOf(CLayoutChangeDialog& dialog, const QString& name, const QString& choice = QString())
    {
        QListWidget* list = dialog.layoutList();
        CLayoutListWidgetItem* item = tile(dialog, name);
        if (!item)
            return {QStringLiteral("<no tile>")};
        // The rectangle below is in viewport coordinates; a tile scrolled out of sight would give
        // a point outside the visible list.
        list->scrollToItem(item);
        const QPoint point = list->visualItemRect(item).center();
        QStringList entries;
        bool opened = false;
        // slotContextMenu() does not return while the menu is open, so the menu has to be read and
        // closed from a timer that runs in the meantime.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the menu is touched, since another tick on the same menu would list
            // its entries twice.
            poll.stop();
            opened = true;
            QCOMPARE(menu->objectName(), QStringLiteral("ContextMenu"));
            QAction* pick = nullptr;
            for (QAction* action : menu->actions()) {
                entries << action->text();
                if (action->text() == choice)
                    pick = action;
            }
            if (pick) {
                // Return on the active entry goes through the menu's own key handling, which
                // triggers the action and closes the menu; triggering the action alone would leave
                // the menu open.
                menu->setActiveAction(pick);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        poll.start(10);
        dialog.slotContextMenu(point);
        // No menu gives an empty list. That differs from "<no tile>", so a test expecting no menu
        // cannot pass because of a misspelt name.
        return opened ? entries : QStringList();
    }

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        // Made after the start, as the address and the token come from the running server.
        m_hub = std::make_unique<CHubFixture>(m_standin.baseUrl(), m_standin.requestUserToken());
        QVERIFY(upload(CLayoutFileManager::kCustomLayouts, QStringLiteral("MyCustom.lay"), layoutXml("Cephalo_PA")));
        QVERIFY(upload(CLayoutFileManager::kCustomLayouts, QStringLiteral("Face3D.lay"), layoutXml("Photo_3D")));
    }
    // QtTest runs this before each case and each data row. The starting point is one favourite
    // (VWR_Frame1x2), another layout as default (VWR_Frame2x2), and both custom layouts visible.
    void init()
    {
        env()->setFavoriteLayout({QStringLiteral("VWR_Frame1x2.lay")});
        env()->setDefaultLayoutViewer(QStringLiteral("VWR_Frame2x2.lay"));
        env()->setDefaultLayoutConsult(QString());
        // menuEntriesAndRefusals() changes this location, which takes the context menu away; the
        // cases after it need the menu back.
        m_hub->settings()->getLocalSettingData()->setSettingLocation(QStringLiteral("Local"));
        const QStringList all = {QStringLiteral("MyCustom.lay"), QStringLiteral("Face3D.lay")};
        QVERIFY(setVisibleCustoms(&all));
    }

    // The "shown" column holds the custom tiles alone, as the delivered ones are expected in front
    // in each row. With no list file both custom layouts appear, Face3D before MyCustom although
    // MyCustom was uploaded first.
    void tilesFollowTheVisibleLayoutList_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QStringList>("customs");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one custom listed") << true << QStringList {"Face3D.lay"} << QStringList {"Face3D.lay"};
        QTest::newRow("empty custom section") << true << QStringList() << QStringList();
        QTest::newRow("no list file") << false << QStringList() << QStringList {"Face3D.lay", "MyCustom.lay"};
    }
    void tilesFollowTheVisibleLayoutList()
    {
        QFETCH(bool, listed);
        QFETCH(QStringList, customs);
        QFETCH(QStringList, shown);
        // A null pointer stands for the row without a list file; an empty list still uploads one.
        QVERIFY(setVisibleCustoms(listed ? &customs : nullptr));
        // The current name is given in a different case on purpose: the tile must be found all the
        // same, and the selected name must come back in the tile's spelling.
        CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("vwr_frame1x3.LAY"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("CHANGE LAYOUT"));
        QCOMPARE(names(dialog), kBuiltIn + shown);
        // Marks: favourite and default from the settings, current by name in any case.
        QVERIFY(tile(dialog, "VWR_Frame1x2.lay")->isFavorite());
        QVERIFY(tile(dialog, "VWR_Frame2x2.lay")->isDefault());
        QVERIFY(tile(dialog, "VWR_Frame1x3.lay")->isCurrent());
        QCOMPARE(dialog.getSelectedLayoutName(), QStringLiteral("VWR_Frame1x3.lay"));
    }

    // This layout is on neither server list, yet it gets a tile at the end because it is the
    // current one. Its caption is the file name without the suffix.
    void temporaryLayoutIsAppendedWithoutMenu()
    {
        CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("User_Temparovlak.lay"));
        QCOMPARE(names(dialog).last(), QStringLiteral("User_Temparovlak.lay"));
        QCOMPARE(tile(dialog, "User_Temparovlak.lay")->text(), QStringLiteral("User_Temparovlak"));
        QVERIFY(tile(dialog, "User_Temparovlak.lay")->isCurrent());
        QVERIFY(menuOf(dialog, "User_Temparovlak.lay").isEmpty());
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        // Here the double click rejects the dialog, whereas the one on MyCustom.lay in
        // okStoresTheMarksCancelAndDoubleClickDoNot() accepts it.
        dialog.slotItemDoubleClicked(tile(dialog, "User_Temparovlak.lay"));
        QCOMPARE(rejected.count(), 1);
    }

    // Each entry appears only where it would change something: a favourite offers removal, and the
    // default layout does not offer to become the default.
    void menuEntriesAndRefusals()
    {
        CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("VWR_Frame1x2.lay"));
        QCOMPARE(menuOf(dialog, "VWR_Frame1x2.lay"), (QStringList {"Remove from Favorites", "Set as Default"}));
        QCOMPARE(menuOf(dialog, "VWR_Frame2x2.lay"), QStringList {"Add to Favorites"}); // already the default
        QCOMPARE(menuOf(dialog, "Face3D.lay"), QStringList {"Add to Favorites"});       // a 3D photo window
        // The odd case checks that the location is compared without regard to case; with it no
        // menu opens at all.
        m_hub->settings()->getLocalSettingData()->setSettingLocation(QStringLiteral("sERVER"));
        QVERIFY(menuOf(dialog, "VWR_Frame1x3.lay").isEmpty());
    }

    // Three dialogs make similar marks and end in different ways. The first two must leave the
    // stored settings alone, so the third starts from the values of init().
    void okStoresTheMarksCancelAndDoubleClickDoNot()
    {
        {
            CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("VWR_Frame1x2.lay"));
            menuOf(dialog, "MyCustom.lay", "Add to Favorites");
            menuOf(dialog, "VWR_Frame1x2.lay", "Remove from Favorites");
            menuOf(dialog, "MyCustom.lay", "Set as Default");
            // Only one tile holds the default mark: giving it to MyCustom takes it from
            // VWR_Frame2x2, before anything is stored.
            QVERIFY(!tile(dialog, "VWR_Frame2x2.lay")->isDefault());
            dialog.reject();
            QCOMPARE(env()->getFavoriteLayout(), QStringList {"VWR_Frame1x2.lay"});
        }
        {
            CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("VWR_Frame1x2.lay"));
            menuOf(dialog, "MyCustom.lay", "Set as Default");
            // The slot is called directly, so no mouse press makes the tile current; that is done
            // by hand first.
            dialog.layoutList()->setCurrentItem(tile(dialog, "MyCustom.lay"));
            dialog.slotItemDoubleClicked(tile(dialog, "MyCustom.lay"));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.getSelectedLayoutName(), QStringLiteral("MyCustom.lay"));
            // The layout is chosen, but the default mark set just before is dropped.
            QCOMPARE(env()->getDefaultLayoutViewer(), QStringLiteral("VWR_Frame2x2.lay"));
        }
        CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("VWR_Frame1x2.lay"));
        menuOf(dialog, "MyCustom.lay", "Add to Favorites");
        menuOf(dialog, "VWR_Frame1x2.lay", "Remove from Favorites");
        menuOf(dialog, "MyCustom.lay", "Set as Default");
        // OK stores favourites and default together and leaves the settings file on disk.
        dialog.slotAccept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(env()->getFavoriteLayout(), QStringList {"MyCustom.lay"});
        QCOMPARE(env()->getDefaultLayoutViewer(), QStringLiteral("MyCustom.lay"));
        QVERIFY(QFileInfo::exists(getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml")));
    }

    void favouritesStopAtNine()
    {
        // Six tiles come from the server; three more make nine favourites.
        CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("VWR_Frame1x2.lay"));
        // Setting the mark on the tile goes past the menu and its limit. Four delivered and two
        // custom tiles make six, Extra0 to Extra2 make nine, and Extra3 is the tenth that the menu
        // must refuse.
        for (const QString& name : names(dialog))
            tile(dialog, name)->setFavorite(true);
        // Passing the list puts the new item into it, and the list then owns and deletes it.
        for (int i = 0; i < 4; ++i)
            new CLayoutListWidgetItem(QStringLiteral("Extra%1.lay").arg(i), QStringLiteral("Extra"), dialog.layoutList());
        for (int i = 0; i < 3; ++i)
            tile(dialog, QStringLiteral("Extra%1.lay").arg(i))->setFavorite(true);
        CModalDriver driver;
        // Registered before the menu is used, because the notice is answered while it is open.
        driver.expectMessage();
        // The entry is still offered at the limit; the refusal comes after it is picked.
        QCOMPARE(menuOf(dialog, "Extra3.lay", "Add to Favorites"), (QStringList {"Add to Favorites", "Set as Default"}));
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messages().first().title, QStringLiteral("NOTICE"));
        QCOMPARE(driver.messageTexts().first(),
                 QStringLiteral("Maximum number of favorite layouts has been exceeded. The maximum number is 9."));
        QVERIFY(!tile(dialog, "Extra3.lay")->isFavorite());
    }

    void consultationModeStoresOnlyTheDefault()
    {
        CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eConsult, QStringLiteral("CST_Frame2x2.lay"));
        // The dialog is never shown, so isVisible() would be false for every child; isVisibleTo()
        // tells whether the button itself was hidden.
        QVERIFY(!dialog.layoutManagerButton()->isVisibleTo(&dialog));
        // The demo clinic's consultation layouts, and no custom ones.
        QVERIFY(names(dialog).contains(QStringLiteral("CST_Frame2x1.lay")));
        QVERIFY(!names(dialog).contains(QStringLiteral("MyCustom.lay")));
        QVERIFY(tile(dialog, "CST_Frame2x2.lay")->isCurrent());
        // Consultation mode has no favourites entry, and OK must leave the favourites of the
        // viewer as they were.
        QCOMPARE(menuOf(dialog, "CST_Frame2x1.lay", "Set as Default"), QStringList {"Set as Default"});
        dialog.slotAccept();
        QCOMPARE(env()->getDefaultLayoutConsult(), QStringLiteral("CST_Frame2x1.lay"));
        QCOMPARE(env()->getFavoriteLayout(), QStringList {"VWR_Frame1x2.lay"});
    }

    void layoutManagerRebuildsTheTiles()
    {
        CLayoutChangeDialog dialog(nullptr, CLayoutChangeDialog::eViewer, QStringLiteral("VWR_Frame1x2.lay"));
        dialog.show();
        // Set on the tile and not stored, so it can survive only as long as this tile does.
        tile(dialog, "MyCustom.lay")->setFavorite(true);
        CModalDriver driver;
        bool opened = false;
        // The button opens the layout manager modally, so its closing is prepared before the
        // click. Any other window is turned down by returning false.
        driver.expect([&opened](QWidget* widget) {
            auto* manager = qobject_cast<CLayoutManager*>(widget);
            if (!manager)
                return false;
            opened = true;
            // Called through QDialog, where reject() is public; being virtual, it still reaches an
            // override in CLayoutManager.
            static_cast<QDialog*>(manager)->reject();
            return true;
        });
        dialog.layoutManagerButton()->click();
        // Checked first, because an unopened manager would leave the tiles as they were.
        QVERIFY(opened);
        QVERIFY(!tile(dialog, "MyCustom.lay")->isFavorite()); // marks made before are lost
        QCOMPARE(names(dialog).mid(0, kBuiltIn.size()), kBuiltIn);
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestLayoutChange, QApplication)
#include "test_layoutchange.moc"
