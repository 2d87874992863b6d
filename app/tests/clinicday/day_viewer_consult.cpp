// Scenarios: a user layout of the viewer designed, saved and opened again
// after a restart; a photo without calibration calibrated from the viewer's
// Length tool, and a cephalogram's image edit accepted unchanged; a
// consultation content added, presented and the presentation closed by its
// shortcut.

#include "clinicday.h"
#include "ctagbridge.h"
#include "cuifxmessagedialog.h"
#include "layout/tile.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QProcess>
#include <QQuickItem>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace clinicday;

namespace {

const QString kLayoutName = QStringLiteral("Day 2x2");
const QString kLayoutFile = QStringLiteral("Day 2x2.lay");
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kPhoto = QStringLiteral("20240201_0002.jpg");
const QString kFrontalPhoto = QStringLiteral("20240820_0001.jpg");
const QString kFrontalPhotoTag = QStringLiteral("TAG/20240820_0001.tag");
const QString kFrontalPhotoThumbnail = QStringLiteral("THM/20240820t_0001_rs20240820_1.jpg");
// K0002's traced visit with a treatment simulation.
const QString kTracedCeph = QStringLiteral("20240910_0001.dcm");
const QString kTracedCephTagInfo = QStringLiteral("OTG/20240910_0001_rs20240910_1.kavrtag");
// The reference line drawn for the calibration and the length measured after
// it, in the frontal photo's pixels (320 x 240).
const QPointF kReferenceFrom(100, 200);
const QPointF kReferenceTo(220, 215);
const QPointF kLengthFrom(40, 60);
const QPointF kLengthTo(40, 180);
// The length drawn once the patient was chosen again.
const QPointF kLaterLengthFrom(280, 40);
const QPointF kLaterLengthTo(280, 200);
constexpr double kReferenceMillimetres = 50.0;
constexpr double kUncalibratedSpacing = 0.26458332;

// The storing requests from line `from` on, each with the name of the file
// it carried: "POST /api/v1/fs/filesforupdate TAG 20240820_0001.tag".
QStringList storedSince(int from)
{
    QStringList out;
    for (const QJsonObject& entry : requestsSince(from)) {
        if (!ktest::isStoringRequest(entry))
            continue;
        QStringList line {entry.value(QStringLiteral("method")).toString(), entry.value(QStringLiteral("path")).toString()};
        const QJsonObject fields = entry.value(QStringLiteral("fields")).toObject();
        if (fields.contains(QStringLiteral("attachedFileName")))
            line << fields.value(QStringLiteral("fileType")).toString()
                 << fields.value(QStringLiteral("attachedFileName")).toString();
        out << line.join(QLatin1Char(' '));
    }
    return out;
}

class TestViewerConsultDay : public CClinicDay
{
    Q_OBJECT

private slots:
    // Viewer, first start: the 2 x 2 layout chosen in the layout dialog shows
    // the first visit's cephalogram and photo in their tiles. Then a layout of
    // the clinic's own is designed in the layout manager (the photo top left,
    // the cephalogram top right, two PA tiles below), saved and opened: the
    // images move with their tiles. What it shows and its stored file are
    // kept for the second start (viewerLayoutReopened).
    void viewerLayoutSaved()
    {
        QVERIFY(openViewerOnFirstVisit());
        viewdeck::CWidget* widget = viewerWidget();
        QCOMPARE(chooseLayout(QStringLiteral("VWR_Frame2x2.lay")), QString());
        QTRY_COMPARE_WITH_TIMEOUT(tilesShown(widget),
                                  (QStringList {QStringLiteral("0.00,0.00,0.50,0.50 Cephalo_Lateral: ") + kCeph,
                                                QStringLiteral("0.00,0.50,0.50,1.00 Cephalo_PA: "),
                                                QStringLiteral("0.50,0.00,1.00,0.50 Photo_Lateral: ") + kPhoto,
                                                QStringLiteral("0.50,0.50,1.00,1.00 Photo_PA: ")}),
                                  20000);

        // Four view windows: the photo top left, the cephalogram top right, two PA tiles below.
        CMessageBoxWatcher answers;
        const QString waited = designLayout(kLayoutName, {{"rdoLayoutModalityPhoto", "Photo_Lateral", {0, 0}},
                                                          {"rdoLayoutModalityXray", "Cephalo_Lateral", {1, 0}},
                                                          {"rdoLayoutModalityXray", "Cephalo_PA", {0, 1}},
                                                          {"rdoLayoutModalityPhoto", "Photo_PA", {1, 1}}});
        QVERIFY2(waited.isEmpty(), qPrintable(QStringLiteral("waiting for ") + waited + QStringLiteral("; messages: ")
                                              + answers.texts.join(QLatin1String(" | "))));
        m_tabs->settled(QStringLiteral("Viewer"));
        QCOMPARE(answers.texts, QStringList {QStringLiteral("The layout was saved successfully.")});

        const QStringList shown = tilesShown(widget);
        QCOMPARE(shown, (QStringList {QStringLiteral("0.00,0.00,0.50,0.50 Photo_Lateral: ") + kPhoto,
                                      QStringLiteral("0.00,0.50,0.50,1.00 Cephalo_Lateral: ") + kCeph,
                                      QStringLiteral("0.50,0.00,1.00,0.50 Cephalo_PA: "),
                                      QStringLiteral("0.50,0.50,1.00,1.00 Photo_PA: ")}));
        // The server keeps the layout as designed.
        const QString stored = runFolder() + QStringLiteral("/server/files/LMO/") + kLayoutFile;
        QString error;
        QCOMPARE(layoutFileViews(stored, &error),
                 (QStringList {QStringLiteral("0.00,0.00,0.50,0.50 Photo_Lateral"),
                               QStringLiteral("0.00,0.50,0.50,0.50 Cephalo_PA"),
                               QStringLiteral("0.50,0.00,0.50,0.50 Cephalo_Lateral"),
                               QStringLiteral("0.50,0.50,0.50,0.50 Photo_PA")}));
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QFile record(runFolder() + QStringLiteral("/day-viewer-layout.txt"));
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write((QStringList {QString::fromLatin1(QCryptographicHash::hash(fileBytes(stored),
                                                                                 QCryptographicHash::Sha256).toHex())}
                      + shown)
                         .join(QLatin1Char('\n'))
                         .toUtf8());
    }

    // Viewer, second start: the saved layout chosen again shows the same
    // tiles with the same images; its file on the server is as it was
    // stored, and the workstation's copy is the same file.
    void viewerLayoutReopened()
    {
        QFile record(runFolder() + QStringLiteral("/day-viewer-layout.txt"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QStringList saved = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(saved.size(), 5);
        const QByteArray digest = saved.takeFirst().toLatin1();

        QVERIFY(openViewerOnFirstVisit());
        QCOMPARE(chooseLayout(kLayoutFile), QString());
        QTRY_COMPARE_WITH_TIMEOUT(tilesShown(viewerWidget()), saved, 20000);

        const QByteArray stored = fileBytes(runFolder() + QStringLiteral("/server/files/LMO/") + kLayoutFile);
        QCOMPARE(QCryptographicHash::hash(stored, QCryptographicHash::Sha256).toHex(), digest);
        QStringList copies;
        QDirIterator it(runFolder(), {kLayoutFile}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.startsWith(runFolder() + QStringLiteral("/server/")))
                copies << path;
        }
        QCOMPARE(copies.size(), 1);
        QCOMPARE(fileBytes(copies.first()), stored);
    }

    // The frontal photo of K0001's progress visit shown in a view of the
    // viewer and that view selected; the view.
    viewdeck::CView2D* frontalPhotoSelected(CViewPointer& pointer)
    {
        if (!viewShowing(kFrontalPhoto)) {
            if (!doubleClickThumbnail(kFrontalPhoto))
                return nullptr;
            m_tabs->settled(QStringLiteral("Viewer"));
        }
        viewdeck::CWidget* widget = viewerWidget();
        if (!QTest::qWaitFor([&] { return viewShowing(kFrontalPhoto) != nullptr; }, 20000))
            return nullptr;
        viewdeck::CView2D* view = viewShowing(kFrontalPhoto);
        if (!QTest::qWaitFor([&] { return pictureOnScreen(widget, view, kFrontalPhoto, kReferenceFrom).x() >= 0; }, 20000))
            return nullptr;
        pointer.click(pictureOnScreen(widget, view, kFrontalPhoto, QPointF(20, 20)));
        return QTest::qWaitFor([&] { return widget->selectedView() == view; }, 5000) ? view : nullptr;
    }

    // A length drawn with the viewer's Length tool on the frontal photo
    // reads its pixels times that spacing; what it shows otherwise.
    QString lengthReads(CViewPointer& pointer, const QPointF& from, const QPointF& to, double spacing, double half)
    {
        QAbstractButton* length = toolButton(m_tabs->page(QStringLiteral("Viewer")), QStringLiteral("Length"));
        if (!length)
            return QStringLiteral("no Length tool");
        if (!length->isChecked())
            QTest::mouseClick(length, Qt::LeftButton);
        viewdeck::CWidget* widget = viewerWidget();
        viewdeck::CView2D* view = viewShowing(kFrontalPhoto);
        if (!view)
            return QStringLiteral("the photo is not shown");
        for (const QPointF& point : {from, to}) {
            QTest::qWait(600);
            pointer.click(pictureOnScreen(widget, view, kFrontalPhoto, point));
        }
        const double want = QLineF(from, to).length() * spacing;
        QString seen;
        const bool read = QTest::qWaitFor(
            [&] {
                seen.clear();
                for (const viewdeck::SOverlayInfo& line : lengthsOn(viewShowing(kFrontalPhoto), kFrontalPhoto)) {
                    seen += QLatin1Char('"') + line.texts.value(0) + QLatin1Char('"');
                    if (QLineF(line.points.at(0).toPointF(), from).length() <= 1.0
                        && std::abs(labelMillimetres(line) - want) <= half + 0.02)
                        return true;
                }
                return false;
            },
            10000);
        return read ? QString() : QStringLiteral("shown: %1, calibrated length %2 mm").arg(seen).arg(want);
    }

    // Viewer, K0001's progress visit: the frontal photo has no calibration.
    // The Length tool asks whether to edit the image; OK opens the image
    // edit dialog for calibrating (not for registering a partner image). A
    // reference line drawn there with the calibration tool and given 50 mm
    // is stored on the server as the photo's calibration, in its tag alone:
    // the picture, its thumbnail and its recordset record stay as they were.
    // The next length drawn in the viewer is measured with it at once, and
    // so is one drawn after the patient was chosen again.
    void photoCalibratedFromTheLengthTool()
    {
        QVERIFY(openViewerOn(QStringLiteral("K0001"), QStringLiteral("Progress : 2024-08-20")));
        bool calibrated = true;
        double spacing = 0;
        QVERIFY(tagCalibration(kFrontalPhotoTag, &calibrated, &spacing));
        QVERIFY2(!calibrated, "the demo's frontal photo is calibrated already");
        viewdeck::CWidget* widget = viewerWidget();
        QVERIFY(widget);
        CViewPointer viewerPointer(widget);
        QVERIFY2(frontalPhotoSelected(viewerPointer), "the frontal photo is not shown in a selected view");
        const int from = requestCount();
        const QMap<QString, QByteArray> filesBefore = serverFiles();

        CMessageBoxWatcher answers; // OK on the question (and on anything else, which is reported)
        QStringList editDialog;
        QString measuredShown;
        QVector<viewdeck::SOverlayInfo> drawnInTheDialog;
        CSteps steps;
        calibrateInImageEdit(steps, kFrontalPhoto, kReferenceFrom, kReferenceTo, kReferenceMillimetres, &measuredShown,
                             [&editDialog](viewdeck::CView2D* view) { editDialog = view->getImages(); });
        steps.then(QStringLiteral("OK of the image edit dialog"), [&] {
            // The tool is released once the calibration has been applied.
            QWidget* dialog = activeModal("CImageEditDialog");
            QAbstractButton* tool = dialog ? toolButton(dialog, QStringLiteral("User Calibration")) : nullptr;
            if (!tool || tool->isChecked())
                return false;
            auto* edit = dialog->findChild<viewdeck::CWidget*>();
            drawnInTheDialog = lengthsOn(qobject_cast<viewdeck::CView2D*>(edit->views().first()), kFrontalPhoto);
            clickLater(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok));
            return true;
        });
        QAbstractButton* length = toolButton(m_tabs->page(QStringLiteral("Viewer")), QStringLiteral("Length"));
        QVERIFY(length);
        clickLater(length);
        const bool closed = QTest::qWaitFor([&] { return steps.ended() && !QApplication::activeModalWidget(); }, 120000);
        QVERIFY2(closed && steps.done(),
                 qPrintable(QStringLiteral("waiting for ") + steps.waitingFor() + QStringLiteral("; messages: ")
                            + answers.texts.join(QLatin1String(" | "))));
        m_tabs->settled(QStringLiteral("Viewer"));
        QCOMPARE(answers.texts, QStringList {QStringLiteral("The image has no calibration information.\n"
                                                            "Are you sure you want to edit current image?")});
        // For calibrating: the photo alone, no partner image laid over it.
        QCOMPARE(editDialog, QStringList {kFrontalPhoto});

        // The reference line shows its real size in the dialog.
        const int decimals = measuredShown.section(QLatin1Char('.'), 1).size();
        const double half = 0.5 * std::pow(10.0, -std::max(decimals, 1)) + 1e-6;
        const double referencePixels = QLineF(kReferenceFrom, kReferenceTo).length();
        QVERIFY2(std::abs(measuredShown.toDouble() - referencePixels * kUncalibratedSpacing) <= half,
                 qPrintable(measuredShown));
        QCOMPARE(drawnInTheDialog.size(), 1);
        const QString drawnLabel = drawnInTheDialog.first().texts.value(0);

        // Stored: the photo's tag on the server holds the calibration.
        QVERIFY(tagCalibration(kFrontalPhotoTag, &calibrated, &spacing));
        const double expected = kReferenceMillimetres / referencePixels;
        QVERIFY2(calibrated && std::abs(spacing - expected) <= expected * 2e-4,
                 qPrintable(QStringLiteral("stored %1 (calibrated %2), drawn %3").arg(spacing).arg(calibrated).arg(expected)));

        // Only the tag changed: no new thumbnail and no record sent, the
        // thumbnail on the server byte for byte as it was.
        const QStringList stores = storedSince(from);
        QVERIFY2(stores.size() == 1 && stores.first().endsWith(QLatin1Char(' ') + QString(kFrontalPhotoTag).replace(QLatin1Char('/'), QLatin1Char(' '))),
                 qPrintable(stores.join(QLatin1Char('\n'))));
        const QMap<QString, QByteArray> filesAfter = serverFiles();
        QCOMPARE(differingFiles(filesBefore, filesAfter), QStringList {kFrontalPhotoTag});
        QVERIFY2(filesAfter.contains(kFrontalPhotoThumbnail), "the demo has no recordset thumbnail of the photo");

        // Used at once: the next length drawn in the viewer reads by it.
        QCOMPARE(lengthReads(viewerPointer, kLengthFrom, kLengthTo, expected, half), QString());
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY2(std::abs(labelMillimetres(drawnInTheDialog.first()) - kReferenceMillimetres) <= 0.02,
                 qPrintable(QStringLiteral("the reference line reads \"%1\" in the image edit dialog").arg(drawnLabel)));

        // Another patient, then this one again: still measured with it.
        QVERIFY(openViewerOn(QStringLiteral("K0002"), QStringLiteral("Progress : 2024-09-10")));
        QVERIFY(openViewerOn(QStringLiteral("K0001"), QStringLiteral("Progress : 2024-08-20")));
        QVERIFY2(frontalPhotoSelected(viewerPointer), "the frontal photo is not shown again in a selected view");
        QCOMPARE(lengthReads(viewerPointer, kLaterLengthFrom, kLaterLengthTo, expected, half), QString());
        QCOMPARE(answers.texts.size(), 1);
    }

    // Viewer, K0002's simulation visit: Edit Image on the traced cephalogram,
    // accepted at once. Nothing is stored: its simulations, its tracing, its
    // thumbnail and its record stay as they were.
    void cephalogramEditAcceptedUnchanged()
    {
        QVERIFY(openViewerOn(QStringLiteral("K0002"), QStringLiteral("Progress : 2024-09-10")));
        const QString tagInfo = runFolder() + QStringLiteral("/server/files/") + kTracedCephTagInfo;
        const QByteArray before = fileBytes(tagInfo);
        QVERIFY(before.contains("<Landmark"));
        const QString stored = QStringLiteral("/api/v1/zezedor/vtostodata/chartno/K0002/createddate/2024-09-10/seqno/1");
        const QJsonArray simulations = m_server.getJson(m_token, stored).value(QStringLiteral("vtostoData")).toArray();
        QVERIFY2(!simulations.isEmpty(), "the demo's simulation visit has no simulation");
        const int from = requestCount();
        const QMap<QString, QByteArray> filesBefore = serverFiles();

        viewdeck::CWidget* widget = viewerWidget();
        viewdeck::CView2D* view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = viewShowing(kTracedCeph)) != nullptr, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pictureOnScreen(widget, view, kTracedCeph, QPointF(240, 240)).x() >= 0, 20000);
        CMessageBoxWatcher answers;
        bool accepted = false;
        CSteps steps;
        steps.then(QStringLiteral("the image edit dialog, its picture shown"), [&] {
            QWidget* dialog = activeModal("CImageEditDialog");
            auto* edit = dialog ? dialog->findChild<viewdeck::CWidget*>() : nullptr;
            auto* shown = edit && !edit->views().isEmpty() ? qobject_cast<viewdeck::CView2D*>(edit->views().first()) : nullptr;
            if (!shown || pictureOnScreen(edit, shown, kTracedCeph, QPointF(240, 240)).x() < 0)
                return false;
            accepted = true;
            clickLater(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok));
            return true;
        });
        CMenuChooser chooser(QStringLiteral("Edit Image"));
        CViewPointer(widget).click(pictureOnScreen(widget, view, kTracedCeph, QPointF(240, 240)), Qt::RightButton);
        const bool closed = QTest::qWaitFor([&] { return steps.ended() && !QApplication::activeModalWidget(); }, 60000);
        QVERIFY2(chooser.chosen(), "no Edit Image in the image's menu");
        QVERIFY2(closed && steps.done() && accepted,
                 qPrintable(QStringLiteral("waiting for ") + steps.waitingFor() + QStringLiteral("; messages: ")
                            + answers.texts.join(QLatin1String(" | "))));
        m_tabs->settled(QStringLiteral("Viewer"));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1String(" | "))));

        const QStringList stores = storedSince(from);
        QVERIFY2(stores.isEmpty(), qPrintable(stores.join(QLatin1Char('\n'))));
        QCOMPARE(differingFiles(filesBefore, serverFiles()), QStringList());
        QCOMPARE(m_server.getJson(m_token, stored).value(QStringLiteral("vtostoData")).toArray(), simulations);
        const QByteArray after = fileBytes(tagInfo);
        QCOMPARE(after.count("<Landmark"), before.count("<Landmark"));
        QCOMPARE(after.count("<VTOSTO"), before.count("<VTOSTO"));
    }

    // Consultation: a picture added as a content of "Before and After" in
    // the consult editor, opened from the content strip, shown in the
    // presentation started with Ctrl+Return and closed with Ctrl+Return
    // again: the presentation window is gone, the tab shows the views again,
    // and the server keeps the picture byte for byte with its record.
    void consultContentPresented()
    {
        // A picture of a colour no demo image has.
        const QString picture = runFolder() + QStringLiteral("/home/day-consult.png");
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(QColor(230, 20, 200));
        QVERIFY(image.save(picture));
        const QByteArray pictureBytes = fileBytes(picture);

        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001")));
        m_tabs->shownOnTab(QStringLiteral("Consult"));
        QWidget* consult = m_tabs->page(QStringLiteral("Consult"));
        const QMap<QString, QByteArray> before = serverFiles();

        CMessageBoxWatcher answers;
        CSteps steps;
        steps.then(QStringLiteral("the category Before and After"), [] {
            QWidget* dialog = activeModal("CConsultContentsEditDialog");
            auto* tree = dialog ? dialog->findChild<QTreeWidget*>(QStringLiteral("TblConsultCategory")) : nullptr;
            const QList<QTreeWidgetItem*> found =
                tree ? tree->findItems(QStringLiteral("Before and After (User)"), Qt::MatchExactly | Qt::MatchRecursive, 1)
                     : QList<QTreeWidgetItem*>();
            if (found.isEmpty())
                return false;
            tree->scrollToItem(found.first());
            // On the name: the first column is the cart's check box.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(tree->header()->sectionViewportPosition(1) + 10,
                                     tree->visualItemRect(found.first()).center().y()));
            return tree->currentItem() == found.first();
        });
        steps.then(QStringLiteral("Add Content"), [this, picture] {
            QWidget* dialog = activeModal("CConsultContentsEditDialog");
            auto* list = dialog ? dialog->findChild<QListWidget*>(QStringLiteral("listWidget")) : nullptr;
            auto* add = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("BtnConsultCategoryAddContent")) : nullptr;
            if (!itemNamed(list, QStringLiteral("Treatment plan")) || !add->isEnabled())
                return false;
            answerFileDialog(*m_modals, picture);
            clickLater(add);
            return true;
        });
        steps.then(QStringLiteral("the new content listed"), [] {
            QWidget* dialog = activeModal("CConsultContentsEditDialog");
            auto* list = dialog ? dialog->findChild<QListWidget*>(QStringLiteral("listWidget")) : nullptr;
            if (!itemNamed(list, QStringLiteral("day-consult")))
                return false;
            clickLater(dialog->findChild<QPushButton*>(QStringLiteral("btnClose")));
            return true;
        });
        clickLater(consult->findChild<QPushButton*>(QStringLiteral("btnControlConsultEdit")));
        const bool closed =
            QTest::qWaitFor([&] { return steps.ended() && !QApplication::activeModalWidget(); }, 60000);
        QVERIFY2(closed && steps.done(),
                 qPrintable(QStringLiteral("waiting for ") + steps.waitingFor() + QStringLiteral("; messages: ")
                            + answers.texts.join(QLatin1String(" | "))));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1String(" | "))));
        m_tabs->settled(QStringLiteral("Consult"));

        // The category chosen in the contents panel fills the content strip.
        QVERIFY(m_tabs->pick(QStringLiteral("Consult"), QStringLiteral("cmbControlConsultCategoryA"),
                             QStringLiteral("My Cases (User)")));
        QVERIFY(m_tabs->pick(QStringLiteral("Consult"), QStringLiteral("cmbControlConsultCategoryB"),
                             QStringLiteral("Before and After (User)")));
        m_tabs->settled(QStringLiteral("Consult"));
        QListWidget* strip = nullptr;
        QListWidgetItem* content = nullptr;
        for (QListWidget* list : consult->findChildren<QListWidget*>())
            if (QListWidgetItem* item = list->isVisible() ? itemNamed(list, QStringLiteral("day-consult")) : nullptr) {
                strip = list;
                content = item;
            }
        QVERIFY2(content, "the new content is not in the content strip");

        // Into the first tile, selected by a click. The tiles may still be
        // rebuilt after the editor's changes: the user clicks again.
        auto* widget = consult->findChild<viewdeck::CWidget*>();
        QVERIFY(widget && !widget->views().isEmpty());
        // The window the user works in is the active one.
        QVERIFY(m_window->isActiveWindow() || (m_window->activateWindow(), QTest::qWaitForWindowActive(m_window.get())));
        const auto selectFirstTile = [widget] {
            viewdeck::CView* view = widget->views().value(0);
            if (!view)
                return false;
            Layout::Tile* tile = view->layoutTile();
            const QPoint centre(int(widget->width() * (tile->leftNorm() + tile->rightNorm()) / 2),
                                int(widget->height() * (tile->topNorm() + tile->bottomNorm()) / 2));
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
            return QTest::qWaitFor([&] { return widget->selectedView() == view; }, 3000);
        };
        bool selected = false;
        for (int attempt = 0; attempt < 5 && !selected; ++attempt)
            selected = selectFirstTile();
        QVERIFY2(selected, qPrintable(QStringLiteral("the first tile does not take a click: %1 views, tile %2 selected")
                                          .arg(widget->views().size())
                                          .arg(widget->views().indexOf(widget->selectedView()))));
        doubleClickItem(strip, content);
        m_tabs->settled(QStringLiteral("Consult"));
        QTRY_VERIFY_WITH_TIMEOUT(
            qobject_cast<viewdeck::CView2D*>(widget->selectedView())
                && !qobject_cast<viewdeck::CView2D*>(widget->selectedView())->getImages().isEmpty(),
            20000);

        // The content's colour in what the views render. (A grab of the whole
        // window does not read the views' frame back reliably under the
        // software renderer.)
        const auto shownPixels = [widget] {
            const QImage frame = widget->grabFramebuffer();
            int count = 0;
            for (int y = 0; y < frame.height(); y += 2)
                for (int x = 0; x < frame.width(); x += 2) {
                    const QColor c = frame.pixelColor(x, y);
                    count += c.red() > 180 && c.green() < 70 && c.blue() > 150 ? 1 : 0;
                }
            return count;
        };
        QTest::keyClick(widget, Qt::Key_Return, Qt::ControlModifier);
        QWidget* presentation = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((presentation = m_window->findChild<QWidget*>(QStringLiteral("CPresentationView")))
                                     && presentation->isVisible(),
                                 10000);
        QVERIFY(widget->window() == presentation);
        QTRY_VERIFY_WITH_TIMEOUT(shownPixels() > 10000, 30000);

        // The presentation is a full-screen window of its own, which the
        // window manager makes the active one.
        if (QApplication::activeWindow() != presentation) {
            presentation->activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == presentation, 10000);
        }
        QTest::keyClick(presentation, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!presentation->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(widget->window() == m_window.get() && widget->isVisible(), 10000);
        QCOMPARE(m_tabs->currentPage(), consult);
        QTRY_VERIFY_WITH_TIMEOUT(shownPixels() > 10000, 30000);

        // On the server: the picture under the name it was given, and its record.
        const QStringList added = differingFiles(before, serverFiles());
        const QStringList contents = added.filter(QRegularExpression(QStringLiteral("^SCU/")));
        QCOMPARE(contents.size(), 1);
        QCOMPARE(fileBytes(runFolder() + QStringLiteral("/server/files/") + contents.first()), pictureBytes);
        QJsonObject stored;
        const QJsonArray recent =
            m_server.getJson(m_token, QStringLiteral("/api/v1/consultds/contentsbyrecentlyaccessedandispremium/bIsPremium/false"))
                .value(QStringLiteral("vecRecentContents"))
                .toArray();
        for (const QJsonValue& value : recent)
            if (value.toObject().value(QStringLiteral("strContentName")).toString() == QLatin1String("day-consult"))
                stored = value.toObject();
        QVERIFY2(!stored.isEmpty(), qPrintable(QJsonDocument(recent).toJson()));
        QCOMPARE(QStringLiteral("SCU/") + stored.value(QStringLiteral("strContentFilePath")).toString(), contents.first());
        QCOMPARE(stored.value(QStringLiteral("nCategoryId")).toInt(), 3);
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestViewerConsultDay)

#include "day_viewer_consult.moc"
