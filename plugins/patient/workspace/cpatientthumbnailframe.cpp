/*
 * Builds the patient's thumbnail area: a choice between two views, an import button, strips for
 * creations whose outcome is still open, and a size slider. m_pShown points to the view in use.
 * The recordset updates and the thumbnail size go to that view alone, and slotViewChanged brings
 * the other one up to date when it is chosen. updateRecordsets decides for both pages whether the
 * view, the guide or the "could not be read" label is seen. The size buttons and Ctrl with the
 * wheel only move the slider, whose slot stores the size and passes it on.
 */
#include "cpatientthumbnailframe.h"
#include "cunsettledstrip.h"

#include "appfolders.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "cimageimportdialog.h"
#include "cpatientrecordsetguide.h"
#include "cpatientthumbnailrecordset.h"
#include "cpatientthumbnailtimeline.h"
#include "cuifxmessagedialog.h"
#include "chttpclient.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/zezedor/cpostrecordsetimages.h"
#include "transfer/cblockingcall.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "settingfile.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QApplication>
#include <QJsonObject>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtDebug>

namespace {

QFrame* makeLine(const char* name, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

// The three widgets share one column, and hidden ones take no room, so whichever updateRecordsets
// leaves visible fills the page. Adding them to the layout makes them children of the page; the
// page itself has no parent until the stack takes it.
QWidget* makePage(const char* name, const char* layoutName, QWidget* view, QWidget* guide, QWidget* unreadable)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(page);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    layout->addWidget(guide);
    layout->addWidget(unreadable);
    return page;
}

// In the views' place while the patient's recordsets could not be read.
QLabel* makeUnreadable(const char* name, QWidget* parent)
{
    auto* label = new QLabel(kalvora::msg("The recordsets could not be read from the server."), parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setContentsMargins(20, 12, 20, 0);
    // The explicit hide is needed: a child that was never hidden would appear together with its
    // parent.
    label->hide();
    return label;
}

} // namespace

CPatientThumbnailFrame::CPatientThumbnailFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CPatientThumbnailFrame"));
    // Wheel events go first to the widget under the pointer, which may use them up for scrolling.
    // Filtering at the application lets eventFilter see them before that. Qt removes the filter
    // when this object is destroyed.
    qApp->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* filter = new QWidget(this);
    filter->setObjectName(QStringLiteral("wdgThumbnailFilter"));
    auto* filterRow = new QHBoxLayout(filter);
    filterRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    filterRow->setSpacing(20);
    filterRow->setContentsMargins(20, 16, 20, 16);
    m_pRadioRecordset = new QRadioButton(filter);
    m_pRadioRecordset->setObjectName(QStringLiteral("radioRecordSetView"));
    m_pRadioRecordset->setMinimumWidth(140);
    m_pRadioRecordset->setFixedHeight(26);
    m_pRadioTimeline = new QRadioButton(filter);
    m_pRadioTimeline->setObjectName(QStringLiteral("radioTimelineView"));
    m_pRadioTimeline->setFixedHeight(26);
    m_pBtnImport = new QPushButton(filter);
    m_pBtnImport->setObjectName(QStringLiteral("btnPatientImageImport"));
    m_pBtnImport->setMinimumWidth(160);
    m_pBtnImport->setFixedHeight(26);
    filterRow->addWidget(m_pRadioRecordset);
    filterRow->addWidget(m_pRadioTimeline);
    filterRow->addStretch();
    filterRow->addWidget(m_pBtnImport);
    column->addWidget(filter);
    m_pUnsettled = new CUnsettledStrip(QStringLiteral("UnsettledRecordset"), QMargins(20, 0, 20, 8), this);
    column->addWidget(m_pUnsettled);
    m_pUnsettledImages = new CUnsettledStrip(QStringLiteral("UnsettledRecordsetImage"), QMargins(20, 0, 20, 8), this);
    column->addWidget(m_pUnsettledImages);
    column->addWidget(makeLine("lineFrameHorizontal_1", this));

    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("stwPatientThumbnail"));
    column->addWidget(m_pStack, 1);
    column->addWidget(makeLine("lineFrameHorizontal_2", this));

    auto* resize = new QWidget(this);
    resize->setObjectName(QStringLiteral("wdgThumbnailResize"));
    resize->setFixedHeight(40);
    auto* resizeRow = new QHBoxLayout(resize);
    resizeRow->setObjectName(QStringLiteral("horizontalLayout"));
    resizeRow->setContentsMargins(20, 0, 20, 0);
    resizeRow->addStretch();
    // The hover image is registered under QIcon::Active and the pressed one under QIcon::Selected,
    // as QIcon has no mode for a pressed button.
    auto sizeButton = [resize](const char* name, const char* kind) {
        auto* button = new QPushButton(resize);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(26, 26);
        QIcon icon;
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_normal.png").arg(QLatin1String(kind)));
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_over.png").arg(QLatin1String(kind)), QSize(), QIcon::Active);
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_pressed.png").arg(QLatin1String(kind)), QSize(), QIcon::Selected);
        button->setIcon(icon);
        button->setIconSize(QSize(26, 26));
        return button;
    };
    QPushButton* smaller = sizeButton("btnThumbnailSizeDn", "zoomout");
    m_pSlider = new QSlider(Qt::Horizontal, resize);
    m_pSlider->setObjectName(QStringLiteral("sldThumbnailSize"));
    m_pSlider->setMaximumWidth(160);
    QPushButton* larger = sizeButton("btnThumbnailSizeUp", "zoomin");
    resizeRow->addWidget(smaller);
    resizeRow->addWidget(m_pSlider);
    resizeRow->addWidget(larger);
    column->addWidget(resize);

    m_pRecordset = new CPatientThumbnailRecordset(this);
    // The update connections are made before m_pShown is set. That does no harm, since the lambdas
    // compare with m_pShown only when a signal arrives.
    passUpdatesTo(m_pRecordset);
    m_pTimeline = new CPatientThumbnailTimeline(this);
    passUpdatesTo(m_pTimeline);
    m_pRecordsetGuide = new CPatientRecordsetGuide(this);
    m_pTimelineGuide = new CPatientRecordsetGuide(this);
    m_pRecordsetUnreadable = makeUnreadable("lblRecordsetViewUnreadable", this);
    m_pTimelineUnreadable = makeUnreadable("lblTimelineViewUnreadable", this);
    m_pStack->addWidget(makePage("wdgThumbnailRecordSet", "grlThumbnailRecordSet", m_pRecordset, m_pRecordsetGuide,
                                 m_pRecordsetUnreadable));
    m_pStack->addWidget(makePage("wdgThumbnailTimeLine", "grlThumbnailTimeLine", m_pTimeline, m_pTimelineGuide,
                                 m_pTimelineUnreadable));
    // Hidden until updateRecordsets has found that there are no recordsets; otherwise the guides
    // would appear with their pages.
    m_pRecordsetGuide->hide();
    m_pTimelineGuide->hide();

    m_pRadioRecordset->setText(kalvora::msg("Recordset View"));
    m_pRadioTimeline->setText(kalvora::msg("Timeline View"));
    m_pBtnImport->setText(kalvora::msg("Manage Recordsets"));
    m_pRadioRecordset->setChecked(true);
    m_pRadioTimeline->setChecked(false);
    m_pStack->setCurrentIndex(0);
    // Has to be set before slotUpdateZoomSlider below, which emits through m_pShown. It must also
    // match the checked radio button and the stack index.
    m_pShown = m_pRecordset;
    // Seven steps, from 0 for a scale of 0.4 to 6 for 1.6; see scaleOfStep. A change of the range
    // has to fit that formula.
    m_pSlider->setRange(0, 6);
    m_pSlider->setTickInterval(1);
    m_pSlider->setPageStep(1);
    m_pBtnImport->setEnabled(false);

    // Called before valueChanged is connected, so taking over the stored size does not write it
    // straight back to the settings file.
    slotUpdateZoomSlider();

    connect(m_pBtnImport, &QPushButton::clicked, this, &CPatientThumbnailFrame::slotImageImport);
    connect(this, &CPatientThumbnailFrame::signalDoImageImport, this, &CPatientThumbnailFrame::slotImageImport);
    connect(smaller, &QPushButton::clicked, this, &CPatientThumbnailFrame::slotThumbSizeDn);
    connect(larger, &QPushButton::clicked, this, &CPatientThumbnailFrame::slotThumbSizeUp);
    connect(m_pSlider, &QSlider::valueChanged, this, &CPatientThumbnailFrame::slotThumbSliderChanged);
    // clicked comes only from the button the user pressed. With toggled, one change of view would
    // run the slot twice, once for each button of the pair.
    connect(m_pRadioRecordset, &QRadioButton::clicked, this, &CPatientThumbnailFrame::slotViewChanged);
    connect(m_pRadioTimeline, &QRadioButton::clicked, this, &CPatientThumbnailFrame::slotViewChanged);
    connect(m_pRecordset, &CPatientThumbnailRecordset::signalThumbRecordsetSelectionChanged, this,
            &CPatientThumbnailFrame::signalThumbRecordsetSelectionChanged);
    connect(m_pRecordset, &CPatientThumbnail::signalOpenViewerTabImage, this,
            &CPatientThumbnailFrame::signalOpenViewerTabImage);
    connect(m_pRecordset, &CPatientThumbnail::signalEditRecordset, this, &CPatientThumbnailFrame::signalEditRecordset);
    connect(m_pRecordset, &CPatientThumbnail::signalDeleteRecordset, this,
            &CPatientThumbnailFrame::signalDeleteRecordset);
    // The timeline passes on only the request to open an image; selection, edit and delete signals
    // are taken from the recordset view alone.
    connect(m_pTimeline, &CPatientThumbnail::signalOpenViewerTabImage, this,
            &CPatientThumbnailFrame::signalOpenViewerTabImage);
}

// Only the shown view follows the updates: the other is drawn anew when it is chosen (slotViewChanged).
void CPatientThumbnailFrame::passUpdatesTo(CPatientThumbnail* view)
{
    // The view is the context object of these connections, so they end with it. The test against
    // m_pShown runs at each signal, so a change of view takes effect without connecting anew.
    connect(this, &CPatientThumbnailFrame::signalRecordsetImageListUpdated, view,
            [this, view](QString chartNo, kalvora::SRecordsetKey key) {
                if (view == m_pShown)
                    view->slotRecordsetImageListUpdated(chartNo, key);
            });
    connect(this, &CPatientThumbnailFrame::signalRecordsetVTOSTOUpdated, view,
            [this, view](QString chartNo, kalvora::SRecordsetKey key) {
                if (view == m_pShown)
                    view->slotVTOSTODataListUpdated(chartNo, key);
            });
    connect(this, &CPatientThumbnailFrame::signalRecordsetImageUpdated, view,
            [this, view](QString chartNo, kalvora::SRecordsetKey key, QString fileName) {
                if (view == m_pShown)
                    view->slotRecordsetImageUpdated(chartNo, key, fileName);
            });
}

CPatientThumbnailFrame::~CPatientThumbnailFrame() = default;

// Each step adds 0.2 to a smallest scale of 0.4: step 3 gives 20 * 3 + 40 = 100, hence 1.0, and
// step 6 gives 160, hence 1.6.
float CPatientThumbnailFrame::scaleOfStep(int step)
{
    float scale = 20.0f * float(step);
    scale += 40.0f;
    return scale / 100.0f;
}

// The inverse of scaleOfStep. A scale between two steps is cut down to the lower one: 1.1 gives
// 110 - 40 = 70, then 3.5, hence step 3. The result is not limited to the slider's range here; the
// slider clamps what it is given.
int CPatientThumbnailFrame::stepOfScale(float scale)
{
    float step = scale * 100.0f;
    step -= 40.0f;
    step /= 20.0f;
    return int(step);
}

QString CPatientThumbnailFrame::scaleText(float scale)
{
    // Six significant digits drop the rounding noise of the float, so step 4 is stored as "1.2"
    // and step 3 as "1".
    return QString::number(double(scale), 'g', 6);
}

// Sets the value in the settings held in memory first, then writes the document to disk. If the
// write fails, only a warning is logged and the value in memory stays, so slotUpdateZoomSlider
// still finds the new size. Without settings nothing is kept.
void CPatientThumbnailFrame::storeZoom(float scale)
{
    kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
    if (!settings)
        return;
    settings->getLocalSettingData()->setPatientThumbnailZoomValue(scaleText(scale));
    const QString path = kalvora::getSettingFolder() + QStringLiteral("/KalvoraLocalSetting.xml");
    if (!kalvora::storeLocalSettingDocument(path, settings))
        Logsink::GetInstance().Log("Patient", Logsink::Warning,
                                   QStringLiteral("Failed to store the thumbnail size in %1").arg(path));
}

// Both views are told, not just the shown one, unlike in updateRecordsets.
void CPatientThumbnailFrame::updatePatientInfo()
{
    m_pRecordset->updatePatientInfo();
    m_pTimeline->updatePatientInfo();
}

// Puts both pages back to their plain state, with the view visible and the guide and label hidden,
// so that no message about the former patient's list stays. The next updateRecordsets chooses
// anew.
void CPatientThumbnailFrame::resetPatientInfo()
{
    m_pRecordsetGuide->hide();
    m_pTimelineGuide->hide();
    m_pRecordsetUnreadable->hide();
    m_pTimelineUnreadable->hide();
    m_pRecordset->show();
    m_pRecordset->resetPatientInfo();
    m_pTimeline->show();
    m_pTimeline->resetPatientInfo();
}

void CPatientThumbnailFrame::updateRecordsets()
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    // A list that could not be read is not "no recordset": neither the guide
    // nor what the list held before is shown.
    const bool unreadable = data && data->isRecordsetListUnreadable();
    // Missing recordset data counts as "none" and shows the guide. As none is false whenever the
    // list is unreadable, exactly one of label, guide and view is made visible on each page.
    const bool none = !unreadable && (!data || data->getRecordsets().isEmpty());
    m_pRecordsetUnreadable->setVisible(unreadable);
    m_pTimelineUnreadable->setVisible(unreadable);
    m_pRecordsetGuide->setVisible(none);
    m_pTimelineGuide->setVisible(none);
    m_pRecordset->setVisible(!none && !unreadable);
    m_pTimeline->setVisible(!none && !unreadable);
    // Visibility is set on both pages, but only the shown view is refilled; slotViewChanged
    // refills the other when it is chosen.
    m_pShown->updateRecordsets();
    showUnsettledRecordsets();
}

// Rebuilds both strips from scratch, so a row disappears once its creation is no longer listed as
// unsettled. It runs at the end of each updateRecordsets, which the rows' own callbacks call after
// a check.
void CPatientThumbnailFrame::showUnsettledRecordsets()
{
    m_pUnsettled->clear();
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    const QVector<kalvora::CRecordset> unsettled = data ? data->getUnsettledRecordsets() : QVector<kalvora::CRecordset>();
    // The recordset is captured by value, because the list it comes from is gone by the time the
    // row's callback runs.
    for (const kalvora::CRecordset& sent : unsettled)
        m_pUnsettled->addRow(kalvora::msg("The recordset \"%1, %2\" may have been stored \u2014 being checked.")
                                 .arg(sent.getStage(), sent.getCreatedDate().toString(Qt::ISODate)),
                             [this, sent] { checkUnsettledRecordset(sent); });
    using kpquellarclient::zezedor::CPostRecordsetImages;
    m_pUnsettledImages->clear();
    const QString chartNo = data ? data->getChartNo() : QString();
    // Images are looked up by chart number, so without one there is nothing to ask for. The strip
    // has been cleared before this point, so no older rows remain.
    if (chartNo.isEmpty())
        return;
    for (const auto& create : CPostRecordsetImages::unsettledOf(CPostRecordsetImages::ePost,
                                                                QStringLiteral("/api/v1/zezedor/recordsetimages"),
                                                                kpquellarclient::CCreateOwner::keyOf({chartNo}))) {
        const QJsonObject sent = create.content;
        const QString what = kalvora::msg("The image \"%1\" in the recordset of %2")
                                 .arg(sent.value(QStringLiteral("fileName")).toString(),
                                      sent.value(QStringLiteral("createdDate")).toString());
        m_pUnsettledImages->addRow(kalvora::msg("%1 may have been stored \u2014 being checked.").arg(what), [this, sent, what] {
            // The request is filled again from the content kept of the earlier one, so that it
            // names the same image: chart number, date, sequence number and file name.
            auto* check = new CPostRecordsetImages(kalvora::CCommonstore::getInstance().getHttpClient());
            check->chartNo = sent.value(QStringLiteral("chartNo")).toString();
            check->createdDate = sent.value(QStringLiteral("createdDate")).toString();
            check->seqNo = sent.value(QStringLiteral("seqNo")).toInt();
            check->fileName = sent.value(QStringLiteral("fileName")).toString();
            check->setCheckOnly(true);
            // Stays eNotSent if the callback is never run. The outcome is copied out inside the
            // callback, so check is not touched after execute has returned.
            int outcome = CPostRecordsetImages::eNotSent;
            const int result = kalvora::CBlockingCall::execute(
                check, QStringLiteral("CPostRecordsetImages"), kalvora::CWaits::request(),
                [check, &outcome](bool, int, int) { outcome = check->outcome(); });
            kalvora::tellCreateOutcome(outcome, result, what, this);
            // Comes last, since it clears the strip that holds the row whose callback is running.
            updateRecordsets();
        });
    }
}

// Checks one open creation, tells the user the outcome and then redraws. sent belongs to the row's
// callback and updateRecordsets clears the rows, so nothing may read sent after that call.
void CPatientThumbnailFrame::checkUnsettledRecordset(const kalvora::CRecordset& sent)
{
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data)
        return;
    int outcome = kpquellarclient::CCreateBase::eNotSent;
    const int result = data->checkUnsettledRecordset(sent, &outcome);
    const QString what =
        kalvora::msg("The recordset \"%1, %2\"").arg(sent.getStage(), sent.getCreatedDate().toString(Qt::ISODate));
    kalvora::tellCreateOutcome(outcome, result, what, this);
    updateRecordsets();
}

// The button starts disabled in the constructor, so import by button is possible only after a call
// with true.
void CPatientThumbnailFrame::setImportEnabled(bool enabled)
{
    m_pBtnImport->setEnabled(enabled);
}

// Slider, size buttons and wheel all end up here. Each step passed while dragging stores the
// settings file again. The size goes out as a signal of the shown view; the hidden one gets it
// from slotViewChanged.
void CPatientThumbnailFrame::slotThumbSliderChanged(int step)
{
    m_nZoomStep = step;
    const float scale = scaleOfStep(step);
    storeZoom(scale);
    emit m_pShown->signalSizeSet(scale);
}

// Takes the size from the settings, or "1.0" without settings. The view gets the scale directly,
// because setValue emits nothing when the slider already stands at that step. If the slider does
// move, slotThumbSliderChanged stores the size and sends it once more.
void CPatientThumbnailFrame::slotUpdateZoomSlider()
{
    QString text = QStringLiteral("1.0");
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        text = settings->getLocalSettingData()->getPatientThumbnailZoomValue();
    const float scale = text.toFloat();
    emit m_pShown->signalSizeSet(scale);
    m_nZoomStep = stepOfScale(scale);
    m_pSlider->setValue(m_nZoomStep);
}

// The slider clamps to its range and reports only real changes, so at step 0 a further press
// neither stores nor sends anything.
void CPatientThumbnailFrame::slotThumbSizeDn() { m_pSlider->setValue(m_pSlider->value() - 1); }

void CPatientThumbnailFrame::slotThumbSizeUp() { m_pSlider->setValue(m_pSlider->value() + 1); }

void CPatientThumbnailFrame::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint angle = event->angleDelta();
    // Falls back to the horizontal angle when the vertical one is 0, as some platforms turn the
    // wheel's direction while a modifier key is held.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // A usual wheel notch is 120 and moves one step; an event of 240 also moves just one. Smaller
    // deltas, as from touchpads, are accepted without effect and are not added up.
    if (delta > 100)
        slotThumbSizeUp();
    else if (delta < -100)
        slotThumbSizeDn();
}

bool CPatientThumbnailFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched != this) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // isAncestorOf holds only within the same window, so dialogs opened from here keep their
        // own Ctrl and wheel behaviour. Returning true ends the event, which would otherwise
        // travel up the parents and could be counted again.
        if ((wheel->modifiers() & Qt::ControlModifier) && widget && isAncestorOf(widget)) {
            wheelEvent(wheel);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// m_pShown has to change before updateRecordsets, so that the newly chosen view is the one filled.
// It missed the updates and size changes while hidden, hence the refill and the repeated size.
void CPatientThumbnailFrame::slotViewChanged()
{
    if (m_pRadioRecordset->isChecked()) {
        m_pStack->setCurrentIndex(0);
        m_pShown = m_pRecordset;
    } else {
        m_pStack->setCurrentIndex(1);
        m_pShown = m_pTimeline;
    }
    m_pShown->updateRecordsets();
    slotThumbSliderChanged(m_nZoomStep);
    emit signalThumbnailViewChanged(m_pStack->currentIndex());
}

// Returns true when the list can be used, after one new attempt to load it if needed. Missing data
// also gives true, as only a failed reading blocks the import. The views are redrawn after the
// attempt whether or not it succeeded.
bool CPatientThumbnailFrame::readableRecordsets()
{
    // Recordsets are added and checked against the patient's list: never
    // against one that could not be read. It is read again first.
    kalvora::CRecordsetData* data = kalvora::CCommonstore::getInstance().getRecordsetData();
    if (!data || !data->isRecordsetListUnreadable())
        return true;
    data->loadRecordsetsFromServer();
    updateRecordsets();
    if (!data->isRecordsetListUnreadable())
        return true;
    kalvora::showMessageBox(kalvora::msg("WARNING"), kalvora::msg("The recordsets could not be read from the server."), 2,
                            this);
    return false;
}

void CPatientThumbnailFrame::slotImageImport()
{
    if (!readableRecordsets())
        return;
    CImageImportDialog dialog(this);
    dialog.setOwner("Patient");
    dialog.exec();
    // Sent however the dialog was closed, since its result is not looked at.
    emit signalAddedRecordset();
    slotUpdateZoomSlider();
}
