#include "cpatientchartmanager.h"

#include "pdftextlayer.h"
#include "cchartdialogs.h"
#include "cchartitemimagebox.h"
#include "cchartitemlabel.h"
#include "cchartitemlinedraw.h"
#include "cchartitemtextbox.h"
#include "cchartitemtoothcode.h"
#include "cpatientchartdocuments.h"
#include "cpatientchartmaker.h"
#include "patientchartitems.h"
#include "treatmentcategory.h"

#include "canonymizepatientinfo.h"
#include "cautoblocker.h"
#include "cfeaturesecurity.h"
#include "cstorequestion.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "recordset/cimageselectdialog.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"
#include "translation.h"
#include "transfer/coutbox.h"
#include "transfer/cservercopyguard.h"
#include "patient/cunsentcharts.h"
#include "userfolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <memory>

using namespace kalvora;

namespace {

const char* const kLog = "Patient";
// 25.4 in single precision, as the page geometry takes it.
constexpr float kMmPerInch = 25.4f;

void log(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log(kLog, level, text);
}

CSettingData* settingData()
{
    return CCommonstore::getInstance().getSettingData();
}

CPatientChartManager::FPrintDialog& printDialog()
{
    static CPatientChartManager::FPrintDialog dialog;
    return dialog;
}

CPatientChartManager::FSaveFileDialog& saveFileDialog()
{
    static CPatientChartManager::FSaveFileDialog dialog;
    return dialog;
}

bool isDrawing(int type)
{
    return type >= CChartItem::eTypeFreeDraw && type <= CChartItemRectDraw::eTypeRectangle;
}

void translateLabels(CChartManager* manager, QVector<SChartLabel>& labels, bool typeZeroOnly)
{
    for (SChartLabel& label : labels) {
        if (!typeZeroOnly || label.itemType == 0)
            label.content = manager->translateText(label.content);
    }
}

} // namespace

// ---------------------------------------------------------------- view

CPatientChartView::CPatientChartView(CChartManager* manager, QWidget* parent)
    : CChartView(parent)
{
    if (manager)
        connect(this, &CChartView::signalModeResetRequested, manager, &CChartManager::resetMode, Qt::UniqueConnection);
}

CPatientChartView::~CPatientChartView() = default;

// ---------------------------------------------------------------- page

CPatientChartPage::CPatientChartPage(IChartContext* context, QObject* parent)
    : CChartPage(context, parent)
{
}

double CPatientChartPage::mmX(double mm) const
{
    return mm * dpiX() / kMmPerInch;
}

double CPatientChartPage::mmY(double mm) const
{
    return mm * dpiY() / kMmPerInch;
}

QRectF CPatientChartPage::insertionRect(int kind) const
{
    const QRectF content = marginRect();
    double top = content.top();
    for (QGraphicsItem* item : items()) {
        if (const CChartItem* chartItem = chartItemFromGraphicsItem(item)) {
            if (chartItem->getSection() == CChartItem::eSectionFooter)
                continue;
        }
        top = qMax(top, item->sceneBoundingRect().bottom());
    }
    double height = mmY(50);
    if (kind == CChartItem::eTypeLabel)
        height = mmY(10);
    else if (kind == CChartItem::eTypeTreatmentCategory)
        height = mmY(30);
    QRectF rect(content.left() + mmX(5), top, content.width() - mmX(10), height);
    if (rect.bottom() > content.bottom())
        rect.moveBottom(content.bottom() - 1);
    return rect;
}

void CPatientChartPage::placeNewItem(QGraphicsItem* item, CChartItem* chartItem, int kind, const QSizeF& minimum)
{
    auto* box = dynamic_cast<CChartItemBox*>(chartItem);
    box->setRect(insertionRect(kind));
    box->setMinimumSize(minimum);
    addItem(item);
    clearSelection();
    item->setSelected(true);
}

CChartItemImageBox* CPatientChartPage::insertImageBox()
{
    auto* item = new CChartItemImageBox;
    placeNewItem(item, item, CChartItem::eTypeImageBox, QSizeF(1, mmX(15)));
    setBoxAttribute(item->boxAttribute());
    requestMode(CChartManager::EMode::eNone);
    return item;
}

CChartItemLabel* CPatientChartPage::insertLabel()
{
    auto* item = new CChartItemLabel;
    item->setSelectable(true);
    item->setMovable(true);
    placeNewItem(item, item, CChartItem::eTypeLabel, QSizeF(mmX(50), mmX(10)));
    setBoxAttribute(item->boxAttribute());
    requestMode(CChartManager::EMode::eNone);
    return item;
}

CChartItemTextBox* CPatientChartPage::insertTextBox()
{
    auto* item = new CChartItemTextBox;
    item->setSelectable(true);
    placeNewItem(item, item, CChartItem::eTypeTextBox, QSizeF(1, mmX(15)));
    item->reportAttributes();
    setBoxAttribute(item->boxAttribute());
    requestMode(CChartManager::EMode::eNone);
    return item;
}

CChartItemToothCode* CPatientChartPage::insertToothCode()
{
    auto* item = new CChartItemToothCode;
    placeNewItem(item, item, CChartItemToothCode::eTypeToothCode, QSizeF(1, mmX(15)));
    setBoxAttribute(item->boxAttribute());
    requestMode(CChartManager::EMode::eNone);
    return item;
}

CChartItemTreatmentCategory* CPatientChartPage::insertTreatmentCategory()
{
    auto* item = new CChartItemTreatmentCategory;
    placeNewItem(item, item, CChartItem::eTypeTreatmentCategory, QSizeF(1, mmX(10)));
    item->setAlignment(Qt::AlignCenter);
    setBoxAttribute(item->boxAttribute());
    requestMode(CChartManager::EMode::eNone);
    return item;
}

bool CPatientChartPage::stampSignatureDate(const QPointF& point)
{
    bool onSignature = false;
    for (QGraphicsItem* item : items(point, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (item->type() != CChartItemGroup::eTypeGroup)
            continue;
        CChartItemLabel* dateLabel = nullptr;
        for (QGraphicsItem* child : item->childItems()) {
            if (auto* proxy = dynamic_cast<CChartItemWidgetProxy*>(child)) {
                auto* button = qobject_cast<QPushButton*>(proxy->widget());
                if (proxy->m_nWidgetType == CChartItemWidgetProxy::ePushButton && button
                    && (button->text() == QLatin1String("Clear") || button->text() == msg("Clear")))
                    onSignature = true;
            } else if (auto* label = dynamic_cast<CChartItemLabel*>(child)) {
                if (label->labelType() == 41)
                    dateLabel = label;
            }
        }
        if (onSignature && dateLabel)
            dateLabel->setText(kalvora::dateToString(kalvora::currentDate(), kalvora::getDateFormat()));
    }
    return onSignature;
}

QPointF CPatientChartPage::clampToPage(const QPointF& point) const
{
    const QRectF page = pageRect();
    return QPointF(qBound(page.left(), point.x(), page.right()), qBound(page.top(), point.y(), page.bottom()));
}

QGraphicsItem* CPatientChartPage::drawingInProgress() const
{
    switch (mode()) {
    case CChartManager::EMode::eFreeDraw: return m_pFreeDrawItem;
    case CChartManager::EMode::eFigure1: return m_pLineItem;
    case CChartManager::EMode::eFigure2: return m_pEllipseItem;
    case CChartManager::EMode::eFigure3: return m_pRectItem;
    default: return nullptr;
    }
}

void CPatientChartPage::forgetDrawing()
{
    m_pFreeDrawItem = nullptr;
    m_freeDrawPath = QPainterPath();
    m_pLineItem = nullptr;
    m_pEllipseItem = nullptr;
    m_pRectItem = nullptr;
}

void CPatientChartPage::cancelDrawing(IChartContext::EMode mode)
{
    QGraphicsItem* item = nullptr;
    switch (mode) {
    case CChartManager::EMode::eFreeDraw: item = m_pFreeDrawItem; m_pFreeDrawItem = nullptr; break;
    case CChartManager::EMode::eFigure1: item = m_pLineItem; m_pLineItem = nullptr; break;
    case CChartManager::EMode::eFigure2: item = m_pEllipseItem; m_pEllipseItem = nullptr; break;
    case CChartManager::EMode::eFigure3: item = m_pRectItem; m_pRectItem = nullptr; break;
    default: return;
    }
    clearSelection();
    if (item) {
        removeItem(item);
        delete item;
    }
}

void CPatientChartPage::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CChartPage::mousePressEvent(event);
        return;
    }
    const QPointF point = event->scenePos();
    if (!pageRect().contains(point)) {
        event->ignore();
        m_ptDrawStart = QPointF(kNoPoint, kNoPoint);
        return;
    }
    m_ptDrawStart = point;
    CChartItemFreeDraw* drawing = nullptr;
    switch (mode()) {
    case CChartManager::EMode::eFreeDraw: {
        m_pFreeDrawItem = new CChartItemFreeDraw;
        m_freeDrawPath = QPainterPath(point);
        addItem(m_pFreeDrawItem);
        m_pFreeDrawItem->setPathFromScene(m_freeDrawPath);
        if (stampSignatureDate(point)) {
            m_pFreeDrawItem->setBorderColor(QColor(QStringLiteral("#000000")));
            m_pFreeDrawItem->setBorderOpacity(1.0);
            m_pFreeDrawItem->setBorderStyle(Qt::SolidLine);
        }
        drawing = m_pFreeDrawItem;
        break;
    }
    case CChartManager::EMode::eFigure1:
        m_pLineItem = new CChartItemLineDraw;
        addItem(m_pLineItem);
        m_pLineItem->setLine(point.x(), point.y(), point.x(), point.y());
        drawing = m_pLineItem;
        break;
    case CChartManager::EMode::eFigure2:
        m_pEllipseItem = new CChartItemEllipseDraw;
        addItem(m_pEllipseItem);
        m_pEllipseItem->setEllipse(QRectF(point, point));
        drawing = m_pEllipseItem;
        break;
    case CChartManager::EMode::eFigure3:
        m_pRectItem = new CChartItemRectDraw;
        addItem(m_pRectItem);
        m_pRectItem->setRectangle(QRectF(point, point));
        drawing = m_pRectItem;
        break;
    default:
        CChartPage::mousePressEvent(event);
        return;
    }
    setBoxAttribute(drawing->boxAttribute());
    event->accept();
}

void CPatientChartPage::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem* item = drawingInProgress();
    if (!(event->buttons() & Qt::LeftButton) || m_ptDrawStart.x() == kNoPoint || !item) {
        CChartPage::mouseMoveEvent(event);
        return;
    }
    QPointF point = clampToPage(event->scenePos());
    if (mode() == CChartManager::EMode::eFreeDraw) {
        m_freeDrawPath.lineTo(point);
        m_pFreeDrawItem->setPathFromScene(m_freeDrawPath);
    } else {
        if (isGridVisible())
            point = snapToGrid(point);
        if (m_pLineItem && mode() == CChartManager::EMode::eFigure1)
            m_pLineItem->setLine(m_ptDrawStart.x(), m_ptDrawStart.y(), point.x(), point.y());
        else if (m_pEllipseItem && mode() == CChartManager::EMode::eFigure2)
            m_pEllipseItem->setEllipse(QRectF(m_ptDrawStart, point).normalized());
        else if (m_pRectItem && mode() == CChartManager::EMode::eFigure3)
            m_pRectItem->setRectangle(QRectF(m_ptDrawStart, point).normalized());
        update();
    }
    event->ignore();
}

void CPatientChartPage::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const IChartContext::EMode current = mode();
    if (event->button() == Qt::LeftButton && m_ptDrawStart.x() != kNoPoint && current >= CChartManager::EMode::eFreeDraw
        && current <= CChartManager::EMode::eFigure3) {
        clearSelection();
        if (event->scenePos() == m_ptDrawStart) {
            cancelDrawing(current);
            requestMode(CChartManager::EMode::eNone);
        } else if (QGraphicsItem* item = drawingInProgress()) {
            if (CChartItem* chartItem = chartItemFromGraphicsItem(item))
                chartItem->notifyModified();
        }
        forgetDrawing();
        event->ignore();
        return;
    }
    CChartPage::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- manager

void CPatientChartManager::setPrintDialog(FPrintDialog dialog)
{
    printDialog() = std::move(dialog);
}

void CPatientChartManager::setSaveFileDialog(FSaveFileDialog dialog)
{
    saveFileDialog() = std::move(dialog);
}

CPatientChartManager::CPatientChartManager(QObject* parent)
    : CChartManager(parent)
{
}

CPatientChartManager::~CPatientChartManager()
{
    deletePages();
    setChartInfo(nullptr);
    delete m_pTreatmentInfo;
    delete m_pHistoryInfo;
}

void CPatientChartManager::setChartTimes(const QDateTime& created, const QDateTime& updated)
{
    m_createDate = created;
    m_modifiedDate = updated;
}

bool CPatientChartManager::newChart(int nType, QString strName)
{
    setChartType(nType);
    loadChart(nType);
    // The kind is prepared: the base's open or make does not try the template again.
    m_bPrepared = true;
    const bool started = CChartManager::newChart(nType, strName);
    m_bPrepared = false;
    if (started && !unreadChartName().isEmpty())
        messageBox(msg("WARNING"),
                   msg("The chart could not be read from the server, so it is not shown. Nothing is saved in its "
                       "place: choose it again once the server answers, or start a new chart."),
                   2, {{msg("OK"), QDialogButtonBox::AcceptRole}}, view());
    return started;
}

void CPatientChartManager::loadChart(int nType)
{
    if (nType != eTreatment && nType != eHistory) {
        log(Logsink::Warning, QStringLiteral("Unsupported chart type(%1)").arg(nType));
        return;
    }
    Inputguard::CAutoBlocker blocker;
    blocker.begin(60000, QString());
    CPatientChartInfo* info = nType == eTreatment ? static_cast<CPatientChartInfo*>(m_pTreatmentInfo)
                                                  : static_cast<CPatientChartInfo*>(m_pHistoryInfo);
    if (!info) {
        std::unique_ptr<CPatientChartInfo> document;
        if (nType == eTreatment)
            document.reset(new CTreatmentInfo);
        else
            document.reset(new CHistoryInfo);
        CPatientChartMaker maker(this);
        if (maker.readTemplate(nType, document.get())) {
            info = document.release();
            if (nType == eTreatment)
                m_pTreatmentInfo = static_cast<CTreatmentInfo*>(info);
            else
                m_pHistoryInfo = static_cast<CHistoryInfo*>(info);
            setChartInfo(info);
            buildChart(nType);
        } else {
            // Not kept: the next chart of the kind tries the template again.
            log(Logsink::Warning, QStringLiteral("Patient chart - template of chart type(%1) not available").arg(nType));
            blocker.end();
            messageBox(msg("WARNING"), msg("The chart template could not be loaded."), 2,
                       {{msg("OK"), QDialogButtonBox::AcceptRole}}, view());
        }
    }
    setChartInfo(info);
    blocker.end();
}

void CPatientChartManager::buildChart(int nType)
{
    CPatientChartInfo* info = nType == eTreatment ? static_cast<CPatientChartInfo*>(m_pTreatmentInfo)
                                                  : static_cast<CPatientChartInfo*>(m_pHistoryInfo);
    if (!info)
        return;
    translateLabels(this, info->getHeader()->labels, true);
    translateLabels(this, info->getFooter()->labels, true);
    if (nType != eHistory)
        return;
    for (SHistoryPage& page : m_pHistoryInfo->getContent()->m_vecPage) {
        translateLabels(this, page.m_vecLabel, true);
        for (SHistoryBlock& block : page.m_vecBlock) {
            translateLabels(this, block.m_vecLabel, false);
            for (SHistoryCheckBox& box : block.m_vecCheckBox)
                box.m_strContent = translateText(box.m_strContent);
            for (SHistoryButton& button : block.m_vecButton)
                button.m_strContent = translateText(button.m_strContent);
            for (SHistoryRadioButton& radio : block.m_vecRadioButton)
                radio.m_strContent = translateText(radio.m_strContent);
            for (SHistoryComboBox& combo : block.m_vecComboBox) {
                for (QString& choice : combo.m_listItems)
                    choice = translateText(choice);
            }
        }
    }
}

void CPatientChartManager::createChart(int nType)
{
    m_kept.clear();
    m_base.clear();
    m_attempt.clear();
    m_sentByOutbox = false;
    setChartType(nType);
    if (!m_bPrepared)
        loadChart(nType);
    if (!chartInfo())
        return;
    CPatientChartMaker maker(this);
    maker.makeChart(chartInfo(), true);
}

bool CPatientChartManager::openChart(QString strName)
{
    if (!m_bPrepared)
        loadChart(chartType());
    return showStoredChart(strName, 0);
}

bool CPatientChartManager::showStoredChart(const QString& name, int page)
{
    CPatientChartMaker maker(this);
    QByteArray chartFile;
    std::unique_ptr<CPatientChartInfo> document(maker.fetchChart(chartType(), name, &chartFile));
    if (!document) {
        log(Logsink::Warning, QStringLiteral(": Load Chart failed. (%1:%2)").arg(name).arg(chartType()));
        return false;
    }
    // Read first: a chart that cannot be read leaves the pages in hand as they are.
    deletePages();
    m_kept.clear();
    m_attempt.clear();
    m_sentByOutbox = false;
    maker.makeChart(document.get(), false);
    m_kept.keep(this, chartFile);
    // A change kept unsent was made on the copy its outbox item names.
    const QList<CUnsentCharts::SKept> kept = CUnsentCharts::kept();
    const auto it = std::find_if(kept.cbegin(), kept.cend(),
                                 [&name](const CUnsentCharts::SKept& one) { return one.name == name; });
    m_base = it != kept.cend() ? it->base : CServerCopyGuard::baseOf(chartFile);
    clearModified();
    if (pageCount() > 0)
        setCurrentPage(qBound(0, page, pageCount() - 1));
    log(Logsink::Info, QStringLiteral(": Load Chart complete. (%1:%2)").arg(name).arg(chartType()));
    return true;
}

void CPatientChartManager::saveChart()
{
    // No pages (a stored chart that could not be read): nothing to store, least of all a new chart.
    if (pageCount() == 0) {
        log(Logsink::Info, QStringLiteral(": Nothing to save, no chart is open."));
        return;
    }
    // A stored chart that nothing changed stays as it is on the server.
    if (!m_chartName.isEmpty() && !isModified())
        return;
    Inputguard::CAutoBlocker blocker;
    blocker.begin(60000, QString());
    const int current = currentPageIndex();
    QString name = m_chartName;
    // What this window kept unsent went with the outbox meanwhile: the
    // server's copy is what was sent, no other workstation's.
    if (m_sentByOutbox && !CUnsentCharts::isKept(name)) {
        const QByteArray sent = CUnsentCharts::sentCopy(CUnsentCharts::sentAs(name));
        if (!sent.isEmpty())
            m_base = sent;
    }
    if (m_attempt.isEmpty())
        m_attempt = QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('_')
                    + QString::number(quintptr(this), 16);
    QByteArray storedFile;
    bool sentUnkept = false;
    bool keepOther = false;
    bool replaced = false;
    bool mergedOntoOther = false;
    const EStoreResult result = m_kept.save(this, [&](const QByteArray& file) {
        storedFile = file;
        CPatientChartMaker maker(this);
        // The thumbnail shows the date the file gets.
        maker.stampModifiedDates();
        EStoreResult stored = maker.storeChartFile(chartType(), file, name, m_base, false, m_attempt, &sentUnkept);
        if (stored != EStoreResult::eChangedElsewhere)
            return stored;
        // Another workstation stored the chart since: what only this window
        // changed goes onto its copy; only an element both changed is asked about.
        QByteArray serverFile;
        const std::unique_ptr<CPatientChartInfo> server(
            CUnsentCharts::isKept(name) ? nullptr : maker.fetchChart(chartType(), name, &serverFile));
        SXmlMerge merge = server ? m_kept.mergeOnto(serverFile, EMergeWinner::eMine) : SXmlMerge();
        if (server && !merge.ok)
            log(Logsink::Warning, QStringLiteral(": Chart %1 could not be merged onto another workstation's copy: %2")
                                      .arg(name, merge.error));
        if (merge.ok) {
            bool keepTheirs = false;
            if (!merge.conflicts.isEmpty()) {
                blocker.end();
                keepTheirs = !CServerCopyGuard::askReplace(view(), CServerCopyGuard::eChart, QString(),
                                                           conflictLines(merge));
                blocker.begin(60000, QString());
                if (keepTheirs)
                    merge = m_kept.mergeOnto(serverFile, EMergeWinner::eTheirs);
            }
            if (merge.ok && merge.document == serverFile) {
                // Nothing of this window's is left to add: the other's copy stays as it is.
                if (keepTheirs) {
                    keepOther = true;
                    return EStoreResult::eKeptOther;
                }
                mergedOntoOther = true;
                return EStoreResult::eStored;
            }
            if (merge.ok) {
                log(Logsink::Info, QStringLiteral(": Chart %1 merged onto another workstation's copy: here %2; there %3")
                                       .arg(name, merge.mineChanges.join(QLatin1String(", ")),
                                            merge.theirChanges.join(QLatin1String(", "))));
                stored = maker.storeChartFile(chartType(), merge.document, name, CServerCopyGuard::baseOf(serverFile),
                                              false, m_attempt, &sentUnkept);
                if (stored != EStoreResult::eChangedElsewhere) {
                    storedFile = merge.document;
                    mergedOntoOther = stored == EStoreResult::eStored || stored == EStoreResult::eKeptUnsent;
                    return stored;
                }
            }
        }
        // No merge (the copies do not read so, or a third copy came between): the whole chart is asked about.
        blocker.end();
        const bool replace = CServerCopyGuard::askReplace(view(), CServerCopyGuard::eChart);
        blocker.begin(60000, QString());
        if (replace) {
            replaced = true;
            return maker.storeChartFile(chartType(), file, name, m_base, true, m_attempt, &sentUnkept);
        }
        keepOther = true;
        return EStoreResult::eKeptOther;
    });
    const bool stored = result == EStoreResult::eStored;
    const bool keptUnsent = result == EStoreResult::eKeptUnsent;
    blocker.end();
    // After a question or a merge the window shows the chart as stored now:
    // the other workstation's, or the one this answer stored.
    if (keepOther || ((stored || keptUnsent) && (replaced || mergedOntoOther))) {
        if (keepOther)
            CUnsentCharts::forget(name);
        const QByteArray before = m_base;
        if (showStoredChart(name, current)) {
            m_sentByOutbox = keptUnsent;
            if (!keepOther)
                m_chartName = name;
            emit signalChartSaved(name);
        } else {
            // Not read back: the next save is checked against the server's copy again.
            m_base = before;
            messageBox(msg("WARNING"), msg("The chart could not be loaded."), 2,
                       {{msg("OK"), QDialogButtonBox::AcceptRole}}, view());
        }
        if (keepOther)
            return;
    } else {
        // A chart kept on this computer is saved there: it goes to the server later.
        if (stored || keptUnsent)
            m_chartName = name;
        if (stored && !storedFile.isEmpty()) {
            m_base = CServerCopyGuard::baseOf(storedFile);
            m_sentByOutbox = false;
        }
        if (keptUnsent)
            m_sentByOutbox = true;
        if (stored || keptUnsent)
            emit signalChartSaved(name);
    }
    if (sentUnkept) {
        // On the server, but this computer could not have kept it had the server not taken it.
        messageBox(msg("WARNING"),
                   msg("The chart was saved to the server, but it could not be kept on this computer first: the "
                       "folder %1 cannot be written. Work the server does not take while this lasts is not kept "
                       "across a restart.")
                       .arg(QDir::toNativeSeparators(COutbox::folder())),
                   2, {{msg("OK"), QDialogButtonBox::AcceptRole}}, view());
    }
    // Not even kept: the folder of this computer that refused it is named, and the pages stay modified.
    if (!stored)
        messageBox(msg("WARNING"), COutbox::keptMessage(msg("The chart"), keptUnsent, CUnsentCharts::folder()), 2,
                   {{msg("OK"), QDialogButtonBox::AcceptRole}}, view());
    setCurrentPage(current);
}

CChartPage* CPatientChartManager::createPage()
{
    auto* page = new CPatientChartPage(this, view());
    appendPage(page);
    // A page always has the portrait size of its paper.
    SChartPaperSetting paper;
    if (chartInfo())
        paper = chartInfo()->getPaperSetting();
    page->setPageSize(currentPaperSizeMm(), paper.marginLeft, paper.marginTop, paper.marginRight, paper.marginBottom);
    connect(page, &CChartPage::signalModified, this, &CChartManager::signalModified);
    return page;
}

CPatientChartPage* CPatientChartManager::currentPatientPage() const
{
    if (currentPageIndex() < 0 || currentPageIndex() >= pageCount())
        return nullptr;
    return qobject_cast<CPatientChartPage*>(page(currentPageIndex()));
}

void CPatientChartManager::removeFromPage(CChartItem* item)
{
    if (!item)
        return;
    QGraphicsItem* graphics = item->graphicsItem();
    if (graphics && graphics->scene())
        graphics->scene()->removeItem(graphics);
    delete item;
}

bool CPatientChartManager::insertImageBox()
{
    CPatientChartPage* current = currentPatientPage();
    if (!current)
        return false;
    CChartItemImageBox* item = current->insertImageBox();
    if (editImageBox(item))
        return true;
    removeFromPage(item);
    return false;
}

CChartItemLabel* CPatientChartManager::insertLabel()
{
    CPatientChartPage* current = currentPatientPage();
    if (!current)
        return nullptr;
    CChartItemLabel* label = current->insertLabel();
    if (!editLabel(label, false)) {
        removeFromPage(label);
        return nullptr;
    }
    if (m_pTreatmentInfo) {
        QString family = m_pTreatmentInfo->getContent()->m_strFontFamily;
        if (family.isEmpty()) {
            if (CSettingData* settings = settingData())
                family = settings->getSharingSettingData()->getEnvironment()->getFont();
        }
        if (!family.isEmpty())
            label->setFontFamily(family);
    }
    label->reportAttributes();
    return label;
}

CChartItemTextBox* CPatientChartManager::insertTextBox()
{
    CPatientChartPage* current = currentPatientPage();
    return current ? current->insertTextBox() : nullptr;
}

void CPatientChartManager::insertToothCode()
{
    CPatientChartPage* current = currentPatientPage();
    if (!current)
        return;
    CChartItemToothCode* item = current->insertToothCode();
    if (!editToothCode(item))
        removeFromPage(item);
}

void CPatientChartManager::insertTreatmentCategory()
{
    CPatientChartPage* current = currentPatientPage();
    if (!current)
        return;
    CChartItemTreatmentCategory* item = current->insertTreatmentCategory();
    if (!editTreatmentCategory(item))
        removeFromPage(item);
}

bool CPatientChartManager::editImageBox(CChartItem* item)
{
    auto* box = dynamic_cast<CChartItemImageBox*>(item);
    if (!box)
        return false;
    CImageSelectDialog dialog(false, {QStringLiteral("Photo_3D")}, view());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    box->setImagePath(dialog.getSelectedFileName());
    box->notifyModified();
    return true;
}

bool CPatientChartManager::editLabel(CChartItem* item, bool existing)
{
    auto* label = dynamic_cast<CChartItemLabel*>(item);
    if (!label)
        return false;
    CChartLabelBox dialog(existing ? CChartLabelBox::eEdit : CChartLabelBox::eAdd, view());
    dialog.setLabelText(label->labelText());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    label->setLabelText(dialog.m_strLabelText);
    label->notifyModified();
    return true;
}

bool CPatientChartManager::editToothCode(CChartItem* item)
{
    auto* teeth = dynamic_cast<CChartItemToothCode*>(item);
    if (!teeth)
        return false;
    CChartToothCode dialog(view());
    dialog.setToothCodes(teeth->m_mapSelectedCode);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    teeth->m_mapSelectedCode.clear();
    for (auto it = dialog.m_mapSelectedCode.cbegin(); it != dialog.m_mapSelectedCode.cend(); ++it)
        teeth->setCodeChecked(it.key(), it.value());
    teeth->update();
    teeth->notifyModified();
    return true;
}

bool CPatientChartManager::editTreatmentCategory(CChartItem* item)
{
    auto* category = dynamic_cast<CChartItemTreatmentCategory*>(item);
    if (!category)
        return false;
    CChartCategoryDialog dialog(view());
    dialog.setCategory1(category->getCategory1());
    dialog.setCategory2(category->getCategory2());
    dialog.setCategory3(category->getCategory3());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    category->setCategories(dialog.m_strCategory1, dialog.m_strCategory2, dialog.m_strCategory3);
    category->notifyModified();
    return true;
}

void CPatientChartManager::slotItemDoubleClicked(CChartItem* pItem)
{
    if (!pItem || pItem->getSection() != CChartItem::eSectionBody || chartType() != eTreatment)
        return;
    switch (pItem->getType()) {
    case CChartItem::eTypeLabel: editLabel(pItem, true); break;
    case CChartItem::eTypeImageBox: editImageBox(pItem); break;
    case CChartItemToothCode::eTypeToothCode: editToothCode(pItem); break;
    case CChartItem::eTypeTreatmentCategory: editTreatmentCategory(pItem); break;
    default: break;
    }
}

void CPatientChartManager::slotItemContextMenu(CChartItem* pItem, QPoint pos)
{
    if (!pItem || pItem->getSection() != CChartItem::eSectionBody)
        return;
    const int type = pItem->getType();
    if (chartType() == eHistory && !isDrawing(type))
        return;
    QMenu menu(view());
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* edit = nullptr;
    if (chartType() == eTreatment) {
        if (type == CChartItem::eTypeLabel)
            edit = menu.addAction(msg("Edit"));
        else if (type == CChartItem::eTypeImageBox)
            edit = menu.addAction(msg("Insert Image"));
        else if (type == CChartItemToothCode::eTypeToothCode)
            edit = menu.addAction(msg("Edit Dental Chart"));
        else if (type == CChartItem::eTypeTreatmentCategory)
            edit = menu.addAction(msg("Edit Category"));
    }
    QAction* remove = menu.addAction(msg("Delete"));
    QAction* chosen = menu.exec(pos);
    if (!chosen)
        return;
    if (chosen == remove)
        removeItem(pItem);
    else if (chosen == edit)
        slotItemDoubleClicked(pItem);
}

void CPatientChartManager::deleteSelectedItem()
{
    if (!view())
        return;
    const QList<CChartItem*> selected = view()->selectedChartItems();
    if (selected.isEmpty())
        return;
    CChartItem* item = selected.first();
    const int type = item->getType();
    const bool deletable = (type >= CChartItem::eTypeLabel && type <= CChartItem::eTypeImageBox) || isDrawing(type);
    if (item->getSection() == CChartItem::eSectionBody && deletable)
        removeItem(item);
}

void CPatientChartManager::cancelDrawing()
{
    if (CPatientChartPage* current = currentPatientPage())
        current->cancelDrawing(mode());
}

CChartItemTextBox* CPatientChartManager::selectedTextBox()
{
    if (!view())
        return nullptr;
    const QList<CChartItem*> selected = view()->selectedChartItems();
    auto* box = selected.isEmpty() ? nullptr : dynamic_cast<CChartItemTextBox*>(selected.first());
    if (box)
        view()->setFocus(Qt::OtherFocusReason);
    return box;
}

void CPatientChartManager::setTextAlignment(int alignment)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setAlignment(alignment);
}

void CPatientChartManager::setTextBackgroundColor(const QColor& color)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setTextBackgroundColor(color);
}

void CPatientChartManager::setTextForegroundColor(const QColor& color)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setTextColor(color);
}

void CPatientChartManager::setTextBold(bool on)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setBold(on);
}

void CPatientChartManager::setTextItalic(bool on)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setItalic(on);
}

void CPatientChartManager::setTextUnderline(bool on)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setUnderline(on);
}

void CPatientChartManager::setTextStrikeOut(bool on)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setTextStrikeOut(on);
}

void CPatientChartManager::setTextFontFamily(const QString& family)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setFontFamily(family);
}

void CPatientChartManager::setTextFontSize(double size)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setFontPointSize(size);
}

void CPatientChartManager::changeTextIndent(bool increase)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->changeIndent(increase);
}

void CPatientChartManager::setTextLineSpacing(double factor)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setLineSpacing(factor);
}

void CPatientChartManager::setTextListFormat(int style, const QString& prefix, const QString& suffix)
{
    if (CChartItemTextBox* box = selectedTextBox())
        box->setListFormat(style, prefix, suffix);
}

// ---------------------------------------------------------------- output

bool CPatientChartManager::chooseAnonymize(bool printSwitch)
{
    CFeatureSecurity security(view());
    if (!security.checkAccess(CFeatureSecurity::eExportData))
        return false;
    CSettingData* settings = settingData();
    const auto* policy = settings ? settings->getSharingSettingData()->getPrivacyPolicy() : nullptr;
    const bool ask = policy && policy->isUsePrivacyPolicySetting()
        && (printSwitch ? policy->isUseAnonymizePrint() : policy->isUseAnonymizeExportChart());
    if (!ask) {
        m_anonymize = false;
        return true;
    }
    CAnonymizePatientInfo question(view());
    if (question.exec() != QDialog::Accepted)
        return false;
    m_anonymize = question.isAnonymized();
    return true;
}

void CPatientChartManager::resetAnonymize()
{
    CSettingData* settings = settingData();
    m_anonymize = settings && settings->getSharingSettingData()->getPrivacyPolicy()->isUsePrivacyPolicySetting();
    updateLabels();
}

void CPatientChartManager::beginBusy()
{
    if (auto* widget = qobject_cast<QWidget*>(parent())) {
        widget->setCursor(Qt::WaitCursor);
        widget->setEnabled(false);
    }
}

void CPatientChartManager::endBusy()
{
    if (auto* widget = qobject_cast<QWidget*>(parent())) {
        widget->setEnabled(true);
        widget->unsetCursor();
    }
}

void CPatientChartManager::printChart()
{
    if (!chooseAnonymize(true))
        return;
    log(Logsink::Debug, QStringLiteral("print chart  - use anonymization:(%1)").arg(m_anonymize ? 1 : 0));
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(1200);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setPageSize(QPageSize(currentPaperSizeMm(), QPageSize::Millimeter));
    const bool landscape =
        chartInfo() && chartInfo()->getPaperSetting().orientation.compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFromTo(1, qMax(1, pageCount()));
    bool accepted = false;
    if (printDialog()) {
        accepted = printDialog()(&printer, view());
    } else {
        QPrintDialog dialog(&printer, view());
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) {
        beginBusy();
        const bool ok = printWithoutGrid(&printer) && mendPdfTextLayer(printer);
        endBusy();
        if (!ok)
            messageBox(msg("WARNING"), msg("The chart could not be printed."), 2,
                       {{msg("OK"), QDialogButtonBox::AcceptRole}}, view());
    }
    resetAnonymize();
}

void CPatientChartManager::exportChartToPdf()
{
    if (!chooseAnonymize(false))
        return;
    log(Logsink::Debug, QStringLiteral("export chart to pdf  - use anonymization:(%1)").arg(m_anonymize ? 1 : 0));
    CSettingData* settings = settingData();
    QString folder;
    if (settings)
        folder = settings->getLocalSettingData()->getLocalSelectedPath()->getLastPDFExportPath();
    folder = getFileDialogStartFolder(folder);
    const QString proposal =
        folder + QDir::separator() + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + ".pdf";
    const QString caption = msg("Export");
    const QString filter = QStringLiteral("PDF (*.pdf)");
    const QString chosen = saveFileDialog() ? saveFileDialog()(view(), caption, proposal, filter)
                                            : QFileDialog::getSaveFileName(view(), caption, proposal, filter);
    emit signalExportingToPDF(true);
    if (!chosen.isEmpty()) {
        const QString chosenFolder = QFileInfo(chosen).absolutePath();
        if (settings) {
            settings->getLocalSettingData()->getLocalSelectedPath()->setLastPDFExportPath(chosenFolder);
            settings->getLocalSettingData()->setLastSelectedPath(chosenFolder);
        }
        beginBusy();
        const bool written = writeChartPdf(chosen);
        endBusy();
        if (!written) {
            log(Logsink::Warning, QStringLiteral("export chart to pdf failed : %1").arg(chosen));
            messageBox(msg("WARNING"), msg("The PDF file could not be written."), 2,
                       {{msg("OK"), QDialogButtonBox::AcceptRole}}, view());
        }
    }
    resetAnonymize();
}
