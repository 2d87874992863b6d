/*
 * Computes overlays and values of an image analysis from placed landmarks and the definitions in
 * the shared registry. An edit first drops what depends on the old position; calculate() then
 * builds the missing constructed landmarks and guidelines, while analyze() has to be called
 * separately for measurements. gatherArguments() turns parameters into formula arguments, and
 * resolveLandmark() and measurementNumber() lead back into it for definitions that build on
 * others; the in-progress sets end circular ones. The landmark table holds pixels, whereas
 * formulas work in physical units, so positions are converted between the two.
 */
#include "ccephanalyzing.h"

#include "analysissettings.h"
#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "logsink.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kalvora {

namespace {

const char* const kComponent = "Analysis";

// The kinds a formula parameter can have. They are compared with SFormulaParam::kind exactly,
// including case.
const QString kLandmark = QStringLiteral("landmark");
const QString kMeasurement = QStringLiteral("measurement");
const QString kConstant = QStringLiteral("constant");
const QString kCalculation = QStringLiteral("calculation");

void logLine(Logsink::Level level, const QString& message)
{
    Logsink::GetInstance().Log(kComponent, level, message);
}

void logWrongParamType(const QString& kind)
{
    logLine(Logsink::Info, QStringLiteral("CCephAnalyzing::calcPosByMeasurement() : Wrong param type (%1)").arg(kind));
}

// A record can be in a table without having a point, so being listed there is not enough to have a
// position.
bool hasPoint(const OverlayInfoPtr& record)
{
    return record && !record->points.isEmpty();
}

// A formula result as a point; (0, 0) and non-points are no point.
bool resultPoint(const QVariant& result, QVector2D* point)
{
    if (!result.isValid())
        return false;
    const int id = qMetaTypeId<QVector2D>();
    QVector2D value;
    if (result.userType() == id) {
        value = result.value<QVector2D>();
    } else {
        // convert() changes the variant in place, so it works on a copy of the const result.
        QVariant copy = result;
        if (!copy.convert(id))
            return false;
        value = copy.value<QVector2D>();
    }
    // The origin stands for "no position" in the calcPos... methods, so a formula that yields it
    // is treated as having failed.
    if (!std::isfinite(value.x()) || !std::isfinite(value.y()) || (value.x() == 0.0f && value.y() == 0.0f))
        return false;
    *point = value;
    return true;
}

// A formula result as a number; NaN and non-numbers are no value.
bool resultNumber(const QVariant& result, double* number)
{
    if (result.userType() != QMetaType::Double && result.userType() != QMetaType::Float
        && result.userType() != QMetaType::Int)
        return false;
    const double value = result.toDouble();
    if (std::isnan(value))
        return false;
    *number = value;
    return true;
}

OverlayInfoPtr makeRecord(viewdeck::EOverlayType type, const QString& name)
{
    OverlayInfoPtr record(new viewdeck::SOverlayInfo);
    record->type = type;
    record->strName = name;
    return record;
}

// Keys of a table that are not in `ordered`, sorted, so searches cover them too.
template <typename T>
QStringList extraKeys(const QHash<QString, T>& table, const QStringList& ordered)
{
    QStringList extra;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (!ordered.contains(it.key()))
            extra.append(it.key());
    }
    // A QHash has no defined order, so sorting keeps the search results the same from run to run.
    std::sort(extra.begin(), extra.end());
    return extra;
}

} // namespace

CCephAnalyzing::CCephAnalyzing()
{
    registerFormulaFunctions();
}

// Takes over the tables and the registered formulas, so nothing is registered again. The
// in-progress sets and m_created belong to a running calculation and are left out.
CCephAnalyzing::CCephAnalyzing(const CCephAnalyzing& other)
    : m_modality(other.m_modality)
    , m_analysisName(other.m_analysisName)
    , m_landmarks(other.m_landmarks)
    , m_guidelines(other.m_guidelines)
    , m_measurementOverlays(other.m_measurementOverlays)
    , m_measurementValues(other.m_measurementValues)
    , m_formulas(other.m_formulas)
    , m_pixelSpacingX(other.m_pixelSpacingX)
    , m_pixelSpacingY(other.m_pixelSpacingY)
    , m_imageWidth(other.m_imageWidth)
    , m_imageHeight(other.m_imageHeight)
    , m_constructed(other.m_constructed)
{
}

CCephAnalyzing& CCephAnalyzing::operator=(const CCephAnalyzing& other)
{
    if (this == &other)
        return *this;
    m_modality = other.m_modality;
    m_analysisName = other.m_analysisName;
    m_landmarks = other.m_landmarks;
    m_guidelines = other.m_guidelines;
    m_measurementOverlays = other.m_measurementOverlays;
    m_measurementValues = other.m_measurementValues;
    m_formulas = other.m_formulas;
    m_pixelSpacingX = other.m_pixelSpacingX;
    m_pixelSpacingY = other.m_pixelSpacingY;
    m_imageWidth = other.m_imageWidth;
    m_imageHeight = other.m_imageHeight;
    m_constructed = other.m_constructed;
    // These describe a calculation in progress, and m_created points to a local list of
    // calculate(); neither has a meaning for the new contents.
    m_landmarksInProgress.clear();
    m_measurementsInProgress.clear();
    m_created = nullptr;
    return *this;
}

CCephAnalyzing::~CCephAnalyzing()
{
    clear();
    m_formulas.clear();
}

void CCephAnalyzing::registerFormulaFunctions()
{
    // The namespace is needed: inside the class the bare name finds this member and hides the free
    // function.
    kalvora::registerFormulaFunctions(m_formulas);
}

// Pixel spacing, image size and the registered formulas are kept.
void CCephAnalyzing::clear()
{
    m_modality.clear();
    m_analysisName.clear();
    m_landmarks.clear();
    m_guidelines.clear();
    m_measurementOverlays.clear();
    m_measurementValues.clear();
    m_constructed.clear();
}

// A new modality also clears the analysis name, so it has to be set before setAnalysisName().
void CCephAnalyzing::setModality(const QString& modality)
{
    if (modality == m_modality)
        return;
    clear();
    m_modality = modality;
}

// Computes nothing and leaves existing overlays in the tables. The dependency searches reach those
// of an earlier analysis through extraKeys().
void CCephAnalyzing::setAnalysisName(const QString& analysisName)
{
    m_analysisName = analysisName;
}

// The size is used by extendLine() alone, so guidelines that already exist keep their length until
// they are rebuilt.
void CCephAnalyzing::setImageSize(float width, float height)
{
    if (width != m_imageWidth || height != m_imageHeight) {
        m_imageWidth = width;
        m_imageHeight = height;
    }
}

// Placed landmarks are stored in pixels and stay valid, but their physical positions change and
// with them the results of the formulas.
void CCephAnalyzing::setPixelSpacing(float x, float y)
{
    if (x == m_pixelSpacingX && y == m_pixelSpacingY)
        return;
    m_pixelSpacingX = x;
    m_pixelSpacingY = y;
    // Without a modality and an analysis there is nothing to recompute; the new spacing is already
    // stored for later.
    if (m_modality.isEmpty() || m_analysisName.isEmpty())
        return;

    // Keep the placed landmarks; everything computed from them is redone.
    for (const QString& name : m_constructed)
        m_landmarks.remove(name);
    m_constructed.clear();
    m_guidelines.clear();
    // calculate() does not refill the two measurement tables, so they stay empty until analyze()
    // is called.
    m_measurementOverlays.clear();
    m_measurementValues.clear();
    calculate();
}

OverlayInfoList CCephAnalyzing::landmarkOverlays() const
{
    return m_landmarks.values();
}

OverlayInfoList CCephAnalyzing::measurementOverlays() const
{
    return m_measurementOverlays.values();
}

QHash<QString, double> CCephAnalyzing::measurementValues() const
{
    return m_measurementValues;
}

// Asked for anew on each use and possibly null, which the callers here test before they use it.
CAnalysisData* CCephAnalyzing::registry() const
{
    return CCommonstore::getInstance().getAnalysisData();
}

float CCephAnalyzing::imageScaleFactor() const
{
    return float(analysisImageScale()) / 100.0f;
}

// With a spacing of 0.1 by 0.2, pixel (1000, 500) becomes (100, 100); toPixels() goes the opposite
// way.
QVector2D CCephAnalyzing::toPhysical(const QVector2D& pixels) const
{
    return QVector2D(pixels.x() * m_pixelSpacingX, pixels.y() * m_pixelSpacingY);
}

QVector2D CCephAnalyzing::toPixels(const QVector2D& physical) const
{
    // A zero spacing would make every position infinite; such an axis is kept in pixels.
    const float sx = m_pixelSpacingX != 0.0f ? m_pixelSpacingX : 1.0f;
    const float sy = m_pixelSpacingY != 0.0f ? m_pixelSpacingY : 1.0f;
    return QVector2D(physical.x() / sx, physical.y() / sy);
}

// With an analysis name the list covers that analysis, without one the whole modality.
QVector<QString> CCephAnalyzing::getConstructedLandmarkNames() const
{
    CAnalysisData* data = registry();
    if (!data)
        return {};
    if (!m_analysisName.isEmpty())
        return data->getLandmarkListByAnalysis(m_modality, m_analysisName, CLandmark::eConstructed);
    QVector<QString> names;
    const QList<CLandmark*> landmarks = data->getLandmarksByModality(m_modality, CLandmark::eConstructed);
    for (const CLandmark* landmark : landmarks)
        names.append(landmark->getName());
    return names;
}

// Follows a parameter down to the placed landmarks it rests on and returns false as soon as one of
// them is missing from the table. True does not promise a result: unknown names, constants and
// calculations do not count as missing here, and the formula itself can still fail.
bool CCephAnalyzing::isParamAvailable(const QString& modality, const QString& kind, const QString& name) const
{
    CAnalysisData* data = registry();
    QVector<SFormulaParam> stack{SFormulaParam{kind, name}};
    QSet<QString> visited;
    while (!stack.isEmpty()) {
        const SFormulaParam param = stack.takeLast();
        // The kind is part of the key, so a landmark and a measurement of the same name are
        // visited separately. The visited set also ends circular definitions.
        const QString key = param.kind + QLatin1Char('\n') + param.value;
        if (visited.contains(key))
            continue;
        visited.insert(key);
        if (param.kind == kLandmark) {
            const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(modality, param.value) : nullptr;
            // An undefined landmark is passed over here; resolving it later fails if it has no
            // position in the table.
            if (!landmark)
                continue;
            const int type = landmark->getType();
            if (type == CLandmark::eHardTissue || type == CLandmark::eSoftTissue) {
                if (!m_landmarks.contains(param.value))
                    return false;
            } else if (type == CLandmark::eConstructed) {
                // A constructed landmark is judged by its parameters even if it is in the table.
                // If it is built on P and Q and Q has not been placed, the answer is false.
                const QVector<SFormulaParam> params = landmark->getParams();
                for (const SFormulaParam& p : params)
                    stack.append(p);
            } else {
                logLine(Logsink::Info,
                        QStringLiteral("CCephAnalyzing::isParamAvailable() : wrong landmark type for params (%1)")
                            .arg(param.kind));
            }
        } else if (param.kind == kMeasurement) {
            const CMeasurement* measurement =
                data ? data->getMeasurementsByModalityAndName(modality, param.value) : nullptr;
            if (measurement) {
                const QVector<SFormulaParam> params = measurement->getFormulaParams();
                for (const SFormulaParam& p : params)
                    stack.append(p);
            }
        }
    }
    return true;
}

// Knows a single name, patientAge. An invalid result makes gatherArguments() give up, so a formula
// does not run with an unknown age; an age of 0 is a valid value.
QVariant CCephAnalyzing::calcPosByCalculation(const QString& modality, const QString& name) const
{
    Q_UNUSED(modality)
    if (name.compare(QLatin1String("patientAge"), Qt::CaseInsensitive) == 0) {
        // The current patient's age; an unknown age (no patient, no birth date) gives none.
        const CPatientData* patients = CCommonstore::getInstance().getPatientData();
        const int age = patients ? patients->getPatientInfo().getAge() : -1;
        return age >= 0 ? QVariant(age) : QVariant();
    }
    logLine(Logsink::Info,
            QStringLiteral("CCephAnalyzing::calcPosByCalculation() : Wrong c alculation name (%1)").arg(name));
    return QVariant();
}

// The arguments are passed by value because the image scale is appended as an extra last one: a
// formula with two landmarks is called with three arguments. Registered functions have to expect
// it.
QVariant CCephAnalyzing::callFormulaByName(const QString& formulaName, QVector<QVariant> args) const
{
    CAnalysisData* data = registry();
    if (!data)
        return QVariant();
    const CFormula formula = data->getFormulaByName(formulaName);
    // An empty name is how a formula that was not found shows up.
    if (formula.getName().isEmpty())
        return QVariant();
    args.append(QVariant(imageScaleFactor()));
    return callFormula(m_formulas, formula.getFuncName().toLatin1(), args);
}

// Looks in the table and computes nothing. On failure the output keeps its value, which
// calcTextPos() relies on.
bool CCephAnalyzing::tablePoint(const QString& name, QVector2D* pixels) const
{
    const OverlayInfoPtr record = m_landmarks.value(name);
    if (!hasPoint(record))
        return false;
    *pixels = record->points.first();
    return true;
}

// Takes a physical position and stores pixels. The name goes into m_constructed so that
// setPixelSpacing() can tell computed landmarks from placed ones.
OverlayInfoPtr CCephAnalyzing::storeConstructed(const QString& name, const QVector2D& physical)
{
    OverlayInfoPtr record = makeRecord(viewdeck::OverlayLandmark, name);
    record->points.append(toPixels(physical));
    m_landmarks.insert(name, record);
    m_constructed.insert(name);
    // Set only while calculate() builds landmarks, so that helpers computed on the way are noted
    // too.
    if (m_created)
        m_created->append(record);
    return record;
}

// Prefers the table and otherwise computes a constructed landmark and stores it, so the next use
// finds it there. A placed landmark that is missing cannot be computed and gives false.
bool CCephAnalyzing::resolveLandmark(const QString& modality, const QString& name, QVector2D* physical)
{
    QVector2D pixels;
    if (tablePoint(name, &pixels)) {
        *physical = toPhysical(pixels);
        return true;
    }
    CAnalysisData* data = registry();
    const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(modality, name) : nullptr;
    if (!landmark || landmark->getType() != CLandmark::eConstructed)
        return false;
    QVector2D position;
    if (!computeConstructed(modality, name, &position))
        return false;
    storeConstructed(name, position);
    *physical = position;
    return true;
}

// Does not consult the table for the landmark itself and does not store it; that is left to the
// caller. Landmarks it depends on are stored by resolveLandmark() on the way.
bool CCephAnalyzing::computeConstructed(const QString& modality, const QString& name, QVector2D* physical)
{
    CAnalysisData* data = registry();
    const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(modality, name) : nullptr;
    // Ends circular definitions: if A needs B and B needs A, the second request for A fails here,
    // and both stay without a position.
    if (!landmark || m_landmarksInProgress.contains(name))
        return false;
    const CFormula formula = data->getFormulaByName(landmark->getFormulaName());
    if (formula.getName().isEmpty()) {
        logLine(Logsink::Info, QStringLiteral("CCephAnalyzing::calculate() : cannot get the formula(%1) information")
                                   .arg(landmark->getFormulaName()));
        return false;
    }
    // Only output type 0 is accepted for a landmark position.
    if (formula.getOutputType() != 0) {
        logLine(Logsink::Info, QStringLiteral("CCephAnalyzing::calculate() : Wrong formula output type (%1) (%2)")
                                   .arg(formula.getName(), QString::number(int(formula.getOutputType()))));
        return false;
    }
    m_landmarksInProgress.insert(name);
    QVector<QVariant> args;
    const bool complete = gatherArguments(modality, landmark->getParams(), &args);
    // Removed before the result is looked at; otherwise a failed attempt would block this landmark
    // for good.
    m_landmarksInProgress.remove(name);
    if (!complete)
        return false;
    return resultPoint(callFormulaByName(landmark->getFormulaName(), args), physical);
}

// Appends the arguments in parameter order, with landmarks as physical points and the other kinds
// as numbers. It stops at the first one without a value, and callers then discard the partly
// filled list.
bool CCephAnalyzing::gatherArguments(const QString& modality, const QVector<SFormulaParam>& params,
                                     QVector<QVariant>* args)
{
    for (const SFormulaParam& param : params) {
        if (param.kind == kLandmark) {
            QVector2D point;
            if (!resolveLandmark(modality, param.value, &point))
                return false;
            args->append(QVariant(point));
        } else if (param.kind == kConstant) {
            // A text that is not a number becomes 0 here and does not stop the formula.
            args->append(QVariant(param.value.toDouble()));
        } else if (param.kind == kCalculation) {
            const QVariant value = calcPosByCalculation(modality, param.value);
            if (!value.isValid())
                return false;
            args->append(value);
        } else if (param.kind == kMeasurement) {
            double value = 0.0;
            if (!measurementNumber(modality, param.value, &value))
                return false;
            args->append(QVariant(value));
        } else {
            logWrongParamType(param.kind);
            return false;
        }
    }
    // Holds only if the list was empty on entry, so callers pass a fresh one.
    return args->size() == params.size();
}

// Computes the value anew each time and does not read m_measurementValues, so it does not depend
// on analyze() having run. The in-progress set guards against circular measurements, as it does
// for landmarks.
bool CCephAnalyzing::measurementNumber(const QString& modality, const QString& name, double* value)
{
    CAnalysisData* data = registry();
    const CMeasurement* measurement = data ? data->getMeasurementsByModalityAndName(modality, name) : nullptr;
    if (!measurement || m_measurementsInProgress.contains(name))
        return false;
    m_measurementsInProgress.insert(name);
    QVector<QVariant> args;
    const bool complete = gatherArguments(modality, measurement->getFormulaParams(), &args);
    m_measurementsInProgress.remove(name);
    if (!complete)
        return false;
    // A formula that returns a point is rejected here, because a measurement has to be a number.
    return resultNumber(callFormulaByName(measurement->getFormulaName(), args), value);
}

// Wraps the value so that failure is an invalid QVariant, distinct from a measured 0.
QVariant CCephAnalyzing::evaluateMeasurement(const QString& modality, const QString& name)
{
    double value = 0.0;
    if (!measurementNumber(modality, name, &value))
        return QVariant();
    return QVariant(value);
}

// A constant or a calculation cannot name a position; both are logged and fail.
bool CCephAnalyzing::paramPoint(const QString& modality, const SFormulaParam& param, QVector2D* physical)
{
    if (param.kind == kLandmark)
        return resolveLandmark(modality, param.value, physical);
    if (param.kind == kMeasurement)
        return resultPoint(evaluateMeasurement(modality, param.value), physical);
    logWrongParamType(param.kind);
    return false;
}

// The counterpart for numbers: a landmark is refused here. Failure is reported by the return
// value, so 0 remains a usable number.
bool CCephAnalyzing::paramNumber(const QString& modality, const SFormulaParam& param, double* value)
{
    if (param.kind == kConstant) {
        *value = param.value.toDouble();
        return true;
    }
    if (param.kind == kCalculation) {
        const QVariant result = calcPosByCalculation(modality, param.value);
        bool ok = false;
        *value = result.toDouble(&ok);
        // An invalid variant leaves ok false, so an unknown patient age fails and is not taken as
        // 0.
        return ok;
    }
    if (param.kind == kMeasurement)
        return measurementNumber(modality, param.value, value);
    logWrongParamType(param.kind);
    return false;
}

// Gives physical units, with (0, 0) as the sign of failure.
QVector2D CCephAnalyzing::calcPosByMeasurement(const QString& modality, const SFormulaParam& param)
{
    QVector2D point(0.0f, 0.0f);
    if (param.kind == kLandmark || param.kind == kMeasurement) {
        if (!paramPoint(modality, param, &point))
            return QVector2D(0.0f, 0.0f);
        return point;
    }
    logWrongParamType(param.kind);
    return point;
}

// Returns 0 for a failure as well as for a true 0; paramNumber() tells the two apart.
float CCephAnalyzing::paramValue(const QString& modality, const SFormulaParam& param)
{
    double value = 0.0;
    if (!paramNumber(modality, param, &value))
        return 0.0f;
    return float(value);
}

// Not a pure lookup: a constructed landmark that is missing gets computed and added to the table.
QVector2D CCephAnalyzing::calcPosByLandmark(const QString& modality, const QString& name)
{
    QVector2D point;
    if (!resolveLandmark(modality, name, &point))
        return QVector2D(0.0f, 0.0f);
    return point;
}

// Recomputes the landmark from its formula even if the table has it, and leaves that entry
// unchanged.
QVector2D CCephAnalyzing::calcConstructedLandmark(const QString& modality, const QString& name)
{
    QVector2D point;
    if (!computeConstructed(modality, name, &point))
        return QVector2D(0.0f, 0.0f);
    return point;
}

// Moves both ends outwards along the line, in physical units. A length of 0 keeps an end in place,
// and a negative one extends it by the image diagonal, enough to leave the image from any point
// inside it.
void CCephAnalyzing::extendLine(QVector2D& a, QVector2D& b, float starting, float ending) const
{
    if (m_pixelSpacingX <= 0.0f || m_pixelSpacingY <= 0.0f || m_imageWidth <= 0.0f || m_imageHeight <= 0.0f)
        return;
    // Two equal points have no direction to extend in.
    if (qFuzzyCompare(a, b) || (starting == 0.0f && ending == 0.0f))
        return;
    const int scale = analysisImageScale();
    const double w = double(m_imageWidth) * m_pixelSpacingX;
    const double h = double(m_imageHeight) * m_pixelSpacingY;
    // An image of 3000 by 4000 pixels at a spacing of 0.1 measures 300 by 400, which gives a
    // diagonal of 500.
    const double diagonal = std::sqrt(w * w + h * h);
    auto distance = [&](float length) {
        // The image scale setting stretches the length: 25 at a scale of 200 becomes 50.
        const double d = double(scale) * length / 100.0;
        return d < 0.0 ? diagonal : d;
    };
    if (starting != 0.0f) {
        const QVector2D direction = (a - b).normalized();
        a = a + direction * float(distance(starting));
    }
    if (ending != 0.0f) {
        // The start may have moved already, but it moved along the same line, so the direction is
        // unchanged.
        const QVector2D direction = (b - a).normalized();
        b = b + direction * float(distance(ending));
    }
}

// Fills in what is missing and returns only newly built overlays. Entries already present are not
// refreshed, so whatever has become outdated has to be removed first, as invalidateDependents()
// does.
OverlayInfoList CCephAnalyzing::calculate()
{
    OverlayInfoList result;
    CAnalysisData* data = registry();
    const QVector<QString> constructedNames = getConstructedLandmarkNames();

    OverlayInfoList created;
    m_created = &created;
    for (const QString& name : constructedNames) {
        // Also true for a landmark that an earlier one in this loop needed; it was stored and
        // noted in `created` then.
        if (m_landmarks.contains(name))
            continue;
        const CLandmark* landmark = data ? data->getLandmarkByModalityAndName(m_modality, name) : nullptr;
        if (!landmark) {
            logLine(Logsink::Trace,
                    QStringLiteral("CCephAnalyzing::calculate() : cannot get the landmark(%1) information").arg(name));
            continue;
        }
        const QVector<SFormulaParam> params = landmark->getParams();
        bool available = true;
        for (const SFormulaParam& param : params) {
            // Checked first so that a landmark whose placed points are not set yet is skipped
            // without running its formula.
            if (!isParamAvailable(m_modality, param.kind, param.value)) {
                available = false;
                break;
            }
        }
        if (!available)
            continue;
        QVector2D position;
        if (computeConstructed(m_modality, name, &position))
            storeConstructed(name, position);
    }
    // Reset before the guidelines are built: landmarks resolved for them go to the table alone,
    // and the pointer does not outlive the local list.
    m_created = nullptr;
    // Landmarks of the analysis computed on the way are returned too; helpers
    // outside the analysis stay in the table only.
    for (const OverlayInfoPtr& record : created) {
        if (constructedNames.contains(record->strName))
            result.append(record);
    }

    // Without an analysis there are no guidelines, but the landmarks built so far are still
    // returned.
    const CAnalysis* analysis = data ? data->getAnalysisByModalityAndName(m_modality, m_analysisName) : nullptr;
    if (!analysis) {
        logLine(Logsink::Trace,
                QStringLiteral("CCephAnalyzing::calculate() : cannot get the analysis(%1) information").arg(m_analysisName));
        return result;
    }

    const QStringList guidelineNames = analysis->getGuidelineNames();
    for (const QString& name : guidelineNames) {
        if (m_guidelines.contains(name))
            continue;
        const CGuideline* guideline = data->getGuidelineByModalityAndName(m_modality, name);
        if (!guideline) {
            logLine(Logsink::Trace,
                    QStringLiteral("CCephAnalyzing::calculate() : cannot get the guideline(%1) information").arg(name));
            continue;
        }
        const QVector<SFormulaParam> params = guideline->getParams();
        // Both guideline types read params[0] and params[1]. Further parameters are not used for
        // drawing, yet they have to be available too.
        bool available = params.size() >= 2;
        for (int i = 0; available && i < params.size(); ++i)
            available = isParamAvailable(m_modality, params[i].kind, params[i].value);
        if (!available)
            continue;
        const float starting = guideline->getStarting();
        const float ending = guideline->getEnding();

        OverlayInfoPtr record;
        if (guideline->getType() == CGuideline::eLine) {
            QVector2D a;
            QVector2D b;
            if (!paramPoint(m_modality, params[0], &a) || !paramPoint(m_modality, params[1], &b))
                continue;
            // A start value of 2 becomes a length of 50; a negative value stays negative and so
            // selects the image diagonal.
            extendLine(a, b, starting * 25.0f, ending * 25.0f);
            record = makeRecord(viewdeck::OverlaySimpleLine, name);
            record->points = {toPixels(a), toPixels(b)};
        } else if (guideline->getType() == CGuideline::eArc) {
            QVector2D centre;
            double radius = 0.0;
            if (!paramPoint(m_modality, params[0], &centre) || !paramNumber(m_modality, params[1], &radius))
                continue;
            // Mirrors the start angle and keeps it from 0 to 360 for inputs in that range: 30
            // becomes 150, and 270 becomes 270. The end lies `ending` degrees lower, so 30 with 90
            // runs from 150 to 60.
            const float startAngle = starting <= 180.0f ? 180.0f - starting : 540.0f - starting;
            const float endAngle = startAngle - ending;
            const float sx = m_pixelSpacingX != 0.0f ? m_pixelSpacingX : 1.0f;
            const float sy = m_pixelSpacingY != 0.0f ? m_pixelSpacingY : 1.0f;
            record = makeRecord(viewdeck::OverlaySimpleArc, name);
            // Only the first entry is a position. The second holds the radius in pixels per axis,
            // so 20 at a spacing of 0.1 by 0.2 gives (200, 100), and the third holds the two
            // angles.
            record->points = {toPixels(centre), QVector2D(float(radius) / sx, float(radius) / sy),
                              QVector2D(startAngle, endAngle)};
        } else {
            logLine(Logsink::Info, QStringLiteral("CCephAnalyzing::calculate() : Wrong guideline type (%1) (%2)")
                                       .arg(name)
                                       .arg(int(guideline->getType())));
            continue;
        }
        // Stored only once complete, so a guideline skipped above is tried again at the next call.
        m_guidelines.insert(name, record);
        result.append(record);
    }
    return result;
}

// Works in pixels on the landmark table alone. One name gives that point; from two names on, the
// first two are used, so a ratio of 0.25 between (100, 100) and (200, 300) gives (125, 150).
QVector2D CCephAnalyzing::calcTextPos(const QStringList& landmarkNames, float ratio, float offsetX,
                                      float offsetY) const
{
    QVector2D position(0.0f, 0.0f);
    if (landmarkNames.size() == 1) {
        tablePoint(landmarkNames.first(), &position);
    } else if (landmarkNames.size() >= 2) {
        QVector2D first;
        QVector2D second;
        if (tablePoint(landmarkNames.at(0), &first) && tablePoint(landmarkNames.at(1), &second))
            position = first + (second - first) * ratio;
    }
    // If a landmark is missing, the base stays (0, 0) and the offset alone decides. An offset of
    // 10 shifts the text by 25.4 pixels.
    return position + QVector2D(offsetX * 2.54f, offsetY * 2.54f);
}

// Rebuilds both measurement tables from nothing, so a missing analysis leaves them empty. Call
// calculate() first: values resolve constructed landmarks themselves, but text positions are read
// from the table as it stands.
void CCephAnalyzing::analyze()
{
    m_measurementOverlays.clear();
    m_measurementValues.clear();

    CAnalysisData* data = registry();
    const CAnalysis* analysis = data ? data->getAnalysisByModalityAndName(m_modality, m_analysisName) : nullptr;
    if (!analysis) {
        logLine(Logsink::Trace,
                QStringLiteral("CCephAnalyzing::analyze() : cannot get the analysis(%1) information").arg(m_analysisName));
        return;
    }

    const QVector<SMeasurementsGroup> groups = analysis->getMeasurementGroups();
    for (const SMeasurementsGroup& group : groups) {
        for (const SMeasurementDisplayInfo& entry : group.measurements) {
            const CMeasurement* measurement = data->getMeasurementsByModalityAndName(m_modality, entry.name);
            if (!measurement) {
                logLine(Logsink::Info,
                        QStringLiteral("CCephAnalyzing::analyze() : cannot get the measurement(%1) information")
                            .arg(entry.name));
                continue;
            }
            const QVector<SFormulaParam> params = measurement->getFormulaParams();
            bool available = true;
            for (const SFormulaParam& param : params) {
                if (!isParamAvailable(m_modality, param.kind, param.value)) {
                    available = false;
                    break;
                }
            }
            if (!available)
                continue;
            double value = 0.0;
            if (!measurementNumber(m_modality, entry.name, &value))
                continue;
            // Stored before the check for landmarks, so a measurement without a text position
            // still has a value. Both tables are keyed by name, so one listed in two groups keeps
            // its last entry.
            m_measurementValues.insert(entry.name, value);
            if (entry.landmarks.isEmpty())
                continue;
            const int decimals = analysisPlaceOfDecimal();
            OverlayInfoPtr record = makeRecord(viewdeck::OverlaySimpleText, entry.name);
            record->points.append(calcTextPos(entry.landmarks, entry.ratio, entry.offsetX, entry.offsetY));
            // A negative setting counts as 0 decimals; with 1 decimal, 12.345 is shown as "12.3".
            record->texts.append(QString::number(value, 'f', std::max(0, decimals)));
            record->flag = entry.display == 1 ? 1 : 0;
            m_measurementOverlays.insert(entry.name, record);
        }
    }
}

// Judges by the name of the formula, not by the result, so a new distance formula has to be added
// to the list. An unknown measurement gives false.
bool CCephAnalyzing::isLengthMeasurement(const QString& name) const
{
    // The formulas that measure a distance between points and lines.
    static const QStringList kLengthFormulas {
        QStringLiteral("PtToPt"), QStringLiteral("PtToLine"), QStringLiteral("PtToLine2"),
        QStringLiteral("PtToPtPerToLine"), QStringLiteral("PtToPtParalToLine"), QStringLiteral("DifOf2PtPerToLine"),
        QStringLiteral("DifOf2PtParalToLine"), QStringLiteral("PtToPtDistPlaceholder")};
    CAnalysisData* data = registry();
    const CMeasurement* measurement = data ? data->getMeasurementsByModalityAndName(m_modality, name) : nullptr;
    return measurement && kLengthFormulas.contains(measurement->getFormulaName());
}

// --- Landmark editing -------------------------------------------------------

OverlayInfoList CCephAnalyzing::setLandmark(const QString& name, const QVector2D& position)
{
    // Has to come before calculate(), which skips names it finds in the tables and would leave the
    // old dependents standing.
    if (m_landmarks.contains(name))
        invalidateDependents(name, nullptr);
    OverlayInfoPtr record = makeRecord(viewdeck::OverlayLandmark, name);
    record->texts.append(name);
    record->points.append(position);
    m_landmarks.insert(name, record);
    // A position set by hand counts as placed even for a constructed landmark, so
    // setPixelSpacing() keeps it.
    m_constructed.remove(name);
    return calculate();
}

OverlayInfoList CCephAnalyzing::setLandmarks(const QVector<viewdeck::SOverlayInfo>& records)
{
    for (const viewdeck::SOverlayInfo& info : records) {
        if (m_landmarks.contains(info.strName))
            invalidateDependents(info.strName, nullptr);
        // Stores a copy, so the table does not depend on the caller's vector.
        m_landmarks.insert(info.strName, OverlayInfoPtr(new viewdeck::SOverlayInfo(info)));
        m_constructed.remove(info.strName);
    }
    // Runs once after the loop, so formulas see the complete set and not a half-updated one.
    return calculate();
}

OverlayInfoList CCephAnalyzing::moveLandmark(const QString& name, const QVector2D& position)
{
    // A landmark without a position cannot be moved; nothing changes and the list is empty.
    if (!hasPoint(m_landmarks.value(name)))
        return {};
    // Drops the dependents along with the old entry. Their list is not passed on; the caller gets
    // the overlays rebuilt by setLandmark().
    removeLandmark(name);
    return setLandmark(name, position);
}

// Returns the overlays that went with the landmark, not the landmark's own record, and computes
// nothing new.
OverlayInfoList CCephAnalyzing::removeLandmark(const QString& name)
{
    OverlayInfoList removed;
    invalidateDependents(name, &removed);
    m_landmarks.remove(name);
    m_constructed.remove(name);
    return removed;
}

// Removes what was derived from the landmark, directly or through others, and leaves the
// landmark's own entry to the caller. `removed` may be null if the records are not wanted.
void CCephAnalyzing::invalidateDependents(const QString& name, OverlayInfoList* removed)
{
    QSet<QString> closure;
    // All names are collected before anything is removed, because the searches also go through the
    // keys of these tables.
    const QStringList landmarks = dependentLandmarkNames(name, &closure);
    const QStringList guidelines = dependentGuidelineNames(closure);
    const QStringList measurements = dependentMeasurementNames(closure);
    for (const QString& dependent : landmarks) {
        if (dependent == name)
            continue;
        // The definition decides, not m_constructed: a constructed landmark that was positioned by
        // hand is removed too.
        const OverlayInfoPtr record = m_landmarks.take(dependent);
        m_constructed.remove(dependent);
        if (record && removed)
            removed->append(record);
    }
    for (const QString& dependent : guidelines) {
        const OverlayInfoPtr record = m_guidelines.take(dependent);
        if (record && removed)
            removed->append(record);
    }
    for (const QString& dependent : measurements) {
        // A measurement with a value but no text overlay is dropped as well, though it does not
        // show up in `removed`.
        m_measurementValues.remove(dependent);
        const OverlayInfoPtr record = m_measurementOverlays.take(dependent);
        if (record && removed)
            removed->append(record);
    }
}

// Follows measurements down to their parameters but does not open constructed landmarks;
// dependentLandmarkNames() covers those by adding them to the set.
bool CCephAnalyzing::paramsReference(const QString& modality, const QVector<SFormulaParam>& params,
                                     const QSet<QString>& landmarks) const
{
    CAnalysisData* data = registry();
    QVector<SFormulaParam> stack = params;
    QSet<QString> visitedMeasurements;
    while (!stack.isEmpty()) {
        const SFormulaParam param = stack.takeLast();
        if (param.kind == kLandmark) {
            if (landmarks.contains(param.value))
                return true;
        } else if (param.kind == kMeasurement && data && !visitedMeasurements.contains(param.value)) {
            visitedMeasurements.insert(param.value);
            if (const CMeasurement* measurement = data->getMeasurementsByModalityAndName(modality, param.value))
                stack += measurement->getFormulaParams();
        }
    }
    return false;
}

// Returns the constructed landmarks that rest on `name`, directly or through others. The closure
// also gets `name` itself, and without a registry it holds nothing else.
QStringList CCephAnalyzing::dependentLandmarkNames(const QString& name, QSet<QString>* closure) const
{
    closure->insert(name);
    CAnalysisData* data = registry();
    if (!data)
        return {};
    QStringList candidates;
    for (const QString& candidate : getConstructedLandmarkNames())
        candidates.append(candidate);
    candidates += extraKeys(m_landmarks, candidates);

    QVector<const CLandmark*> definitions;
    for (const QString& candidate : candidates) {
        const CLandmark* landmark = data->getLandmarkByModalityAndName(m_modality, candidate);
        // Other landmarks get a null entry, as they are placed and do not depend on anything.
        definitions.append(landmark && landmark->getType() == CLandmark::eConstructed ? landmark : nullptr);
    }

    // Grow the set of changed landmarks until no constructed landmark joins.
    QVector<bool> dependent(candidates.size(), false);
    bool grown = true;
    // A chain can need several passes: with B built on A, C on B, and C listed first, a change of
    // A adds B in the first pass and C in the second. The third adds nothing and ends the loop.
    while (grown) {
        grown = false;
        for (int i = 0; i < candidates.size(); ++i) {
            if (dependent[i] || !definitions[i] || candidates[i] == name)
                continue;
            if (paramsReference(m_modality, definitions[i]->getParams(), *closure)) {
                dependent[i] = true;
                closure->insert(candidates[i]);
                grown = true;
            }
        }
    }
    QStringList result;
    for (int i = 0; i < candidates.size(); ++i) {
        // A name listed twice among the candidates is returned once.
        if (dependent[i] && !result.contains(candidates[i]))
            result.append(candidates[i]);
    }
    return result;
}

QStringList CCephAnalyzing::getDependentLandmarks(const QString& name) const
{
    QSet<QString> closure;
    return dependentLandmarkNames(name, &closure);
}

QStringList CCephAnalyzing::getDependentGuidelines(const QString& name) const
{
    QSet<QString> closure;
    // Run for its closure alone, since a guideline may use a constructed landmark that rests on
    // `name`.
    dependentLandmarkNames(name, &closure);
    return dependentGuidelineNames(closure);
}

// Expects a finished closure. It covers the guidelines of the analysis, drawn or not, and those
// still in the table from elsewhere.
QStringList CCephAnalyzing::dependentGuidelineNames(const QSet<QString>& closure) const
{
    CAnalysisData* data = registry();
    QStringList candidates;
    if (const CAnalysis* analysis = data ? data->getAnalysisByModalityAndName(m_modality, m_analysisName) : nullptr)
        candidates = analysis->getGuidelineNames();
    candidates += extraKeys(m_guidelines, candidates);
    QStringList result;
    for (const QString& candidate : candidates) {
        const CGuideline* guideline = data ? data->getGuidelineByModalityAndName(m_modality, candidate) : nullptr;
        if (guideline && !result.contains(candidate) && paramsReference(m_modality, guideline->getParams(), closure))
            result.append(candidate);
    }
    return result;
}

QStringList CCephAnalyzing::getDependentMeasurements(const QString& name) const
{
    QSet<QString> closure;
    dependentLandmarkNames(name, &closure);
    return dependentMeasurementNames(closure);
}

QStringList CCephAnalyzing::dependentMeasurementNames(const QSet<QString>& closure) const
{
    CAnalysisData* data = registry();
    QStringList candidates;
    if (const CAnalysis* analysis = data ? data->getAnalysisByModalityAndName(m_modality, m_analysisName) : nullptr) {
        for (const SMeasurementsGroup& group : analysis->getMeasurementGroups()) {
            for (const SMeasurementDisplayInfo& entry : group.measurements)
                candidates.append(entry.name);
        }
    }
    // The value table is searched and not the overlays, because analyze() stores a value for each
    // overlay but not the reverse.
    candidates += extraKeys(m_measurementValues, candidates);
    QStringList result;
    for (const QString& candidate : candidates) {
        const CMeasurement* measurement =
            data ? data->getMeasurementsByModalityAndName(m_modality, candidate) : nullptr;
        if (measurement && !result.contains(candidate)
            && paramsReference(m_modality, measurement->getFormulaParams(), closure))
            result.append(candidate);
    }
    return result;
}

} // namespace kalvora
