/*
 * Lists the landmarks to trace and turns the choice of a row into signals for the view.
 * setAllLandmarkList and setSimpleLandmarkList rebuild the rows from the shared analysis data, put
 * them in order and choose the first one still to be traced. Name, label, type and mark travel in
 * the data roles of each row, and the later methods work from these. A fresh row takes its mark
 * from m_tracedLandmarks, so that set has to be current before a rebuild. Choices leave through
 * emitSelection, which picks the signal by landmark type. With the superimposition box ticked, a
 * rebuild also waits for answers from the server.
 */
#include "ccontrolitemlandmarklist.h"

#include "cmarkeditemdelegate.h"
#include "itemframe.h"

#include "analysis/canalysisdata.h"
#include "analysis/cguideline.h"
#include "analysis/clandmark.h"
#include "cuifxmessagedialog.h"
#include "chttpclient.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "hub/ccommonstore.h"
#include "labeltext.h"
#include "logsink.h"
#include "translation.h"
#include "zezedor/cgetsuperimpositions.h"
#include "zezedor/cgetsuperimpositionsp2.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <memory>

using kalvora::CLandmark;

namespace kalvora {

QString simulationName(int index)
{
    // Index 1 gives "VTOSTO" and 2 gives "Profilogram", the two that setSimpleLandmarkList asks
    // for; -1 or 3 gives a null string.
    static const QStringList names = QStringLiteral("All, VTOSTO, Profilogram").split(QStringLiteral(", "));
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

} // namespace kalvora

namespace {

const char* const kComponent = "CommonModule";

// May be null. The list builders test it before they call the helpers that use the result
// unchecked, so a new caller of those helpers has to test it as well.
kalvora::CAnalysisData* registry() { return kalvora::CCommonstore::getInstance().getAnalysisData(); }

void log(Logsink::Level level, const QString& message, const char* component = kComponent)
{
    Logsink::GetInstance().Log(component, level, message);
}

int typeOf(const CLandmark* landmark) { return int(landmark->getType()); }

// The two types that may become a row directly when a simulation or superimposition names them.
// Soft tissue outlines are added by setSimpleLandmarkList itself, and constructed landmarks are
// replaced by their sources.
bool isPlainOrSkeleton(const CLandmark* landmark)
{
    return landmark->getType() == CLandmark::eHardTissue || landmark->getType() == CLandmark::eSkeletonOutline;
}

// The superimposition and tracing-service waits of the widget.
int syncCallWait() { return kalvora::CWaits::get("SYNCCALL", kalvora::CWaits::kTransfer); }

template <class W> W* sized(W* widget, const char* name, int minimumWidth, int minimumHeight, int maximumHeight)
{
    // The constructor later sets the minimum width of the radio buttons and check boxes back to 0,
    // so for those the width given here does not last; the delete button is not part of that
    // reset.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setMinimumSize(minimumWidth, minimumHeight);
    widget->setMaximumHeight(maximumHeight);
    return widget;
}

// Moves label `moved` right after `anchor`; to the front when the anchor is absent.
void moveAfter(QStringList& labels, const QString& moved, const QString& anchor)
{
    if (!labels.removeOne(moved))
        return;
    // Looked up after the removal, since taking out an earlier entry shifts the anchor. With A, B,
    // C and A to go after C, the removal leaves B, C, the anchor is at 1, and the insert at 2
    // gives B, C, A.
    const int at = labels.indexOf(anchor);
    labels.insert(at < 0 ? 0 : at + 1, moved);
}

} // namespace

CControlitemLandmarkList::CControlitemLandmarkList(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    m_pDelegate = new CLandmarkItemDelegate(this);
    // No fixed 240 px: the mode buttons side by side need more, and the
    // layout's minimum (above 240) keeps every row whole.
    auto* grid = analysisitems::buildItemFrame(this, "CControlitemLandmarkList", 240, 300, false);
    QWidget* panel = grid->parentWidget();

    // The grid rows decide the place, not the order of creation: 0 holds the mode buttons, 1 this
    // group, 2 the list and 3 the delete button.
    m_pGrbExtra = new QGroupBox(panel);
    m_pGrbExtra->setObjectName(QStringLiteral("grbControlLandmarkType"));
    grid->addWidget(m_pGrbExtra, 1, 0, 1, 2);
    auto* checks = new QVBoxLayout(m_pGrbExtra);
    checks->setObjectName(QStringLiteral("verticalLayout"));
    checks->setContentsMargins(8, 8, 8, 8);
    m_pChkVtosto = sized(new QCheckBox(m_pGrbExtra), "chkVtostoLandmark", 204, 26, 26);
    m_pChkSuperimposition = sized(new QCheckBox(m_pGrbExtra), "chkSuperimposition", 204, 26, 26);
    m_pChkProfilogram = sized(new QCheckBox(m_pGrbExtra), "chkProfilogram", 204, 26, 26);
    for (QCheckBox* check : {m_pChkVtosto, m_pChkSuperimposition, m_pChkProfilogram})
        checks->addWidget(check);
    m_pBtnDeleteAll = sized(new QPushButton(panel), "btnControlLanmarkDeleteAll", 220, 26, 26);
    grid->addWidget(m_pBtnDeleteAll, 3, 0, 1, 2);
    auto* modes = new QWidget(panel);
    modes->setObjectName(QStringLiteral("wdgControlLandmarkType"));
    grid->addWidget(modes, 0, 0, 1, 2);
    auto* modeLayout = new QHBoxLayout(modes);
    modeLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    modeLayout->setSpacing(4);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    m_pRdoAll = sized(new QRadioButton(modes), "rdoControlLandmarkAll", 110, 26, 26);
    m_pRdoSimple = sized(new QRadioButton(modes), "rdoControlLandmarkSimple", 130, 26, 26);
    modeLayout->addWidget(m_pRdoAll);
    modeLayout->addWidget(m_pRdoSimple);
    m_pList = new QListWidget(panel);
    m_pList->setObjectName(QStringLiteral("lstControlLandmark"));
    grid->addWidget(m_pList, 2, 0, 1, 2);

    m_pRdoAll->setText(kalvora::msg("All Landmark"));
    m_pRdoSimple->setText(kalvora::msg("Simple Landmark"));
    m_pChkVtosto->setText(kalvora::msg("VTO/STO Landmark"));
    m_pChkSuperimposition->setText(kalvora::msg("Superimposition Landmark"));
    m_pChkProfilogram->setText(kalvora::msg("Profilogram Landmark"));
    m_pBtnDeleteAll->setText(kalvora::msg("Delete All Landmark"));
    // The widget starts in the mode for all landmarks, where the three extra boxes have no effect
    // and are therefore disabled.
    m_pRdoAll->setChecked(true);
    setExtraLandmarkChecksEnabled(false);
    m_pList->setItemDelegate(m_pDelegate);
    m_pList->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Eliding here would cut texts against the widths before layout and skin;
    // the layout gives each its whole text instead (and the panel widens).
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {
             m_pRdoAll, m_pRdoSimple, m_pChkProfilogram, m_pChkVtosto, m_pChkSuperimposition})
        button->setMinimumWidth(0);
    kalvora::adjustButtonText(m_pBtnDeleteAll);

    // The buttons and boxes are connected by clicked, which setChecked does not emit, so
    // setLandmarkMode can switch the mode without setting off a rebuild.
    connect(m_pRdoAll, &QRadioButton::clicked, this, &CControlitemLandmarkList::slotLandmarkAll);
    connect(m_pRdoSimple, &QRadioButton::clicked, this, &CControlitemLandmarkList::signalSimpleLandmark);
    for (QCheckBox* check : {m_pChkVtosto, m_pChkSuperimposition, m_pChkProfilogram})
        connect(check, &QCheckBox::clicked, this, &CControlitemLandmarkList::signalCheckedSimpleLandmarkSimulation);
    // Covers each change of the current row, by mouse, keyboard or code. Moving the current row
    // from code therefore also sends a selection signal.
    connect(m_pList, &QListWidget::currentRowChanged, this, &CControlitemLandmarkList::slotSelectLandmark);
    // A click on the row that was already current selects its landmark in the view again.
    m_pList->viewport()->installEventFilter(this);
    // currentRowChanged stays silent when the row was already current. With row 3 current, a click
    // on 3 matches m_rowBeforePress and is sent here; a click on 5 does not match, as
    // currentRowChanged has already reported it.
    connect(m_pList, &QListWidget::itemClicked, this, [this](QListWidgetItem* row) {
        if (row && m_pList->row(row) == m_rowBeforePress)
            emitSelection(row);
    });
    connect(m_pList, &QListWidget::customContextMenuRequested, this,
            &CControlitemLandmarkList::slotShowLandmarkContextMenu);
    connect(m_pBtnDeleteAll, &QPushButton::clicked, this, &CControlitemLandmarkList::signalDeleteAllLandmark);
}

CControlitemLandmarkList::~CControlitemLandmarkList() = default;

QListWidgetItem* CControlitemLandmarkList::createLandmarkItem(const CLandmark* landmark) const
{
    if (!landmark)
        return nullptr;
    // Made without a list, so the caller owns the item until it is inserted. The visible text is
    // the label, while the lookups by rowOfName go by the name role.
    auto* item = new QListWidgetItem(landmark->getLabel());
    item->setData(eRoleShortName, landmark->getShortName());
    item->setData(eRoleMarked, m_tracedLandmarks.contains(landmark->getName()) ? 1 : 0);
    item->setData(eRoleType, typeOf(landmark));
    item->setData(eRoleName, landmark->getName());
    item->setData(eRoleLabel, landmark->getLabel());
    return item;
}

void CControlitemLandmarkList::appendRow(const CLandmark* landmark)
{
    if (QListWidgetItem* item = createLandmarkItem(landmark))
        m_pList->insertItem(m_pList->count(), item);   // the list takes it over
}

bool CControlitemLandmarkList::hasShownText(const QString& text) const
{
    // Compares with the whole visible text, which createLandmarkItem sets to the label. The list
    // builders use it to avoid showing a landmark twice.
    return !m_pList->findItems(text, Qt::MatchExactly).isEmpty();
}

QListWidgetItem* CControlitemLandmarkList::rowOfName(const QString& name) const
{
    // The first row with the name wins; null tells the caller that the landmark is not in the
    // list, which is normal in the simple mode.
    for (int i = 0; i < m_pList->count(); ++i) {
        if (m_pList->item(i)->data(eRoleName).toString() == name)
            return m_pList->item(i);
    }
    return nullptr;
}

void CControlitemLandmarkList::emitSelection(const QListWidgetItem* row)
{
    const QString name = row->data(eRoleName).toString();
    // The type was stored as an int by createLandmarkItem. The two outline types are told by name
    // alone; all others, constructed ones included, also carry the short name. The row must not be
    // null.
    switch (row->data(eRoleType).toInt()) {
    case CLandmark::eSkeletonOutline: emit signalSelectSkeletonOutlineLandmark(name); break;
    case CLandmark::eSoftTissueOutline: emit signalSelectSoftTissueOutlineLandmark(name); break;
    default: emit signalSelectLandmark(name, row->data(eRoleShortName).toString()); break;
    }
}

void CControlitemLandmarkList::setAllLandmarkList(const QString& modality)
{
    m_pList->clear();
    if (const kalvora::CAnalysisData* data = registry()) {
        // The order of the types is the order of the rows for modalities that
        // arrangeCephaloLandmarks leaves alone. Constructed landmarks are not asked for, so they
        // get no row here.
        for (CLandmark::ELandmarkType type :
             {CLandmark::eHardTissue, CLandmark::eSoftTissueOutline, CLandmark::eSkeletonOutline}) {
            const QList<CLandmark*> landmarks = data->getLandmarksByModality(modality, type);
            for (const CLandmark* landmark : landmarks)
                appendRow(landmark);
        }
    }
    arrangeCephaloLandmarks(modality);
    selectFirstUnmarkedLandmark();
}

void CControlitemLandmarkList::setSimpleLandmarkList(const QString& modality, const QString& analysis)
{
    m_pList->clear();
    const kalvora::CAnalysisData* data = registry();
    // Without an analysis or analysis data the list stays empty and no selection signal is sent
    // from here.
    if (analysis.isEmpty() || !data)
        return;
    // The landmarks of the analysis come first, then those of the ticked boxes, then the soft
    // tissue outlines and last the skeleton outlines. Each step skips what is already shown, so a
    // landmark stays at the place where it first came up.
    const QVector<QString> names = data->getSimpleLandmarkListByAnalysis(modality, analysis);
    for (const QString& name : names) {
        const CLandmark* landmark = data->getLandmarkByModalityAndName(modality, name);
        if (landmark && !hasShownText(name))
            appendRow(landmark);
    }
    if (m_pChkVtosto->isChecked())
        addSimulationLandmarks(modality, kalvora::simulationName(1));
    if (m_pChkProfilogram->isChecked())
        addSimulationLandmarks(modality, kalvora::simulationName(2));
    // This step holds up the rebuild until the server has answered or the wait has ended, and it
    // comes before the outlines so that they still close the list.
    if (m_pChkSuperimposition->isChecked())
        addSuperimpositionLandmarks(modality);
    for (const CLandmark* landmark : data->getLandmarksByModality(modality, CLandmark::eSoftTissueOutline)) {
        if (!hasShownText(landmark->getLabel()))
            appendRow(landmark);
    }
    static const QStringList extras{QStringLiteral("Extra1"), QStringLiteral("Extra2"), QStringLiteral("Extra3")};
    for (const CLandmark* landmark : data->getLandmarksByModality(modality, CLandmark::eSkeletonOutline)) {
        // The three extra outlines are left out of the simple list, whatever their case;
        // setAllLandmarkList does show them.
        if (extras.contains(landmark->getLabel(), Qt::CaseInsensitive))
            continue;
        if (!hasShownText(landmark->getLabel()))
            appendRow(landmark);
    }
    arrangeCephaloLandmarks(modality);
    selectFirstUnmarkedLandmark();
}

void CControlitemLandmarkList::addSimulationLandmarks(const QString& modality, const QString& simulation)
{
    const kalvora::CAnalysisData* data = registry();
    // The registry is used unchecked here; setSimpleLandmarkList has tested it before the call.
    const QVector<QString> names = data->getLandmarkListBySimulation(simulation);
    for (const QString& name : names)
        addPlainLandmark(modality, name);
}

void CControlitemLandmarkList::addPlainLandmark(const QString& modality, const QString& name)
{
    if (hasShownText(name))
        return;
    // An unknown name and a landmark of another type are both passed over without a message.
    const CLandmark* landmark = registry()->getLandmarkByModalityAndName(modality, name);
    if (landmark && isPlainOrSkeleton(landmark))
        appendRow(landmark);
}

void CControlitemLandmarkList::addSuperimpositionLandmarks(const QString& modality)
{
    using kpquellarclient::zezedor::CGetSuperimpositionsP2;
    // Turned false by a failure at any stage: the request not sent, an error answer, a timeout or
    // a single definition that could not be read. It is looked at once at the end, so several
    // failures still give one message.
    bool complete = true;
    QStringList names;
    auto* request = new CGetSuperimpositionsP2(kalvora::CCommonstore::getInstance().getHttpClient());
    connect(request, &CGetSuperimpositionsP2::signalError, request, [](QNetworkReply::NetworkError error) {
        log(Logsink::Info, QStringLiteral("Failed to get superimpositionsP2 : %1").arg(int(error)));
    });
    const kalvora::SServerWait wait = kalvora::CBlockingCall::wait(
        request, syncCallWait(), [] {}, [&](bool ok, int networkError, int errorCode) {
            // Two things must hold: the transfer went through and the server's own error code is
            // 0. Otherwise names stays empty and no definition is asked for.
            if (ok && request->errorCode == 0) {
                log(Logsink::Info,
                    QStringLiteral("Resuest superimpostionP2 succeeded: %1").arg(request->superimpositions.size()));
                for (const auto& entry : request->superimpositions) {
                    names.append(entry.name);
                    log(Logsink::Info, QStringLiteral("Superimposition Name : %1").arg(entry.name));
                }
            } else {
                log(Logsink::Info, QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                                       .arg(networkError)
                                       .arg(errorCode));
                complete = false;
            }
        });
    if (!wait.sent) {
        log(Logsink::Warning, QStringLiteral("Failed to request superimpositionsP2"));
        complete = false;
    } else {
        // The names only say which superimpositions exist; their landmarks need one more request
        // each. With an empty list this returns true at once and leaves complete as it was.
        if (!requestSuperimpositions(modality, names))
            complete = false;
        if (wait.timedOut()) {
            log(Logsink::Debug, QStringLiteral("CGetSuperimpositionsP2 : Not responding"));
            complete = false;
        }
    }
    // The user who asked for these rows hears once that some are missing.
    if (!complete)
        kalvora::showMessageBox(
            QStringLiteral("WARNING"),
            kalvora::msg("The superimposition definitions could not be read from the server."), 2,
            this);
}

bool CControlitemLandmarkList::requestSuperimpositions(const QString& modality, const QStringList& names)
{
    using kpquellarclient::zezedor::CGetSuperimpositions;
    bool complete = true;
    // One definition after the other, its rows added once it is read.
    for (const QString& name : names) {
        auto* request = new CGetSuperimpositions(kalvora::CCommonstore::getInstance().getHttpClient());
        request->name = name;
        connect(request, &CGetSuperimpositions::signalError, request, [](QNetworkReply::NetworkError error) {
            log(Logsink::Info, QStringLiteral("Failed to get superimpositions : %1").arg(int(error)));
        });
        // Set only at the end of a good answer. An error answer, or a wait that ends without one,
        // leaves it false, and the definition is counted as missing while the loop goes on with
        // the next name.
        bool read = false;
        QVector<QString> guidelines;
        QVector<QString> landmarks;
        const kalvora::SServerWait wait =
            kalvora::CBlockingCall::wait(request, syncCallWait(), [] {}, [&](bool ok, int, int) {
                if (!ok || request->errorCode != 0) {
                    log(Logsink::Debug,
                        QStringLiteral("Failed to get the superimpostion. : %1").arg(request->getErrorCode()),
                        "Analysis");
                    return;
                }
                const auto& definition = request->superimposition;
                guidelines = definition.guidelines;
                landmarks = definition.interestingLandmarks;
                // The origin and the two points are needed for tracing as well, so they join the
                // landmarks of interest: 4 of those make 7 names.
                landmarks << definition.origin << definition.pointA << definition.pointB;
                read = true;
            });
        if (!wait.sent) {
            complete = false;
            continue;
        }
        if (wait.timedOut())
            log(Logsink::Debug, QStringLiteral("CGetSuperimpositions : Not responding"));
        if (!read) {
            complete = false;
            continue;
        }
        // Rows only while the list still asks for the superimposition's landmarks.
        if (m_pChkSuperimposition->isChecked())
            addSuperimpositionRows(modality, guidelines, landmarks);
    }
    return complete;
}

void CControlitemLandmarkList::addSuperimpositionRows(const QString& modality, const QVector<QString>& guidelines,
                                                      const QVector<QString>& landmarks)
{
    // Fetched again for each definition, since a server wait lies between this call and the test
    // in setSimpleLandmarkList.
    const kalvora::CAnalysisData* data = registry();
    if (!data)
        return;
    for (const QString& guidelineName : guidelines) {
        const kalvora::CGuideline* guideline = data->getGuidelineByModalityAndName(modality, guidelineName);
        if (!guideline)
            continue;
        // A guideline is defined by parameters whose values may name landmarks. Values that name
        // none are skipped by the lookup below.
        const QVector<kalvora::SFormulaParam> params = guideline->getParams();
        for (const kalvora::SFormulaParam& param : params) {
            if (hasShownText(param.value))
                continue;
            const CLandmark* landmark = data->getLandmarkByModalityAndName(modality, param.value);
            if (!landmark)
                continue;
            if (isPlainOrSkeleton(landmark)) {
                appendRow(landmark);
            } else if (landmark->getType() == CLandmark::eConstructed) {
                // A constructed landmark is computed from others, so the list shows the hard
                // tissue landmarks it rests on instead of the landmark itself.
                QStringList sources;
                QStringList visiting;
                collectSourceLandmarks(modality, landmark, sources, visiting);
                for (const QString& source : sources) {
                    const CLandmark* sourceLandmark = data->getLandmarkByModalityAndName(modality, source);
                    if (sourceLandmark && !hasShownText(sourceLandmark->getLabel()))
                        appendRow(sourceLandmark);
                }
            }
        }
    }
    for (const QString& name : landmarks)
        addPlainLandmark(modality, name);
}

void CControlitemLandmarkList::collectSourceLandmarks(const QString& modality, const CLandmark* landmark,
                                                      QStringList& output, QStringList& visiting) const
{
    // A definition that reaches itself again ends there.
    if (visiting.contains(landmark->getName()))
        return;
    // Names are never taken out again, so a definition shared by two branches is also expanded
    // just once. That loses nothing, as its sources are already in the output.
    visiting.append(landmark->getName());
    const QVector<kalvora::SFormulaParam> params = landmark->getParams();
    for (const kalvora::SFormulaParam& param : params) {
        const CLandmark* source = registry()->getLandmarkByModalityAndName(modality, param.value);
        if (!source)
            continue;
        // Hard tissue ends the descent and constructed landmarks continue it; other types are
        // ignored. If one is built from A and a second constructed one, which in turn uses A and
        // B, the output collects A, A, B and is reduced to A, B.
        if (source->getType() == CLandmark::eHardTissue)
            output.append(param.value);
        else if (source->getType() == CLandmark::eConstructed)
            collectSourceLandmarks(modality, source, output, visiting);
    }
    output.removeDuplicates();
}

void CControlitemLandmarkList::arrangeCephaloLandmarks(const QString& modality)
{
    // Only these two modalities have an order of their own. For others the rows stay as they were
    // added, and the caller goes on to choose a row.
    const bool lateral = modality.compare(QLatin1String("Cephalo_Lateral"), Qt::CaseInsensitive) == 0;
    const bool frontal = modality.compare(QLatin1String("Cephalo_PA"), Qt::CaseInsensitive) == 0;
    const kalvora::CAnalysisData* data = registry();
    if ((!lateral && !frontal) || !data)
        return;
    // The wanted order is worked out over the labels of the whole modality, not just the rows
    // shown; labels without a row simply find no match further down.
    QStringList labels;
    for (const QString& name : data->getLandmarkNames(modality)) {
        if (const CLandmark* landmark = data->getLandmarkByModalityAndName(modality, name))
            labels.append(landmark->getLabel());
    }
    if (lateral) {
        moveAfter(labels, QStringLiteral("Gonion"), QStringLiteral("Corpus Left"));
        moveAfter(labels, QStringLiteral("Gnathion"), QStringLiteral("Pogonion"));
        // Each label found is taken out and put at the end in turn, so the ones present finish the
        // list in exactly this order.
        for (const char* last : {"Maxilla", "Symphysis", "Mandible", "Cranial Fossa", "Nasal Bone", "Orbit",
                                 "Pterygomaxillary Fissure", "Extra1", "Extra2", "Extra3"}) {
            const QString label = QString::fromLatin1(last);
            if (labels.removeOne(label))
                labels.append(label);
        }
    } else {
        // Each move uses the label placed just before as its anchor, so the order of these lines
        // matters. With all present, the result is AG Perpendicular to MSR, GA Perpendicular to
        // MSR, Left Orbit, Right Orbit, Crista Galli Bone.
        moveAfter(labels, QStringLiteral("GA Perpendicular to MSR"), QStringLiteral("AG Perpendicular to MSR"));
        moveAfter(labels, QStringLiteral("Left Orbit"), QStringLiteral("GA Perpendicular to MSR"));
        moveAfter(labels, QStringLiteral("Right Orbit"), QStringLiteral("Left Orbit"));
        moveAfter(labels, QStringLiteral("Crista Galli Bone"), QStringLiteral("Right Orbit"));
    }
    // Rows by label order, then grouped by type; rows of no listed label or
    // of another type are dropped.
    QList<QListWidgetItem*> byLabel;
    // The rows are cloned because clear() below deletes the originals. A clone keeps all data
    // roles, the mark included.
    for (const QString& label : labels) {
        for (int i = 0; i < m_pList->count(); ++i) {
            QListWidgetItem* row = m_pList->item(i);
            if (row->data(eRoleLabel).toString().compare(label, Qt::CaseInsensitive) == 0)
                byLabel.append(row->clone());
        }
    }
    QList<QListWidgetItem*> arranged;
    // Going through byLabel once per type keeps the label order within each type, with hard tissue
    // first, then soft tissue outlines, then skeleton outlines.
    for (int type : {int(CLandmark::eHardTissue), int(CLandmark::eSoftTissueOutline), int(CLandmark::eSkeletonOutline)}) {
        for (QListWidgetItem* row : byLabel) {
            if (row->data(eRoleType).toInt() == type)
                arranged.append(row);
        }
    }
    // Clones that found no place belong to nobody and must be deleted here; the arranged ones go
    // to the list.
    for (QListWidgetItem* row : byLabel) {
        if (!arranged.contains(row))
            delete row;
    }
    // Keeps the clearing from being reported as a change of row. The former state is put back, not
    // simply false, so a caller that had blocked the list keeps it blocked. No row is chosen here;
    // the callers do that next.
    const bool blocked = m_pList->blockSignals(true);
    m_pList->clear();
    m_pList->blockSignals(blocked);
    for (QListWidgetItem* row : arranged)
        m_pList->insertItem(m_pList->count(), row);   // the list takes it over
}

void CControlitemLandmarkList::setLandmarkMode(bool all)
{
    (all ? m_pRdoAll : m_pRdoSimple)->setChecked(true);
    // The extra boxes are disabled in both modes; a caller that wants them in the simple mode has
    // to enable them afterwards with setExtraLandmarkChecksEnabled.
    setExtraLandmarkChecksEnabled(false);
}

bool CControlitemLandmarkList::isSimpleLandmarkMode() const { return m_pRdoSimple->isChecked(); }

void CControlitemLandmarkList::setExtraLandmarkChecksEnabled(bool enabled)
{
    for (QCheckBox* check : {m_pChkVtosto, m_pChkSuperimposition, m_pChkProfilogram})
        check->setEnabled(enabled);
}

void CControlitemLandmarkList::setExtraLandmarkGroupVisible(bool visible) { m_pGrbExtra->setVisible(visible); }

void CControlitemLandmarkList::markLandmark(const QString& name)
{
    if (name.isEmpty())
        return;
    // Only the row changes. A rebuilt list reads its marks from m_tracedLandmarks, so a mark set
    // here alone does not outlive the next rebuild.
    if (QListWidgetItem* row = rowOfName(name))
        row->setData(eRoleMarked, 1);
}

QString CControlitemLandmarkList::unmarkCurrentLandmark()
{
    QListWidgetItem* row = m_pList->currentItem();
    if (!row)
        return QString();
    row->setData(eRoleMarked, 0);
    // The row is already current, so this sends no selection signal; the caller works with the
    // returned name, which is null when there is no current row.
    m_pList->setCurrentItem(row);
    return row->data(eRoleName).toString();
}

void CControlitemLandmarkList::resetLandmarkMarks()
{
    for (int i = 0; i < m_pList->count(); ++i)
        m_pList->item(i)->setData(eRoleMarked, 0);
    if (m_pList->count() == 0)
        return;
    m_pList->setCurrentRow(0);
    // Called directly because setCurrentRow reports nothing when row 0 is already current, and the
    // view must still be told to start over at the first landmark.
    slotSelectLandmark(0);
}

bool CControlitemLandmarkList::isLandmarkMarked(const QString& name) const
{
    const QListWidgetItem* row = rowOfName(name);
    // A landmark without a row counts as not marked.
    return row && row->data(eRoleMarked).toInt() == 1;
}

void CControlitemLandmarkList::markCurrentAndMoveNext()
{
    const int current = m_pList->currentRow();
    if (current < 0)
        return;
    m_pList->item(current)->setData(eRoleMarked, 1);
    // The next row is judged by m_tracedLandmarks, not by its mark, and only rows below the
    // current one are looked at. With row 2 current and 3 traced, row 4 is taken; if all below are
    // traced, the current row stays.
    for (int i = current + 1; i < m_pList->count(); ++i) {
        if (!m_tracedLandmarks.contains(m_pList->item(i)->data(eRoleName).toString())) {
            m_pList->item(i)->setSelected(true);
            // The change of row runs slotSelectLandmark, which announces the next landmark to the
            // view.
            m_pList->setCurrentRow(i, QItemSelectionModel::SelectCurrent);
            return;
        }
    }
}

void CControlitemLandmarkList::selectFirstUnmarkedLandmark()
{
    if (m_pList->count() == 0)
        return;
    QListWidgetItem* chosen = nullptr;
    // The first pass looks for an unmarked row and the second, if none was found, takes a marked
    // one. Marks 1, 1, 0 give the third row; 1, 1, 1 give the first.
    for (int mark : {0, 1}) {
        for (int i = 0; i < m_pList->count() && !chosen; ++i) {
            if (m_pList->item(i)->data(eRoleMarked).toInt() == mark)
                chosen = m_pList->item(i);
        }
    }
    if (!chosen)
        return;
    chosen->setSelected(true);
    m_pList->setCurrentItem(chosen);
    emitSelection(chosen);
}

void CControlitemLandmarkList::selectLandmark(const QString& name)
{
    if (name.isEmpty()) {
        // An empty name announces the current landmark once more; without a current row the index
        // is -1 and the slot ignores it. In neither branch does this method move the current row.
        slotSelectLandmark(m_pList->currentRow());
        return;
    }
    for (int i = 0; i < m_pList->count(); ++i) {
        if (m_pList->item(i)->data(eRoleName).toString() == name)
            emitSelection(m_pList->item(i));
    }
}

// From row 5 this announces row 4. Row 0 and no current row (-1) both end at row 0, and an empty
// list is caught by the range test in slotSelectLandmark.
void CControlitemLandmarkList::selectPreviousLandmark() { slotSelectLandmark(qMax(0, m_pList->currentRow() - 1)); }

void CControlitemLandmarkList::setCurrentLandmark(const QString& name)
{
    if (name.isEmpty())
        return;
    if (QListWidgetItem* row = rowOfName(name))
        m_pList->setCurrentItem(row);
    else
        m_pList->setCurrentRow(-1);
}

bool CControlitemLandmarkList::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the list handles the press, so this is still the row from before the
    // click. The itemClicked handler compares with it. The event is passed on, not swallowed.
    if (watched == m_pList->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowBeforePress = m_pList->currentRow();
    return CUIFXControlPanelitem::eventFilter(watched, event);
}

void CControlitemLandmarkList::slotLandmarkAll()
{
    setExtraLandmarkChecksEnabled(false);
    emit signalLandmarkAll();
}

void CControlitemLandmarkList::slotSelectLandmark(int nIndex)
{
    // Turns away -1, which the list reports when it loses its current row, as well as calls on an
    // empty list.
    if (nIndex < 0 || nIndex >= m_pList->count())
        return;
    emitSelection(m_pList->item(nIndex));
}

void CControlitemLandmarkList::slotShowLandmarkContextMenu(const QPoint& position)
{
    const QListWidgetItem* row = m_pList->itemAt(position);
    // The menu offers to trace a landmark again, so it opens only on a marked row.
    if (!row || row->data(eRoleMarked).toInt() != 1)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* action = menu.addAction(kalvora::msg("Remark Landmark"));
    action->setShortcut(QKeySequence());
    connect(action, &QAction::triggered, this, [this, position] {
        // The row is looked up again because the list may have changed while the menu was open,
        // and a pointer kept from before could be stale.
        const QListWidgetItem* clicked = m_pList->itemAt(position);
        if (!clicked)
            return;
        // Cannot be null, since the clicked row itself carries the name. If several rows share it,
        // the first one is used, as in markLandmark.
        QListWidgetItem* first = rowOfName(clicked->data(eRoleName).toString());
        // The mark goes first, so whoever handles the selection signal from the next line already
        // finds the landmark unmarked.
        first->setData(eRoleMarked, 0);
        m_pList->setCurrentItem(first);
        emit signalRemarkLandmark(first->data(eRoleName).toString());
    });
    menu.exec(QCursor::pos());
}
