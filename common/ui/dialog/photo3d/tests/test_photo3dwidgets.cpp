// The guide and landmark list items and the tool bar of 3D photo creation,
// offscreen.
#include "ccontrolitemphotoguide.h"
#include "ccontrolitemphotolandmarklist.h"
#include "ccreate3dphototoolbar.h"
#include "ctestenvironment.h"
#include "photolandmarks.h"

#include <QAction>
#include <QDomDocument>
#include <QImage>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {

// Keeps what the bar reports, in order of arrival, so a test can look for an id and its checked
// state after triggering a button. It is declared before the bar that is given its address, so it
// outlives that bar.
struct SRecordingHandler : CCreate3DPhotoToolBar::IEventHandler
{
    void onToolBarItemChanged(CUIFXToolBarEx*, int, int nItemId, bool bChecked) override
    {
        events << qMakePair(nItemId, bChecked);
    }
    QList<QPair<int, bool>> events;
};

// The position fields stay as SPhotoLandmark sets them, since these widgets are tested on names
// and pictures alone. Without a guide argument the landmark has an empty picture path.
SPhotoLandmark landmark(const QString& name, const QString& guide = QString())
{
    SPhotoLandmark l;
    l.name = name;
    l.guideImage = guide;
    return l;
}

// A single flat colour lets a test recognise the picture from one pixel, and PNG is lossless, so
// that pixel compares exactly. What is returned is the path; the file exists only as long as dir
// does.
QString savedPicture(const QTemporaryDir& dir, const QString& name, const QColor& colour)
{
    QPixmap picture(20, 10);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    picture.save(path, "PNG");
    return path;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every slot builds its own map and widgets,
// so none relies on what an earlier one left behind.
class TestPhoto3DWidgets : public QObject
{
    Q_OBJECT
private slots:
    void formsAsDesigned()
    {
        // The widgets receive the address of the map, not a map of their own, so it is declared
        // first and destroyed last.
        PhotoLandmarkMap map;
        CControlitemPhotoGuide guide(&map);
        QCOMPARE(guide.objectName(), QStringLiteral("CControlitemPhotoGuide"));
        QCOMPARE(guide.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(guide.minimumSize(), QSize(240, 240));
        QCOMPARE(guide.maximumSize(), QSize(240, 240));
        // findChild matches both type and object name, so renaming a child in the form, or
        // changing its class, fails here.
        QVERIFY(guide.findChild<QWidget*>(QStringLiteral("wdgControlPhotoGuide")));
        QVERIFY(guide.findChild<QGridLayout*>(QStringLiteral("grlControlPhotoGuide")));
        QCOMPARE(guide.guideLabel()->objectName(), QStringLiteral("lblLandmarkGuide"));
        QVERIFY(guide.guideLabel()->text().isEmpty());

        CControlitemPhotoLandmarkList list(&map);
        QCOMPARE(list.objectName(), QStringLiteral("CControlitemPhotoLandmarkList"));
        QCOMPARE(list.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(list.size(), QSize(240, 300));
        QCOMPARE(list.minimumSize(), QSize(240, 0));
        // Minimum and maximum width are both 240, which fixes the width, while QWIDGETSIZE_MAX
        // leaves the height free to grow from 0.
        QCOMPARE(list.maximumSize(), QSize(240, QWIDGETSIZE_MAX));
        QCOMPARE(list.listWidget()->objectName(), QStringLiteral("lstControlPhotoLandmark"));
        auto* inner = list.findChild<QGridLayout*>(QStringLiteral("gridLayout_2"));
        QVERIFY(inner);
        QCOMPARE(inner->spacing(), 8);
        QCOMPARE(inner->contentsMargins(), QMargins(10, 8, 10, 8));
    }

    void guideKeepsPictureThatDoesNotLoad()
    {
        QTemporaryDir dir;
        PhotoLandmarkMap map;
        // Three cases in one modality: a red picture, a path with no file behind it, and a blue
        // picture. The two colours differ so that a kept picture can be told from a new one.
        map[QStringLiteral("Photo_PA")] = {landmark(QStringLiteral("eye"), savedPicture(dir, "eye.png", Qt::red)),
                                           landmark(QStringLiteral("nose"), dir.filePath("missing.png")),
                                           landmark(QStringLiteral("mouth"), savedPicture(dir, "mouth.png", Qt::blue))};
        CControlitemPhotoGuide guide(&map);
        // Reads the label afresh at each call. A label without a picture gives an invalid QColor,
        // which equals neither red nor blue, so the comparison fails instead of reading a pixel
        // that is not there.
        auto shown = [&] {
            const QPixmap picture = guide.guideLabel()->pixmap(Qt::ReturnByValue);
            return picture.isNull() ? QColor() : picture.toImage().pixelColor(0, 0);
        };

        guide.showGuide(QStringLiteral("Photo_PA"), QStringLiteral("eye"));
        QCOMPARE(shown(), QColor(Qt::red));
        guide.showGuide(QStringLiteral("Photo_PA"), QStringLiteral("nose"));  // does not load
        guide.showGuide(QStringLiteral("Photo_PA"), QStringLiteral("Mouth")); // no such name
        // The third miss is a modality the map does not hold. After all three the red picture must
        // still be showing.
        guide.showGuide(QStringLiteral("Photo_Lateral"), QStringLiteral("mouth"));
        QCOMPARE(shown(), QColor(Qt::red));
        // Asking for an unknown modality adds an entry for it to the caller's map, so a lookup
        // here is not read-only.
        QVERIFY(map.contains(QStringLiteral("Photo_Lateral")));
        // A valid name after the misses must still change the picture; otherwise a widget that had
        // simply stopped updating would pass.
        guide.showGuide(QStringLiteral("Photo_PA"), QStringLiteral("mouth"));
        QCOMPARE(shown(), QColor(Qt::blue));
    }

    void listSelectsByExactName()
    {
        PhotoLandmarkMap map;
        map[QStringLiteral("Photo_PA")] = {landmark("the sellion"), landmark("the tip of the nose"), landmark("the chin")};
        CControlitemPhotoLandmarkList list(&map);
        // The spy is connected before setModality, because filling the list already emits the
        // first selection.
        QSignalSpy selected(&list, &CControlitemPhotoLandmarkList::signalSelectLandmark);
        QString name;
        QVERIFY(!list.currentLandmark(name));

        list.setModality(QStringLiteral("Photo_PA"));
        QCOMPARE(list.listWidget()->count(), 3);
        QCOMPARE(selected.count(), 1);
        // takeFirst also removes the recorded signal, so each later check of the spy sees only
        // what was emitted since. Filling the list selects its first row and announces it exactly
        // once.
        QCOMPARE(selected.takeFirst().at(0).toString(), QStringLiteral("the sellion"));

        // Differs from the entry only in its capitals. Matching is case-sensitive, so the
        // selection stays put and no signal goes out.
        list.selectLandmark(QStringLiteral("The Chin"));
        QVERIFY(selected.isEmpty());
        list.selectLandmark(QStringLiteral("the chin"));
        QCOMPARE(selected.takeFirst().at(0).toString(), QStringLiteral("the chin"));
        QVERIFY(list.currentLandmark(name));
        QCOMPARE(name, QStringLiteral("the chin"));

        // An absent modality is added empty; the list is cleared and nothing is emitted.
        list.setModality(QStringLiteral("Photo_Lateral"));
        QCOMPARE(list.listWidget()->count(), 0);
        QVERIFY(selected.isEmpty());
        QVERIFY(map.contains(QStringLiteral("Photo_Lateral")));
        QVERIFY(!list.currentLandmark(name));
    }

    void toolBarButtons()
    {
        SRecordingHandler handler;
        CCreate3DPhotoToolBar bar(&handler, nullptr, ~0);
        // ~0 has all bits set, and with it the bar carries all four buttons checked below. The
        // tool bar is fetched only after this call.
        bar.initialize(&handler, ~0);
        CUIFXToolBarEx* tools = bar.getFirstToolBar();
        QVERIFY(tools);
        QCOMPARE(tools->getTitle(), QStringLiteral("Create 3D Photo"));
        QVERIFY(!bar.createToolBar(0));
        QVERIFY(!bar.createToolBar(2));

        struct SButton { int id = 0; const char* tip = nullptr; bool checkable = false; };
        const SButton buttons[] = {{0, "Select", true}, {1, "Panning", true}, {2, "Zoom", true}, {3, "Restore", false}};
        QStringList tips;
        // Comparing the whole list checks order and number together: a separator is an action too,
        // so an added one would show up as an extra entry.
        for (QAction* action : tools->actions())
            tips << action->toolTip();
        QCOMPARE(tips, (QStringList{"Select", "Panning", "Zoom", "Restore"}));
        for (const SButton& b : buttons) {
            QAction* action = tools->findAction(b.id);
            QVERIFY(action);
            QCOMPARE(action->toolTip(), QString::fromLatin1(b.tip));
            QCOMPARE(action->statusTip(), QString::fromLatin1(b.tip));
            QCOMPARE(action->isCheckable(), b.checkable);
            // The text may be absent or repeat the tip, but a button must not show a different
            // wording from its tip.
            QVERIFY(action->text().isEmpty() || action->text() == action->toolTip());
        }
        // Each button needs a normal and a disabled picture in the compiled resources. A QPixmap
        // whose path cannot be loaded is null, and the message names the button concerned.
        for (const char* name : {"btn_select", "btn_panning", "btn_zoom", "btn_restore"}) {
            QVERIFY2(!QPixmap(QStringLiteral(":/images/topicon/%1.png").arg(name)).isNull(), name);
            QVERIFY2(!QPixmap(QStringLiteral(":/images/topicon/%1_disable.png").arg(name)).isNull(), name);
        }

        // Button events reach the handler with their ids; Restore is not checkable.
        tools->findAction(CCreate3DPhotoToolBar::eZoom)->trigger();
        // Triggering a checkable action flips its state before triggered is emitted, which is why
        // the handler is expected to see true for Zoom. Restore has no state to flip and reports
        // false.
        QVERIFY(tools->findAction(CCreate3DPhotoToolBar::eZoom)->isChecked());
        tools->findAction(CCreate3DPhotoToolBar::eRestore)->trigger();
        // Looks for the pair instead of comparing the full list, so further events, such as
        // another button changing state, do not matter.
        QVERIFY(handler.events.contains(qMakePair(int(CCreate3DPhotoToolBar::eZoom), true)));
        QVERIFY(handler.events.contains(qMakePair(int(CCreate3DPhotoToolBar::eRestore), false)));
        bar.setButtonChecked(CCreate3DPhotoToolBar::eSelect, true);
        QVERIFY(bar.isButtonChecked(CCreate3DPhotoToolBar::eSelect));
        bar.setButtonEnabled(CCreate3DPhotoToolBar::eRestore, false);
        QVERIFY(!bar.isButtonEnabled(CCreate3DPhotoToolBar::eRestore));
    }

    void shippedGuidePictures()
    {
        // Every landmark of the shipped list has its own 240 x 240 guide picture.
        QDomDocument doc;
        QVERIFY(readPhotoLandmarkListFile(&doc));
        PhotoLandmarkMap map;
        for (const QString& modality : {QStringLiteral("Photo_PA"), QStringLiteral("Photo_Lateral")})
            for (const QDomElement& group : photoLandmarkGroups(doc))
                if (isGroupOfModality(group, modality))
                    map.insert(modality, defaultPhotoLandmarks(group));
        // 11 frontal and 9 profile landmarks. The fixed total also keeps the loop below from
        // passing on an empty map.
        QCOMPARE(map.value(QStringLiteral("Photo_PA")).size() + map.value(QStringLiteral("Photo_Lateral")).size(), 20);
        CControlitemPhotoGuide guide(&map);
        QSet<QByteArray> seen;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            for (const SPhotoLandmark& l : it.value()) {
                // showGuide keeps the previous picture when the new one does not load. A missing
                // file would therefore show its predecessor again and be caught as a duplicate
                // below, or, for the very first landmark, leave the label empty and fail the size
                // check.
                guide.showGuide(it.key(), l.name);
                const QImage shown = guide.guideLabel()->pixmap(Qt::ReturnByValue).toImage();
                QVERIFY2(shown.size() == QSize(240, 240), qPrintable(l.name));
                // This constructor copies the pixels, so the entry in seen stays valid after the
                // image of this round is gone.
                QByteArray bits(reinterpret_cast<const char*>(shown.constBits()), int(shown.sizeInBytes()));
                QVERIFY2(!seen.contains(bits), qPrintable(l.name));
                seen.insert(bits);
            }
    }

};

KALVORA_TEST_MAIN(TestPhoto3DWidgets)
#include "test_photo3dwidgets.moc"
