/*
 * Gives the landmarks of face photos their first positions. The list file supplies names and
 * fractional defaults, and two sources replace these with pixel positions: the detector's JSON
 * result and the points traced on a cephalogram. For the detector, control runs through
 * saveDetectionImage, runLandmarkDetector, readDetectedLandmarks and placeDetectedLandmarks, and
 * the scale set by the first must reach the last. The run and the read share nothing but one
 * result file at a fixed path, so a result has to be read before the next run removes it. Both
 * placing functions match landmarks by exact name.
 */
#include "photolandmarks.h"
#include "cdurablefile.h"

#include "appfolders.h"
#include "cwaits.h"
#include "logsink.h"
#include "tag/ctagitem.h"
#include "xmlnesting.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace kalvora {

namespace photo3d {

// A namespace-scope const has internal linkage by default; the extern declaration in the header is
// what makes this array visible to other sources, so that header must stay included here.
const char kLogComponent[] = "CommonModule";

QString landmarkListFileName()
{
    return QStringLiteral("KalvoraPhotoLandmark.xml");
}

QString detectorResultFileName()
{
    return QStringLiteral("detect_landmark.json");
}

QString landmarkListPath()
{
    return getSettingFolder() + QLatin1Char('/') + landmarkListFileName();
}

QString detectorResultPath()
{
    return getAppDataLocation() + QLatin1Char('/') + detectorResultFileName();
}

QString detectorProgramPath()
{
    return getAppDir() + QStringLiteral("/pointfinder");
}

} // namespace photo3d

namespace {

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(photo3d::kLogComponent, level, text);
}

// Traced soft-tissue landmark -> profile landmark, in matching order.
const QVector<QPair<QString, QString>>& cephalogramNames()
{
    // The second name of each pair becomes a map key that placeProfileLandmarks looks up exactly,
    // case included. If it differs from the list file's "Name", that landmark silently keeps its
    // default position.
    static const QVector<QPair<QString, QString>> names {
        {QStringLiteral("Soft tissue nasion"), QStringLiteral("the sellion")},
        {QStringLiteral("Dorsum of nose"), QStringLiteral("the bridge of the nose")},
        {QStringLiteral("Pronasale"), QStringLiteral("the tip of the nose")},
        {QStringLiteral("Soft tissue A-point"), QStringLiteral("the base of the nose")},
        {QStringLiteral("Upper lip"), QStringLiteral("the outer edge of the upper lip")},
        {QStringLiteral("Lower lip"), QStringLiteral("the outer edge of the lower lip")},
        {QStringLiteral("Soft tissue gnathion"), QStringLiteral("the lower edge of the jaw")},
        {QStringLiteral("Point 4"), QStringLiteral("the forward tip of the chin")},
    };
    return names;
}

// Kept out of the table because it has no traced counterpart: convertCephalogramLandmarks computes
// it, and isProfileLandmarkName tests it separately.
const QString kEyeCorner = QStringLiteral("the outer corner of the eye");

} // namespace

QMap<QString, QPoint> convertCephalogramLandmarks(const QVector<CTagLandmark>& landmarks)
{
    // Traced landmarks that match no pair are dropped. When two match the same pair, the later one
    // replaces the earlier, as insert overwrites.
    QMap<QString, QPoint> result;
    for (const CTagLandmark& landmark : landmarks) {
        for (const auto& names : cephalogramNames()) {
            if (landmark.getName().compare(names.first, Qt::CaseInsensitive) == 0) {
                // int() truncates toward zero.
                result.insert(names.second, QPoint(int(landmark.getX()), int(landmark.getY())));
                break;
            }
        }
    }
    const QString jaw = QStringLiteral("the lower edge of the jaw");
    const QString chin = QStringLiteral("the forward tip of the chin");
    const QString sellion = QStringLiteral("the sellion");
    const QString bridge = QStringLiteral("the bridge of the nose");
    // All four sources are required because value() yields (0, 0) for an absent key, which would
    // drag the mean towards the origin. The corner takes x from jaw and chin and y from sellion
    // and bridge, in integer division: x of 300 and 321 gives 310, y of 200 and 241 gives 220.
    if (result.contains(jaw) && result.contains(chin) && result.contains(sellion) && result.contains(bridge)) {
        result.insert(kEyeCorner, QPoint((result.value(jaw).x() + result.value(chin).x()) / 2,
                                         (result.value(sellion).y() + result.value(bridge).y()) / 2));
    }
    return result;
}

bool isProfileLandmarkName(const QString& name)
{
    if (name == kEyeCorner)
        return true;
    for (const auto& names : cephalogramNames()) {
        if (names.second == name)
            return true;
    }
    return false;
}

QMap<QString, QPoint> readDetectedLandmarks()
{
    QMap<QString, QPoint> result;
    QFile file(photo3d::detectorResultPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    // Valid JSON whose root is not an object gives an empty object below, hence an empty map.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    file.close();
    if (doc.isNull())
        return result;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject point = it.value().toObject();
        // The point is inserted even if X or Y is absent; that coordinate is then 0.
        result.insert(it.key(), QPoint(point.value(QStringLiteral("X")).toInt(), point.value(QStringLiteral("Y")).toInt()));
    }
    return result;
}

bool readPhotoLandmarkListFile(QDomDocument* doc)
{
    const QString path = photo3d::landmarkListPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        log(Logsink::Debug, QStringLiteral("3D Photo landmark list file loading error :%1").arg(path));
        return false;
    }
    QByteArray content;
    // The order matters: the short-circuit lets the XML parser see only content that was read
    // within the bound and passed the nesting check.
    if (!readBoundedDocument(&file, &content, photo3d::kLogComponent, path)
        || !checkXmlNesting(content, photo3d::kLogComponent, path) || !doc->setContent(content)) {
        log(Logsink::Debug, QStringLiteral("Failed to read 3D Photo landmark list file :%1").arg(path));
        return false;
    }
    return true;
}

QVector<QDomElement> photoLandmarkGroups(const QDomDocument& doc)
{
    QVector<QDomElement> groups;
    for (QDomElement group = doc.documentElement().firstChildElement(QStringLiteral("Group")); !group.isNull();
         group = group.nextSiblingElement())
        groups.append(group);
    return groups;
}

bool isGroupOfModality(const QDomElement& group, const QString& modality)
{
    // A group without the attribute compares as an empty string, so it matches no named modality.
    return group.attribute(QStringLiteral("Modality")).compare(modality, Qt::CaseInsensitive) == 0;
}

QVector<SPhotoLandmark> defaultPhotoLandmarks(const QDomElement& group)
{
    QVector<SPhotoLandmark> landmarks;
    // Finds the elements at any depth below the group, not just its direct children. A position
    // that is missing or not a number becomes 0, and `positioned` keeps its false default, marking
    // the values as fractions.
    const QDomNodeList elements = group.elementsByTagName(QStringLiteral("Landmark"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        SPhotoLandmark landmark;
        landmark.name = element.attribute(QStringLiteral("Name"));
        landmark.guideImage = element.attribute(QStringLiteral("GuideImage"));
        landmark.x = element.attribute(QStringLiteral("PositionX")).toFloat();
        landmark.y = element.attribute(QStringLiteral("PositionY")).toFloat();
        landmarks.append(landmark);
    }
    return landmarks;
}

QString saveDetectionImage(const QImage& image, int maxSize, const QString& folder, double* scale)
{
    *scale = 1.0;
    if (image.isNull())
        return QString();
    float w = float(image.width());
    float h = float(image.height());
    // Only the width is tested, so a tall, narrow photo is not reduced. With maxSize 1000, a 1500
    // x 1000 photo has factor 1.5 and is saved as 1000 x 666, the fraction being cut off. A point
    // detected at x 400 then maps back to 600.
    if (maxSize > 0 && w > float(maxSize)) {
        const float factor = w / float(maxSize);
        w /= factor;
        h /= factor;
        *scale = factor;
    }
    log(Logsink::Debug, QStringLiteral("Image for detectlandmark scaled: %1 %2 %3").arg(w).arg(h).arg(*scale));
    const QImage scaled = image.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".jpg");
    if (!kalvora::CDurableFile::savePicture(scaled, path, "jpg", 60)) {
        log(Logsink::Warning, QStringLiteral("Failed to save the image for landmark detection: %1").arg(path));
        return QString();
    }
    return path;
}

bool runLandmarkDetector(const QString& program, const QString& photo, const QPointF& offset, int waitMs)
{
    // A result of an earlier photo must never be read as this one's.
    QFile::remove(photo3d::detectorResultPath());
    // Checked after the removal, so even without the program no stale result can be read.
    if (!QFileInfo::exists(program))
        return false;
    QProcess process;
    // With the null device as input, a child that reads standard input gets end of file instead of
    // waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    // Passing a list keeps a photo path with spaces as one argument. The offsets carry six
    // significant digits, so 123.4567 is passed as "123.457".
    process.start(program, {photo, QString::number(offset.x(), 'g', 6), QString::number(offset.y(), 'g', 6)},
                  QIODevice::ReadWrite);
    if (!process.waitForStarted()) {
        log(Logsink::Warning, QStringLiteral("The landmark detector did not start: %1").arg(process.errorString()));
        return false;
    }
    if (!process.waitForFinished(waitMs)) {
        log(Logsink::Warning, QStringLiteral("The landmark detector did not finish in %1 ms").arg(waitMs));
        process.kill();
        // Waits for the killed process to be gone before the file is removed; otherwise it could
        // still write a partial result afterwards.
        process.waitForFinished(5000);
        QFile::remove(photo3d::detectorResultPath());
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested first. Either
    // case discards whatever the program wrote.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        log(Logsink::Info, QStringLiteral("The landmark detector ended with %1").arg(process.exitCode()));
        QFile::remove(photo3d::detectorResultPath());
        return false;
    }
    // Reports only the exit, not that a result was written; without one, readDetectedLandmarks
    // returns an empty map.
    return true;
}

QVector<SPhotoLandmark> placeDetectedLandmarks(const QVector<SPhotoLandmark>& defaults,
                                               const QMap<QString, QPoint>& detected, double scale)
{
    QVector<SPhotoLandmark> landmarks = defaults;
    for (SPhotoLandmark& landmark : landmarks) {
        const auto it = detected.constFind(landmark.name);
        // An undetected landmark keeps its fractional default, so the returned list can mix
        // fractions and pixels. Callers must look at `positioned` before using x and y.
        if (it == detected.constEnd())
            continue;
        landmark.positioned = true;
        landmark.x = float(it->x() * scale);
        landmark.y = float(it->y() * scale);
    }
    return landmarks;
}

QVector<SPhotoLandmark> placeProfileLandmarks(const QVector<SPhotoLandmark>& defaults,
                                              const QMap<QString, QPoint>& traced)
{
    QVector<SPhotoLandmark> landmarks = defaults;
    for (SPhotoLandmark& landmark : landmarks) {
        const auto it = traced.constFind(landmark.name);
        if (it == traced.constEnd())
            continue;
        // Unlike the detector's points, traced ones are taken over without a scale.
        landmark.positioned = true;
        landmark.x = float(it->x());
        landmark.y = float(it->y());
    }
    return landmarks;
}

} // namespace kalvora
