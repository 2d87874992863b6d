#pragma once
// Evaluates one analysis definition of one modality on the landmarks of one
// image: constructed landmarks, guidelines, measurement values and their text
// overlays. Positions are image pixels; formulas work in physical units
// (pixels times the pixel spacing).

#include "formulafunction.h"
#include "soverlayinfo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector2D>
#include <QVector>

namespace kalvora {

class CAnalysisData;
struct SFormulaParam;

using OverlayInfoPtr = QSharedPointer<viewdeck::SOverlayInfo>;
using OverlayInfoList = QList<OverlayInfoPtr>;

class CCephAnalyzing
{
public:
    CCephAnalyzing();
    ~CCephAnalyzing();
    // Copies share their landmark, guideline and measurement records until one
    // of them replaces a record; nothing of a running calculation is copied.
    CCephAnalyzing(const CCephAnalyzing& other);
    CCephAnalyzing& operator=(const CCephAnalyzing& other);

    void clear();
    void setModality(const QString& modality);
    QString getModality() const { return m_modality; }
    void setAnalysisName(const QString& analysisName);
    QString getAnalysisName() const { return m_analysisName; }
    void setImageSize(float width, float height);
    void setPixelSpacing(float x, float y);
    // Millimetres per pixel; -1 until set.
    float getPixelSpacingX() const { return m_pixelSpacingX; }
    float getPixelSpacingY() const { return m_pixelSpacingY; }

    OverlayInfoList landmarkOverlays() const;
    OverlayInfoList measurementOverlays() const;
    QHash<QString, double> measurementValues() const;

    // Computes the constructed landmarks and guidelines not yet in their
    // tables; returns the records it made (landmarks first, then guidelines).
    OverlayInfoList calculate();
    // Rebuilds the measurement values and their text overlays.
    void analyze();
    // A measurement whose formula gives a distance (its value is in millimetres).
    bool isLengthMeasurement(const QString& name) const;

    // Landmark editing; each change first drops every item depending on the
    // landmark, directly or through constructed landmarks and measurements.
    OverlayInfoList setLandmark(const QString& name, const QVector2D& position);
    OverlayInfoList setLandmarks(const QVector<viewdeck::SOverlayInfo>& records);
    OverlayInfoList moveLandmark(const QString& name, const QVector2D& position);
    OverlayInfoList removeLandmark(const QString& name);
    QStringList getDependentLandmarks(const QString& name) const;
    QStringList getDependentGuidelines(const QString& name) const;
    QStringList getDependentMeasurements(const QString& name) const;

    void registerFormulaFunctions();
    QVector<QString> getConstructedLandmarkNames() const;
    bool isParamAvailable(const QString& modality, const QString& kind, const QString& name) const;
    // The measurement's value (a double), or an invalid variant when it has none.
    QVariant evaluateMeasurement(const QString& modality, const QString& name);
    QVariant calcPosByCalculation(const QString& modality, const QString& name) const;
    QVector2D calcPosByMeasurement(const QString& modality, const SFormulaParam& param);
    float paramValue(const QString& modality, const SFormulaParam& param);
    QVector2D calcPosByLandmark(const QString& modality, const QString& name);
    QVector2D calcConstructedLandmark(const QString& modality, const QString& name);

private:
    CAnalysisData* registry() const;
    float imageScaleFactor() const;
    QVector2D toPhysical(const QVector2D& pixels) const;
    QVector2D toPixels(const QVector2D& physical) const;
    void extendLine(QVector2D& a, QVector2D& b, float starting, float ending) const;
    QVector2D calcTextPos(const QStringList& landmarkNames, float ratio, float offsetX, float offsetY) const;

    // Resolvers that tell "no result" apart from the point (0, 0).
    bool tablePoint(const QString& name, QVector2D* pixels) const;
    bool resolveLandmark(const QString& modality, const QString& name, QVector2D* physical);
    bool computeConstructed(const QString& modality, const QString& name, QVector2D* physical);
    bool measurementNumber(const QString& modality, const QString& name, double* value);
    bool gatherArguments(const QString& modality, const QVector<SFormulaParam>& params, QVector<QVariant>* args);
    bool paramPoint(const QString& modality, const SFormulaParam& param, QVector2D* physical);
    bool paramNumber(const QString& modality, const SFormulaParam& param, double* value);
    QVariant callFormulaByName(const QString& formulaName, QVector<QVariant> args) const;
    OverlayInfoPtr storeConstructed(const QString& name, const QVector2D& physical);

    // Dependency search over definitions.
    bool paramsReference(const QString& modality, const QVector<SFormulaParam>& params,
                         const QSet<QString>& landmarks) const;
    QStringList dependentLandmarkNames(const QString& name, QSet<QString>* closure) const;
    QStringList dependentGuidelineNames(const QSet<QString>& closure) const;
    QStringList dependentMeasurementNames(const QSet<QString>& closure) const;
    void invalidateDependents(const QString& name, OverlayInfoList* removed);

    QString m_modality;
    QString m_analysisName;
    QHash<QString, OverlayInfoPtr> m_landmarks;
    QHash<QString, OverlayInfoPtr> m_guidelines;
    QHash<QString, OverlayInfoPtr> m_measurementOverlays;
    QHash<QString, double> m_measurementValues;
    FormulaTable m_formulas;
    float m_pixelSpacingX = -1.0f;
    float m_pixelSpacingY = -1.0f;
    float m_imageWidth = -1.0f;
    float m_imageHeight = -1.0f;

    // Names the engine computed itself (as opposed to placed landmarks).
    QSet<QString> m_constructed;
    // Items being computed, so definitions with cycles end.
    QSet<QString> m_landmarksInProgress;
    QSet<QString> m_measurementsInProgress;
    // Constructed landmarks made during the running calculate, in order.
    OverlayInfoList* m_created = nullptr;
};

} // namespace kalvora
