// The calibration side of the image edit dialog: the view's calibration value,
// the comparison with the DICOM header, and calibration by a drawn length, by
// imaging equipment and from the DICOM header.
#include "cimageeditdialog.h"

#include "appfolders.h"
#include "calibrationsettings.h"
#include "ccalibrationequipmentdialog.h"
#include "ccalibrationuserdialog.h"
#include "chttpclient.h"
#include "cmachinecalibration.h"
#include "ctagbridge.h"
#include "cuifxmessagedialog.h"
#include "dicom/dicomimagefile.h"
#include "hub/ccommonstore.h"
#include "kpdicomfile.h"
#include "logsink.h"
#include "overlaystyles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "transfer/cfiletransferhelper.h"
#include "translation.h"
#include "view/cview2d.h"
#include "xmlnesting.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <cmath>

using kalvora::msg;
using viewdeck::CView;
using viewdeck::CView2D;

namespace {

const QString kPresetFileName = QStringLiteral("KpX9_CalibrationPreset.xml");
constexpr int kPresetFileType = 11;
// Stands in wherever a spacing is needed and m_pixelSpacing.first is still 0.0, the mark for "no
// calibration yet".
constexpr double kUncalibrated = double(kalvora::kUncalibratedPixelSpacing);

// Null while there is no setting data; the callers then fall back to 100 percent, one decimal
// place and no visible unit.
const kalvora::CSharingSettingData* sharedSettings()
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    return settings ? settings->getSharingSettingData() : nullptr;
}

// A percentage: 100 leaves lengths as they are, 150 multiplies them by 1.5.
int imageScale()
{
    const kalvora::CSharingSettingData* shared = sharedSettings();
    return shared ? shared->getEnvironment()->getImageScale() : 100;
}

// The spacing a DICOM file holds: Pixel Spacing, else the detector's
// Imager Pixel Spacing; its name in which.
bool fileSpacing(const QString& path, QPair<double, double>* spacing, QString* which)
{
    KpDICOMFile file;
    if (path.isEmpty() || file.loadFile(QFile::encodeName(path).constData()) != 0)
        return false;
    // The order of the entries is the order of preference. Each entry lists the element before the
    // group, so the first one means tag (0028,0030).
    const struct
    {
        Uint16 element = 0;
        Uint16 group = 0;
        const char* name = nullptr;
    } tags[] = {{0x0030, 0x0028, "Pixel Spacing"}, {0x1164, 0x0018, "Imager Pixel Spacing"}};
    for (const auto& tag : tags) {
        Float64 row = 0.0;
        Float64 column = 0.0;
        // The descriptor takes the group first, the reverse of the table.
        const NSDICOMWRAPPER::STagDescriptor descriptor {tag.group, tag.element, -1};
        // DICOM stores the row spacing first and the column spacing second. Both must be readable
        // and positive, or the next tag is tried.
        if (file.getFloat64(descriptor, &row, 0) == 0 && file.getFloat64(descriptor, &column, 1) == 0 && row > 0.0
            && column > 0.0 && CTagbridge::verifyCalibrationValue(column)) {
            *spacing = qMakePair(double(column), double(row));
            *which = msg(tag.name);
            return true;
        }
    }
    return false;
}

void warnInvalid(QWidget* parent)
{
    kalvora::showMessageBox(msg("WARNING"), msg("Invalid calibration value."), 2,
                            parent);
}

} // namespace

bool CImageEditDialog::readHeaderSpacing(QSizeF* spacing) const
{
    // A DICOM file without a spacing has nothing to compare or reset to.
    QSizeF header;
    if (!kalvora::readPixelSpacing(m_pImage->getLocalFileName(), &header) || header.width() <= 0.0
        || header.height() <= 0.0)
        return false;
    *spacing = header;
    // The caller's value is touched only on success.
    return true;
}

void CImageEditDialog::showCalibrationMismatch(bool show)
{
    CView2D* v = view();
    if (!v)
        return;
    kalvora::makeOverlayTextStyle(v, CView::InfoTopCenter);
    // Without a mismatch the text is emptied while the info item itself stays visible.
    v->setInfoText(CView::InfoTopCenter,
                   show ? msg("The current calibration and DICOM header do not match.") : QString());
    v->setInfoVisible(CView::InfoTopCenter, true);
}

// Decides whether the current spacing differs from the header, then sets the reset button and the
// message from that one answer. The button's enabled state also serves as memory: onToolBarItem
// reads it to bring the message back after the manipulator help.
void CImageEditDialog::checkCalibrationAgainstDicom()
{
    QSizeF header;
    const QSharedPointer<CTagbridge> tag = m_pImage->getX9Tag(false);
    bool mismatch = false;
    // No header spacing, or a calibration already marked as coming from the header, leaves nothing
    // to compare.
    if (!readHeaderSpacing(&header) || (tag && tag->getCalibrationState() == ECalibrationState::DICOMTag)) {
        mismatch = false;
    } else if (kalvora::spacingAgrees(m_pixelSpacing.first, m_pixelSpacing.second, header)) {
        // Agreement is recorded in the tag, so the next check ends in the branch above without
        // comparing numbers.
        if (tag)
            tag->setCalibarationSate(ECalibrationState::DICOMTag);
    } else {
        mismatch = true;
    }
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eResetCalibration, mismatch);
    showCalibrationMismatch(mismatch);
}

// Multiplies the x spacing and uses the result for both axes, so differing x and y values become
// equal. With 0.1 mm and a factor of 1.25 both become 0.125. A result that fails the check returns
// false and is not stored, though a spacing of zero has by then been replaced by kUncalibrated.
bool CImageEditDialog::scaleCalibration(double factor)
{
    if (m_pixelSpacing.first == 0.0)
        m_pixelSpacing = qMakePair(kUncalibrated, kUncalibrated);
    const double v = factor * m_pixelSpacing.first;
    if (!CTagbridge::verifyCalibrationValue(v))
        return false;
    m_pixelSpacing = qMakePair(v, v);
    if (CView2D* view2d = view())
        view2d->setCalValue(float(v));
    return true;
}

// Writes spacing and state into the image's tag and raises the flag in the result that reports a
// changed calibration. Without a tag neither happens.
void CImageEditDialog::storeCalibration(const QPair<double, double>& spacing, int state)
{
    const QSharedPointer<CTagbridge> tag = m_pImage->getX9Tag(false);
    if (!tag)
        return;
    tag->setPixelSpacing(spacing);
    tag->setCalibarationSate(ECalibrationState(state));
    m_pResult->bCalibrationChanged = true;
}

// Treats a calibration by hand as different from the header without comparing the numbers, so the
// way back to the header value is offered whenever the header has a spacing.
void CImageEditDialog::afterUserCalibration()
{
    QSizeF header;
    if (!readHeaderSpacing(&header))
        return;
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eResetCalibration, true);
    showCalibrationMismatch(true);
}

void CImageEditDialog::applyLengthSettings()
{
    CView2D* v = view();
    if (!v)
        return;
    v->setDefaultLengthStyle(kalvora::makeMeasurementLengthStyle());
    const kalvora::CSharingSettingData* shared = sharedSettings();
    v->setDecimalPlaces(shared ? shared->getTools()->getMeasurementPlaceOfDecimal() : 1);
    // slotOverlayCreated multiplies by the same percentage, so the length in the dialog matches
    // the one the view draws.
    v->setScaleFactor(float(imageScale()) / 100.0f);
    v->setVisibleUnit(shared ? shared->getTools()->isShowMeasurementUnit() : false);
}

// Chooses the spacing a line will be measured with, keeps a sentence about its source for the
// dialog, and then switches line drawing on. The line comes back through slotOverlayCreated.
void CImageEditDialog::prepareLengthCalibration()
{
    // An image not calibrated yet is measured with the spacing its file holds.
    QString which;
    // fileSpacing writes straight into m_pixelSpacing, so the next branch still sees 0.0 only if
    // the file gave nothing.
    if (m_pixelSpacing.first == 0.0 && fileSpacing(m_pImage->getLocalFileName(), &m_pixelSpacing, &which)) {
        m_spacingBasis = msg("Measured with the file's %1 (%2 mm per pixel).")
                             .arg(which, QString::number(m_pixelSpacing.first, 'g', 6));
    } else if (m_pixelSpacing.first == 0.0) {
        m_spacingBasis = msg("The file holds no pixel spacing: measured with an assumed %1 mm per pixel (96 dpi).")
                             .arg(QString::number(kUncalibrated, 'g', 6));
    } else {
        m_spacingBasis = msg("Measured with the image's calibration (%1 mm per pixel).")
                             .arg(QString::number(m_pixelSpacing.first, 'g', 6));
    }
    // A factor of 1 keeps the x value but sends it to the view, and replaces a spacing of zero by
    // kUncalibrated. It has to follow the texts above, which depend on seeing that zero.
    scaleCalibration(1.0);
    if (CView2D* v = view()) {
        applyLengthSettings();
        v->setLengthEnabled(true);
    }
}

// Takes the finished line, asks for its real size and rescales the spacing by the ratio of the
// two. Other overlay types and lines with fewer than two points are ignored.
void CImageEditDialog::slotOverlayCreated(CView2D* pView, viewdeck::SOverlayInfo info)
{
    if (info.type != viewdeck::OverlaySingleLength || info.points.size() < 2 || !pView)
        return;
    applyLengthSettings();
    // One line is enough, so drawing stops before the dialog opens.
    pView->setLengthEnabled(false);
    if (m_pixelSpacing.first == 0.0)
        m_pixelSpacing = qMakePair(kUncalibrated, kUncalibrated);
    // Pixels times spacing times image scale: 200 pixels at 0.1 mm and 100 percent measure 20 mm.
    const float measured = float(double(info.points.at(0).distanceToPoint(info.points.at(1))) * m_pixelSpacing.first
                                 * (double(imageScale()) / 100.0));

    if (m_pUserCalibrationDialog) {
        m_pUserCalibrationDialog->setMeasuredSize(measured);
    } else {
        m_pUserCalibrationDialog = new CCalibrationUserDialog(measured, this); // kept while the user accepts it
        m_pUserCalibrationDialog->setOwner(m_pOwner);
        connect(m_pUserCalibrationDialog, &CCalibrationUserDialog::signalCalculateCalibration, this,
                &CImageEditDialog::slotCalculateCalibration);
    }

    m_pUserCalibrationDialog->setSpacingNote(m_spacingBasis);
    bool applied = false;
    if (m_pUserCalibrationDialog->exec() == QDialog::Accepted) {
        // A line measured as 20 mm that is really 25 mm gives 1.25, which turns 0.1 mm per pixel
        // into 0.125. The dialog accepts only sizes above zero, so the division is defined.
        const float factor = m_pUserCalibrationDialog->realSize() / m_pUserCalibrationDialog->measuredSize();
        if (scaleCalibration(double(factor))) {
            storeCalibration(m_pixelSpacing, int(ECalibrationState::UserCalibration));
            afterUserCalibration();
            applied = true;
        } else {
            warnInvalid(this);
        }
    } else {
        // After a cancel the next line gets a new dialog; the null pointer is what tells the code
        // above to create one.
        delete m_pUserCalibrationDialog;
        m_pUserCalibrationDialog = nullptr;
    }

    m_pToolBar->uncheckButton(CImageEditToolBar::eUserCalibration);
    // The drawn line stays in the view only when its calibration was applied.
    if (!applied)
        pView->deleteLastOverlay();
    m_eToolMode = eToolNone;
}

// Runs while the user dialog is still open, on its save signal. It borrows m_pixelSpacing for the
// calculation and puts the earlier value back at the end, whether or not the machine dialog was
// shown.
void CImageEditDialog::slotCalculateCalibration(float fReal, float fMeasured)
{
    if (!m_pUserCalibrationDialog)
        return;
    const QPair<double, double> saved = m_pixelSpacing;
    if (fReal > 0.0f && fMeasured > 0.0f) {
        if (m_pixelSpacing.first == 0.0)
            m_pixelSpacing = qMakePair(kUncalibrated, kUncalibrated);
        // The same ratio as in slotOverlayCreated, but the view and the tag are not updated from
        // it.
        const double v = double(fReal / fMeasured) * m_pixelSpacing.first;
        if (CTagbridge::verifyCalibrationValue(v)) {
            m_pixelSpacing = qMakePair(v, v);
            // The open user dialog is the parent, so the machine dialog appears above it.
            CMachineCalibration machine(v, v, m_pUserCalibrationDialog);
            machine.setOwner(m_pOwner);
            machine.exec();
        } else {
            warnInvalid(m_pUserCalibrationDialog);
        }
    }
    // Storing a machine calibration never changes this image's.
    m_pixelSpacing = saved;
    checkCalibrationAgainstDicom();
}

// Adds the devices of the two known groups to m_mapEquipmentPresets. It returns false when the
// file cannot be opened or its XML is broken; devices read before an error stay in the map.
bool CImageEditDialog::loadCalibrationPresets(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader;
    if (!kalvora::startXmlReader(reader, &file, "CommonModule", QStringLiteral("The calibration presets")))
        return false;
    // A well-formed file without a Devices element here counts as read, with no presets.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Devices"))
        return !reader.hasError();
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("PanoCeph") && reader.name() != QLatin1String("Sensor")) {
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Device")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                const QString name = attributes.value(QStringLiteral("Name")).toString();
                const float x = attributes.value(QStringLiteral("CalX")).toFloat();
                const float y = attributes.value(QStringLiteral("CalY")).toFloat();
                // A repeated name overwrites the earlier entry. A missing or unreadable number
                // becomes 0 and is checked only when the device is chosen.
                m_mapEquipmentPresets.insert(name, qMakePair(double(x), double(y)));
            }
            // Moves to the end of the element, for a Device as well, so that the next read finds
            // its sibling.
            reader.skipCurrentElement();
        }
    }
    return !reader.hasError();
}

// Reads x and y from values such as "0.1|0.2"; entries without exactly two parts are skipped. The
// return value tells whether the settings call succeeded, apart from how many entries were found.
bool CImageEditDialog::loadUserCalibrations()
{
    const kalvora::SCalibrationSettingCall call =
        kalvora::getSettingValues(QStringLiteral("UserCalibration"), QStringLiteral("get user calibration"));
    for (const kpquellarclient::settings::SSettingValue& setting : call.values) {
        const QStringList parts = setting.value.split(QLatin1Char('|'));
        if (parts.size() == 2)
            m_mapUserCalibrations.insert(setting.key, qMakePair(parts.at(0).toDouble(), parts.at(1).toDouble()));
    }
    return call.ok;
}

void CImageEditDialog::calibrateByEquipment()
{
    m_eToolMode = eToolNone;
    // The presets are downloaded only while the map is empty, so later uses of the tool work from
    // the map.
    if (m_mapEquipmentPresets.isEmpty()) {
        const QString folder = kalvora::getAppSettingsFolder();
        const QString path = folder + QLatin1Char('/') + kPresetFileName;
        // An older copy is removed first, so that what gets parsed comes from this download.
        QFile::remove(path);
        QDir().mkpath(folder);
        const int code = kalvora::CFileTransferHelper::downloadSystemFileFromServer(
            kalvora::CCommonstore::getInstance().getHttpClient(), kPresetFileType, kPresetFileName, folder);
        if (code != 0) {
            Logsink::GetInstance().Log(m_pOwner, Logsink::Critical,
                                       QStringLiteral("ImageEdit - calibration preset loading failed %1:%2")
                                           .arg(kPresetFileName)
                                           .arg(code));
            return;
        }
        // A parsing failure is only logged. Whatever was read can still be offered, and the
        // equipment dialog is told whether both lists were read in full.
        m_bPresetsRead = loadCalibrationPresets(path);
        if (!m_bPresetsRead)
            Logsink::GetInstance().Log(m_pOwner, Logsink::Critical,
                                       QStringLiteral("ImageEdit - calibration data parsing failed"));
    }
    // Unlike the presets, these are read again on each use, so entries saved in the meantime
    // appear.
    m_mapUserCalibrations.clear();
    const bool usersRead = loadUserCalibrations();
    if (m_mapEquipmentPresets.isEmpty() && m_mapUserCalibrations.isEmpty())
        return;

    CCalibrationEquipmentDialog dialog(&m_mapEquipmentPresets, &m_mapUserCalibrations, this,
                                       m_bPresetsRead && usersRead);
    dialog.setOwner(m_pOwner);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.text();
    QPair<double, double> spacing;
    // A user calibration wins over a preset of the same name.
    if (m_mapUserCalibrations.contains(name))
        spacing = m_mapUserCalibrations.value(name);
    else if (m_mapEquipmentPresets.contains(name))
        spacing = m_mapEquipmentPresets.value(name);
    else
        return;

    // A device keeps its own x and y spacing; both must be valid.
    if (!CTagbridge::verifyCalibrationValue(spacing.first) || !CTagbridge::verifyCalibrationValue(spacing.second)) {
        warnInvalid(this);
        return;
    }
    m_pixelSpacing = spacing;
    // The view takes a single value and gets x, while the tag receives both.
    if (CView2D* v = view())
        v->setCalValue(float(spacing.first));
    storeCalibration(spacing, int(ECalibrationState::UserCalibration));
    afterUserCalibration();
}

void CImageEditDialog::resetCalibrationToDicom()
{
    m_eToolMode = eToolNone;
    // Only an answer of 1 goes on; any other result leaves the calibration alone.
    if (kalvora::showMessageBox(msg("MESSAGE"), msg("Initialize the calibration?"),
                                4, this, true, true)
        != 1)
        return;
    QSizeF header;
    if (!readHeaderSpacing(&header))
        return;
    m_pixelSpacing = qMakePair(header.width(), header.height());
    if (!m_pImage->getX9Tag(false))
        return;
    // With this state in the tag, checkCalibrationAgainstDicom reports no mismatch from now on.
    storeCalibration(m_pixelSpacing, int(ECalibrationState::DICOMTag));
    m_pToolBar->setButtonEnabled(CImageEditToolBar::eResetCalibration, false);
    showCalibrationMismatch(false);
    if (CView2D* v = view())
        v->setCalValue(float(m_pixelSpacing.first));
}
