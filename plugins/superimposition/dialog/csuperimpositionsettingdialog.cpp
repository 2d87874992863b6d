/*
 * Edits the list of superimposition definitions and sends the changes when the dialog is closed.
 * Add, Modify, Delete and the arrows change the list rows and note names in three lists (added,
 * edited, deleted), while m_stored keeps the definitions as last known from the server. On Close,
 * commitChanges first keeps the steps in the outbox, then sends the deletes, then adds and edits,
 * and strikes off what succeeded. The free functions above the class replay a kept Close without
 * the dialog. Requests block while they wait, so the dialog can be destroyed in between.
 */
#include "csuperimpositionsettingdialog.h"

#include "csuperimpositionlistwidgetitem.h"
#include "cstorequestion.h"
#include "ccreatebase.h"
#include "createoutcome.h"
#include "cuifxmessagedialog.h"
#include "cunsettledstrip.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "merge/recordmerge.h"
#include "transfer/cblockingcall.h"
#include "transfer/coutbox.h"
#include "transfer/crequestgroup.h"
#include "transfer/cservercopyguard.h"
#include "translation.h"
#include "analysis/zezedor/canalysiscodes.h"
#include "zezedor/cdeletesuperimpositions.h"
#include "analysis/zezedor/cgetguidelinesp2.h"
#include "analysis/zezedor/cgetlandmarksp2.h"
#include "analysis/zezedor/cgetlandmarksp3.h"
#include "zezedor/cgetsuperimpositions.h"
#include "zezedor/cgetsuperimpositionsp2.h"
#include "zezedor/cpostsuperimpositions.h"
#include "zezedor/cputsuperimpositions.h"

#include "chttpclient.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <QVBoxLayout>

using namespace kpquellarclient::zezedor;

namespace {

// The dialog's wait for each of its requests.
int settingWait()
{
    return kalvora::CWaits::get("SUPERIMPOSITIONSETTING", 90000);
}

int lateralModality()
{
    return CAnalysisCodes::modalityIndex(QStringLiteral("Cephalo_Lateral"));
}

// Equal in every stored field; the checked landmarks in any order.
// The base of a definition as read: its record, with the name lists sorted
// (their order says nothing).
QByteArray definitionBase(SSuperimpositionInfo info)
{
    // The definition is taken by value, so sorting touches this copy and not the lists of the row
    // or the stored record.
    std::sort(info.guidelines.begin(), info.guidelines.end());
    std::sort(info.interestingLandmarks.begin(), info.interestingLandmarks.end());
    return kalvora::CServerCopyGuard::baseOf(QJsonDocument(info.toJson()).toJson(QJsonDocument::Compact));
}

bool sameDefinition(const SSuperimpositionInfo& a, const SSuperimpositionInfo& b)
{
    return definitionBase(a) == definitionBase(b);
}

// The fields of a definition a user edits, merged one by one.
const kalvora::TRecordFields<SSuperimpositionInfo>& superimpositionFields()
{
    using S = SSuperimpositionInfo;
    // Built once, at the first call. The key name and userAdded are not in the table, since an
    // edit leaves both as they were; "name" here is the label the user sees.
    static const kalvora::TRecordFields<S> fields = {
        kalvora::textField(QT_TRANSLATE_NOOP("messages", "name"), &S::label),
        kalvora::numberField(QT_TRANSLATE_NOOP("messages", "order"), &S::order),
        kalvora::textField(QT_TRANSLATE_NOOP("messages", "origin"), &S::origin),
        kalvora::textField(QT_TRANSLATE_NOOP("messages", "first point"), &S::pointA),
        kalvora::textField(QT_TRANSLATE_NOOP("messages", "second point"), &S::pointB),
        kalvora::setField(QT_TRANSLATE_NOOP("messages", "guidelines"), &S::guidelines),
        kalvora::setField(QT_TRANSLATE_NOOP("messages", "landmarks of interest"), &S::interestingLandmarks),
    };
    return fields;
}

using kalvora::msg;

QPushButton* makeButton(const char* name, const QString& text, int minimumWidth)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(minimumWidth, 26);
    return button;
}

QLabel* makeLabel(const char* name, const char* text)
{
    auto* label = new QLabel(msg(text));
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QComboBox* makeChoice(const char* name)
{
    auto* choice = new QComboBox;
    choice->setObjectName(QString::fromLatin1(name));
    choice->setMaxVisibleItems(20);
    // With this delegate the rows of the popup can be drawn from a style sheet.
    choice->setItemDelegate(new QStyledItemDelegate(choice));
    return choice;
}

QListWidget* makeCheckList(const char* name)
{
    auto* list = new QListWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setFixedWidth(218);
    return list;
}

void fillCheckList(QListWidget* list, const QStringList& names)
{
    list->clear();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box once an item has a check state; the flag alone would show none. The
        // item was put into the list by its constructor, and the list owns it.
        item->setCheckState(Qt::Unchecked);
    }
}

void checkNames(QListWidget* list, const QVector<QString>& names)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    list->clearSelection();
}

QStringList sortedNames(QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// A text the box does not offer leaves the present choice standing, because index -1 would blank
// the box.
void selectText(QComboBox* choice, const QString& text)
{
    const int at = choice->findText(text);
    if (at >= 0)
        choice->setCurrentIndex(at);
}

// The cast is unchecked: it relies on m_pList being filled with CSuperimpositionListWidgetItem
// rows alone, and on a row number within the list. A plain QListWidgetItem put in there would
// break the callers.
CSuperimpositionListWidgetItem* rowItem(QListWidget* list, int row)
{
    return static_cast<CSuperimpositionListWidgetItem*>(list->item(row));
}

using kalvora::COutbox;

// The dialog's Close is one kept item (COutbox::eSuperimpositionSettings),
// written before its first request: a step for each delete, add and edit (a
// renumbering is an edit of the order), each with the definition as the user
// left it and, for an edit, as the dialog read it. After a restart the steps
// not done go again: a delete of a definition gone already is done, an add
// goes through its create (settled by name and content, so never twice), an
// edit is merged field by field onto the server's definition as it is now;
// where another workstation changed a field this one changed too, nobody
// is there to choose and the step waits until the dialog's next Close asks.

// One request of a kept step: 0 done, 1 the server's own "none", -2 its
// refusal for good (CApiBase::isServersRefusal()), -1 otherwise.
constexpr int kRefusedForGood = -2;
int callKept(kpquellarclient::CApiBase* request, const QString& name, const std::function<void()>& onFinished = {})
{
    bool none = false;
    bool refused = false;
    const kalvora::SServerWait wait = kalvora::CBlockingCall::wait(
        request, settingWait(), {},
        [&](bool ok, int networkError, int errorCode) {
            if (ok) {
                if (onFinished)
                    onFinished();
                return;
            }
            // The request is asked for the kind of failure inside the callback, and the answers
            // are kept in locals for use after the wait. If the callback does not run, both stay
            // false and the result is -1.
            none = request->isServersNotFound();
            refused = request->isServersRefusal();
            kalvora::CBlockingCall::logFailure(name, networkError, errorCode);
        },
        name);
    if (wait.result() == 0)
        return 0;
    // "None" is tested before the refusal, so an answer that counts as both is reported as 1.
    return none ? 1 : refused ? kRefusedForGood : -1;
}

// A step's end by its request's answer.
COutbox::EStepEnd stepEnd(int called)
{
    return called == 0 ? COutbox::EStepEnd::eDone
           : called == kRefusedForGood ? COutbox::EStepEnd::eRefused
                                       : COutbox::EStepEnd::eFailed;
}

// The definition of that name as the server holds it: 0, 1 none, -1 unread.
int readKept(kprestclient::CHttpClient* client, const QString& name, SSuperimpositionInfo* info)
{
    // *info is written on success alone, so it must not be used after any other result.
    auto* request = new CGetSuperimpositions(client);
    request->name = name;
    return callKept(request, QStringLiteral("CGetSuperimpositions"), [&] { *info = request->superimposition; });
}

// A new definition's own fields (the server places it: its order is its own).
bool sameAdded(const SSuperimpositionInfo& a, const SSuperimpositionInfo& b)
{
    // Order and userAdded are copied over from b before comparing, so a difference in these two
    // does not count. A definition added with order 7 and stored with order 9 still matches.
    SSuperimpositionInfo x = a;
    x.order = b.order;
    x.userAdded = b.userAdded;
    return sameDefinition(x, b);
}

// One step of a kept Close; `asker` asks where both changed a field, without
// one such a step waits.
COutbox::EStepEnd runKeptStep(kprestclient::CHttpClient* client, const QJsonObject& step, QWidget* asker)
{
    const QString kind = step.value(QStringLiteral("step")).toString();
    const SSuperimpositionInfo info = SSuperimpositionInfo::fromJson(step.value(QStringLiteral("info")).toObject());
    if (kind == QLatin1String("delete")) {
        auto* request = new CDeleteSuperimpositions(client);
        request->name = info.name;
        // Gone already: a delete carried out before the program ended, or another workstation's.
        const int called = callKept(request, QStringLiteral("CDeleteSuperimpositions"));
        return stepEnd(called == 1 ? 0 : called);
    }
    if (kind == QLatin1String("add")) {
        // The create settles an earlier attempt of this definition first: a
        // second one is never made.
        auto* request = new CPostSuperimpositions(client);
        request->setSuperimposition(info);
        request->userAdded = true;
        const int called = callKept(request, QStringLiteral("CPostSuperimpositions"));
        if (called == 0)
            return COutbox::EStepEnd::eDone;
        // Refused: one of that name may be stored, this one or another workstation's.
        SSuperimpositionInfo stored;
        // The failed add is judged by what is stored under its name. Nothing stored and a refusal
        // ends the step as refused; nothing stored after another kind of failure, or an unreadable
        // answer, leaves it failed. A stored definition with the same content means that the add
        // has arrived, and one with other content makes the step wait.
        const int read = readKept(client, info.name, &stored);
        if (read == 1 && called == kRefusedForGood)
            return COutbox::EStepEnd::eRefused;
        if (read != 0)
            return COutbox::EStepEnd::eFailed;
        return sameAdded(info, stored) ? COutbox::EStepEnd::eDone : COutbox::EStepEnd::eWaits;
    }
    if (kind != QLatin1String("edit"))
        return COutbox::EStepEnd::eFailed;
    SSuperimpositionInfo current;
    const int read = readKept(client, info.name, &current);
    if (read == 1)
        return COutbox::EStepEnd::eDone; // deleted meanwhile: nothing is left to change
    if (read != 0)
        return COutbox::EStepEnd::eFailed;
    // The base is the definition as the dialog read it, and it shows who changed what. If it was
    // read with order 2 and renamed here while the server now has order 3, the merged definition
    // takes the new label and keeps order 3. Without the base, the rename would also put the order
    // back to 2.
    const SSuperimpositionInfo base = SSuperimpositionInfo::fromJson(step.value(QStringLiteral("base")).toObject());
    const kalvora::SRecordMerge<SSuperimpositionInfo> merge =
        asker ? kalvora::mergeRecordAsking(superimpositionFields(), base, info, current,
                                           kalvora::CServerCopyGuard::eSuperimpositionSetting, asker, info.label)
              : kalvora::mergeRecord(superimpositionFields(), base, info, current);
    // Nobody can be asked here, so a field changed on both sides stops the step before anything is
    // sent.
    if (!asker && !merge.both.isEmpty())
        return COutbox::EStepEnd::eWaits;
    // The server's definition already contains the edit, so the step is done without a PUT.
    if (!merge.changed)
        return COutbox::EStepEnd::eDone;
    auto* request = new CPutSuperimpositions(client);
    request->setSuperimposition(merge.merged);
    return stepEnd(callKept(request, QStringLiteral("CPutSuperimpositions")));
}

// The steps not done of a kept Close: 0 once every one is done,
// COutbox::kChangedElsewhere when only steps that wait for a choice are
// left, else -1. *stored: a step was done.
int sendKeptSteps(const COutbox::SItem& item, QWidget* asker, bool* stored = nullptr)
{
    kprestclient::CHttpClient* client = kalvora::CCommonstore::getInstance().getHttpClient();
    if (!client)
        return -1;
    return COutbox::runKeptSteps(item, [&](const QJsonObject& step) {
        const COutbox::EStepEnd end = runKeptStep(client, step, asker);
        Logsink::GetInstance().Log("Superimposition", Logsink::Info,
                                   QStringLiteral("superimposition settings %1: %2 of %3 ended %4")
                                       .arg(item.name, step.value(QStringLiteral("step")).toString(),
                                            step.value(QStringLiteral("info")).toObject().value(QStringLiteral("name")).toString())
                                       .arg(int(end)));
        // Done also covers steps that had nothing to send, such as a delete of a definition
        // already gone. A caller that passes stored therefore learns that a step was settled, not
        // that a request changed something.
        if (end == COutbox::EStepEnd::eDone && stored)
            *stored = true;
        return end;
    });
}

int sendKeptSuperimpositions(const COutbox::SItem& item)
{
    // A Close still held by its dialog is being sent there; sending it here too would run the same
    // steps twice.
    if (COutbox::heldBySave(item))
        return COutbox::kUnderWay;
    return sendKeptSteps(item, nullptr);
}

// What is left of a kept Close, for the user
// ("Superimposition settings: "Mine" added, "Old" deleted, "S-N at S" changed").
QString describeKeptSuperimpositions(const COutbox::SItem& item)
{
    QStringList added;
    QStringList deleted;
    QStringList changed;
    QStringList waiting;
    QStringList refused;
    for (const QJsonValue& value : item.details.value(QStringLiteral("steps")).toArray()) {
        const QJsonObject step = value.toObject();
        // Finished steps are left out and refused ones are collected apart. A waiting step is
        // named twice, under its kind and in the note at the end: an edit of "Mine" that waits
        // appears as changed and again among those changed on another workstation.
        if (step.value(QStringLiteral("done")).toBool())
            continue;
        const SSuperimpositionInfo info = SSuperimpositionInfo::fromJson(step.value(QStringLiteral("info")).toObject());
        const QString named = QStringLiteral("\"%1\"").arg(info.label.isEmpty() ? info.name : info.label);
        if (step.value(QStringLiteral("refused")).toBool()) {
            refused << named;
            continue;
        }
        const QString kind = step.value(QStringLiteral("step")).toString();
        (kind == QLatin1String("add") ? added : kind == QLatin1String("delete") ? deleted : changed) << named;
        if (step.value(QStringLiteral("waits")).toBool())
            waiting << named;
    }
    QStringList parts;
    if (!added.isEmpty())
        parts << msg("%1 added").arg(added.join(QStringLiteral(", ")));
    if (!deleted.isEmpty())
        parts << msg("%1 deleted").arg(deleted.join(QStringLiteral(", ")));
    if (!changed.isEmpty())
        parts << msg("%1 changed").arg(changed.join(QStringLiteral(", ")));
    // The refusal text is used when refused steps are all that is left; with other steps open, the
    // text lists those.
    if (!refused.isEmpty() && parts.isEmpty())
        return msg("Superimposition settings: the server refused the change of %1. Open the Superimposition "
                   "Setting dialog to see what is stored, and make the change again there.")
            .arg(refused.join(QStringLiteral(", ")));
    QString text = msg("Superimposition settings: %1").arg(parts.join(QStringLiteral(", ")));
    if (!waiting.isEmpty())
        text += QLatin1Char(' ')
                + msg("(%1 changed on another workstation too: the next Close of the Superimposition Setting dialog "
                      "asks which to keep)")
                      .arg(waiting.join(QStringLiteral(", ")));
    return text;
}

// The initialiser does the work: it registers the two functions with the outbox while the program
// or plugin is being loaded, before a dialog exists. Kept Closes from an earlier run can so be
// sent and described without opening the dialog.
[[maybe_unused]] const bool kSendsSuperimpositionSettings = COutbox::setSender(
    COutbox::eSuperimpositionSettings, {&sendKeptSuperimpositions, &describeKeptSuperimpositions, {}, {}, {}});

} // namespace

CSuperimpositionSettingDialog::CSuperimpositionSettingDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    // The order matters. The loaders fill widgets made by buildForm, and the name lists have to be
    // there before the definitions, because showing the first definition selects and checks names
    // in them. The signals are connected last, so loading sets off none of the slots; updateUI
    // calls the ones it needs itself.
    buildForm();
    loadLandmarkNames();
    loadGuideLineNames();
    loadInterestingLandmarkNames();
    loadSuperimpositionList();
    setEditMode(eBrowsing);

    connect(m_pBtnAdd, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedAddBtn);
    connect(m_pBtnModify, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedModifyBtn);
    connect(m_pBtnDelete, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedDeleteBtn);
    connect(m_pBtnReset, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedResetBtn);
    connect(m_pBtnSave, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedSaveBtn);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedCancelBtn);
    connect(m_pBtnUp, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedMoveUpBtn);
    connect(m_pBtnDown, &QPushButton::clicked, this, &CSuperimpositionSettingDialog::slotClickedMoveDownBtn);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CSuperimpositionSettingDialog::slotClickedButtonBox);
    connect(m_pList, &QListWidget::itemClicked, this, &CSuperimpositionSettingDialog::slotItemClicked);
    connect(m_pList, &QListWidget::currentRowChanged, this, &CSuperimpositionSettingDialog::slotCurrentRowChanged);
}

CSuperimpositionSettingDialog::~CSuperimpositionSettingDialog()
{
    // An empty m_keptName means that no Close of this dialog is left in the outbox. Otherwise
    // m_bCommitting decides: it is true while requests are running, so the steps not yet marked
    // done are handed on, and false once the user has been told of a failure, so the item is taken
    // out.
    if (m_keptName.isEmpty())
        return;
    // Gone with its tab while its Close was under way: the outbox finishes
    // that. A Close the server refused is left unsent, as the user saw.
    if (m_bCommitting)
        COutbox::releaseHeld(COutbox::eSuperimpositionSettings, m_keptName);
    else
        COutbox::takeHeld(COutbox::eSuperimpositionSettings, m_keptName);
}

void CSuperimpositionSettingDialog::keepCommit()
{
    QJsonArray steps;
    // Deletes are put first, as commitChanges sends them, so that a definition deleted and added
    // again under the same name is replayed in that order too.
    for (const QString& name : qAsConst(m_strlDeletedSuperimpositionList)) {
        // value() gives a default record for an unknown name; setting the name afterwards makes
        // sure that the step can still say what to delete.
        SSuperimpositionInfo deleted = m_stored.value(name);
        deleted.name = name;
        steps.append(QJsonObject {{QStringLiteral("step"), QStringLiteral("delete")},
                                  {QStringLiteral("info"), deleted.toJson()}});
    }
    for (int i = 0; i < m_pList->count(); ++i) {
        const SSuperimpositionInfo info = rowItem(m_pList, i)->getSuperimposition();
        const bool added = m_strlAddedSuperimpositionList.contains(info.name);
        if (!added && !m_strlEditedSuperimpositionList.contains(info.name))
            continue;
        // An edit that came to nothing gets no step, for instance a row moved up and down again,
        // whose order is back at the stored value.
        if (!added && (!m_stored.contains(info.name) || sameDefinition(info, m_stored.value(info.name))))
            continue;
        QJsonObject step {{QStringLiteral("step"), added ? QStringLiteral("add") : QStringLiteral("edit")},
                          {QStringLiteral("info"), info.toJson()}};
        // The base travels with the step because a later run has no m_stored to take it from;
        // runKeptStep merges against it.
        if (!added)
            step.insert(QStringLiteral("base"), m_stored.value(info.name).toJson());
        steps.append(step);
    }
    if (steps.isEmpty())
        return;
    // A second try after a failed Close reuses the name, so its steps go to the same item in the
    // outbox and do not leave a second one behind. By then the lists hold just what is still to be
    // sent.
    if (m_keptName.isEmpty())
        m_keptName = kpquellarclient::CCreateBase::newAttemptId();
    COutbox::SItem item;
    item.kind = COutbox::eSuperimpositionSettings;
    item.name = m_keptName;
    // The mark holds the whole Close: it is the item's file.
    item.path = COutbox::markPath(item.kind, item.name);
    item.details = QJsonObject {{QStringLiteral("steps"), steps}};
    // A failure here is logged and does not stop the Close: the requests are still sent, but
    // nothing would be left to resume if the program ended in the middle.
    if (!COutbox::keepHeld(item))
        logInfo(QStringLiteral("The Close could not be kept in the outbox: its requests go unkept"));
}

void CSuperimpositionSettingDialog::noteDone(const QString& step, const QString& name)
{
    if (m_keptName.isEmpty())
        return;
    // Marks the step in the kept item, so that a later replay leaves it out. QJsonArray and
    // QJsonObject hand out copies, so the changed step is put back into the array and the array
    // back into the details; without either line the mark would be lost. Step kind and name are
    // both compared, since one name can have a delete and an add.
    COutbox::noteHeld(COutbox::eSuperimpositionSettings, m_keptName, [&](QJsonObject& details) {
        QJsonArray steps = details.value(QStringLiteral("steps")).toArray();
        for (int i = 0; i < steps.size(); ++i) {
            QJsonObject one = steps.at(i).toObject();
            if (one.value(QStringLiteral("step")).toString() != step
                || one.value(QStringLiteral("info")).toObject().value(QStringLiteral("name")).toString() != name)
                continue;
            one.insert(QStringLiteral("done"), true);
            steps.replace(i, one);
        }
        details.insert(QStringLiteral("steps"), steps);
    });
}

void CSuperimpositionSettingDialog::sendWaiting()
{
    // Sending waits for the server and may ask the user, so the dialog can be gone when it
    // returns. The pointer turns null then and is tested before a member is touched.
    const QPointer<CSuperimpositionSettingDialog> self(this);
    for (const COutbox::SItem& waiting : COutbox::items(COutbox::eSuperimpositionSettings)) {
        // This dialog's own Close is skipped because commitChanges deals with it. An item held by
        // another save is skipped too, and so is one that cannot be held here, since two senders
        // must not work on it at once.
        if (waiting.name == m_keptName || COutbox::heldBySave(waiting) || !COutbox::keepHeld(waiting))
            continue;
        bool stored = false;
        const int sent = sendKeptSteps(waiting, this, &stored);
        // With nothing left to do the item is removed from the outbox; otherwise it is let go and
        // stays there with its open steps. Both calls use statics and the item alone, so they also
        // run when the dialog is gone.
        if (sent == 0)
            COutbox::takeHeld(COutbox::eSuperimpositionSettings, waiting.name);
        else
            COutbox::releaseHeld(COutbox::eSuperimpositionSettings, waiting.name);
        if (!self)
            return;
        // Changes sent for an earlier Close count as well: they make the dialog end with accept()
        // even if the user changed nothing this time.
        m_bStoredChanges = m_bStoredChanges || stored;
    }
}

void CSuperimpositionSettingDialog::buildForm()
{
    setObjectName(QStringLiteral("CSuperimpositionSettingDialog"));
    resize(984, 680);
    setWindowTitle(msg("Superimposition Setting"));

    auto* main = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    main->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    body->addLayout(left);
    m_pLblTitle = makeLabel("lblSuperimpositionSettingTitle", "Superimposition Guide Line");
    m_pLblTitle->setFixedHeight(24);
    left->addWidget(m_pLblTitle);
    m_pList = new QListWidget;
    m_pList->setObjectName(QStringLiteral("listWidgetSuperimpositionSetting"));
    m_pList->setMinimumWidth(250);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(m_pList, 1);
    m_pUnsettled = new CUnsettledStrip(QStringLiteral("UnsettledSuperimposition"), QMargins(0, 4, 0, 4), this);
    left->addWidget(m_pUnsettled);

    auto* moveRow = new QWidget;
    moveRow->setObjectName(QStringLiteral("horizontalWidgetMoveUpDown"));
    auto* moveLayout = new QHBoxLayout(moveRow);
    moveLayout->setContentsMargins(0, 0, 0, 0);
    m_pBtnUp = makeButton("btnSuperimpositionSettingUp", QStringLiteral("\u25B2"), 0);
    m_pBtnDown = makeButton("btnSuperimpositionSettingDn", QStringLiteral("\u25BC"), 0);
    m_pBtnUp->setFixedHeight(26);
    m_pBtnDown->setFixedHeight(26);
    moveLayout->addWidget(m_pBtnUp);
    moveLayout->addWidget(m_pBtnDown);
    left->addWidget(moveRow);

    auto* functionRow = new QWidget;
    functionRow->setObjectName(QStringLiteral("horizontalWidgetFunctionBtn"));
    auto* functionLayout = new QHBoxLayout(functionRow);
    functionLayout->setContentsMargins(0, 0, 0, 0);
    // The group is there so that setEditMode can switch the four buttons in one loop. The arrows
    // are not in it and are switched separately.
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setObjectName(QStringLiteral("buttonGroup"));
    m_pBtnAdd = makeButton("btnSuperimpositionSettingAdd", msg("Add"), 86);
    m_pBtnModify = makeButton("btnSuperimpositionSettingModify", msg("Modify"), 86);
    m_pBtnDelete = makeButton("btnSuperimpositionSettingDelete", msg("Delete"), 86);
    m_pBtnReset = makeButton("btnSuperimpositionSettingReset", msg("Reset"), 86);
    for (QPushButton* button : {m_pBtnAdd, m_pBtnModify, m_pBtnDelete, m_pBtnReset}) {
        m_pButtonGroup->addButton(button);
        functionLayout->addWidget(button);
    }
    left->addWidget(functionRow);

    m_pGrbDetail = new QGroupBox;
    m_pGrbDetail->setObjectName(QStringLiteral("grbSuperimpositionGuideDetail"));
    body->addWidget(m_pGrbDetail, 1);
    auto* detail = new QGridLayout(m_pGrbDetail);
    auto* fields = new QVBoxLayout;
    m_pEdtName = new QLineEdit;
    m_pEdtName->setObjectName(QStringLiteral("edtSuperimpositionSettingName"));
    m_pCmbOrigin = makeChoice("cmbSuperimpositionGuideName");
    m_pCmbLineA = makeChoice("cmbSuperimpositionGuideA");
    m_pCmbLineB = makeChoice("cmbSuperimpositionGuideB");
    fields->addWidget(makeLabel("lblSuperimpositionSettingName", "Name"));
    fields->addWidget(m_pEdtName);
    fields->addWidget(makeLabel("lblSuperimpositionSettingOrigin", "Origin Point"));
    fields->addWidget(m_pCmbOrigin);
    fields->addWidget(makeLabel("lblSuperimpositionSettingLineA", "Parallel Line A"));
    fields->addWidget(m_pCmbLineA);
    fields->addWidget(makeLabel("lblSuperimpositionSettingLineB", "Parallel Line B"));
    fields->addWidget(m_pCmbLineB);
    fields->addStretch(1);
    detail->addLayout(fields, 0, 0);
    auto* guide = new QVBoxLayout;
    m_pLstGuide = makeCheckList("lstSuperimpositionSettingGuide");
    guide->addWidget(makeLabel("lblSuperimpositionSettingGuide", "Guide Line"));
    guide->addWidget(m_pLstGuide, 1);
    detail->addLayout(guide, 0, 1);
    auto* interesting = new QVBoxLayout;
    m_pLstInteresting = makeCheckList("lstSuperimpositionSettingInteresting");
    interesting->addWidget(makeLabel("lblSuperimpositionSettingInteresting", "Interesting Part"));
    interesting->addWidget(m_pLstInteresting, 1);
    detail->addLayout(interesting, 0, 2);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    m_pBtnSave = makeButton("pushButtonSuperimpositionSettingSave", msg("Save"), 86);
    m_pBtnCancel = makeButton("pushButtonSuperimpositionSettingCancel", msg("Cancel"), 86);
    saveRow->addWidget(m_pBtnSave);
    saveRow->addWidget(m_pBtnCancel);
    // The row spans the three columns of the details, which puts Save and Cancel below both check
    // lists.
    detail->addLayout(saveRow, 1, 0, 1, 3);

    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setCenterButtons(true);
    main->addWidget(m_pButtonBox);
    translateButtonBox(m_pButtonBox);
    // 984 px wide, or as wide as the lists and buttons need to stay whole.
    ensurePolished();
    // The minimum width is taken after polishing, when fonts and sizes from the style are known;
    // measured earlier it could come out too small for translated button texts.
    setFixedWidth(std::max(984, main->minimumSize().width()));
}

void CSuperimpositionSettingDialog::logInfo(const QString& strText) const
{
    Logsink::GetInstance().Log(getOwner(), Logsink::Info, strText);
}

// Runs one request and returns when it has succeeded, failed or timed out. onFinished runs on
// success alone, before this returns, so callers can let it write to their locals by reference.
// *pSent, if wanted, separates a request that was not sent from one that was sent and failed; both
// return false. No message is shown here, that is left to the caller.
bool CSuperimpositionSettingDialog::callServer(kpquellarclient::CApiBase* request, const QString& strClass,
                                               const QString& strSendFailure,
                                               const std::function<QString(int)>& errorText,
                                               const std::function<void()>& onFinished, bool* pSent)
{
    if (pSent)
        *pSent = false;
    kalvora::CRequestGroup group;
    // The group is the context object, so this connection ends with it when the function returns.
    // errorText is copied into the lambda.
    connect(request, &kpquellarclient::CApiBase::signalError, &group,
            [this, errorText](QNetworkReply::NetworkError error) { logInfo(errorText(int(error))); });
    const int member = group.add(request, strClass, [this, &onFinished](bool bOk, int networkError, int errorCode) {
        if (bOk) {
            onFinished();
            return;
        }
        logInfo(QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                    .arg(networkError)
                    .arg(errorCode));
    });
    // Not sent is known right after adding, so there is nothing to wait for. It is logged as
    // critical if the caller gave a text; an empty one keeps it quiet, as for the detail requests.
    if (group.outcome(member).state == kalvora::CRequestGroup::eNotSent) {
        if (!strSendFailure.isEmpty())
            Logsink::GetInstance().Log(getOwner(), Logsink::Critical, strSendFailure);
        return false;
    }
    if (pSent)
        *pSent = true;
    // A request still waiting at the end is aborted by the group.
    const kalvora::CRequestGroup::EState state = group.wait(settingWait()).outcomes.value(0).state;
    // A timeout has a log line of its own, since it is found by the waiting and not by an answer.
    // It counts as a failure for the caller.
    if (state == kalvora::CRequestGroup::eTimedOut)
        Logsink::GetInstance().Log(getOwner(), Logsink::Debug, strClass + QStringLiteral(" : Not responding"));
    return state == kalvora::CRequestGroup::eSucceeded;
}

void CSuperimpositionSettingDialog::loadLandmarkNames()
{
    auto* request = new CGetLandmarksP2(kalvora::CCommonstore::getInstance().getHttpClient());
    request->modalityIndex = lateralModality();
    QStringList names;
    callServer(request, QStringLiteral("CGetLandmarksP2"), QStringLiteral("Failed to fetch Cephalo Lateral"),
               [](int code) { return QStringLiteral("Failed to fetch Cephalo Lateral: %1").arg(code); }, [&] {
                   // The request's results are read inside the callback, while it is being
                   // handled, and copied into a local. If the request fails, the list stays empty
                   // and the boxes get no entries.
                   logInfo(QStringLiteral("Fetch Cephalo Lateral succeeded: %1").arg(request->landmarks.size()));
                   for (const SLandmarkItem& item : request->landmarks) {
                       names.append(item.name);
                       logInfo(QStringLiteral("Fetch Cephalo Lateral: %1").arg(item.name));
                   }
               });
    names = sortedNames(names);
    // The popup is made as wide as the longest name plus the scroll bar, so that names are not cut
    // off while the box itself stays narrow. The boxes share one list of names, but the width is
    // measured in the font of each of them.
    int widest = 0;
    for (QComboBox* choice : {m_pCmbOrigin, m_pCmbLineA, m_pCmbLineB}) {
        choice->addItems(names);
        for (const QString& name : names)
            widest = qMax(widest, choice->fontMetrics().horizontalAdvance(name));
    }
    for (QComboBox* choice : {m_pCmbOrigin, m_pCmbLineA, m_pCmbLineB})
        choice->view()->setMinimumWidth(widest + choice->view()->verticalScrollBar()->sizeHint().width());
}

void CSuperimpositionSettingDialog::loadGuideLineNames()
{
    auto* request = new CGetGuidelinesP2(kalvora::CCommonstore::getInstance().getHttpClient());
    request->modalityIndex = lateralModality();
    QStringList names;
    callServer(request, QStringLiteral("CGetGuidelinesP2"), QStringLiteral("Failed to fetch guide line"),
               [](int code) { return QStringLiteral("Failed to fetch guide line: %1").arg(code); }, [&] {
                   logInfo(QStringLiteral("Fetch guide line succeeded: %1").arg(request->guidelines.size()));
                   for (const auto& item : request->guidelines) {
                       names.append(item.name);
                       logInfo(QStringLiteral("Fetch guide line: %1").arg(item.name));
                   }
               });
    fillCheckList(m_pLstGuide, sortedNames(names));
    logInfo(QStringLiteral("getGuideListWidget size:%1").arg(m_pLstGuide->count()));
}

void CSuperimpositionSettingDialog::loadInterestingLandmarkNames()
{
    QStringList names;
    // Two requests, one for each type, fill a single list that is sorted afterwards. If one fails,
    // the names from the other are still offered.
    for (const char* type : {"SO", "KO"}) {
        auto* request = new CGetLandmarksP3(kalvora::CCommonstore::getInstance().getHttpClient());
        request->landmarkType = landmarkTypeIndexOf(QString::fromLatin1(type));
        request->modalityIndex = lateralModality();
        callServer(request, QStringLiteral("CGetLandmarksP3"), QStringLiteral("Failed to fetch interesting"),
                   [](int code) { return QStringLiteral("Failed to fetch interesting: %1").arg(code); }, [&] {
                       logInfo(QStringLiteral("Fetchinteresting succeeded: %1").arg(request->landmarks.size()));
                       for (const SLandmarkItem& item : request->landmarks) {
                           names.append(item.name);
                           logInfo(item.name);
                       }
                   });
    }
    fillCheckList(m_pLstInteresting, sortedNames(names));
}

void CSuperimpositionSettingDialog::loadSuperimpositionList()
{
    auto* request = new CGetSuperimpositionsP2(kalvora::CCommonstore::getInstance().getHttpClient());
    QVector<SSuperimpositionItemInfo> entries;
    bool sent = false;
    callServer(request, QStringLiteral("CGetSuperimpositionsP2"),
               QStringLiteral("Failed to fetch Superimposition setting"),
               [](int code) { return QStringLiteral("Failed to fetch Superimposition setting: %1").arg(code); }, [&] {
                   logInfo(QStringLiteral("Fetch Superimpostion setting label succeeded: %1")
                               .arg(request->superimpositions.size()));
                   for (const SSuperimpositionItemInfo& entry : request->superimpositions) {
                       entries.append(entry);
                       logInfo(QStringLiteral("Fetch Superimpostion setting label: %1").arg(entry.name));
                   }
               },
               &sent);
    // If the request was not sent, the list on screen stays as it is. If it was sent and failed,
    // entries is empty and the list is rebuilt without rows.
    if (sent)
        loadSuperimpositionDetails(entries);
}

void CSuperimpositionSettingDialog::loadSuperimpositionDetails(const QVector<SSuperimpositionItemInfo>& entries)
{
    QVector<SSuperimpositionInfo> list;
    // The overview gives just names, so a request per entry fetches the rest, one after the other.
    // A definition whose request fails is left out of the list, and the others are still shown.
    for (const SSuperimpositionItemInfo& entry : entries) {
        auto* request = new CGetSuperimpositions(kalvora::CCommonstore::getInstance().getHttpClient());
        request->name = entry.name;
        callServer(request, QStringLiteral("CGetSuperimpositions"), QString(),
                   [](int code) { return QStringLiteral("Failed to fetch Superimpostion setting: %1").arg(code); },
                   [&] { list.append(request->superimposition); });
    }
    updateUI(list);
}

bool CSuperimpositionSettingDialog::readSuperimposition(const QString& name, SSuperimpositionInfo* info)
{
    auto* request = new CGetSuperimpositions(kalvora::CCommonstore::getInstance().getHttpClient());
    request->name = name;
    // *info is assigned on success alone. commitChanges depends on the result: without the
    // server's copy it does not send the edit.
    return callServer(request, QStringLiteral("CGetSuperimpositions"), QString(),
                      [](int code) { return QStringLiteral("Failed to fetch Superimpostion setting: %1").arg(code); },
                      [&] { *info = request->superimposition; });
}

bool CSuperimpositionSettingDialog::postSuperimposition(const SSuperimpositionInfo& info)
{
    auto* request = new CPostSuperimpositions(kalvora::CCommonstore::getInstance().getHttpClient());
    request->setSuperimposition(info);
    // Only a new definition is sent as the user's own.
    request->userAdded = true;
    return callServer(request, QStringLiteral("CPostSuperimpositions"),
                      QStringLiteral("Failed to post new Superimposition setting: %1").arg(info.name),
                      [info](int code) { return QStringLiteral("Failed to post new Superimposition setting %1: %2").arg(info.name, QString::number(code)); },
                      [&] {
                          logInfo(QStringLiteral("Post Superimpostion setting succeeded %1: %2")
                                      .arg(info.name, request->errorMessage));
                      });
}

bool CSuperimpositionSettingDialog::putSuperimposition(const SSuperimpositionInfo& info)
{
    auto* request = new CPutSuperimpositions(kalvora::CCommonstore::getInstance().getHttpClient());
    // The stored userAdded goes back unchanged, so a moved built-in stays built-in.
    request->setSuperimposition(info);
    return callServer(request, QStringLiteral("CPutSuperimpositions"),
                      QStringLiteral("Failed to put a updated Superimposition setting: %1").arg(info.name),
                      [info](int code) { return QStringLiteral("Failed to put a updated Superimposition setting %1: %2").arg(info.name, QString::number(code)); },
                      [&] {
                          logInfo(QStringLiteral("Put a updated Superimpostion setting succeeded %1: %2")
                                      .arg(info.name, request->errorMessage));
                      });
}

bool CSuperimpositionSettingDialog::deleteSuperimposition(const QString& strName)
{
    auto* request = new CDeleteSuperimpositions(kalvora::CCommonstore::getInstance().getHttpClient());
    request->name = strName;
    return callServer(request, QStringLiteral("CDeleteSuperimpositions"),
                      QStringLiteral("Failed to delete a Superimposition setting: %1").arg(strName),
                      [strName](int code) { return QStringLiteral("Failed to delete a Superimposition setting %1: %2").arg(strName, QString::number(code)); },
                      [&] {
                          logInfo(QStringLiteral("delete a Superimpostion setting succeeded %1: %2")
                                      .arg(strName, request->errorMessage));
                      });
}

void CSuperimpositionSettingDialog::updateUI(const QVector<SSuperimpositionInfo>& list)
{
    logInfo(QStringLiteral("Update UI: list size: %1").arg(m_pList->count()));
    m_pList->clear();
    // m_stored is rebuilt together with the rows, so that both start from the same definitions. It
    // is the yardstick for later edits: keepCommit and commitChanges compare the rows with it and
    // merge against it.
    m_stored.clear();
    for (const SSuperimpositionInfo& info : list) {
        new CSuperimpositionListWidgetItem(info, m_pList);
        m_stored.insert(info.name, info);
    }
    m_pList->sortItems(Qt::AscendingOrder);
    if (m_pList->count() > 0) {
        // The two slots are called directly because setCurrentRow() alone is not enough: during
        // construction the signals are not connected yet. Without the calls the form would stay
        // empty and the buttons would not match the first row.
        m_pList->setCurrentRow(0);
        slotItemClicked(m_pList->item(0));
        slotCurrentRowChanged(0);
    } else {
        slotCurrentRowChanged(-1);
    }
    showUnsettled();
}

void CSuperimpositionSettingDialog::showUnsettled()
{
    using kpquellarclient::CCreateBase;
    m_pUnsettled->clear();
    // The rows come from creates whose outcome is not known, not from the list above. Such a
    // definition may or may not be on the server, so it is shown apart from the rows until a check
    // has settled it.
    for (const CCreateBase::SUnsettledCreate& create :
         CCreateBase::unsettledOf(CCreateBase::ePost, QStringLiteral("/api/v1/zezedor/superimpositions"), QString())) {
        const SSuperimpositionInfo sent = SSuperimpositionInfo::fromJson(create.content);
        const QString what =
            msg("The superimposition setting \"%1\"").arg(sent.label.isEmpty() ? sent.name : sent.label);
        m_pUnsettled->addRow(msg("%1 may have been stored \u2014 being checked.").arg(what), [this, sent, what] {
            // The same fields make the same owner: the check settles that create, sending nothing.
            auto* check = new CPostSuperimpositions(kalvora::CCommonstore::getInstance().getHttpClient());
            check->setSuperimposition(sent);
            check->setCheckOnly(true);
            // Starts as not sent, so a check that does not get out is reported as that. Otherwise
            // the callback replaces it when the request finishes, before callServer returns.
            int outcome = CCreateBase::eNotSent;
            connect(check, &kpquellarclient::CApiBase::signalFinished, this,
                    [check, &outcome](bool) { outcome = check->outcome(); });
            const bool stored = callServer(check, QStringLiteral("CPostSuperimpositions"), QString(),
                                           [](int code) { return QStringLiteral("Check again failed: %1").arg(code); },
                                           [] {});
            // Success is passed on only if the call went through and the create was found; a call
            // that succeeded with another outcome still counts as -1.
            kalvora::tellCreateOutcome(outcome, stored && outcome == CCreateBase::eFoundFirst ? 0 : -1, what, this);
            // The list is read again; the strip follows it.
            loadSuperimpositionList();
            // Reading the list again rebuilds the strip through updateUI, but not if that request
            // could not be sent. This call covers that case, so a settled create does not linger
            // in the strip.
            showUnsettled();
        });
    }
}

void CSuperimpositionSettingDialog::showSuperimposition(const SSuperimpositionInfo& info)
{
    m_pEdtName->setText(info.label);
    selectText(m_pCmbOrigin, info.origin);
    selectText(m_pCmbLineA, info.pointA);
    selectText(m_pCmbLineB, info.pointB);
    checkNames(m_pLstGuide, info.guidelines);
    checkNames(m_pLstInteresting, info.interestingLandmarks);
}

// Collects what the form shows and no more: name, order and userAdded keep their defaults, and the
// Save slot has to fill them in before the result goes into a row.
CSuperimpositionSettingDialog::SSuperimpositionInfo CSuperimpositionSettingDialog::fetchEditingSuperImpostionFromUI() const
{
    SSuperimpositionInfo info;
    info.label = m_pEdtName->text();
    info.origin = m_pCmbOrigin->currentText();
    info.pointA = m_pCmbLineA->currentText();
    info.pointB = m_pCmbLineB->currentText();
    logInfo(QStringLiteral("fetchEditingSuperImpostionFromUI getGuideListWidget %1").arg(m_pLstGuide->count()));
    for (int i = 0; i < m_pLstGuide->count(); ++i) {
        if (m_pLstGuide->item(i)->checkState() == Qt::Checked) {
            info.guidelines.append(m_pLstGuide->item(i)->text());
            logInfo(QStringLiteral("getGuideListWidget item: %1.").arg(m_pLstGuide->item(i)->text()));
        }
    }
    logInfo(QStringLiteral("fetchEditingSuperImpostionFromUI getInterestingListWidget %1")
                .arg(m_pLstInteresting->count()));
    for (int i = 0; i < m_pLstInteresting->count(); ++i) {
        if (m_pLstInteresting->item(i)->checkState() == Qt::Checked) {
            info.interestingLandmarks.append(m_pLstInteresting->item(i)->text());
            logInfo(QStringLiteral("getInterestingListWidget item: %1.").arg(m_pLstInteresting->item(i)->text()));
        }
    }
    return info;
}

bool CSuperimpositionSettingDialog::validateName(const QString& strName, const SSuperimpositionInfo& reference)
{
    // simplified() turns tabs and line breaks into spaces and the spaces are then removed, so a
    // name of blanks alone counts as empty.
    if (strName.simplified().remove(QLatin1Char(' ')).isEmpty()) {
        kalvora::showMessageBox(msg("Warning"), msg("Please input the name"), 2, this, true, false);
        return false;
    }
    for (int i = 0; i < m_pList->count(); ++i) {
        const SSuperimpositionInfo row = rowItem(m_pList, i)->getSuperimposition();
        // The row being edited is passed over, so a definition can be saved under its own
        // unchanged label.
        if (row.name == reference.name)
            continue;
        // While adding, the keys are compared too, because a new definition's label becomes its
        // key. A row created as "A" and later renamed "B" still has the key "A", so adding "a" is
        // refused although no row shows that label. An edit keeps its key, so for it the labels
        // are enough.
        if (strName.compare(row.label, Qt::CaseInsensitive) == 0
            || (m_nEditMode == eAdding && strName.compare(row.name, Qt::CaseInsensitive) == 0)) {
            kalvora::showMessageBox(msg("Warning"), msg("Please input another name"), 2, this, true, false);
            return false;
        }
    }
    return true;
}

void CSuperimpositionSettingDialog::appendEditedList(const QString& strName)
{
    logInfo(QStringLiteral("appendEditedList - strEditedName:%1").arg(strName));
    // A name is in the added list or in the edited list, not in both. An added definition is
    // posted with the values its row has at Close, so later changes to it need no edit of their
    // own.
    if (!m_strlAddedSuperimpositionList.contains(strName) && !m_strlEditedSuperimpositionList.contains(strName))
        m_strlEditedSuperimpositionList.append(strName);
}

void CSuperimpositionSettingDialog::setEditMode(int nMode)
{
    m_nEditMode = nMode;
    const bool browsing = nMode == eBrowsing;
    m_pGrbDetail->setEnabled(!browsing);
    // This switches the four buttons alike. When browsing starts, updateRowButtons has to run
    // afterwards to take back those that do not suit the current row; in the other order, Modify
    // would end up enabled for a built-in definition.
    for (QAbstractButton* button : m_pButtonGroup->buttons())
        button->setEnabled(browsing);
    m_pBtnUp->setEnabled(browsing);
    m_pBtnDown->setEnabled(browsing);
    m_pList->setEnabled(browsing);
    if (browsing)
        updateRowButtons(m_pList->currentRow());
}

void CSuperimpositionSettingDialog::updateRowButtons(int nRow)
{
    const int count = m_pList->count();
    m_pBtnUp->setEnabled(nRow > 0);
    // A row of -1, as for an empty list, disables both arrows. With 3 rows, row 0 allows down, row
    // 1 both and row 2 up.
    m_pBtnDown->setEnabled(nRow >= 0 && nRow < count - 1);
    const auto* item = static_cast<CSuperimpositionListWidgetItem*>(m_pList->currentItem());
    // Definitions that the user did not add can be moved but not modified or deleted. Without a
    // current item both buttons are off.
    const bool userAdded = item && item->getSuperimposition().userAdded;
    m_pBtnModify->setEnabled(userAdded);
    m_pBtnDelete->setEnabled(userAdded);
}

void CSuperimpositionSettingDialog::slotClickedAddBtn()
{
    // Only the selection is cleared; the current item stays, and Cancel uses it to show that
    // definition again.
    m_pList->clearSelection();
    showSuperimposition(SSuperimpositionInfo());
    setEditMode(eAdding);
}

void CSuperimpositionSettingDialog::slotClickedModifyBtn()
{
    setEditMode(eModifying);
}

void CSuperimpositionSettingDialog::slotClickedSaveBtn()
{
    SSuperimpositionInfo edited = fetchEditingSuperImpostionFromUI();
    if (m_nEditMode == eModifying) {
        logInfo(QStringLiteral("slotClickedSaveBtn - Edit"));
        auto* item = static_cast<CSuperimpositionListWidgetItem*>(m_pList->currentItem());
        if (!item)
            return;
        // Name, order and userAdded are not in the form, so they are taken from the old
        // definition. The name is the server's key: a changed label must not change it, or the PUT
        // would address another definition.
        const SSuperimpositionInfo original = item->getSuperimposition();
        if (!validateName(edited.label, original))
            return;
        edited.name = original.name;
        edited.order = original.order;
        edited.userAdded = original.userAdded;
        appendEditedList(edited.name);
        item->setSuperimposition(edited);
        setEditMode(eBrowsing);
        return;
    }
    if (!validateName(edited.label, SSuperimpositionInfo()))
        return;
    logInfo(QStringLiteral("slotClickedSaveBtn - Add"));
    // The first label becomes the key and stays so through later renames. The row is made before
    // the name is noted, and the order is one more than the number of rows before it: with 4 rows
    // the new one gets 5.
    edited.name = edited.label;
    edited.userAdded = true;
    edited.order = m_pList->count() + 1;
    new CSuperimpositionListWidgetItem(edited, m_pList);
    m_strlAddedSuperimpositionList.append(edited.name);
    // Back to browsing before the new row becomes current, so that the list is enabled again. The
    // row buttons are then set for the new row.
    setEditMode(eBrowsing);
    const int last = m_pList->count() - 1;
    m_pList->setCurrentRow(last);
    slotCurrentRowChanged(last);
}

void CSuperimpositionSettingDialog::slotClickedCancelBtn()
{
    // The form is filled from the row again, which drops what was typed. The row itself was not
    // touched, since Save alone writes to it.
    if (auto* item = static_cast<CSuperimpositionListWidgetItem*>(m_pList->currentItem()))
        showSuperimposition(item->getSuperimposition());
    setEditMode(eBrowsing);
}

void CSuperimpositionSettingDialog::slotClickedDeleteBtn()
{
    if (kalvora::showMessageBox(msg("Warning"), msg("Delete the item?"), 2, this, true, true) != 1)
        return;
    const int row = m_pList->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to this function, so it is deleted below, after its definition
    // has been copied.
    QListWidgetItem* taken = m_pList->takeItem(row);
    const SSuperimpositionInfo info = static_cast<CSuperimpositionListWidgetItem*>(taken)->getSuperimposition();
    // A definition added in this session is unknown to the server, so forgetting the add is
    // enough. A stored one is noted for deletion, and its pending edit is dropped, since there is
    // no point in changing it first.
    if (m_strlAddedSuperimpositionList.contains(info.name)) {
        m_strlAddedSuperimpositionList.removeAll(info.name);
    } else {
        m_strlEditedSuperimpositionList.removeAll(info.name);
        m_strlDeletedSuperimpositionList.append(info.name);
    }
    delete taken;
    if (row < m_pList->count()) {
        // The rows after the gap move up and get new orders, which makes them edits too.
        // appendEditedList leaves out those that were added in this session, because their add
        // carries the order anyway.
        for (int i = row; i < m_pList->count(); ++i) {
            rowItem(m_pList, i)->setOrder(i);
            appendEditedList(rowItem(m_pList, i)->getSuperimposition().name);
        }
        slotCurrentRowChanged(row);
    } else {
        slotCurrentRowChanged(m_pList->count() - 1);
    }
}

void CSuperimpositionSettingDialog::slotClickedResetBtn()
{
    if (kalvora::showMessageBox(msg("Warning"), msg("Clicking the reset button will initialize all."), 2, this, true,
                                true)
        != 1)
        return;
    // The three lists are emptied before loading, since their names refer to rows about to be
    // replaced. Nothing is sent: the reset drops the changes not yet saved and shows the server's
    // definitions again.
    m_strlAddedSuperimpositionList.clear();
    m_strlEditedSuperimpositionList.clear();
    m_strlDeletedSuperimpositionList.clear();
    loadSuperimpositionList();
}

void CSuperimpositionSettingDialog::moveCurrentItem(bool bUp)
{
    QListWidgetItem* current = m_pList->currentItem();
    // After Add and Cancel a row can be current without being selected; the arrows then move
    // nothing.
    if (!current || !current->isSelected())
        return;
    const int row = m_pList->currentRow();
    const int target = bUp ? row - 1 : row + 1;
    if (target < 0 || target >= m_pList->count())
        return;
    // After the take and insert, the neighbour sits in the row that the moved item has left, so
    // rowItem(m_pList, row) finds it for both directions.
    QListWidgetItem* moved = m_pList->takeItem(row);
    m_pList->insertItem(target, moved);
    m_pList->setCurrentRow(target);
    auto* neighbour = rowItem(m_pList, row);
    auto* movedItem = static_cast<CSuperimpositionListWidgetItem*>(moved);
    // The two trade their orders, so a row moved back has its stored order again.
    const int neighbourOrder = neighbour->getSuperimposition().order;
    const int movedOrder = movedItem->getSuperimposition().order;
    // Moving row 2 with order 6 above row 1 with order 5 gives the moved one 5 and the neighbour
    // 6. If both had order 5, trading would change nothing and sorting could not tell them apart,
    // so they get their row numbers instead: 1 for the moved one, 2 for the neighbour.
    neighbour->setOrder(neighbourOrder != movedOrder ? movedOrder : row);
    movedItem->setOrder(neighbourOrder != movedOrder ? neighbourOrder : target);
    appendEditedList(neighbour->getSuperimposition().name);
    appendEditedList(movedItem->getSuperimposition().name);
}

void CSuperimpositionSettingDialog::slotClickedMoveUpBtn()
{
    moveCurrentItem(true);
}

void CSuperimpositionSettingDialog::slotClickedMoveDownBtn()
{
    moveCurrentItem(false);
}

bool CSuperimpositionSettingDialog::commitChanges()
{
    // The whole Close is kept before its first request.
    keepCommit();
    m_bCommitting = true;
    // Each call waits for the server: the dialog may have gone with its tab meanwhile.
    const QPointer<CSuperimpositionSettingDialog> self(this);
    // Deletes go first, so a definition deleted and added again under the same name is gone from
    // the server before its add is posted. Names are struck off one at a time after success, so a
    // failure leaves the lists with what is still to do and the next Close goes on from there.
    while (!m_strlDeletedSuperimpositionList.isEmpty()) {
        const QString name = m_strlDeletedSuperimpositionList.first();
        const bool deleted = deleteSuperimposition(name);
        if (!self)
            return false;
        // Cleared before a message can appear: if the dialog is destroyed while the message is
        // open, the destructor then takes the kept Close out of the outbox instead of having it
        // sent. After a success it is set again for the next request.
        m_bCommitting = false;
        if (!deleted) {
            kalvora::showMessageBox(msg("Warning"),
                                    msg("Failed to delete the superimposition setting \"%1\".").arg(name), 2, this,
                                    true, false);
            return false;
        }
        m_bCommitting = true;
        noteDone(QStringLiteral("delete"), name);
        m_bStoredChanges = true;
        // With the stored copy gone, a new definition of the same name is treated as an add and
        // not compared with the deleted one.
        m_stored.remove(name);
        m_strlDeletedSuperimpositionList.removeFirst();
    }
    for (int i = 0; i < m_pList->count(); ++i) {
        SSuperimpositionInfo info = rowItem(m_pList, i)->getSuperimposition();
        const bool added = m_strlAddedSuperimpositionList.contains(info.name);
        if (!added && !m_strlEditedSuperimpositionList.contains(info.name))
            continue;
        // An edit that leaves the definition as the server holds it is not sent.
        if (!added && m_stored.contains(info.name) && sameDefinition(info, m_stored.value(info.name))) {
            m_strlEditedSuperimpositionList.removeAll(info.name);
            continue;
        }
        // The server's definition as it is now: another workstation's change since the list was read stays.
        SSuperimpositionInfo onServer;
        // Adds are not read first, as there is nothing to merge them with. read therefore also
        // marks the edits that go through the merge below.
        const bool read = !added && m_stored.contains(info.name) && readSuperimposition(info.name, &onServer);
        if (!self)
            return false;
        if (!added && m_stored.contains(info.name) && !read) {
            m_bCommitting = false;
            // Without the server's copy another workstation's change cannot be
            // told from none: nothing is sent, and the edit stays to be saved.
            kalvora::showMessageBox(msg("Warning"),
                                    msg("Failed to save the superimposition setting \"%1\".").arg(info.label), 2,
                                    this, true, false);
            return false;
        }
        if (read) {
            // Only the fields this editor changed go onto the server's
            // definition; where the other workstation changed one too, the user says.
            const kalvora::SRecordMerge<SSuperimpositionInfo> merge = kalvora::mergeRecordAsking(
                superimpositionFields(), m_stored.value(info.name), info, onServer,
                kalvora::CServerCopyGuard::eSuperimpositionSetting, this, info.label);
            // Either the other workstation made the same change or the user kept its values, so no
            // PUT is needed. The step is still marked done, or a replay would take it up again.
            if (!merge.changed) {
                noteDone(QStringLiteral("edit"), info.name);
                // The server holds it all already: shown as it is there.
                rowItem(m_pList, i)->setSuperimposition(onServer);
                m_stored.insert(info.name, onServer);
                m_strlEditedSuperimpositionList.removeAll(info.name);
                if (m_pList->currentRow() == i)
                    slotItemClicked(m_pList->item(i));
                continue;
            }
            info = merge.merged;
        }
        const bool saved = added ? postSuperimposition(info) : putSuperimposition(info);
        if (!self)
            return false;
        if (!saved) {
            m_bCommitting = false;
            kalvora::showMessageBox(msg("Warning"),
                                    msg("Failed to save the superimposition setting \"%1\".").arg(info.label), 2,
                                    this, true, false);
            return false;
        }
        // The mark comes right after the success, so that if the program ends during the next
        // request the replay does not repeat this step.
        noteDone(added ? QStringLiteral("add") : QStringLiteral("edit"), info.name);
        m_bStoredChanges = true;
        // The sent definition is the new base. If a later row fails and the user closes again,
        // this row matches m_stored and is not sent a second time.
        m_stored.insert(info.name, info);
        if (read) {
            // The merged definition is what the server holds and the list shows.
            rowItem(m_pList, i)->setSuperimposition(info);
            if (m_pList->currentRow() == i)
                slotItemClicked(m_pList->item(i));
        }
        (added ? m_strlAddedSuperimpositionList : m_strlEditedSuperimpositionList).removeAll(info.name);
    }
    m_bCommitting = false;
    // Reached when the lists have been worked through without a failure, so the kept item is
    // finished. Clearing the name tells the destructor that nothing is left to hand on or take
    // out.
    if (!m_keptName.isEmpty())
        COutbox::takeHeld(COutbox::eSuperimpositionSettings, m_keptName);
    m_keptName.clear();
    return true;
}

void CSuperimpositionSettingDialog::slotClickedButtonBox(QAbstractButton*)
{
    logInfo(QStringLiteral("m_strlAddedSuperimpositionList size:%1").arg(m_strlAddedSuperimpositionList.size()));
    logInfo(QStringLiteral("m_strlEditedSuperimpositionList size:%1").arg(m_strlEditedSuperimpositionList.size()));
    logInfo(QStringLiteral("m_strlDeletedSuperimpositionList size:%1").arg(m_strlDeletedSuperimpositionList.size()));
    const QPointer<CSuperimpositionSettingDialog> self(this);
    // Closes kept from earlier go first, so that this Close reads and merges its edits onto
    // definitions that already contain them. It runs even when the user changed nothing here,
    // which is how a step waiting for a choice gets its question.
    sendWaiting();
    if (!self)
        return;
    if (m_strlAddedSuperimpositionList.isEmpty() && m_strlEditedSuperimpositionList.isEmpty()
        && m_strlDeletedSuperimpositionList.isEmpty()) {
        // accept() tells the caller that something was stored through this dialog, and reject()
        // that the definitions are as before. An earlier try that failed halfway has set the flag
        // too, so its stored part is not lost on the caller.
        if (m_bStoredChanges)
            accept();
        else
            reject();
        return;
    }
    // On failure the dialog stays open with the unsent changes still in its lists, and the user
    // can close again or reset. If the dialog itself has gone, this returns without touching a
    // member.
    if (!commitChanges())
        return;
    if (m_bStoredChanges)
        accept();
    else
        reject();
}

void CSuperimpositionSettingDialog::slotItemClicked(QListWidgetItem* pItem)
{
    // Also called directly, by updateUI and commitChanges, to refill the form after a row's
    // definition has been replaced; a null item is ignored.
    if (pItem)
        showSuperimposition(static_cast<CSuperimpositionListWidgetItem*>(pItem)->getSuperimposition());
}

void CSuperimpositionSettingDialog::slotCurrentRowChanged(int nRow)
{
    logInfo(QStringLiteral("slotCurrentRowChanged: row-%1; count-%2").arg(nRow).arg(m_pList->count()));
    // The row buttons follow nRow, while the form and the Modify and Delete buttons follow the
    // list's current item, so callers pass the row that is current at that moment. With an empty
    // list the form is left as it is.
    updateRowButtons(nRow);
    if (auto* item = static_cast<CSuperimpositionListWidgetItem*>(m_pList->currentItem()))
        showSuperimposition(item->getSuperimposition());
}
