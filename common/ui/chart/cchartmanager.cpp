/*
 * Runs a chart as a list of pages shown in one view: it builds, shows, edits, saves, prints and
 * exports them. newChart asks about unsaved changes, drops the old pages, then opens or creates
 * the chart, selects page 0, fits it and clears the modified flags. Pages join through appendPage,
 * which sizes them and wires their requests to the setters here. Image and paper output share a
 * pattern: hide the current page's grid, raise a rendering flag, render, then put both back. The
 * view may be absent, so code that uses it checks m_view first.
 */
#include "cchartmanager.h"
#include "cdurablefile.h"

#include "cchartitem.h"
#include "cchartitemlabel.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "cimageselectdialog.h"
#include "cpatientchartinfo.h"

#include "cautoblocker.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "logsink.h"
#include "pdftextlayer.h"
#include "translation.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTimer>

// Stands outside the namespaces on purpose: Q_INIT_RESOURCE declares an external function, which
// must be found in the global namespace.
static void initChartResources()
{
    Q_INIT_RESOURCE(chart);
}

namespace {

const char* const kLog = "Patient";

// The handler is one for the whole process, shared by every manager. As a static inside the
// function it is constructed on first use, so it does not depend on the order in which other
// statics start up.
CChartManager::FMessageBox& messageBoxHandler()
{
    static CChartManager::FMessageBox handler;
    return handler;
}

// The image-select dialog in capture mode: OK stores the page as a
// "Captured" image of the chosen recordset.
void selectCapturedImage(const QString& capturedFile, QWidget* parent)
{
    CImageSelectDialog dialog(true, {}, parent);
    dialog.setCapturedImage(capturedFile);
    dialog.exec();
}

CChartManager::FCaptureDialog& captureDialog()
{
    static CChartManager::FCaptureDialog dialog = selectCapturedImage;
    return dialog;
}

using kalvora::msg;

// 25.4 in single precision, as the page geometry takes it.
constexpr float kMmPerInch = 25.4f;

} // namespace

void CChartManager::setMessageBoxHandler(FMessageBox handler)
{
    messageBoxHandler() = std::move(handler);
}

// An empty function brings back the default dialog instead of leaving none.
void CChartManager::setCaptureDialog(FCaptureDialog dialog)
{
    captureDialog() = dialog ? std::move(dialog) : FCaptureDialog(selectCapturedImage);
}

int CChartManager::messageBox(const QString& title, const QString& text, int iconType,
                              const kalvora::MessageButtons& buttons, QWidget* parent)
{
    // An installed handler replaces the real box and must return the same kind of answer number,
    // because askSaveChanges decides by it.
    if (messageBoxHandler())
        return messageBoxHandler()(title, text, iconType, buttons, parent);
    return kalvora::showMessageBoxEx(title, text, iconType, buttons, parent);
}

CChartManager::CChartManager(QObject* parent)
    : QObject(parent)
    , m_createDate(QDateTime::currentDateTime())
{
    initChartResources();
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        m_anonymize = settings->getSharingSettingData()->getPrivacyPolicy()->isUsePrivacyPolicySetting();
    // Labels fetch the practice and the attending doctors again for this chart.
    CChartItemLabel::requestReload();
}

CChartView* CChartManager::view() const
{
    return m_view.data();
}

CChartManager::~CChartManager()
{
    // setMode may have put a picture cursor on the viewport. The view can outlive this manager, so
    // the arrow is put back, and the view can also be gone already, hence the check.
    if (m_view)
        m_view->viewport()->setCursor(Qt::ArrowCursor);
}

// Returns false only when askSaveChanges refuses, with the old pages still in place. A named chart
// that cannot be opened still returns true: the caller tells it by m_unreadChart, which then holds
// the name, and by the empty page list.
bool CChartManager::newChart(int nType, QString strName)
{
    if (!askSaveChanges())
        return false;
    Inputguard::CAutoBlocker blocker;
    blocker.begin(60000, QString());
    Logsink::GetInstance().Log(kLog, Logsink::Warning,
                               QStringLiteral("newChart type(%1) name(%2)").arg(nType).arg(strName));
    deletePages();
    m_chartType = nType;
    m_chartName.clear();
    m_unreadChart.clear();
    // A stored chart that could not be read leaves no pages: no blank chart
    // stands in for it, and nothing is saved in its place.
    if (strName.isEmpty())
        createChart(nType);
    else if (openChart(strName))
        m_chartName = strName;
    else
        m_unreadChart = strName;
    // openChart may have appended some pages before it failed; these go too.
    if (!m_unreadChart.isEmpty())
        deletePages();
    if (!m_pages.isEmpty())
        setCurrentPage(0);
    // fitPage can run an event loop while it waits for the view. With no pages it returns at once.
    fitPage();
    // Comes after the chart is built and shown, so changes made while loading do not count as the
    // user's and raise no question about saving later.
    clearModified();
    blocker.end();
    return true;
}

bool CChartManager::openChart(QString)
{
    return false;
}

// An implementation has to clear the modified flags of the pages it saved: askSaveChanges calls
// this and then takes isModified() as the sign of whether it worked.
void CChartManager::saveChart()
{
}

void CChartManager::createChart(int)
{
}

void CChartManager::loadChart(int nType)
{
    buildChart(nType);
}

void CChartManager::buildChart(int)
{
}

// Looks the text up without its colon but keeps the colon in the result. "Name:" gives the key
// "Name", and replacing that inside the original text leaves ":" behind the translation. A text of
// only colons and spaces has no key and comes back as it was.
QString CChartManager::translateText(QString text)
{
    if (text.isEmpty())
        return text;
    QString key = text;
    key.replace(QLatin1Char(':'), QLatin1Char(' '));
    key = key.trimmed();
    if (key.isEmpty())
        return text;
    const QString translated = kalvora::translate("messages", key.toUtf8().constData(), key);
    return text.replace(key, translated);
}

CChartPage* CChartManager::createPage()
{
    return nullptr;
}

namespace {

// Every label of the page refreshes its text, topmost first.
void refreshPageLabels(CChartPage* page)
{
    const QList<QGraphicsItem*> all = page->items(Qt::DescendingOrder);
    for (QGraphicsItem* item : all) {
        // The type number is a cheap first filter; the cast then gives the label class and yields
        // null if the item is not really one.
        if (item->type() != CChartItem::eTypeLabel)
            continue;
        if (auto* label = dynamic_cast<CChartItemLabel*>(item))
            label->refresh();
    }
}

} // namespace

void CChartManager::updateLabels()
{
    for (CChartPage* page : qAsConst(m_pages)) {
        if (page)
            refreshPageLabels(page);
    }
}

QString CChartManager::getPaperSize() const
{
    return m_chartInfo ? m_chartInfo->getPaperSetting().paperSize : QStringLiteral("A4");
}

QString CChartManager::getOrientation() const
{
    // Both a missing chart info and an empty orientation count as "Portrait", so callers never get
    // an empty string.
    if (m_chartInfo && !m_chartInfo->getPaperSetting().orientation.isEmpty())
        return m_chartInfo->getPaperSetting().orientation;
    return QStringLiteral("Portrait");
}

void CChartManager::setView(CChartView* view)
{
    // The old view's item signals are cut before m_view changes; otherwise clicks in a view no
    // longer in use would still reach the slots here.
    if (m_view) {
        disconnect(m_view, &CChartView::signalItemDoubleClicked, this, &CChartManager::slotItemDoubleClicked);
        disconnect(m_view, &CChartView::signalItemContextMenu, this, &CChartManager::slotItemContextMenu);
    }
    m_view = view;
    if (m_view) {
        connect(m_view, &CChartView::signalItemDoubleClicked, this, &CChartManager::slotItemDoubleClicked);
        connect(m_view, &CChartView::signalItemContextMenu, this, &CChartManager::slotItemContextMenu);
        // Kept when another view takes over, as a view made for this manager keeps it.
        connect(m_view, &CChartView::signalModeResetRequested, this, &CChartManager::resetMode, Qt::UniqueConnection);
        // The screen resolution of the view is the base for the millimetre conversions here and
        // for pages appended later. Pages already in the list are not changed, so the view should
        // be set before pages are added.
        m_dpiX = m_view->logicalDpiX();
        m_dpiY = m_view->logicalDpiY();
    }
    // Starting again from eNone gives the new view the arrow cursor, and no earlier drawing or
    // zoom mode carries over.
    setMode(EMode::eNone);
}

// Adds a page to the end of the list without making it current. From then on the manager owns it,
// and deletePages will delete it. A null page is ignored.
void CChartManager::appendPage(CChartPage* page)
{
    if (!page)
        return;
    page->setDpi(m_dpiX, m_dpiY);
    QSizeF size = currentPaperSizeMm();
    // Landscape swaps the sides: 210 x 297 mm becomes 297 x 210 mm. The margins are passed on as
    // stored, not swapped.
    if (getOrientation().compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0)
        size.transpose();
    kalvora::SChartPaperSetting paper;
    if (m_chartInfo)
        paper = m_chartInfo->getPaperSetting();
    page->setPageSize(size, paper.marginLeft, paper.marginTop, paper.marginRight, paper.marginBottom);
    page->setGridVisible(m_gridForNewPages);
    // Unique connections keep one link per signal, so a page that was already connected does not
    // trigger a setter twice.
    connect(page, &CChartPage::signalZoomRequested, this, &CChartManager::setZoom, Qt::UniqueConnection);
    connect(page, &CChartPage::signalModeRequested, this, &CChartManager::setMode, Qt::UniqueConnection);
    connect(page, &CChartPage::signalTextAttrRequested, this, &CChartManager::setTextAttribute, Qt::UniqueConnection);
    connect(page, &CChartPage::signalParaAttrRequested, this, &CChartManager::setParaAttribute, Qt::UniqueConnection);
    connect(page, &CChartPage::signalBoxAttrRequested, this, &CChartManager::setBoxAttribute, Qt::UniqueConnection);
    m_pages.append(page);
}

void CChartManager::deletePages()
{
    // The member list is emptied and the view detached before the deletion, so code that runs
    // while the pages are destroyed finds no page through this manager and the view does not paint
    // a dead one.
    const QList<CChartPage*> pages = m_pages;
    m_pages.clear();
    if (m_view)
        m_view->setChartPage(nullptr);
    qDeleteAll(pages);
    m_currentPage = 0;
}

// Logs a warning when there is no current page. Code here that may well run without one uses
// m_pages.value(m_currentPage) instead, which gives null silently.
CChartPage* CChartManager::getCurrentPage() const
{
    if (m_currentPage >= 0 && m_currentPage < m_pages.size())
        return m_pages.at(m_currentPage);
    Logsink::GetInstance().Log(kLog, Logsink::Warning, QStringLiteral("ChartManager - getCurrentPage out of index(%1/%2)")
                                                           .arg(m_currentPage)
                                                           .arg(m_pages.size()));
    return nullptr;
}

void CChartManager::setCurrentPage(int index)
{
    if (index < 0 || index >= m_pages.size()) {
        Logsink::GetInstance().Log(kLog, Logsink::Warning,
                                   QStringLiteral("ChartManager - setCurrentPage out of index(%1/%2)")
                                       .arg(index)
                                       .arg(m_pages.size()));
        return;
    }
    // The grid setting follows the user from page to page: it is read from the page being left,
    // before m_currentPage changes, and applied to the new one.
    bool grid = false;
    if (m_currentPage >= 0 && m_currentPage < m_pages.size() && m_pages.at(m_currentPage))
        grid = m_pages.at(m_currentPage)->isGridVisible();
    m_currentPage = index;
    CChartPage* page = m_pages.at(index);
    if (m_view)
        m_view->setChartPage(page);
    if (page)
        page->setGridVisible(grid);
    emit signalCurrentPageChanged(index, m_pages.size());
}

// An unknown page gives the page count, not -1: with three pages the answer is 3. Compare with the
// count before using the result as an index.
int CChartManager::pageIndex(const CChartPage* page) const
{
    const int index = m_pages.indexOf(const_cast<CChartPage*>(page));
    return index < 0 ? m_pages.size() : index;
}

void CChartManager::setMode(EMode mode)
{
    m_mode = mode;
    // Selected items would compete with the new tool for the mouse, so the selection goes when any
    // mode other than eNone begins.
    if (mode != EMode::eNone && m_currentPage >= 0 && m_currentPage < m_pages.size() && m_pages.at(m_currentPage))
        m_pages.at(m_currentPage)->clearSelection();
    if (m_view) {
        const char* picture = nullptr;
        switch (mode) {
        case EMode::eZoom:
            picture = ":/images/cursor/cur_zoom.png";
            break;
        case EMode::eFreeDraw:
            picture = ":/images/cursor/cur_freedraw.png";
            break;
        case EMode::eFigure1:
        case EMode::eFigure2:
        case EMode::eFigure3:
            picture = ":/images/cursor/cur_figure.png";
            break;
        default:
            break;
        }
        if (picture) {
            const QPixmap pixmap(QString::fromLatin1(picture));
            // The hot spot is the middle of the picture, so a click lands where its centre points.
            m_view->viewport()->setCursor(QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2));
        } else {
            m_view->viewport()->setCursor(Qt::ArrowCursor);
        }
    }
    // Emitted from the event loop, not from inside this call, so listeners run after the caller
    // has finished. Several quick changes give several signals, and a listener should read the
    // mode afresh when it comes.
    QTimer::singleShot(1, this, &CChartManager::signalModeChanged);
}

void CChartManager::setZoomMode(bool on)
{
    // Switching off leaves another mode alone: a zoom button released during free drawing must not
    // end the drawing. toggleMode follows the same rule.
    if (on)
        setMode(EMode::eZoom);
    else if (m_mode == EMode::eZoom)
        setMode(EMode::eNone);
}

double CChartManager::zoom() const
{
    // The view's transform is the truth while there is a view, as the fit methods change it
    // without touching m_zoom.
    return m_view ? m_view->transform().m11() : m_zoom;
}

void CChartManager::setZoom(double scale)
{
    // The scale is held between 0.1 and 8, so a request for 20 gives 8. It is stored even without
    // a view, and zoom() then returns it.
    m_zoom = qBound(double(0.1f), scale, 8.0);
    if (!m_view || m_view->transform().m11() == m_zoom)
        return;
    // scale() multiplies the present transform, so it is reset first; otherwise going from 2 to 3
    // would give 6.
    m_view->resetTransform();
    m_view->scale(m_zoom, m_zoom);
    emit signalZoomChanged(m_view->transform().m11());
}

void CChartManager::fitPage()
{
    if (m_currentPage < 0 || m_currentPage >= m_pages.size() || !m_view)
        return;
    // Fitting needs the viewport's real size, which a view not yet shown may lack. It waits at
    // most 11 rounds of 10 ms, then fits anyway.
    for (int i = 0; i < 11 && !m_view->isVisible(); ++i) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        // A click or key meanwhile waits until the page is fitted.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The wait may have run anything; the page list is looked at again.
    CChartPage* page = m_pages.value(m_currentPage);
    if (!page)
        return;
    m_view->fitInView(page->pageRect(), Qt::KeepAspectRatio);
    emit signalZoomChanged(m_view->transform().m11());
}

void CChartManager::fitWidth()
{
    CChartPage* page = m_pages.value(m_currentPage);
    if (!page || !m_view)
        return;
    const QRectF rect = page->pageRect();
    // A height of 1 leaves the width to decide the scale. The 10 mm added at the right, about 38
    // pixels at 96 dpi, keep the page edge off the border of the view.
    m_view->fitInView(QRectF(rect.topLeft(), QSizeF(rect.width() + 10 * m_dpiX / kMmPerInch, 1)), Qt::KeepAspectRatio);
    emit signalZoomChanged(m_view->transform().m11());
}

void CChartManager::fitHeight()
{
    CChartPage* page = m_pages.value(m_currentPage);
    if (!page || !m_view)
        return;
    const QRectF rect = page->pageRect();
    // Mirrors fitWidth: a width of 1 makes the height decide.
    m_view->fitInView(QRectF(rect.topLeft(), QSizeF(1, rect.height() + 10 * m_dpiY / kMmPerInch)), Qt::KeepAspectRatio);
    emit signalZoomChanged(m_view->transform().m11());
}

bool CChartManager::isGridVisible() const
{
    CChartPage* page = m_pages.value(m_currentPage);
    return page && page->isGridVisible();
}

void CChartManager::setGridVisible(bool visible)
{
    if (CChartPage* page = m_pages.value(m_currentPage))
        page->setGridVisible(visible);
}

void CChartManager::setTextAttribute(const SChartTextAttribute& attribute, bool isLabel)
{
    if (attribute == m_textAttribute && !isLabel)
        return;
    m_textAttribute = attribute;
    m_textAttrIsLabel = isLabel;
    emit signalTextAttrChanged(m_textAttribute, isLabel);
}

void CChartManager::setParaAttribute(const SChartParaAttribute& attribute, bool isLabel)
{
    // The label flag is part of the comparison, so moving from a label to other text with equal
    // values still tells the listeners.
    if (attribute.alignment == m_paraAttribute.alignment && attribute.lineHeight == m_paraAttribute.lineHeight
        && isLabel == m_paraAttrIsLabel)
        return;
    m_paraAttribute = attribute;
    m_paraAttrIsLabel = isLabel;
    emit signalParaAttrChanged(m_paraAttribute, isLabel);
}

void CChartManager::setBoxAttribute(const SChartBoxAttribute& attribute)
{
    // Stopping on an equal value keeps a listener that sets the same attribute again from starting
    // an endless round of signals.
    if (attribute == m_boxAttribute)
        return;
    m_boxAttribute = attribute;
    emit signalBoxAttrChanged(m_boxAttribute);
}

bool CChartManager::askSaveChanges()
{
    // The selection is dropped before the flags are read, so a change that deselecting an item
    // brings about is still counted.
    if (CChartPage* page = m_pages.value(m_currentPage))
        page->clearSelection();
    bool modified = false;
    for (CChartPage* page : qAsConst(m_pages)) {
        if (page && page->isModified()) {
            modified = true;
            break;
        }
    }
    if (!modified)
        return true;
    const kalvora::MessageButtons buttons {{msg("Yes"), QDialogButtonBox::YesRole},
                                           {msg("No"), QDialogButtonBox::ActionRole},
                                           {msg("Cancel"), QDialogButtonBox::RejectRole}};
    const int answer =
        messageBox(QStringLiteral("Message"),
                   QStringLiteral("Changes have been made on the chart in progress.\nDo you want to save changes?"), 4,
                   buttons, m_view);
    if (answer == 1) {
        // A save that failed keeps the chart in hand, still modified.
        saveChart();
        return !isModified();
    }
    if (answer == 3) {
        clearModified();
        return true;
    }
    return false;
}

void CChartManager::clearModified()
{
    for (CChartPage* page : qAsConst(m_pages)) {
        if (page)
            page->setModified(false);
    }
}

QSizeF CChartManager::pageSize(const QString& paperSize)
{
    // Finds the size by comparing the name with Qt's own names, ignoring case. A name that is not
    // found is logged and answered with the size of id 0, so callers always get a usable size.
    for (int id = 0; id <= QPageSize::LastPageSize && id < 9999; ++id) {
        const QString name = QPageSize::name(QPageSize::PageSizeId(id));
        if (name.isEmpty())
            break;
        if (name.compare(paperSize, Qt::CaseInsensitive) == 0)
            return QPageSize::size(QPageSize::PageSizeId(id), QPageSize::Millimeter);
    }
    Logsink::GetInstance().Log(kLog, Logsink::Warning,
                               QStringLiteral(": Page(%1) size not found. return A4 size.").arg(paperSize));
    return QPageSize::size(QPageSize::PageSizeId(0), QPageSize::Millimeter);
}

kalvora::SChartPaperSetting CChartManager::paperSetting() const
{
    return m_chartInfo ? m_chartInfo->getPaperSetting() : kalvora::SChartPaperSetting();
}

// Uses the current page's own conversion and falls back to the view's resolution when there is no
// page. At 96 dpi, 25.4 mm become 96 pixels.
QRectF CChartManager::mmToPixels(const QRectF& rectMm) const
{
    if (CChartPage* page = m_pages.value(m_currentPage))
        return page->mmToPixels(rectMm);
    return QRectF(rectMm.left() * m_dpiX / kMmPerInch, rectMm.top() * m_dpiY / kMmPerInch,
                  rectMm.width() * m_dpiX / kMmPerInch, rectMm.height() * m_dpiY / kMmPerInch);
}

QPixmap CChartManager::renderPage(int index, QSize size, bool refreshLabels)
{
    if (index < 0 || index >= m_pages.size() || !m_pages.at(index) || size.isEmpty())
        return QPixmap();
    CChartPage* page = m_pages.at(index);
    const QRectF source = page->pageRect();
    // The larger ratio wins, so the picture fits inside the size and keeps the page's shape. A
    // page of 800 x 1100 in 160 x 160 has ratios 5 and 6.875; dividing by 6.875 gives 116 x 160.
    const float scale = qMax(float(source.width()) / float(size.width()), float(source.height()) / float(size.height()));
    QPixmap pixmap(int(float(source.width()) / scale), int(float(source.height()) / scale));
    pixmap.fill(Qt::white);

    CChartPage* current = m_pages.value(m_currentPage);
    const bool grid = current && current->isGridVisible();
    if (current)
        current->setGridVisible(false);
    m_renderingImage = true;
    if (refreshLabels) {
        // Set before the labels refresh, so that they can build their text for output; without
        // refreshLabels they are drawn with the text they have.
        m_renderingOutput = true;
        refreshPageLabels(page);
    }
    {
        // The inner block ends the painter before the pixmap is returned.
        QPainter painter(&pixmap);
        page->render(&painter, QRectF(pixmap.rect()), source, Qt::KeepAspectRatioByExpanding);
    }
    m_renderingOutput = false;
    m_renderingImage = false;
    if (current)
        current->setGridVisible(grid);
    return pixmap;
}

bool CChartManager::renderPageToDevice(QIODevice* device, int index, QSize size, QString format, bool refreshLabels)
{
    const QPixmap pixmap = renderPage(index, size, refreshLabels);
    if (pixmap.isNull() || !device)
        return false;
    return pixmap.save(device, format.toUtf8().constData());
}

bool CChartManager::captureChart()
{
    Logsink::GetInstance().Log(kLog, Logsink::Debug, QStringLiteral("Capture chart"));
    if (!getCurrentPage())
        return false;
    const QSizeF mm = currentPaperSizeMm();
    // Renders at 300 dots per inch: A4, 210 x 297 mm, gives 2480 x 3507 pixels.
    const QSize size(int(mm.width() * 300 / kMmPerInch), int(mm.height() * 300 / kMmPerInch));
    const QString folder = kalvora::CCommonstore::getInstance().getAppDataLocation() + QStringLiteral("/temp");
    QDir().mkpath(folder);
    // Removed when the capture ends.
    QTemporaryFile file(folder + QStringLiteral("/CTXXXXXXXX.jpg"));
    bool written = file.open() && renderPageToDevice(&file, m_currentPage, size, QStringLiteral("JPG"), false);
    if (written) {
        // Closing writes out what is still buffered, so a full disk may show only now; the error
        // is therefore checked after it. The file itself stays until the object is destroyed.
        file.close();
        written = file.error() == QFileDevice::NoError;
    }
    if (!written) {
        Logsink::GetInstance().Log(kLog, Logsink::Warning,
                                   QStringLiteral("Chart capture failed : %1").arg(file.fileName()));
        messageBox(msg("WARNING"), msg("The chart could not be captured."), 2, {{msg("OK"), QDialogButtonBox::AcceptRole}},
                   m_view);
        return false;
    }
    if (!captureDialog()) {
        Logsink::GetInstance().Log(kLog, Logsink::Warning,
                                   QStringLiteral("Chart capture failed : %1 (no capture dialog)").arg(file.fileName()));
        messageBox(msg("WARNING"), msg("The chart could not be captured."), 2, {{msg("OK"), QDialogButtonBox::AcceptRole}},
                   m_view);
        return false;
    }
    // The file lives only until this method returns, so a handler must read or copy it before it
    // comes back.
    captureDialog()(file.fileName(), m_view);
    return true;
}

bool CChartManager::printWithoutGrid(QPrinter* printer)
{
    CChartPage* current = getCurrentPage();
    const bool grid = current && current->isGridVisible();
    if (current)
        current->setGridVisible(false);
    QPainter painter;
    bool ok = print(printer, &painter);
    // end() stands first in the condition so that it runs even after a failed print, and its own
    // failure also counts. The painter is inactive when nothing was begun, as with an empty range.
    if (painter.isActive())
        ok = painter.end() && ok;
    if (current)
        current->setGridVisible(grid);
    return ok;
}

bool CChartManager::print(QPrinter* printer, QPainter* painter)
{
    if (!printer || !painter || !getCurrentPage())
        return false;
    int first = 0;
    int last = m_pages.size();
    if (printer->printRange() == QPrinter::PageRange) {
        // The printer counts from 1 and includes the last page, while printPages takes indexes
        // with the end left out. Pages 2 to 3 become first 1 and last 3, which prints indexes 1
        // and 2.
        first = printer->fromPage() - 1;
        last = printer->toPage();
    } else if (printer->printRange() == QPrinter::CurrentPage) {
        first = m_currentPage;
        last = m_currentPage + 1;
    }
    return printPages(printer, painter, first, last);
}

bool CChartManager::printPages(QPrinter* printer, QPainter* painter, int first, int last)
{
    if (!printer || !painter || !getCurrentPage())
        return false;
    // Limits the range to the pages there are. A range left empty by this still returns true.
    first = qMax(first, 0);
    last = qMin(last, m_pages.size());
    Logsink::GetInstance().Log(kLog, Logsink::Info, QStringLiteral(": Page range is (%1, %2)").arg(first + 1).arg(last));
    // An empty range prints nothing, not even a blank sheet.
    if (first < last && !painter->isActive() && !painter->begin(printer))
        return false;
    const kalvora::SChartPaperSetting paper = paperSetting();
    for (int index = first; index < last; ++index) {
        // The first sheet exists once the painter has begun, so a new one is started only before
        // the later pages.
        if (index != first)
            printer->newPage();
        CChartPage* page = m_pages.at(index);
        if (!page) {
            Logsink::GetInstance().Log(kLog, Logsink::Warning, QStringLiteral(": Page(%1) is NULL.").arg(index));
            return false;
        }
        const QRectF content = page->marginRect();
        const float left = paper.marginLeft * m_dpiX / kMmPerInch;
        const float right = paper.marginRight * m_dpiX / kMmPerInch;
        const float top = paper.marginTop * m_dpiY / kMmPerInch;
        const float bottom = paper.marginBottom * m_dpiY / kMmPerInch;
        // Grows the area inside the margins by those same margins, giving the whole sheet in scene
        // units. A 10 mm margin at 96 dpi adds about 37.8 on its side.
        const QRectF source = content.adjusted(-left, -top, right, bottom);
        m_renderingOutput = true;
        refreshPageLabels(page);
        page->render(painter, QRectF(), source, Qt::KeepAspectRatioByExpanding);
        m_renderingOutput = false;
    }
    // Refreshing for output may have changed label texts on the page in view, so the screen is
    // asked to repaint.
    if (m_view)
        m_view->viewport()->update();
    return true;
}

void CChartManager::slotItemDoubleClicked(CChartItem*)
{
}

void CChartManager::slotItemContextMenu(CChartItem*, QPoint)
{
}

bool CChartManager::writeChartPdf(const QString& path)
{
    // The printer writes by name only: a temporary name, kept whole or not at all.
    return kalvora::CDurableFile::writeByName(path, [this, &path](const QString& temporary) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(1200);
        printer.setPageOrder(QPrinter::FirstPageFirst);
        printer.setOutputFileName(temporary);
        // The document name comes from the final path; otherwise the PDF would carry the temporary
        // name.
        printer.setDocName(path);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(currentPaperSizeMm(), QPageSize::Millimeter));
        const bool landscape = m_chartInfo
                               && m_chartInfo->getPaperSetting().orientation.compare(QLatin1String("Landscape"),
                                                                                     Qt::CaseInsensitive) == 0;
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const bool ok = printWithoutGrid(&printer);
        // The size check catches a print that reported success but wrote nothing, such as an empty
        // page range. The text layer is mended last, on a finished file.
        return ok && QFileInfo(temporary).size() > 0 && kalvora::mendPdfTextLayer(temporary);
    });
}

bool CChartManager::saveThumbnail(const QString& path, const QString& format)
{
    const QPixmap picture = renderPage(0, QSize(160, 160), false);
    return !picture.isNull() && kalvora::CDurableFile::savePicture(picture, path, format.toUtf8().constData());
}

bool CChartManager::isModified() const
{
    for (const CChartPage* page : m_pages) {
        if (page && page->isModified())
            return true;
    }
    return false;
}

void CChartManager::setAllPagesModified(bool modified)
{
    for (CChartPage* page : m_pages) {
        if (page)
            page->setModified(modified);
    }
}

void CChartManager::toggleMode(EMode mode, bool on)
{
    if (on)
        setMode(mode);
    else if (m_mode == mode)
        setMode(EMode::eNone);
}

CChartItem* CChartManager::firstSelectedItem() const
{
    CChartPage* page = getCurrentPage();
    if (!page || page->selectedItems().isEmpty())
        return nullptr;
    // Qt gives selected items in no particular order, so with several selected the one changed is
    // not predictable.
    return chartItemFromGraphicsItem(page->selectedItems().first());
}

void CChartManager::setSelectedBoxBackground(const QColor& color)
{
    if (CChartItem* item = firstSelectedItem()) {
        item->setFillColor(color);
        // The opacity is set as well, since a new colour would not show on a fill that had been
        // made transparent. The line colour below is treated alike.
        item->setFillOpacity(1.0);
    }
}

void CChartManager::setSelectedBoxLineColor(const QColor& color)
{
    if (CChartItem* item = firstSelectedItem()) {
        item->setBorderColor(color);
        item->setBorderOpacity(1.0);
    }
}

void CChartManager::setSelectedBoxLineThickness(double thickness)
{
    if (CChartItem* item = firstSelectedItem())
        item->setBorderWidth(thickness);
}

void CChartManager::setSelectedBoxLineType(int style)
{
    if (CChartItem* item = firstSelectedItem())
        item->setBorderStyle(style);
}

void CChartManager::orderUp()
{
    if (CChartItem* item = firstSelectedItem())
        item->bringToFront();
}

void CChartManager::orderDown()
{
    if (CChartItem* item = firstSelectedItem())
        item->orderDown();
}

// The item must lie on the current page. After true it has been deleted, so the caller's pointer
// may no longer be used; false means nothing was touched.
bool CChartManager::removeItem(CChartItem* item)
{
    CChartPage* page = getCurrentPage();
    if (!page || !item || !item->graphicsItem())
        return false;
    QGraphicsItem* graphics = item->graphicsItem();
    graphics->setVisible(false);
    // The scene lets go of the graphics item before the chart item is deleted, so it keeps no
    // pointer to something being destroyed.
    page->removeItem(graphics);
    delete item;
    page->setModified(true);
    return true;
}

// The way back from mmToPixels by the view's resolution: 48 units at 96 dpi give 12.7 mm. Both
// resolutions must be above zero.
QRectF CChartManager::sceneRectToMillimetres(const QRectF& rect) const
{
    const double mm = 25.4;
    return QRectF(rect.left() / m_dpiX * mm, rect.top() / m_dpiY * mm, rect.width() / m_dpiX * mm,
                  rect.height() / m_dpiY * mm);
}
