// The analysis chart's columns: which image of each chart data entry is
// evaluated, the measurement values with the patient's standard values, and
// the order in which the chart is rebuilt.

#include "canalysischartdialog.h"

#include "ccontrolitemanalysis.h"
#include "imagefile/imagefileloading.h"
#include "standardvalue.h"
#include "analysis/canalysis.h"
#include "analysis/canalysisdata.h"
#include "cautoblocker.h"
#include "ctagbridge.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "tag/ctaginfo.h"

#include "layout/clayout.h"
#include "view/cview2d.h"


namespace kalvora {

namespace {

// Millimetres per pixel for images without a calibrated tag: at this spacing 1000 pixels count as
// about 264.6 mm.
constexpr float kDefaultSpacing = 0.26458332f; // 25.4 mm / 96
const QSize kDefaultImageSize(2194, 2298);

CRecordsetData* recordsetData() { return CCommonstore::getInstance().getRecordsetData(); }

// Null when there is no setting data, so callers test the result and fall back to a default of
// their own.
const CSharingSettingData* sharingSettings()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

// A percentage, not a factor: the caller multiplies it by 0.01. Without settings it is 100, which
// leaves values as they are.
float imageScalePercent()
{
    const CSharingSettingData* sharing = sharingSettings();
    return sharing ? float(sharing->getEnvironment()->getImageScale()) : 100.0f;
}

bool isRecordset(const QVariant& data) { return data.userType() == qMetaTypeId<CRecordset>(); }
bool isVtosto(const QVariant& data) { return data.userType() == qMetaTypeId<CRecordsetVTOSTO>(); }

} // namespace

// Rebuilds in a fixed order: images, then values, dates and age text, then the chart. Type 3 takes
// its values from the model engine and passes no chart image; the other types compute a column per
// entry and need a captured image before the chart is made.
void CAnalysisChartDialog::updateChart(bool reloadImages)
{
    // Must stay the first test, because m_pView2D is used further down without a check of its own.
    if (m_bChangingAnalysisType || !findView2D())
        return;
    if (m_templateName.isEmpty()) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   QStringLiteral("Analysis chart template is not selected"));
        return;
    }
    setCursor(Qt::WaitCursor);
    // From here on the wait cursor and the input blocker are active, so each way out has to end
    // the blocker and unset the cursor, as the early return below does.
    Inputguard::CAutoBlocker blocker;
    blocker.begin(90000, QString());
    m_bUpdatingChart = true;
    if (reloadImages && !m_chartDataList.isEmpty())
        reloadChartImages();
    if (m_analysisType == 3) {
        computeModelChartData();
        m_chartManager.setDentalAgeText(m_ageText);
        m_chartManager.makeModelAnalysisChart(2, m_templateName, m_modality, m_analysisName, m_chartValues,
                                              m_chartDates, &m_modelAnalyzing);
    } else {
        // Computing the columns shows the tracing of one entry after another, so the selected
        // image is noted first and selected again before the chart image is taken.
        const QString selected = m_pView2D->getSelectedImage();
        computeCephChartData();
        if (!selected.isEmpty())
            selectAnalysisImage(selected);
        // Cleared ahead of the one capture that ends the rebuild, so the early return below also
        // leaves the flag down.
        m_bUpdatingChart = false;
        CRecordsetImage chartImage;
        // On failure the manager is not called and m_currentChartImage keeps its name, so no chart
        // image file is removed. The value and date lists already hold the new columns by then.
        if (!prepareChartImage(chartImage)) {
            blocker.end();
            unsetCursor();
            Logsink::GetInstance().Log("CommonModule", Logsink::Warning, QStringLiteral("No image to update chart"));
            return;
        }
        m_chartManager.setDentalAgeText(m_ageText);
        m_chartManager.makeAnalysisChart(2, m_templateName, m_modality, m_analysisName, m_chartValues, m_chartDates,
                                         chartImage.getFileName());
        // The manager now shows the new chart image; the ones before it can go.
        m_currentChartImage = chartImage.getFileName();
        // Relies on the assignment above: the removal spares the file named in
        // m_currentChartImage, so calling it earlier would delete the image just handed to the
        // manager.
        removeChartImages();
    }
    m_bUpdatingChart = false;
    blocker.end();
    unsetCursor();
}

// Resets the shared engine for one image. It has to run before that entry's tracing is shown and
// analysed, otherwise the results of the previous entry would still be in it.
void CAnalysisChartDialog::prepareEngine(const QString& modality, const QString& filePath, const CRecordsetImage& image)
{
    m_cephAnalyzing.clear();
    m_cephAnalyzing.setModality(modality);
    m_cephAnalyzing.setAnalysisName(m_analysisName);
    const QSize size = kalvora::readPictureFileSize(filePath);
    // Qt counts a size of 0 x 0 as valid, hence the additional test for empty; both cases use the
    // default size.
    const QSize used = size.isValid() && !size.isEmpty() ? size : kDefaultImageSize;
    m_cephAnalyzing.setImageSize(float(used.width()), float(used.height()));
    float x = kDefaultSpacing;
    float y = kDefaultSpacing;
    if (QSharedPointer<CTagbridge> tag = const_cast<CRecordsetImage&>(image).getX9Tag(false)) {
        if (tag->isCalibrated()) {
            const QPair<double, double> spacing = tag->getPixelSpacing();
            x = float(spacing.first);
            y = float(spacing.second);
        }
    }
    m_cephAnalyzing.setPixelSpacing(x, y);
}

// Each valid entry adds exactly one date and one column, even when no image is found, so the two
// lists share their index. Invalid or null entries are skipped, so that index can differ from the
// one in m_chartDataList.
void CAnalysisChartDialog::computeCephChartData()
{
    m_chartValues.clear();
    m_chartDates.clear();
    m_ageText.clear();
    for (const QVariant& data : qAsConst(m_chartDataList)) {
        if (!data.isValid() || data.isNull())
            continue;
        CRecordset recordset;
        CRecordsetImage image;
        bool found = false;
        QString dateText;
        CRecordsetVTOSTO entry;
        QString classification;
        if (isVtosto(data)) {
            entry = data.value<CRecordsetVTOSTO>();
            // The image is looked up through the recordset that owns the entry. If either lookup
            // fails, the heading stays empty and no analysis runs for this column.
            if (findVtostoRecordset(entry, recordset) && findRecordsetImage(recordset, m_modality, image)) {
                found = true;
                classification = recordset.getClassification();
                // A plan's column is headed by its name, then the date it was made.
                dateText = entry.getCreatedDateTime().date().toString(getDateFormat());
                if (!entry.getName().isEmpty())
                    dateText = QStringLiteral("%1 : %2").arg(entry.getName(), dateText);
                if (m_ageText.isEmpty())
                    m_ageText = getAgeText(recordset);
            }
        } else if (isRecordset(data)) {
            recordset = data.value<CRecordset>();
            found = findRecordsetImage(recordset, m_modality, image);
            dateText = recordset.getCreatedDate().toString(getDateFormat());
            // The first entry that yields an age text sets it for the whole chart; later entries
            // don't replace it.
            if (m_ageText.isEmpty())
                m_ageText = getAgeText(recordset);
        }
        SMeasurementValueList column;
        if (found) {
            prepareEngine(m_modality, image.getLocalFileName(), image);
            if (isVtosto(data)) {
                const QSize read = kalvora::readPictureFileSize(image.getLocalFileName());
                const QSize size = read.isValid() ? read : kDefaultImageSize;
                float x = kDefaultSpacing;
                float y = kDefaultSpacing;
                if (QSharedPointer<CTagbridge> tag = image.getX9Tag(false)) {
                    if (tag->isCalibrated()) {
                        x = float(tag->getPixelSpacing().first);
                        y = float(tag->getPixelSpacing().second);
                    }
                }
                showVtostoTracing(image.getKVATag(recordset.getRecordsetKey(), false), size, QSizeF(x, y), entry,
                                  classification);
            } else {
                showRecordsetTracing(recordset, image);
            }
            // Runs only after the engine was reset and this entry's tracing was shown; the values
            // are read straight afterwards, before the next entry resets the engine again.
            m_cephAnalyzing.analyze();
            // A QHash has no fixed order, so rows may come in a different sequence from run to
            // run. Look them up by name, not by position.
            const QHash<QString, double> values = m_cephAnalyzing.measurementValues();
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                column.append(measurementRow(it.key(), float(it.value()), recordset));
        }
        // Also runs without an image: the column then consists only of the rows added here, all
        // marked insufficient.
        appendGroupMeasurements(recordset, column);
        m_chartDates.append(dateText);
        m_chartValues.append(column);
    }
}

SMeasurementValue CAnalysisChartDialog::measurementRow(const QString& name, float value,
                                                       const CRecordset& recordset) const
{
    SMeasurementValue row;
    row.name = name;
    row.value = value;
    float sd = 0.0f;
    float mean = 0.0f;
    // The analysis selected in the control panel takes precedence; the member is used only while
    // that list does not exist.
    const QString chosen = m_pAnalysisItem ? m_pAnalysisItem->getSelectedAnalysis() : m_analysisName;
    if (findStandardValue(name, m_modality, chosen, &sd, &mean, recordset)) {
        row.sd = sd;
        row.mean = mean;
    } else {
        row.noNorm = true;
    }
    return row;
}

// Fills the gaps the engine left: if an analysis defines five measurements and two have values,
// three rows are added. An unknown analysis adds nothing.
void CAnalysisChartDialog::appendGroupMeasurements(const CRecordset& recordset, SMeasurementValueList& column)
{
    CAnalysisData* data = CCommonstore::getInstance().getAnalysisData();
    const CAnalysis* analysis = data ? data->getAnalysisByModalityAndName(m_modality, m_analysisName) : nullptr;
    if (!analysis)
        return;
    for (const SMeasurementsGroup& group : analysis->getMeasurementGroups()) {
        for (const SMeasurementDisplayInfo& measurement : group.measurements) {
            // The search covers rows appended by this loop too, so a measurement listed in two
            // groups still gets a single row.
            bool present = false;
            for (const SMeasurementValue& row : qAsConst(column)) {
                if (row.name == measurement.name) {
                    present = true;
                    break;
                }
            }
            if (present)
                continue;
            // The 0 is a placeholder, and the insufficient flag tells it apart from a measured 0.
            // The standard value is still looked up for the row.
            SMeasurementValue row = measurementRow(measurement.name, 0.0f, recordset);
            row.insufficient = true;
            column.append(row);
        }
    }
}

// Evaluates the first entry only, and only if it is a recordset, so the chart has at most one
// column.
void CAnalysisChartDialog::computeModelChartData()
{
    m_chartValues.clear();
    m_chartDates.clear();
    if (m_modality != QLatin1String("ModelPhoto") || m_chartDataList.isEmpty() || !isRecordset(m_chartDataList.first()))
        return;
    const CRecordset recordset = m_chartDataList.first().value<CRecordset>();
    CRecordsetImage image;
    const bool found = findRecordsetImage(recordset, QStringLiteral("ModelPhoto"), image);
    m_chartDates.append(recordset.getCreatedDate().toString(getDateFormat()));
    m_modelAnalyzing.clear();
    m_ageText = getAgeText(recordset);
    if (found)
        showRecordsetTracing(recordset, image);
    // 100 percent gives a factor of 1; at 50 percent a stored 8.0 is shown as 4.0.
    const float scale = imageScalePercent() * 0.01f;
    const QString chosen = m_pAnalysisItem ? m_pAnalysisItem->getSelectedAnalysis() : m_analysisName;
    SMeasurementValueList column;
    for (const SModelItem& item : CModelAnalyzing::modelItems()) {
        const QString name = item.key();
        const float stored = m_modelAnalyzing.value(name);
        SMeasurementValue row;
        row.name = name;
        row.value = stored * scale;
        // Tests the stored value, not the scaled one: at 50 percent the marker -1 would have
        // become -0.5 and no longer match.
        row.insufficient = stored == -1.0f;
        float sd = 0.0f;
        float mean = 0.0f;
        // Without an image the standard values are not looked up, and every row is marked as
        // having no norm.
        if (found && findStandardValue(name, m_modality, chosen, &sd, &mean, recordset)) {
            row.sd = sd;
            row.mean = mean;
        } else {
            row.noNorm = true;
        }
        column.append(row);
    }
    if (!column.isEmpty())
        m_chartValues.append(column);
}

// Any setting other than the Hellman age, or no settings at all, gives the chronological age.
QString CAnalysisChartDialog::getAgeText(const CRecordset& recordset) const
{
    const CSharingSettingData* sharing = sharingSettings();
    const bool hellman = sharing && sharing->getEnvironment()->getDentalAge() == eHellmanAge;
    return recordset.getDentalAgeByType(hellman ? eHellmanAge : eChronologicAge);
}

// The first image of the modality wins if there are several. On false, out is left untouched.
bool CAnalysisChartDialog::findRecordsetImage(const CRecordset& recordset, const QString& modality,
                                              CRecordsetImage& out) const
{
    CRecordsetData* data = recordsetData();
    if (!data)
        return false;
    for (const CRecordsetImage& image : data->getRecordsetImages(recordset.getRecordsetKey())) {
        if (image.getModality() == modality) {
            out = image;
            return true;
        }
    }
    return false;
}

// Walks the recordsets and compares entries by their toString text, so that text acts as the key:
// if two entries share it, the recordset listed first is returned.
bool CAnalysisChartDialog::findVtostoRecordset(const CRecordsetVTOSTO& entry, CRecordset& out) const
{
    CRecordsetData* data = recordsetData();
    if (!data)
        return false;
    const QString title = entry.toString();
    for (const CRecordset& recordset : data->getRecordsets()) {
        for (const CRecordsetVTOSTO& candidate : data->getRecordsetVTOSTODataList(recordset.getRecordsetKey())) {
            if (candidate.toString() == title) {
                out = recordset;
                return true;
            }
        }
    }
    return false;
}

bool CAnalysisChartDialog::findVtostoImage(const CRecordsetVTOSTO& entry, const QString& modality,
                                           CRecordsetImage& out) const
{
    CRecordset recordset;
    // The second lookup runs only if the first succeeded, so out is written only when the result
    // is true.
    return findVtostoRecordset(entry, recordset) && findRecordsetImage(recordset, modality, out);
}

} // namespace kalvora
