#pragma once
// One automatic tracing of a lateral cephalogram: with the local engine (its
// answer comes later by signal) or with the cloud service (the workflow runs
// before start returns); the result file of either becomes landmark, outline
// and profile overlays.

#include "records/soverlayinfo.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVector>

class CDoviDadaTracingBuiltIn;

namespace kalvora {

enum EAutoTracingResult {
    eAutoTracingNoResult = 0, // the engine produced no result file
    eAutoTracingNotReady = 1  // no channel to the engine
};

class CTracingWithNIMBREL : public QObject
{
    Q_OBJECT
public:
    enum ECloudOutcome { eCloudFailed, eCloudNoResult, eCloudRead };
    enum EBackend { eLocalBackend, eCloudBackend };

    explicit CTracingWithNIMBREL(QObject* parent);
    ~CTracingWithNIMBREL() override;

    // "DoviDadaConfig.ini" [tracing] backend: "cloud", otherwise the local engine.
    static EBackend backend();
    // "<app data>/GRPC" and "<app data>/Nimbrel".
    static QString localResultFolder();
    static QString cloudOutputFolder();
    // "<folder>/<image file name>.json".
    static QString resultPath(const QString& folder, const QString& imagePath);
    // The "Cephalo_Lateral" landmarks of kinds 1, 2 and 4 in registry order,
    // without "Extra1", "Extra2" and "Extra3".
    static QStringList tracedLandmarkNames();

    void start(const QString& imagePath);
    void runLocalTracing(const QString& imagePath);
    ECloudOutcome runCloudTracing(const QString& imagePath, QVector<viewdeck::SOverlayInfo>& out);
    void stopProgress();

    // False when the file cannot be opened or holds no JSON; else appends the overlays.
    static bool readTracingResult(const QString& jsonPath, QVector<viewdeck::SOverlayInfo>& out);
    // The points of one landmark of a result object; false when it is missing
    // (logged) or malformed. An empty array succeeds without points.
    static bool landmarkPoints(const QJsonObject& result, const QString& name, QVector<QVector2D>& points);

    CDoviDadaTracingBuiltIn* runner() const { return m_pRunner; }
    QString imagePath() const { return m_strImagePath; }

signals:
    void signalCompleteTracing(QVector<viewdeck::SOverlayInfo> overlays);
    void signalFailedTracing(kalvora::EAutoTracingResult eResult);
    // The cloud workflow failed and has told the user itself.
    void signalAbortedTracing();

public slots:
    void slotCompleteTracing();

private:
    CDoviDadaTracingBuiltIn* m_pRunner = nullptr;
    QObject* m_pParent = nullptr;
    QString m_strImagePath;
};

} // namespace kalvora

Q_DECLARE_METATYPE(kalvora::EAutoTracingResult)
