#pragma once
// Fixtures of the image edit tests: a photo made by Qt and a DICOM
// cephalogram made with img2dcm in the images folder, recordset images with
// tags, the demo clinic's stand-in, message-box answers and the request log.

#include "appfolders.h"
#include "chttpclient.h"
#include "cimageeditdialog.h"
#include "cimagingserverstandin.h"
#include "controller/cviewcontroller2d.h"
#include "ctagbridge.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "layout/clayout.h"
#include "modaldriver.h"
#include "settings/csettingdata.h"
#include "tag/ctaginfo.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QResource>
#include <QQuickItem>
#include <QtTest>

#include <cmath>
#include <memory>

namespace edittest {

using kalvora::CRecordsetImage;
using kalvora::CTagInfo;
using kalvora::SRecordsetKey;

inline const QString kChart = QStringLiteral("K0001");
// One key serves both sides: start() loads this recordset's images, and localImage files the tag
// information under it. A dialog given another key would not be asking for the same entry.
inline const SRecordsetKey kKey(QDate(2024, 2, 1), 1);
inline const QString kLocalCeph = QStringLiteral("edit_ceph.dcm");
inline const QString kLocalPhoto = QStringLiteral("edit_photo.png");

inline QString imagesPath(const QString& name) { return kalvora::getImagesFolder() + QLatin1Char('/') + name; }

// The key is fixed to kKey, so the path fits images of that recordset only.
inline QString backupPath(const CRecordsetImage& image)
{
    return imagesPath(CRecordsetImage::getKVATagBackupFileName(kKey, image.getFileName()));
}

// A 400 x 300 picture with a bright left third, so flips and crops show.
inline QImage testPicture()
{
    // With a 32-bit format setPixel takes a colour; with an indexed one it would take a palette
    // index.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    // The band covers columns 0 to 129 over the full height, so a horizontal flip moves it to
    // columns 270 to 399.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 130; ++x)
            picture.setPixel(x, y, qRgb(230, 230, 230));
    return picture;
}

inline bool makeFixtures()
{
    // mkpath also succeeds when the folder exists. If it could not be made, the save below fails
    // and reports it.
    QDir().mkpath(kalvora::getImagesFolder());
    if (!testPicture().save(imagesPath(kLocalPhoto)))
        return false;
    // The JPEG is only the input of img2dcm, so it stays in the environment's root and adds no
    // third picture to the images folder.
    const QString jpeg = ktest::environment().root() + QStringLiteral("/ceph.jpg");
    if (!testPicture().save(jpeg, "JPG"))
        return false;
    QProcess tool;
    tool.start(QStringLiteral("img2dcm"), {jpeg, imagesPath(kLocalCeph)});
    // waitForFinished is also false when the tool could not be started, for example because it is
    // not installed. The exit code means something only after a normal exit, hence the order of
    // the checks.
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The same spacing goes to both directions and the state is set to UserCalibration. A dialog may
// change that state on opening: over a file whose header holds the same 0.1, dicomHeader finds
// DICOMTag.
QSharedPointer<CTagbridge> calibratedTag(double spacing)
{
    QSharedPointer<CTagbridge> tag(new CTagbridge);
    tag->setPixelSpacing(qMakePair(spacing, spacing));
    tag->setCalibarationSate(ECalibrationState::UserCalibration);
    return tag;
}

// The Rotate transform is added even for an angle of 0, and the default crop writes 0 for
// position, width and height. The initial values are handed to the tag information last, once all
// of them are set.
QSharedPointer<CTagInfo> tagInfoWith(bool flipH, float rotation, QRectF crop = QRectF(), float cropAngle = 0.0f)
{
    QSharedPointer<CTagInfo> tagInfo(new CTagInfo);
    kalvora::CTagImageInitial initial;
    initial.setHorizontal(flipH);
    kalvora::CTagTransform rotate;
    rotate.setType(QStringLiteral("Rotate"));
    rotate.setAngle(rotation);
    initial.addTransform(rotate);
    initial.setX(float(crop.x()));
    initial.setY(float(crop.y()));
    initial.setWidth(float(crop.width()));
    initial.setHeight(float(crop.height()));
    initial.setCropAngle(cropAngle);
    tagInfo->setImageInitial(initial);
    return tagInfo;
}

// The image gets the caller's shared pointers, so a test that keeps its tag sees what the dialog
// writes to it and what a reject takes back.
inline CRecordsetImage localImage(const QString& modality, const QString& fileName, QSharedPointer<CTagbridge> tag,
                           QSharedPointer<CTagInfo> tagInfo)
{
    CRecordsetImage image(modality, QDateTime::currentDateTime(), fileName, false, QDateTime(), QString());
    image.setX9Tag(tag);
    image.setKVATag(kKey, tagInfo);
    return image;
}

// The landmark gets a name and no position. tagInfo must not be null.
inline void addLandmark(const QSharedPointer<CTagInfo>& tagInfo)
{
    kalvora::CTagLandmarkList list;
    kalvora::CTagLandmark landmark;
    landmark.setName(QStringLiteral("S"));
    list.addLandmark(landmark);
    tagInfo->addLandmarks(list);
}

// Answers the next message box with OK (true) or Cancel (false) and keeps its text.
inline void answerNext(CModalDriver& driver, bool ok, QStringList* texts)
{
    // The handler runs later, from the driver, so texts must still exist then, while ok is copied.
    // Another kind of widget is left untouched and answered with false. The text is taken before
    // the box is closed.
    driver.expect([ok, texts](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        *texts << box->textLabel()->text();
        ok ? box->accept() : box->reject();
        return true;
    });
}

// Needs a dialog with at least one view, since first() must not be called on an empty list. The
// result is null if that view is not a CView2D, and the callers use it unchecked.
viewdeck::CView2D* viewOf(CImageEditDialog& dialog)
{
    return qobject_cast<viewdeck::CView2D*>(dialog.viewWidget()->views().first());
}

// The contrast of a widget's text against its ground as the window shows it:
// the most frequent pixel is the ground, the one farthest from it the text.
inline double shownTextContrast(QWidget* window, QWidget* widget)
{
    // The window is grabbed, not the widget alone, so that what the parents paint behind the text
    // is in the picture. RGB32 gives every pixel the same alpha, so equal colours fall on one hash
    // key.
    const QImage shown =
        window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage().convertToFormat(QImage::Format_RGB32);
    // Relative luminance as the web contrast guidelines define it: the sRGB channels are made
    // linear, then weighted. Black gives 0 and white 1, so the ratio below runs from 1 to 1.05 /
    // 0.05 = 21.
    auto luminance = [](QRgb rgb) {
        auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ++counts[shown.pixel(x, y)];
    // 0 is no key of the hash, because RGB32 pixels read back with alpha 255. Its count is
    // therefore 0 and the first colour met replaces it.
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    const double g = luminance(ground);
    // 1 is the ratio of a colour with itself, so a widget of a single colour returns 1. The
    // brighter of the two goes on top of the fraction, which makes light on dark count like dark
    // on light.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = luminance(it.key());
        best = qMax(best, (qMax(l, g) + 0.05) / (qMin(l, g) + 0.05));
    }
    return best;
}

// The program's skin, as the main window gives it to its dialogs.
inline QString naturalSkin()
{
    // The resource file is registered before the sheet is returned, so that resource paths in the
    // sheet can resolve once it is set. A sheet that cannot be opened gives an empty string, which
    // the caller has to check.
    const QString folder = ktest::CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural");
    QResource::registerResource(folder + QStringLiteral("/skin.rcc"));
    QFile qss(folder + QStringLiteral("/skin.qss"));
    return qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString();
}

// The shown items of the dialog's view of that object name.
inline QList<QQuickItem*> shownQuickItems(CImageEditDialog& dialog, const QString& name)
{
    QList<QQuickItem*> found;
    // Walks the item tree breadth first, so shallower items come first in the result. A hidden
    // item is dropped before its children are queued, which leaves out its whole subtree; a null
    // root gives an empty list.
    QList<QQuickItem*> pending {dialog.viewWidget()->rootObject()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item || !item->isVisible())
            continue;
        pending << item->childItems();
        if (item->objectName() == name)
            found << item;
    }
    return found;
}

// The shown boxes of the dialog's view of that object name, in the view's
// coordinates, with their texts.
inline QList<QPair<QString, QRectF>> shownItems(CImageEditDialog& dialog, const QString& name)
{
    QList<QPair<QString, QRectF>> found;
    for (QQuickItem* item : shownQuickItems(dialog, name)) {
        // Boxes without an area are skipped, since they cover nothing. Scene coordinates make
        // boxes under different parents comparable, and an item without a text property gives an
        // empty text.
        if (item->width() > 0 && item->height() > 0)
            found.append({item->property("text").toString(),
                          item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
    }
    return found;
}

// Goes from the first view over its layout tile to the controller. The view and its tile must
// exist; a controller of another type gives null.
viewdeck::CViewController2D* controllerOf(CImageEditDialog& dialog)
{
    return qobject_cast<viewdeck::CViewController2D*>(viewOf(dialog)->layoutTile()->controller());
}

// Turns each JSON line into one text: method POST, path /a and fields {"x":"1"} give "POST /a
// x=1". The keys come sorted, so the order of the fields is stable. Lines that are no JSON object,
// such as the empty one after the last newline, are skipped, and a missing file gives an empty
// list.
inline QStringList readRequestLog(const QString& path)
{
    QStringList lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.isEmpty())
            continue;
        QString text = object.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
            + object.value(QStringLiteral("path")).toString();
        const QJsonObject fields = object.value(QStringLiteral("fields")).toObject();
        for (const QString& name : fields.keys())
            text += QStringLiteral(" %1=%2").arg(name, fields.value(name).toString());
        lines << text;
    }
    return lines;
}


// The imaging server stand-in with its demo clinic behind the data hub, its
// requests logged.
struct SServer
{
    // Members are destroyed from the last to the first, so data goes before the client it was
    // given, and the client before the server.
    ktest::CImagingServerStandin server;
    kprestclient::CHttpClient client;
    kalvora::CSettingData settings {nullptr};
    std::unique_ptr<kalvora::CRecordsetData> data;
    QString requestLog;

    bool start()
    {
        // link() fails if the link is already there, and that does not stop the start.
        QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime"));
        requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        if (!server.start(ktest::environment().root() + QStringLiteral("/server"),
                          {QStringLiteral("--request-log"), requestLog}))
            return false;
        // The address and the token come from the running server, so the client is set up after
        // server.start() and before the store and the recordset data receive it.
        client.setBaseUrl(server.baseUrl());
        client.setBearerToken(server.requestClientToken());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        kalvora::CCommonstore::getInstance().setSettingData(&settings);
        data.reset(new kalvora::CRecordsetData(&client));
        kalvora::CCommonstore::getInstance().setRecordsetData(data.get());
        // The chart is set first, since the recordsets loaded next are those of the chart. A code
        // other than 0 ends the start before the images of kKey are requested.
        if (data->setChartNo(kChart) != 0 || data->loadRecordsetsFromServer() != 0)
            return false;
        data->loadRecordsetImagesFromServer(kKey);
        data->loadRecordsetVTOSTODataListFromServer(kKey);
        return makeFixtures();
    }
    void stop()
    {
        // The store's pointers are cleared while the objects still exist; in the other order it
        // would for a moment hold a pointer to deleted data.
        kalvora::CCommonstore::getInstance().setRecordsetData(nullptr);
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        data.reset();
        server.stop();
    }
    // The JSON lines logged since the last clear.
    QList<QJsonObject> requests() const
    {
        // The log is read from disk at each call, so the list covers everything since the file was
        // last removed. No file means no requests.
        QList<QJsonObject> list;
        QFile file(requestLog);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                const QJsonObject object = QJsonDocument::fromJson(line).object();
                if (!object.isEmpty())
                    list << object;
            }
        }
        return list;
    }
    void clearRequests() const { QFile::remove(requestLog); }
};

} // namespace edittest
