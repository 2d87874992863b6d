// Scenarios: a typed movement on the simulation tab and its morphing video;
// the soft-tissue profile realigned by hand, and left as it was; two traced
// visits superimposed on S-N and their morphing video.

#include "clinicday.h"

#include <QDataStream>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineF>
#include <QListWidget>
#include <QProcess>
#include <QQuickItem>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <iterator>

using namespace clinicday;

namespace {

// The landmarks a 2D view draws on one image, by name: the first point of
// each overlay, and the key points of the profile curves ("name|label").
QMap<QString, QVector2D> drawnPoints(viewdeck::CView2D* view, const QString& imageKey)
{
    QMap<QString, QVector2D> out;
    for (const viewdeck::SOverlayInfo& overlay : view->getOverlays(imageKey)) {
        if (!overlay.strName.isEmpty() && !overlay.points.isEmpty())
            out.insert(overlay.strName, overlay.points.first());
        if (overlay.type == viewdeck::OverlaySpline && overlay.texts.size() == overlay.points.size())
            for (int i = 0; i < overlay.points.size(); ++i)
                if (!overlay.texts.at(i).isEmpty())
                    out.insert(overlay.texts.at(i).section(QLatin1Char('|'), 0, 0), overlay.points.at(i));
    }
    return out;
}

// Landmark points of a stored tag file, by name, read from its XML.
QMap<QString, QPointF> storedLandmarks(const QString& tagFile)
{
    QMap<QString, QPointF> out;
    QFile file(runFolder() + QStringLiteral("/server/files/OTG/") + tagFile);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Landmark")) {
            const QXmlStreamAttributes a = xml.attributes();
            out.insert(a.value(QStringLiteral("Name")).toString(),
                       QPointF(a.value(QStringLiteral("X")).toDouble(), a.value(QStringLiteral("Y")).toDouble()));
        }
    return out;
}

// What ffprobe reads of the first video stream: codec, size, frame rate and counted frames.
struct SVideo
{
    QString codec;
    QSize size;
    QString rate;
    int frames = -1;
    QString error;
};

SVideo probe(const QString& file)
{
    SVideo out;
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                              QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                              QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"), file});
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0) {
        out.error = QString::fromUtf8(ffprobe.readAllStandardError());
        return out;
    }
    const QJsonObject stream = QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
                                   .object().value(QStringLiteral("streams")).toArray().first().toObject();
    out.codec = stream.value(QStringLiteral("codec_name")).toString();
    out.size = QSize(stream.value(QStringLiteral("width")).toInt(), stream.value(QStringLiteral("height")).toInt());
    out.rate = stream.value(QStringLiteral("r_frame_rate")).toString();
    out.frames = stream.value(QStringLiteral("nb_read_frames")).toString().toInt();
    return out;
}

// The calibrated pixel spacing (horizontal) of an image's imaging-family tag
// on the server, read from its sectioned form; 0 when not calibrated.
double storedPixelSpacing(const QString& imageFile)
{
    QFile file(runFolder() + QStringLiteral("/server/files/TAG/") + QFileInfo(imageFile).completeBaseName()
               + QStringLiteral(".tag"));
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    const QByteArray tag = file.readAll();
    const QByteArray marker("[Calibration]\0", 14);
    const int at = tag.indexOf(marker);
    if (at < 0 || tag.size() < at + marker.size() + 12)
        return 0.0;
    QDataStream in(tag.mid(at + marker.size(), 12));
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 calibrated = 0;
    double spacing = 0.0;
    in >> calibrated >> spacing;
    return calibrated ? spacing : 0.0;
}

const QString kForeground = QStringLiteral("LAYER_CEPHALO_FOREGROUND");
// The tag of K0002's simulation visit, which holds its Plan A.
const QString kVisitTag = QStringLiteral("OTG/20240910_0001_rs20240910_1.kavrtag");
const QStringList kProfiles {QStringLiteral("Upper profile"), QStringLiteral("Lower profile")};

// A realigned landmark as the tag keeps it: its name and point, its other
// attributes as "name=value" ("Type=SL", "Spline=false", ...).
struct SRealigned
{
    QString name;
    QPointF at;
    QStringList rest;
};

// The realigned landmarks of a stored tag, in stored order.
QVector<SRealigned> storedRealigned(const QByteArray& tag)
{
    QVector<SRealigned> out;
    QXmlStreamReader xml(tag);
    bool inside = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("RealignedLandmarks"))
            inside = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("RealignedLandmarks"))
            inside = true;
        if (!inside || xml.name() != QLatin1String("Landmark"))
            continue;
        SRealigned one;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            const QString name = attribute.name().toString();
            if (name == QLatin1String("Name"))
                one.name = attribute.value().toString();
            else if (name == QLatin1String("X"))
                one.at.setX(attribute.value().toDouble());
            else if (name == QLatin1String("Y"))
                one.at.setY(attribute.value().toDouble());
            else
                one.rest << name + QLatin1Char('=') + attribute.value().toString();
        }
        one.rest.sort();
        out << one;
    }
    return out;
}

// The server's tag files (imaging-family and program tags), as digests: what
// a realignment may change. Charts another tab renders meanwhile are not looked at.
QMap<QString, QByteArray> tagFiles()
{
    QMap<QString, QByteArray> out = serverFiles();
    for (auto it = out.begin(); it != out.end();)
        it = it.key().startsWith(QLatin1String("TAG/")) || it.key().startsWith(QLatin1String("OTG/")) ? std::next(it)
                                                                                                     : out.erase(it);
    return out;
}

// The key points of the two profile curves the view shows, upper first, by
// the names before "|" of their texts.
QVector<QPair<QString, QVector2D>> profileKeypoints(viewdeck::CView2D* view)
{
    QVector<QPair<QString, QVector2D>> out;
    for (const QString& profile : kProfiles) {
        const viewdeck::SOverlayInfo overlay = view->getOverlay(profile, QString());
        for (int i = 0; i < overlay.points.size(); ++i)
            out << qMakePair(overlay.texts.value(i).section(QLatin1Char('|'), 0, 0), overlay.points.at(i));
    }
    return out;
}

class TestSimulation : public CClinicDay
{
    Q_OBJECT

    // The simulation tab on K0002's traced visit of that date, its plain
    // recordset (no data set) chosen; null when it is not offered.
    QWidget* plainVisitShown(const QString& visit, QString* why)
    {
        if (!m_tabs->choosePatient(QStringLiteral("K0002")) || !m_tabs->openTab(QStringLiteral("VTOSTO"))) {
            *why = QStringLiteral("no simulation tab for K0002");
            return nullptr;
        }
        QWidget* page = m_tabs->page(QStringLiteral("VTOSTO"));
        m_tabs->settled(QStringLiteral("VTOSTO"));
        auto* recordsets = page->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        if (!recordsets) {
            *why = QStringLiteral("no recordset list");
            return nullptr;
        }
        QStringList entries;
        int plain = -1;
        for (int i = 0; i < recordsets->count(); ++i) {
            entries << recordsets->itemText(i);
            if (plain < 0 && recordsets->itemText(i).contains(visit) && !recordsets->itemText(i).startsWith(QLatin1String("Plan")))
                plain = i;
        }
        if (plain < 0) {
            *why = entries.join(QLatin1Char('|'));
            return nullptr;
        }
        if (recordsets->currentIndex() != plain)
            recordsets->setCurrentIndex(plain);
        m_tabs->settled(QStringLiteral("VTOSTO"));
        return page;
    }

    // The shown view host of a page.
    static viewdeck::CWidget* shownHost(QWidget* page)
    {
        for (viewdeck::CWidget* host : page->findChildren<viewdeck::CWidget*>())
            if (host->isVisible() && qobject_cast<viewdeck::CView2D*>(host->selectedView()))
                return host;
        return nullptr;
    }

    // Where a pixel of the simulation's cephalogram shows in the view host.
    static QPointF onScreen(viewdeck::CWidget* host, const QVector2D& pixel)
    {
        auto* view = qobject_cast<viewdeck::CView2D*>(host->selectedView());
        QQuickItem* picture = view ? overlayItemOf(host, view->imageSize(kForeground)) : nullptr;
        return picture ? picture->mapToScene(pixel.toPointF()) : QPointF(-1, -1);
    }

    // "Realign Soft Tissue" clicked on the page's tool bar; false when it is not offered.
    bool clickRealign(QWidget* page)
    {
        QWidget* button = toolButton(page, QStringLiteral("Realign Soft Tissue"));
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        m_tabs->settled(QStringLiteral("VTOSTO"));
        return true;
    }

    // Opens the morphing dialog by its button on the page, exports its video
    // to `file` with the Export to Video button and closes it. Returns the
    // tile size the frames were captured at (invalid when the export failed).
    QSize exportMorphingVideo(QWidget* page, const QString& file, QStringList* messages)
    {
        auto* button = page->findChild<QPushButton*>(QStringLiteral("btnControlSimulationMorphing"));
        if (!button || !button->isEnabled())
            return QSize();
        QSize tile;
        bool closed = false;
        CMessageBoxWatcher answers;
        m_modals->expect([&](QWidget* dialog) {
            if (dialog->windowTitle() != QLatin1String("MORPHING"))
                return false;
            // Once the dialog shows its morph, its export button.
            auto* poll = new QTimer(dialog);
            connect(poll, &QTimer::timeout, dialog, [&, dialog, poll] {
                viewdeck::CView2D* view = shownView(dialog);
                QWidget* exportButton = toolButton(dialog, QStringLiteral("Export to Video"));
                if (!view || view->getImages().isEmpty() || !exportButton)
                    return;
                poll->stop();
                tile = view->size().toSize();
                answerFileDialog(*m_modals, file);
                QTest::mouseClick(exportButton, Qt::LeftButton);
            });
            poll->start(100);
            return true;
        });
        // The export ends with its message; then the dialog is closed.
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (answers.texts.isEmpty() || closed)
                return;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle() == QLatin1String("MORPHING"))
                    if (auto* box = top->findChild<QDialogButtonBox*>())
                        if (!box->buttons().isEmpty()) {
                            closed = true;
                            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
                        }
        });
        closer.start(100);
        QTest::mouseClick(button, Qt::LeftButton);
        const bool done = QTest::qWaitFor([&] { return closed; }, 180000);
        *messages = answers.texts;
        if (!done)
            return QSize();
        return tile;
    }

private slots:
    // Simulation: on K0002's traced visit with its profile photo, 3 mm forward
    // and 2 mm up typed for the upper incisor crown and applied: the incisor
    // moves by that, the soft tissue it carries by the ratios the server
    // keeps for the visit's class; the morphing exports ten frames (one
    // movement) to an MP4 video.
    void simulationMovementThenVideo()
    {
        const QString visit = QStringLiteral("2024-09-10");
        QString why;
        QWidget* page = plainVisitShown(visit, &why);
        QVERIFY2(page, qPrintable(why));
        viewdeck::CView2D* view = shownView(page);
        QVERIFY(view);
        const QString tracing = kForeground;
        const QMap<QString, QVector2D> before = drawnPoints(view, tracing);

        // The ratios of the visit's class for the upper incisor crown, as the server keeps them.
        QString classification;
        for (const QJsonValue& record : m_server.getJson(m_token, QStringLiteral("/api/v1/zezedor/recordsets/chartno/K0002"))
                                            .value(QStringLiteral("recordsets")).toArray())
            if (record.toObject().value(QStringLiteral("createdDate")).toString() == visit)
                classification = record.toObject().value(QStringLiteral("classification")).toString();
        QVERIFY(!classification.isEmpty());
        const QString tip = QStringLiteral("Maxilla 1 crown");
        QMap<QString, QPointF> ratios;
        for (const QJsonValue& setting : m_server.getJson(m_token, QStringLiteral("/api/v1/zezedor/vtostosettings"))
                                             .value(QStringLiteral("vtostoSettings")).toArray()) {
            const QJsonObject s = setting.toObject();
            if (s.value(QStringLiteral("className")).toString() != classification
                || s.value(QStringLiteral("landmarkName")).toString() != tip || !ratios.isEmpty())
                continue;
            for (const QJsonValue& move : s.value(QStringLiteral("softTissueLandmarkMovements")).toArray())
                ratios.insert(move.toObject().value(QStringLiteral("name")).toString(),
                              QPointF(move.toObject().value(QStringLiteral("x")).toDouble(),
                                      move.toObject().value(QStringLiteral("y")).toDouble()));
        }
        QVERIFY2(!ratios.isEmpty(), qPrintable(classification));
        const QStringList still {QStringLiteral("Mandible 1 crown"), QStringLiteral("Pogonion"),
                                 QStringLiteral("Soft tissue pogonion")};
        for (const QString& name : ratios.keys() + still + QStringList {tip})
            QVERIFY2(before.contains(name), qPrintable(name + QLatin1String(" not drawn: ") + QStringList(before.keys()).join(QLatin1Char(','))));

        // Typed in millimetres: the cephalogram's calibration makes them pixels.
        const double spacing = storedPixelSpacing(QStringLiteral("20240910_0001.dcm"));
        QVERIFY(spacing > 0.0);
        const QPointF typed(3.0, -2.0);
        const QPointF moved(float(typed.x() / spacing), float(typed.y() / spacing));

        auto* row = page->findChild<QWidget*>(QStringLiteral("wdgControlMoveMx1Crown"));
        auto* x = page->findChild<QLineEdit*>(QStringLiteral("edtControlMoveMx1CrownX"));
        auto* y = page->findChild<QLineEdit*>(QStringLiteral("edtControlMoveMx1CrownY"));
        auto* apply = page->findChild<QPushButton*>(QStringLiteral("btnControlVTOMoveApply"));
        QVERIFY(row && x && y && apply);
        QTest::mouseDClick(row, Qt::LeftButton);
        QVERIFY(x->isEnabled() && apply->isEnabled());
        for (const auto& [field, value] : {std::pair<QLineEdit*, QString>(x, QStringLiteral("3.00")),
                                           std::pair<QLineEdit*, QString>(y, QStringLiteral("-2.00"))}) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, value);
            QCOMPARE(field->text(), value);
        }
        QTest::mouseClick(apply, Qt::LeftButton);
        m_tabs->settled(QStringLiteral("VTOSTO"));
        QCOMPARE(x->text(), QStringLiteral("3.00"));
        QCOMPARE(y->text(), QStringLiteral("-2.00"));

        const QMap<QString, QVector2D> after = drawnPoints(view, tracing);
        QStringList wrong;
        const auto check = [&](const QString& name, const QPointF& expected) {
            const QVector2D shift = after.value(name) - before.value(name);
            if (std::hypot(shift.x() - expected.x(), shift.y() - expected.y()) > 0.01)
                wrong << QStringLiteral("%1 moved (%2, %3), expected (%4, %5)")
                             .arg(name).arg(shift.x()).arg(shift.y()).arg(expected.x()).arg(expected.y());
        };
        check(tip, moved);
        for (auto it = ratios.cbegin(); it != ratios.cend(); ++it)
            check(it.key(), QPointF(moved.x() * it.value().x(), moved.y() * it.value().y()));
        // Landmarks the incisor does not carry stay.
        for (const QString& name : still)
            check(name, QPointF());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

        // The morphing of that one movement as an MP4 video: ten frames of
        // the capture's size; ffmpeg takes H.264 for the .mp4 name.
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("simulation.mp4"));
        QStringList messages;
        const QSize tile = exportMorphingVideo(page, file, &messages);
        QCOMPARE(messages, QStringList {QStringLiteral("Successfully saved the video file.")});
        const SVideo video = probe(file);
        QVERIFY2(video.error.isEmpty(), qPrintable(video.error));
        QCOMPARE(video.codec, QStringLiteral("h264"));
        QCOMPARE(video.frames, 10);
        QCOMPARE(video.rate, QStringLiteral("5/1"));
        QCOMPARE(video.size, tile);
    }

    // K0001's untraced first visit sends the user on from the simulation tab
    // to trace it in the analysis tab, which asks before tracing (each
    // question cancelled). Its warping-history sentence comes from the
    // simulation entry the server holds for that visit, so it is the same
    // after K0002's simulation tab as before it.
    void simulationQuestionsOfTheChosenPatient()
    {
        QStringList asked;
        QTimer cancel;
        connect(&cancel, &QTimer::timeout, this, [&asked] {
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget())) {
                asked << box->textLabel()->text();
                box->done(0);
            }
        });
        cancel.start(20);
        const auto sentOnToTrace = [&](QStringList* questions) {
            asked.clear();
            if (!m_tabs->choosePatient(QStringLiteral("K0001")) || !m_tabs->openTab(QStringLiteral("VTOSTO")))
                return false;
            const bool sent = QTest::qWaitFor(
                [&] { return m_tabs->currentPage() == m_tabs->page(QStringLiteral("Analysis")); }, 30000);
            m_tabs->settled(QStringLiteral("Analysis"));
            *questions = asked;
            return sent;
        };
        QStringList first;
        QVERIFY(sentOnToTrace(&first));
        const QString history = QStringLiteral("Warping history exists.");
        const QJsonArray entries = m_server.getJson(m_token, QStringLiteral("/api/v1/zezedor/vtostodata/chartno/K0001/createddate/"
                                                                            "2024-02-01/seqno/1"))
                                       .value(QStringLiteral("vtostoData")).toArray();
        QCOMPARE(entries.size(), 1);
        QVERIFY2(first.filter(history).size() == 1, qPrintable(first.join(QLatin1Char('|'))));

        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        QVERIFY(m_tabs->openTab(QStringLiteral("VTOSTO")));
        m_tabs->settled(QStringLiteral("VTOSTO"));
        QStringList again;
        QVERIFY(sentOnToTrace(&again));
        QCOMPARE(again, first);
    }

    // K0002's traced visit shown plainly on the tab: its page, view host and view.
    void tracedVisitShown(QWidget** page, viewdeck::CWidget** host, viewdeck::CView2D** view)
    {
        QString why;
        *page = plainVisitShown(QStringLiteral("2024-09-10"), &why);
        QVERIFY2(*page, qPrintable(why));
        *host = shownHost(*page);
        QVERIFY(*host);
        *view = qobject_cast<viewdeck::CView2D*>((*host)->selectedView());
    }

    // Realign Soft Tissue on K0002's traced visit clicked on and off again,
    // a profile key point clicked in between but not moved: nothing is
    // sent, no tag changes, nothing is asked; the tab left afterwards stores
    // nothing either.
    void realignLeftUnmoved()
    {
        QWidget* page = nullptr;
        viewdeck::CWidget* host = nullptr;
        viewdeck::CView2D* view = nullptr;
        tracedVisitShown(&page, &host, &view);
        if (QTest::currentTestFailed())
            return;
        const QByteArray tag = storedFile(kVisitTag);
        QVERIFY2(!tag.isEmpty(), qPrintable(kVisitTag));
        const QMap<QString, QByteArray> files = tagFiles();
        const int from = requestCount();
        CMessageBoxWatcher asked;

        QVERIFY(clickRealign(page));
        // The mode selects the upper profile: the middle one of its key points clicked.
        const viewdeck::SOverlayInfo upper = view->getOverlay(kProfiles.first(), QString());
        QVERIFY2(upper.points.size() > 2, qPrintable(QString::number(upper.points.size())));
        CViewPointer pointer(host);
        QTest::qWait(600);
        pointer.click(onScreen(host, upper.points.at(upper.points.size() / 2)));
        QTest::qWait(300);
        QVERIFY(clickRealign(page));
        m_tabs->shownOnTab(QStringLiteral("Patient"));

        QVERIFY2(changing(from).isEmpty(), qPrintable(changing(from).join(QLatin1Char('\n'))));
        QVERIFY2(differingFiles(files, tagFiles()).isEmpty(), qPrintable(differingFiles(files, tagFiles()).join(QLatin1Char('\n'))));
        QCOMPARE(storedFile(kVisitTag), tag);
        QVERIFY2(asked.texts.isEmpty(), qPrintable(asked.texts.join(QLatin1Char('|'))));
    }

    // A key point of the upper profile dragged by the mouse in Realign Soft
    // Tissue, the mode left: one upload, of the cephalogram's tag (no other
    // tag changes), which differs only in its realigned landmarks: one soft-tissue landmark per
    // profile key point as the view shows them, the dragged one where it
    // was dropped. Leaving the tab then stores nothing more.
    void softTissueRealigned()
    {
        QWidget* page = nullptr;
        viewdeck::CWidget* host = nullptr;
        viewdeck::CView2D* view = nullptr;
        tracedVisitShown(&page, &host, &view);
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = storedFile(kVisitTag);
        const QMap<QString, QByteArray> files = tagFiles();
        const int from = requestCount();
        CMessageBoxWatcher asked;

        QVERIFY(clickRealign(page));
        const QVector<QPair<QString, QVector2D>> shown = profileKeypoints(view);
        const viewdeck::SOverlayInfo upper = view->getOverlay(kProfiles.first(), QString());
        QVERIFY2(upper.points.size() > 2, qPrintable(QString::number(upper.points.size())));
        // The mode selects the upper profile: the middle one of its key points, away from its ends.
        const int dragged = upper.points.size() / 2;
        const QPointF grip = onScreen(host, shown.at(dragged).second);
        CViewPointer pointer(host);
        QTest::qWait(600);
        pointer.drag(grip, grip + QPointF(40, 0));
        QTest::qWait(300);
        const QVector<QPair<QString, QVector2D>> moved = profileKeypoints(view);
        QCOMPARE(moved.size(), shown.size());
        QVERIFY2(moved.at(dragged).second.x() > shown.at(dragged).second.x() + 1.0f,
                 qPrintable(shown.at(dragged).first + QStringLiteral(" did not follow the mouse")));
        QVERIFY(clickRealign(page));
        QTRY_VERIFY_WITH_TIMEOUT(storedFile(kVisitTag) != before, 30000);
        const int stored = requestCount();

        const QByteArray after = storedFile(kVisitTag);
        QStringList changed;
        for (const QString& entry : without(xmlEntries(after), xmlEntries(before)) + without(xmlEntries(before), xmlEntries(after)))
            if (!entry.startsWith(QLatin1String("KalvoraTag/Simulation/VTOSTO/RealignedLandmarks/")))
                changed << entry;
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1Char('\n'))));
        QVERIFY(storedRealigned(before).isEmpty());
        const QVector<SRealigned> realigned = storedRealigned(after);
        QStringList wrong;
        if (realigned.size() != moved.size())
            wrong << QStringLiteral("%1 realigned landmarks for %2 key points").arg(realigned.size()).arg(moved.size());
        for (int i = 0; i < qMin(realigned.size(), moved.size()); ++i) {
            const SRealigned& one = realigned.at(i);
            const QPointF at = moved.at(i).second.toPointF();
            if (one.name != moved.at(i).first || QLineF(one.at, at).length() > 0.001
                || one.rest != QStringList({QStringLiteral("Path="), QStringLiteral("Spline=false"), QStringLiteral("Type=SL")}))
                wrong << QStringLiteral("%1 (%2, %3) %4 stored for %5 (%6, %7)")
                             .arg(one.name).arg(one.at.x()).arg(one.at.y()).arg(one.rest.join(QLatin1Char(' ')))
                             .arg(moved.at(i).first).arg(at.x()).arg(at.y());
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));

        QStringList others = differingFiles(files, tagFiles());
        others.removeAll(kVisitTag);
        QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char('\n'))));
        QCOMPARE(changing(from), QStringList {QStringLiteral("POST /api/v1/fs/filesforupdate")});
        m_tabs->shownOnTab(QStringLiteral("Patient"));
        QVERIFY2(changing(stored).isEmpty(), qPrintable(changing(stored).join(QLatin1Char('\n'))));
        QCOMPARE(storedFile(kVisitTag), after);
        QVERIFY2(asked.texts.isEmpty(), qPrintable(asked.texts.join(QLatin1Char('|'))));
    }

    // The next start shows the profile as it was realigned: the key points
    // of the simulation's profiles lie where the tag keeps them.
    void realignedProfileKept()
    {
        const QVector<SRealigned> realigned = storedRealigned(storedFile(kVisitTag));
        QVERIFY(!realigned.isEmpty());
        QString why;
        QWidget* page = plainVisitShown(QStringLiteral("2024-09-10"), &why);
        QVERIFY2(page, qPrintable(why));
        viewdeck::CView2D* view = shownView(page);
        QVERIFY(view);
        const QMap<QString, QVector2D> drawn = drawnPoints(view, kForeground);
        QStringList wrong;
        for (const SRealigned& one : realigned)
            if (!drawn.contains(one.name) || QLineF(drawn.value(one.name).toPointF(), one.at).length() > 0.01)
                wrong << QStringLiteral("%1 drawn at (%2, %3), kept at (%4, %5)")
                             .arg(one.name).arg(drawn.value(one.name).x()).arg(drawn.value(one.name).y())
                             .arg(one.at.x()).arg(one.at.y());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Superimposition: K0002's traced visits of 2024-09-10 and 2025-03-05
    // (the later one grown, turned and shifted on its film) checked in the
    // data list, the S-N guideline chosen: on screen both tracings' S lie on
    // one point and their S-N lines on one direction. The morphing of the two
    // visits' photos exports twenty frames (two images) to a WMV video.
    void superimposedOnSellaNasion()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0002")));
        QVERIFY(m_tabs->openTab(QStringLiteral("Superimposition")));
        QWidget* page = m_tabs->page(QStringLiteral("Superimposition"));
        m_tabs->settled(QStringLiteral("Superimposition"));
        auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("trvControlSimulationList"));
        QVERIFY(tree);
        const QMap<QString, QString> visits {{QStringLiteral("2024-09-10"), QStringLiteral("20240910_0001_rs20240910_1.kavrtag")},
                                             {QStringLiteral("2025-03-05"), QStringLiteral("20250305_0001_rs20250305_1.kavrtag")}};
        QStringList rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            rows << tree->topLevelItem(i)->text(0);
        const QStringList checked = checkRowsOf(tree, visits.keys(), [this] { m_tabs->settled(QStringLiteral("Superimposition")); });
        QVERIFY2(checked.size() == 2, qPrintable(rows.join(QLatin1Char('|'))));

        auto* guides = page->findChild<QListWidget*>(QStringLiteral("lstControlitemSimulationGuide"));
        QVERIFY(guides);
        QListWidgetItem* sn = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(!guides->findItems(QStringLiteral("S-N at S"), Qt::MatchExactly).isEmpty(), 10000);
        sn = guides->findItems(QStringLiteral("S-N at S"), Qt::MatchExactly).first();
        QTest::mouseClick(guides->viewport(), Qt::LeftButton, Qt::NoModifier, guides->visualItemRect(sn).center());
        QCOMPARE(guides->currentItem(), sn);
        m_tabs->settled(QStringLiteral("Superimposition"));

        // Each tracing's S and N from its stored tag, through the overlay
        // item of its image in the view's scene, to the view widget.
        viewdeck::CView2D* view = shownView(page);
        QVERIFY(view);
        const auto shown = [&] {
            int found = 0;
            for (const QString& key : view->getImages())
                for (const QString& tag : visits)
                    found += key.startsWith(tag.section(QLatin1Char('_'), 0, 1) + QStringLiteral(".dcm\t")) ? 1 : 0;
            return found;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(shown() >= 2, qPrintable(view->getImages().join(QLatin1Char('\n'))), 30000);
        viewdeck::CWidget* host = nullptr;
        for (viewdeck::CWidget* each : page->findChildren<viewdeck::CWidget*>())
            if (each->isVisible())
                host = each;
        QVERIFY(host && host->rootObject());
        // A layer is known by its picture's placement, which the view reports per image key.
        QMap<QString, QPair<QPointF, QPointF>> onScreen;
        QStringList layers;
        for (QQuickItem* item : sceneItems(host->rootObject(), QStringLiteral("overlayItem"))) {
            QObject* picture = item->parentItem() ? item->parentItem()->property("picture").value<QObject*>() : nullptr;
            if (!picture || !item->isVisible())
                continue;
            const QVector2D at = picture->property("position").value<QVector2D>();
            const float turn = picture->property("rotation").toFloat();
            const QSize size(int(item->width()), int(item->height()));
            layers << QStringLiteral("layer at (%1, %2) turned %3, %4 x %5")
                          .arg(at.x()).arg(at.y()).arg(turn).arg(size.width()).arg(size.height());
            for (auto it = visits.cbegin(); it != visits.cend(); ++it) {
                // View keys are the file name, the visit's date and its number, tab-separated.
                const QString file = it.value().section(QLatin1Char('_'), 0, 1) + QStringLiteral(".dcm");
                QString image;
                for (const QString& key : view->getImages())
                    if (key.section(QLatin1Char('\t'), 0, 0) == file)
                        image = key;
                if (image.isEmpty() || (view->pos(image) - at).length() > 0.01f || std::abs(view->rotation(image) - turn) > 0.01f
                    || view->imageSize(image) != size)
                    continue;
                const QMap<QString, QPointF> landmarks = storedLandmarks(it.value());
                QVERIFY2(landmarks.contains(QStringLiteral("S")) && landmarks.contains(QStringLiteral("N")), qPrintable(it.value()));
                onScreen.insert(it.key(), {item->mapToScene(landmarks.value(QStringLiteral("S"))),
                                           item->mapToScene(landmarks.value(QStringLiteral("N")))});
            }
        }
        layers << QStringLiteral("%1 overlay items").arg(sceneItems(host->rootObject(), QStringLiteral("overlayItem")).size());
        for (const QString& key : view->getImages())
            layers << QStringLiteral("%1 at (%2, %3) turned %4").arg(key).arg(view->pos(key).x()).arg(view->pos(key).y())
                          .arg(view->rotation(key));
        QVERIFY2(onScreen.size() == 2, qPrintable(layers.join(QLatin1Char('\n'))));
        const QPair<QPointF, QPointF> first = onScreen.first();
        const QPair<QPointF, QPointF> second = onScreen.last();
        QVERIFY2(QLineF(first.first, second.first).length() <= 1.5,
                 qPrintable(QStringLiteral("S at (%1, %2) and (%3, %4)").arg(first.first.x()).arg(first.first.y())
                                .arg(second.first.x()).arg(second.first.y())));
        const QLineF one(first.first, first.second);
        const QLineF two(second.first, second.second);
        const double turn = std::min(one.angleTo(two), two.angleTo(one));
        QVERIFY2(turn < 0.5, qPrintable(QStringLiteral("S-N lines %1 degrees apart").arg(turn)));
        // The later visit has grown: its N lies on the shared line as far out
        // as its S-N length in millimetres (film pixels times its calibration)
        // puts it, both films shown at one scale.
        QMap<QString, double> millimetres;
        for (auto it = visits.cbegin(); it != visits.cend(); ++it) {
            const QMap<QString, QPointF> landmarks = storedLandmarks(it.value());
            const double spacing = storedPixelSpacing(it.value().section(QLatin1Char('_'), 0, 1) + QStringLiteral(".dcm"));
            QVERIFY(spacing > 0.0);
            millimetres.insert(it.key(), QLineF(landmarks.value(QStringLiteral("S")), landmarks.value(QStringLiteral("N"))).length()
                                             * spacing);
        }
        const QPointF expectedN = first.first + (first.second - first.first) * (millimetres.last() / millimetres.first());
        QVERIFY2(QLineF(expectedN, second.second).length() <= 2.0,
                 qPrintable(QStringLiteral("N at (%1, %2), expected (%3, %4)").arg(second.second.x()).arg(second.second.y())
                                .arg(expectedN.x()).arg(expectedN.y())));

        // The morphing of the two visits' photos: ten frames each, WMV, which ffmpeg writes as MS-MPEG4v3.
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("visits.wmv"));
        QStringList messages;
        const QSize tile = exportMorphingVideo(page, file, &messages);
        QCOMPARE(messages, QStringList {QStringLiteral("Successfully saved the video file.")});
        const SVideo video = probe(file);
        QVERIFY2(video.error.isEmpty(), qPrintable(video.error));
        QCOMPARE(video.codec, QStringLiteral("msmpeg4v3"));
        QCOMPARE(video.frames, 20);
        QCOMPARE(video.rate, QStringLiteral("5/1"));
        QCOMPARE(video.size, tile);
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestSimulation)

#include "day_simulation.moc"
