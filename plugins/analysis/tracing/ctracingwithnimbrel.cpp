/*
 * Traces a lateral image through a local engine or a cloud workflow and turns the JSON file that
 * either leaves behind into overlays. The local route returns before there is a result and goes on
 * in slotCompleteTracing once the runner signals; the cloud route finishes inside the call. Both
 * end in readTracingResult, which looks up the registry's landmarks in the JSON by name. The image
 * path stored when a run begins is what the completion slot uses to find the result file.
 */
#include "ctracingwithnimbrel.h"

#include "analysis/canalysisdata.h"
#include "analysis/clandmark.h"
#include "cdovidadatracingbuiltin.h"
#include "cdovidadatracingnimbrel.h"
#include "folders/appfolders.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QWidget>

namespace kalvora {

namespace {

const char* const kComponent = "Analysis";
const QString kLateral = QStringLiteral("Cephalo_Lateral");

void info(const QString& text) { Logsink::GetInstance().Log(kComponent, Logsink::Info, text); }

CAnalysisData* registry() { return CCommonstore::getInstance().getAnalysisData(); }

// Takes exactly two JSON numbers and leaves points alone otherwise: [12.5, 40] adds the point
// (12.5, 40), while [12.5] or ["12.5", 40] returns false.
bool readPoint(const QJsonArray& pair, QVector<QVector2D>& points)
{
    if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
        return false;
    points.append(QVector2D(float(pair.at(0).toDouble()), float(pair.at(1).toDouble())));
    return true;
}

// The overlays of the "Cephalo_Lateral" landmarks of one kind.
void appendKind(const QJsonObject& result, CLandmark::ELandmarkType kind, viewdeck::EOverlayType type,
                const viewdeck::SOverlayStyleInfo& style, QVector<viewdeck::SOverlayInfo>& out)
{
    CAnalysisData* data = registry();
    if (!data)
        return;
    for (CLandmark* landmark : data->getLandmarksByModality(kLateral, kind)) {
        QVector<QVector2D> points;
        // A landmark that is missing, malformed or empty is skipped by itself, and the others
        // still get their overlays.
        if (!CTracingWithNIMBREL::landmarkPoints(result, landmark->getName(), points) || points.isEmpty())
            continue;
        viewdeck::SOverlayInfo overlay;
        overlay.type = type;
        overlay.strName = landmark->getName();
        overlay.points = points;
        overlay.style = style;
        if (kind == CLandmark::eHardTissue)
            overlay.texts = {landmark->getShortName()};
        out.append(overlay);
    }
}

// Builds one spline from the first point of each member that the profile's definition lists as a
// parameter, in the order of that list. Nothing is added when the registry has no such definition.
void appendProfile(const QJsonObject& result, const QString& profile, QVector<viewdeck::SOverlayInfo>& out)
{
    CAnalysisData* data = registry();
    CLandmark* definition = data ? data->getLandmarkByModalityAndName(kLateral, profile) : nullptr;
    if (!definition)
        return;
    viewdeck::SOverlayInfo overlay;
    for (const SFormulaParam& param : definition->getParams()) {
        QVector<QVector2D> points;
        if (!CTracingWithNIMBREL::landmarkPoints(result, param.value, points))
            continue;
        if (!points.isEmpty())
            overlay.points.append(points.first());
        const CLandmark* member = data->getLandmarkByModalityAndName(kLateral, param.value);
        // Gives "name|short name", with nothing after the bar for a member the registry does not
        // know. Both values go in through one arg call, so a "%2" inside a name is not replaced.
        overlay.texts.append(QStringLiteral("%1|%2").arg(param.value, member ? member->getShortName() : QString()));
    }
    // The spline is all or nothing: with 13 members in the upper profile, one without a point
    // leaves 12 and the whole curve is dropped.
    const int wanted = profile == QLatin1String("Upper profile") ? 13 : 12;
    if (overlay.points.size() != wanted)
        return;
    overlay.type = viewdeck::OverlaySpline;
    overlay.strName = profile;
    overlay.style = makeTracingSoftTissueStyle();
    out.append(overlay);
}

} // namespace

CTracingWithNIMBREL::CTracingWithNIMBREL(QObject* parent)
    : QObject(parent)
    , m_pParent(parent)
{
    // Queued connections carry arguments by registered type; without these two lines such a
    // connection to the signals could not deliver. The names must match the spelling in the signal
    // declarations.
    qRegisterMetaType<kalvora::EAutoTracingResult>("kalvora::EAutoTracingResult");
    qRegisterMetaType<QVector<viewdeck::SOverlayInfo>>("QVector<viewdeck::SOverlayInfo>");
}

CTracingWithNIMBREL::~CTracingWithNIMBREL()
{
    // The runner's destructor waits for its pool task, so this can block for a moment. The pointer
    // is null when no runner is held, which delete accepts.
    delete m_pRunner;
}

CTracingWithNIMBREL::EBackend CTracingWithNIMBREL::backend()
{
    QSettings ini(getSettingFolder() + QStringLiteral("/DoviDadaConfig.ini"), QSettings::IniFormat);
    // A missing file or key reads as an empty string and so selects the local engine; " Cloud "
    // still selects the cloud.
    const QString value = ini.value(QStringLiteral("tracing/backend")).toString().trimmed();
    return value.compare(QLatin1String("cloud"), Qt::CaseInsensitive) == 0 ? eCloudBackend : eLocalBackend;
}

QString CTracingWithNIMBREL::localResultFolder()
{
    return CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/GRPC");
}

QString CTracingWithNIMBREL::cloudOutputFolder()
{
    return CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/Nimbrel");
}

// The image's own extension stays in the name: folder "/out" and image "/data/a.jpg" give
// "/out/a.jpg.json". Images of the same name from different folders therefore share one result
// path.
QString CTracingWithNIMBREL::resultPath(const QString& folder, const QString& imagePath)
{
    return QStringLiteral("%1/%2.json").arg(folder, QFileInfo(imagePath).fileName());
}

QStringList CTracingWithNIMBREL::tracedLandmarkNames()
{
    QStringList names;
    CAnalysisData* data = registry();
    if (!data)
        return names;
    const CAnalysisData::LandmarkTypes kinds(CLandmark::eHardTissue | CLandmark::eSoftTissue
                                             | CLandmark::eSkeletonOutline);
    for (CLandmark* landmark : data->getLandmarksByModality(kLateral, kinds))
        names << landmark->getName();
    for (const char* extra : {"Extra1", "Extra2", "Extra3"})
        names.removeAll(QLatin1String(extra));
    return names;
}

// Connect the signals before calling this: the cloud route emits its outcome before returning, and
// so does the local one when the engine does not answer.
void CTracingWithNIMBREL::start(const QString& imagePath)
{
    if (backend() == eLocalBackend) {
        runLocalTracing(imagePath);
        return;
    }
    QVector<viewdeck::SOverlayInfo> overlays;
    switch (runCloudTracing(imagePath, overlays)) {
    case eCloudRead:
        emit signalCompleteTracing(overlays);
        break;
    case eCloudNoResult:
        emit signalFailedTracing(eAutoTracingNoResult);
        break;
    case eCloudFailed:
        emit signalAbortedTracing();
        break;
    }
}

void CTracingWithNIMBREL::runLocalTracing(const QString& imagePath)
{
    m_strImagePath = imagePath;
    // The runner is kept for later runs and connected just once, here; a second connection would
    // call the slot twice for one tracing.
    if (!m_pRunner) {
        m_pRunner = new CDoviDadaTracingBuiltIn(qobject_cast<QWidget*>(m_pParent));
        connect(m_pRunner, &CDoviDadaTracingBuiltIn::signalCompleteTracing, this, &CTracingWithNIMBREL::slotCompleteTracing);
    }
    // The version doubles as the test whether the engine answers. When it is empty the runner is
    // dropped and the pointer cleared, so the next attempt starts with a new one.
    const QString version = m_pRunner->engineVersion();
    if (version.isEmpty()) {
        info(QStringLiteral("Failed to create channel for grpc"));
        delete m_pRunner;
        m_pRunner = nullptr;
        emit signalFailedTracing(eAutoTracingNotReady);
        return;
    }
    info(QStringLiteral("Auto Ceph Tracing(Built In) Version : %1").arg(version));
    const QString folder = localResultFolder();
    QDir().mkpath(folder);
    // A result of an earlier tracing of a same-named file is never this one's.
    QFile::remove(resultPath(folder, imagePath));
    // Comes after the old file is removed, because slotCompleteTracing takes the existence of the
    // file as the sign of a result.
    m_pRunner->run(imagePath, tracedLandmarkNames(), folder);
}

CTracingWithNIMBREL::ECloudOutcome CTracingWithNIMBREL::runCloudTracing(const QString& imagePath,
                                                                        QVector<viewdeck::SOverlayInfo>& out)
{
    m_strImagePath = imagePath;
    // readTracingResult appends, so the list is emptied first to hold this run's overlays alone.
    out.clear();
    // Lives on as a child of the parent.
    auto* workflow = new CDoviDadaTracingNimbrel(m_pParent);
    const QString folder = cloudOutputFolder();
    if (workflow->run(imagePath, folder) != 0)
        return eCloudFailed;
    const QString path = resultPath(folder, imagePath);
    if (!QFileInfo::exists(path))
        return eCloudNoResult;
    readTracingResult(path, out);
    return eCloudRead;
}

void CTracingWithNIMBREL::slotCompleteTracing()
{
    const QString path = resultPath(localResultFolder(), m_strImagePath);
    if (!QFileInfo::exists(path)) {
        emit signalFailedTracing(eAutoTracingNoResult);
        return;
    }
    QVector<viewdeck::SOverlayInfo> overlays;
    readTracingResult(path, overlays);
    emit signalCompleteTracing(overlays);
}

// Concerns the local runner only; when none is held, the call does nothing.
void CTracingWithNIMBREL::stopProgress()
{
    if (m_pRunner)
        m_pRunner->stopProgress();
}

bool CTracingWithNIMBREL::readTracingResult(const QString& jsonPath, QVector<viewdeck::SOverlayInfo>& out)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
    if (document.isNull())
        return false;
    // A top-level array gives an empty object here: each landmark then counts as missing, nothing
    // is appended, and the result is still true.
    const QJsonObject result = document.object();

    viewdeck::SOverlayStyleInfo landmarkStyle = makeTracingLandmarkStyle();
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    // Missing settings count as the name option being off, and the labels are then made minimal.
    if (!settings || !settings->getSharingSettingData()->getAnalysis()->getTracingLandmarkNameOnOff())
        setMinimalLabelSize(landmarkStyle);
    appendKind(result, CLandmark::eHardTissue, viewdeck::OverlayLandmark, landmarkStyle, out);
    appendKind(result, CLandmark::eSkeletonOutline, viewdeck::OverlaySpline, makeTracingOutlineStyle(), out);
    appendProfile(result, QStringLiteral("Upper profile"), out);
    appendProfile(result, QStringLiteral("Lower profile"), out);
    return true;
}

bool CTracingWithNIMBREL::landmarkPoints(const QJsonObject& result, const QString& name, QVector<QVector2D>& points)
{
    // Matches without regard to case, so the name "nasion" finds the key "Nasion". If nothing
    // matches, key stays the name asked for, which is what the log then shows.
    QString key = name;
    for (auto it = result.constBegin(); it != result.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            key = it.key();
            break;
        }
    }
    if (!result.contains(key)) {
        info(QStringLiteral("The landmark(%1) is not exist in json.").arg(key));
        return false;
    }
    const QJsonValue value = result.value(key);
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    QVector<QVector2D> read;
    for (const QJsonValue& element : array) {
        // Two shapes are accepted: [[1, 2], [3, 4]] gives two points, and the flat [3, 4] gives
        // one. An element that is no array makes the whole value be read as one pair, so [[1, 2],
        // 5] fails.
        if (!element.isArray()) {
            read.clear();
            if (!readPoint(array, read))
                return false;
            break;
        }
        if (!readPoint(element.toArray(), read))
            return false;
    }
    // The caller's list is touched only here, so a failed read leaves it unchanged.
    points += read;
    return true;
}

} // namespace kalvora
