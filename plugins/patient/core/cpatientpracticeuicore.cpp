/*
 * Fills a patient list from a text or period search, a recent list or a chart number, and turns
 * the chosen row into the hub's current patient. Each new query goes through newQuery, whose
 * counter lets a late recent-list answer be told from the one still wanted; found rows then reach
 * updatePatientList, which hands them to the list item. A row chosen there comes back through
 * slotPatientSelected, which loads the patient into a scratch object first and changes the hub's
 * CPatientData only on success. The searches and the patient load block until answered or timed
 * out, while the recent lists are answered by signal. The HTTP client's reply share is opened for
 * a switch and has to stay open until the recordset loads have taken their answers from it.
 */
#include "cpatientpracticeuicore.h"

#include "cpatientsearchdetaildialog.h"
#include "cpatientpreload.h"
#include "data/recordset/crecordsetdata.h"
#include "aplugin.h"
#include "cautoblocker.h"
#include "cbusyindicator.h"
#include "ccontrolitemdoctor.h"
#include "ccontrolitempatientlist.h"
#include "ccontrolitemrecent.h"
#include "ccontrolitemsearch.h"
#include "chttpclient.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"
#include "cwaits.h"
#include "transfer/cblockingcall.h"
#include "transfer/crequestgroup.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "patient/x9ds/cgetpatientsbychartno.h"
#include "patienthelpers.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "translation.h"
#include "x9ds/cpostpatientsforconditionp2.h"
#include "x9ds/cpostrecentpatientsbase.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace kalvora {

namespace {

void logMain(Logsink::Level level, const QString& text)
{
    Logsink::GetInstance().Log("Main", level, text);
}

// The replies the start-up's tabs and a patient switch share end once the
// patient (or none) is shown: later loads ask the server again.
void endStartupShare()
{
    if (kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient())
        client->replyShare()->close();
}

// Without setting data in the hub, the built-in defaults answer. They are static because callers
// keep the returned pointer after this function has ended.
const CSharingSettingData::CEnvironment* environment()
{
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        return settings->getSharingSettingData()->getEnvironment();
    static const CSharingSettingData defaults;
    return defaults.getEnvironment();
}

// The record's birth date ("yyyy-MM-dd", with or without a time) in the display format.
QString birthDateText(const QString& isoDate, const QString& format)
{
    // Only the first ten characters are parsed, so "1980-05-17T00:00:00" and "1980-05-17" give the
    // same date. Empty or malformed text gives an invalid date and therefore an empty string, not
    // a made-up date.
    const QDate date = QDate::fromString(isoDate.left(10), Qt::ISODate);
    return date.isValid() ? kalvora::dateToString(date, format) : QString();
}

// A JSON string as QJsonDocument's compact writer spells it: the same
// escapes, UTF-8 for the rest and "\uxxxx" for a lone surrogate.
void appendJsonString(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    for (; c != end; ++c) {
        const ushort u = c->unicode();
        // Printable ASCII is the common case and is copied as it is; just the quote and the
        // backslash in this range need an escape. 0x7f also passes here unescaped.
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            out += char(u);
        } else if (u < 0x80) {
            out += '\\';
            switch (u) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\b': out += 'b'; break;
            case '\f': out += 'f'; break;
            case '\n': out += 'n'; break;
            case '\r': out += 'r'; break;
            case '\t': out += 't'; break;
            default:
                out += "u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
                break;
            }
        } else if (c->isHighSurrogate() && c + 1 != end && (c + 1)->isLowSurrogate()) {
            // Both halves have to be converted together, since one half alone has no UTF-8 form.
            // The extra increment skips the low half, which the loop would otherwise take for a
            // lone surrogate.
            out += QString(c, 2).toUtf8();
            ++c;
        } else if (c->isSurrogate()) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(u >> shift) & 0xf];
        } else {
            out += QString(*c).toUtf8();
        }
    }
    out += '"';
}

PatientList entriesOf(const QVector<kpquellarclient::x9ds::SSearchedPatientInfo>& records)
{
    // Read once for the whole list rather than once per row.
    const QString format = getDateFormat();
    PatientList entries;
    entries.reserve(records.size());
    for (const auto& r : records)
        entries.append({r.strChartNo, r.strLastName, r.strFirstName, birthDateText(r.dtBirthdate, format)});
    return entries;
}

QString failureLine(const char* requestName, const kpquellarclient::CApiBase* request)
{
    return QStringLiteral("%1 : QNetworkReply::NetworkError (%2), Quellar Response Error Code (%3)")
        .arg(QLatin1String(requestName))
        .arg(request->getNetworkError())
        .arg(request->getErrorCode());
}

// Waits until the recordsets of a patient and the image lists of each have
// loaded: a step of a request group, ended once they have.
class CRecordsetsSettled
{
public:
    // Has to be constructed before the patient's notice goes out: m_listed is set only by a signal
    // received here, so a list announced earlier would go unnoticed. The connections use m_group
    // as their context and end with it, which keeps the captured this from outliving the object.
    CRecordsetsSettled(CRecordsetData* recordsets, const QString& chartNo)
        : m_recordsets(recordsets)
        , m_chartNo(chartNo)
    {
        m_group.setReason(QStringLiteral("loadPatientFromServer"));
        m_step = m_group.addStep(QStringLiteral("recordsets"));
        if (!recordsets)
            return;
        QObject::connect(recordsets, &CRecordsetData::signalRecordsetListUpdated, &m_group,
                         [this](const QString& listed) {
                             // Stays set once the wanted chart number has been announced; a later
                             // signal for another chart number does not take it back.
                             m_listed = m_listed || listed == m_chartNo;
                             check();
                         });
        QObject::connect(recordsets, &CRecordsetData::signalRecordsetImageListUpdated, &m_group, [this] { check(); });
    }
    void wait(int waitMs)
    {
        // The lists may have arrived between construction and this call, in which case there is
        // nothing to wait for. Without a recordset store no signal was connected, so waiting could
        // only run into the time limit.
        if (!m_recordsets || settled())
            return;
        // The outcome is not looked at: when the time runs out the caller simply goes on, and the
        // patient stays the current one.
        m_group.wait(waitMs, CRequestGroup::eAll, {m_step});
    }

private:
    bool settled() const
    {
        // The store may still hold the previous patient's recordsets, complete with images. Both
        // the announcement and the store's own chart number must match before its contents count.
        if (!m_listed || m_recordsets->getChartNo() != m_chartNo)
            return false;
        // A patient without recordsets passes this loop untouched and counts as settled as soon as
        // the empty list has been announced.
        for (const CRecordset& recordset : m_recordsets->getRecordsets())
            if (!m_recordsets->readyRecordsetImages(recordset.getRecordsetKey()))
                return false;
        return true;
    }
    void check()
    {
        if (settled())
            m_group.finish(m_step, true);
    }

    CRequestGroup m_group;
    CRecordsetData* m_recordsets = nullptr;
    QString m_chartNo;
    int m_step = -1;
    bool m_listed = false;
};

} // namespace

CPatientPracticeUICore::CPatientPracticeUICore(QObject* plugin)
    : CUIFXPluginUICore(plugin)
{
    const auto* env = environment();
    // slotDoctorChanged repeats the list of this type, so it starts as the list
    // selectDefaultPatient would show when automatic selection is on.
    m_listType = env->isAutomaticallySelectPatient() ? static_cast<int>(env->getDefaultListType()) : 0;
    // Every core connects to the same arrivals object and hears each refusal;
    // tellRefusedThumbnails sorts out which one speaks.
    connect(CThumbnailArrivals::instance(), &CThumbnailArrivals::signalThumbnailsRefused, this,
            &CPatientPracticeUICore::tellRefusedThumbnails);
}

namespace {
// Why a switch failed, in the user's words: the read that failed first.
QString patientLoadReason(const QString& failedPart)
{
    // The names compared here must match the text CPatientPreload::run leaves in failedPart. A
    // name that is not listed, or an empty one, falls through to the general sentence at the end.
    if (failedPart == QLatin1String("CGetRecordsetsByChartNo"))
        return msg("The recordsets could not be read from the server.");
    if (failedPart == QLatin1String("CGetRecordsetImages"))
        return msg("The images of the recordsets could not be read from the server.");
    if (failedPart == QLatin1String("CPostImagesByChartNo"))
        return msg("The patient's images could not be read from the server.");
    if (failedPart == QLatin1String("CGetSchedulesR3"))
        return msg("The appointments could not be read from the server.");
    if (failedPart == QLatin1String("CGetVTOSTOData"))
        return msg("The simulations could not be read from the server.");
    if (failedPart == QLatin1String("not responding"))
        return msg("The server did not answer in time.");
    if (failedPart == QLatin1String("not reachable"))
        return msg("The server could not be reached.");
    return msg("The patient's record could not be read from the server.");
}

QString patientLoadFailure(const QString& chartNo, const QString& failedPart)
{
    return msg("Failed to load the patient %1.").arg(chartNo) + QLatin1Char('\n') + patientLoadReason(failedPart);
}

// The core whose switch last started a patient's thumbnails: only it tells
// of their refusal, so the patient and practice tabs do not both.
QPointer<CPatientPracticeUICore>& thumbnailStarter()
{
    // One variable shared by all cores. As a QPointer it turns null when the core it names is
    // destroyed, so no later core is mistaken for it.
    static QPointer<CPatientPracticeUICore> core;
    return core;
}
} // namespace

void CPatientPracticeUICore::tellRefusedThumbnails(const QString& chartNo, const QString& reason)
{
    // The chart number is compared too, because a refusal can come late: after a switch from
    // patient A to patient B, one for A no longer concerns what is shown.
    if (thumbnailStarter() != this || chartNo != m_thumbnailChartNo)
        return;
    showMessageBox(msg("WARNING"),
                   msg("The thumbnails of the patient %1 from the server could not be shown. %2")
                       .arg(chartNo, reason),
                   2, getWorkspace(), true, false);
}

CPatientPracticeUICore::~CPatientPracticeUICore() = default;

void CPatientPracticeUICore::onToolBarItemChanged(CUIFXToolBarEx*, int, int, bool)
{
}

CUIFXControlPanelitemContainer* CPatientPracticeUICore::createSearchItem()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("SEARCH"), 1);
    // Kept in a member, unlike the recent item, because later calls reach it again: slotSearch
    // compares it with the sender and searchPatients resets its text. Being a QPointer it may be
    // null, so its users check it first.
    m_pSearchItem = new CControlitemSearch(container);
    container->addItem(m_pSearchItem);
    connect(m_pSearchItem, &CControlitemSearch::signalSearch, this, &CPatientPracticeUICore::slotSearch);
    connect(m_pSearchItem, &CControlitemSearch::signalSearchDetail, this, &CPatientPracticeUICore::slotSearchDetail);
    return container;
}

CUIFXControlPanelitemContainer* CPatientPracticeUICore::createRecentItem()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("QUICK SEARCH"), 1);
    auto* item = new CControlitemRecent(container);
    container->addItem(item);
    connect(item, &CControlitemRecent::signalRecentViewed, this, &CPatientPracticeUICore::slotRecentlyViewed);
    connect(item, &CControlitemRecent::signalRecentAdded, this, &CPatientPracticeUICore::slotRecentlyAdded);
    connect(item, &CControlitemRecent::signalRecentScheduled, this, &CPatientPracticeUICore::slotRecentlyScheduled);
    return container;
}

CUIFXControlPanelitemContainer* CPatientPracticeUICore::createDoctorItem()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("DOCTOR"), 1);
    m_pDoctorItem = new CControlitemDoctor(container);
    container->addItem(m_pDoctorItem);
    connect(m_pDoctorItem, &CControlitemDoctor::signalDoctorChanged, this, &CPatientPracticeUICore::slotDoctorChanged);
    return container;
}

CUIFXControlPanelitemContainer* CPatientPracticeUICore::createPatientListItem()
{
    auto* container = new CUIFXControlPanelitemContainer(msg("PATIENT LIST"), 1);
    m_pPatientListItem = new CControlitemPatientList(container);
    container->addItem(m_pPatientListItem);
    connect(m_pPatientListItem, &CControlitemPatientList::signalPatientSelected, this,
            &CPatientPracticeUICore::slotPatientSelected);
    connect(m_pPatientListItem, &CControlitemPatientList::signalPatientNone, this,
            &CPatientPracticeUICore::slotPatientNone);
    return container;
}

void CPatientPracticeUICore::requestJobs(const QVector<SJobItem>& items)
{
    // The job actions belong to the plugin that owns this core; with a parent of another type the
    // batch is dropped silently.
    auto* plugin = qobject_cast<APlugin*>(parent());
    if (!plugin)
        return;
    // Cleared before and after, so that the execution covers just these items and none of them is
    // left for the next batch.
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
    // A copy per item: the action gets the address of a non-const object, and the caller's vector
    // stays unchanged. That address is valid only during the call.
    for (SJobItem item : items)
        plugin->requestJobAction(QStringLiteral("add"), &item);
    plugin->requestJobAction(QStringLiteral("execute"), nullptr);
    plugin->requestJobAction(QStringLiteral("clear"), nullptr);
}

void CPatientPracticeUICore::sendPatientListJob(const QString& doctorName, int doctorKind,
                                                const PatientList& entries, const QString& target)
{
    // The text QJsonDocument writes for it (keys in order), without a JSON
    // object per row: for ten thousand rows those cost more than the search.
    QByteArray text = "{\"doctor_name\":";
    // An estimate that spares repeated growth, not a limit: ten thousand rows reserve 960,064
    // bytes, and longer names still make the array grow.
    text.reserve(64 + entries.size() * 96);
    appendJsonString(text, doctorName);
    text += ",\"doctor_type\":";
    appendJsonString(text, getDoctorAccountTypeName(doctorKind));
    text += ",\"patient_list\":[";
    for (int i = 0; i < entries.size(); ++i) {
        const SPatientListEntry& entry = entries.at(i);
        // The comma goes in front of each object but the first, so no trailing one has to be
        // removed and an empty list becomes []. The keys are written in alphabetical order; a new
        // key belongs at its alphabetical place to keep the text as QJsonDocument would write it.
        text += i == 0 ? "{\"chart_no\":" : ",{\"chart_no\":";
        appendJsonString(text, entry.chartNo);
        text += ",\"dob\":";
        appendJsonString(text, entry.birthDate);
        text += ",\"first_name\":";
        appendJsonString(text, entry.firstName);
        text += ",\"last_name\":";
        appendJsonString(text, entry.lastName);
        text += '}';
    }
    text += "]}";
    requestJobs({SJobItem(target, QStringLiteral("refresh_doctor_and_patient_list"), QString::fromUtf8(text))});
}

CPatientPracticeUICore::SListQuery& CPatientPracticeUICore::newQuery()
{
    // Only equality with the number noted at sending matters, so raising it twice for one search,
    // as slotSearch and searchPatients do together, does no harm. The fresh m_query has kind eNone
    // and limit 0 until the caller fills it in.
    ++m_queryNumber;
    m_query = SListQuery();
    return m_query;
}

void CPatientPracticeUICore::freezeSender(int milliseconds)
{
    // sender() is the object whose signal is being handled, which may be the doctor item as well
    // as a search button's item. In a direct call it is null and nothing is frozen.
    auto* widget = qobject_cast<QWidget*>(sender());
    if (!widget)
        return;
    widget->setEnabled(false);
    const QPointer<QWidget> guard(widget);
    QTimer::singleShot(milliseconds, this, [guard] {
        if (guard)
            guard->setEnabled(true);
    });
}

void CPatientPracticeUICore::getDoctorSelection(QString& name, int& kind) const
{
    // The outputs are set first, so a core without a doctor item still returns the "no doctor
    // chosen" pair of empty name and -1.
    name.clear();
    kind = -1;
    if (m_pDoctorItem)
        m_pDoctorItem->getDoctorSelection(name, kind);
}

void CPatientPracticeUICore::slotSearch(QString strSearch)
{
    // Just the search item is frozen here; selectDefaultPatient calls this slot directly, and then
    // there is nothing to disable.
    if (sender() && sender() == m_pSearchItem)
        freezeSender(500);
    m_patientList.clear();
    newQuery();
    // An empty text normally lists patients by date, from 1900-01-01 up to today. With eRecentHide
    // as the default list type it empties the list instead, without asking the server.
    if (!strSearch.isEmpty() || environment()->getDefaultListType() != eRecentHide) {
        QString name;
        int kind = -1;
        getDoctorSelection(name, kind);
        searchPatients(strSearch, QDate(1900, 1, 1), QDate::currentDate(), name, kind);
        return;
    }
    updatePatientList(PatientList());
}

void CPatientPracticeUICore::slotSearchDetail()
{
    // Runs modally; the dates are read from the dialog after it was accepted. The empty keyword
    // makes searchPatients go by recordset creation time instead of by text.
    CPatientSearchDetailDialog dialog(getWorkspace());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString name;
    int kind = -1;
    getDoctorSelection(name, kind);
    searchPatients(QString(), dialog.m_startDate, dialog.m_endDate, name, kind);
}

void CPatientPracticeUICore::searchPatients(const QString& keyword, const QDate& from, const QDate& to,
                                            const QString& doctorName, int doctorKind, bool keepCurrent)
{
    m_patientList.clear();
    auto* request = new kpquellarclient::x9ds::CPostPatientsForConditionP2(CCommonstore::getInstance().getHttpClient());
    request->pageNum = 0;
    request->numItems = environment()->getNumberList();
    request->condition.doctorAccountSelect = doctorKind;
    request->condition.accountName = doctorName;
    // The keyword alone decides the method. Even a single space counts as a keyword, which
    // selectDefaultPatient relies on.
    request->condition.searchMethod =
        keyword.isEmpty() ? kpquellarclient::x9ds::eByRecordsetCreatedTime : kpquellarclient::x9ds::eByKeyword;
    // Both end days are included in full: from and to on 2024-03-05 become 2024-03-05T00:00:00.000
    // and 2024-03-05T23:59:59.999.
    request->condition.recordsetCreatedTimeFrom =
        QDateTime(from, QTime(0, 0, 0, 0)).toString(Qt::ISODateWithMs);
    request->condition.recordsetCreatedTimeTo =
        QDateTime(to, QTime(23, 59, 59, 999)).toString(Qt::ISODateWithMs);
    request->condition.keyword = keyword;
    // Done before the wait, so that a recent list answered meanwhile finds its number outdated and
    // does not overwrite this search.
    newQuery();
    m_query.kind = SListQuery::eSearch;
    m_query.keyword = keyword;
    m_query.from = from;
    m_query.to = to;
    // The limit actually sent, which refreshListForLimit compares with the current setting.
    m_query.limit = request->numItems;
    const QPointer<CPatientPracticeUICore> self(this);
    bool found = false;
    PatientList entries;
    int matched = 0;
    int refusal = 0;
    // The callback copies what is needed out of the request; nothing after the wait touches the
    // request again. found stays false both for a refused search and for one without an answer,
    // and wait.finished tells the two apart below.
    const SServerWait wait = CBlockingCall::wait(request, CWaits::get("PATIENTSEARCH", 30000), [] {}, [&](bool bNoError, int, int) {
        if (bNoError) {
            found = true;
            entries = entriesOf(request->searchedPatientList);
            matched = request->n_cnt;
        } else {
            Logsink::GetInstance().Log("Patient", Logsink::Debug, failureLine("CPostPatientsForConditionP2", request));
            refusal = request->getErrorCode();
        }
    });
    // A search that could not be sent ends here with a log line, and the typed text stays in the
    // search box.
    if (!wait.sent) {
        Logsink::GetInstance().Log("Patient", Logsink::Critical, QStringLiteral("Failed to fetch patient list"));
        return;
    }
    if (wait.timedOut())
        Logsink::GetInstance().Log("Patient", Logsink::Debug,
                                   QStringLiteral("CPostPatientsForConditionP2 : Not responding"));
    // The tab may have gone while the search waited.
    if (!self)
        return;
    if (found) {
        showFoundList(entries, keepCurrent);
        // Without a keyword the server lists the patients with a visit in the range: said so.
        QString searched;
        // The start date 1900-01-01 that slotSearch passes stands for an open range and is left
        // out of the text, so only the end date is named. A period such as 2024-03-01 to
        // 2024-03-31 names both.
        if (keyword.isEmpty())
            searched = from <= QDate(1900, 1, 1)
                           ? msg("Patients with a visit up to %1").arg(to.toString(getDateFormat()))
                           : msg("Patients with a visit from %1 to %2")
                                 .arg(from.toString(getDateFormat()), to.toString(getDateFormat()));
        if (m_pPatientListItem)
            m_pPatientListItem->setMatchCount(matched, searched);
    } else if (wait.finished) {
        // Reached when the server answered with an error; the code in parentheses is the
        // response's error code. A time-out has only been logged.
        showMessageBox(msg("WARNING"),
                       QStringLiteral("%1(%2)").arg(msg("Failed to search patients.")).arg(refusal),
                       2, getWorkspace(), true, false);
    }
    if (m_pSearchItem)
        m_pSearchItem->setSearchText(QString());
}

// Sends one of the recent-list requests and returns at once; the rows arrive in the signalFinished
// handler. emptyFirst clears the shown rows before sending, emptyOnFailure clears them when the
// server refuses, and keepCurrent is passed on to showFoundList. Request must offer accountName,
// doctorAccountSelect, pageNum, numItems and searchedPatientList.
template<class Request>
void CPatientPracticeUICore::sendRecentList(int listType, const char* requestName, bool emptyFirst,
                                            bool emptyOnFailure, bool keepCurrent)
{
    freezeSender(600);
    if (emptyFirst)
        updatePatientList(PatientList());
    // Remembered before the answer, so a doctor change repeats this type of list even if this
    // request fails.
    m_listType = listType;
    auto* request = new Request(CCommonstore::getInstance().getHttpClient());
    getDoctorSelection(request->accountName, request->doctorAccountSelect);
    request->pageNum = 0;
    request->numItems = environment()->getNumberList();
    newQuery();
    m_query.kind = SListQuery::eRecent;
    m_query.listType = listType;
    m_query.limit = request->numItems;
    // Bound to the request alone, so it is freed even when the core has gone before the answer.
    // deleteLater waits for the event loop, which lets the handler connected below still read the
    // request.
    connect(request, &kpquellarclient::CApiBase::signalFinished, request, &QObject::deleteLater);
    const quint64 asked = m_queryNumber;
    connect(request, &kpquellarclient::CApiBase::signalFinished, this,
            [this, request, requestName, emptyOnFailure, keepCurrent, asked](bool bNoError) {
                // If this list was asked as number 4 and a search has since made the number 5, its
                // rows and its error message are both dropped.
                if (asked != m_queryNumber) {
                    Logsink::GetInstance().Log("Patient", Logsink::Debug,
                                               QStringLiteral("%1 : answer of a superseded list dropped")
                                                   .arg(QLatin1String(requestName)));
                    return;
                }
                if (bNoError) {
                    showFoundList(entriesOf(request->searchedPatientList), keepCurrent);
                    return;
                }
                Logsink::GetInstance().Log("Patient", Logsink::Debug, failureLine(requestName, request));
                if (emptyOnFailure)
                    updatePatientList(PatientList());
                showMessageBox(msg("WARNING"),
                               QStringLiteral("%1(%2)").arg(msg("Failed to search patients."))
                                   .arg(request->getErrorCode()),
                               2, getWorkspace(), true, false);
            });
    // Not sent, so the request is deleted here instead of on its signal. The rows are cleared
    // unless emptyFirst has done so already or a repeated list is to stay on show.
    if (request->send() != 0) {
        delete request;
        if (!emptyFirst && !keepCurrent)
            updatePatientList(PatientList());
    }
}

void CPatientPracticeUICore::sendRecentList(int listType, bool keepCurrent)
{
    // Asked again, the shown list stays until the answer replaces it.
    using namespace kpquellarclient::x9ds;
    // With keepCurrent both clearing flags are false in each branch, so a failed repeat leaves the
    // old rows in place. Without it the flags equal those of the three slots; a list type not
    // named here is asked as recently viewed.
    if (listType == eRecentlyScheduled)
        sendRecentList<CPostPatientsByNumListForRecentlyScheduled>(
            eRecentlyScheduled, "CPostPatientsByNumListForRecentlyScheduled", !keepCurrent, false, keepCurrent);
    else if (listType == eRecentlyAdded)
        sendRecentList<CPostPatientsByRecentlyAdded>(eRecentlyAdded, "CPostPatientsByRecentlyAdded", !keepCurrent,
                                                     false, keepCurrent);
    else
        sendRecentList<CPostPatientsByNumListForRecentlyViewed>(
            eRecentlyViewed, "CPostPatientsByNumListForRecentlyViewed", false, !keepCurrent, keepCurrent);
}

void CPatientPracticeUICore::showFoundList(const PatientList& entries, bool keepCurrent)
{
    // Passed through a member because updatePatientList is virtual and takes only the rows. It is
    // set around this one call, so other callers get the ordinary selection.
    m_keepCurrent = keepCurrent;
    updatePatientList(entries);
    m_keepCurrent = false;
}

void CPatientPracticeUICore::refreshListForLimit()
{
    const int limit = environment()->getNumberList();
    // A list found with limit 100 is left alone while the setting is still 100. Lists of kind
    // eNone or eChartNo carry limit 0 and get past this line, but neither branch below asks for
    // them again.
    if (m_query.limit == limit)
        return;
    if (m_query.kind == SListQuery::eSearch) {
        QString name;
        int kind = -1;
        getDoctorSelection(name, kind);
        searchPatients(m_query.keyword, m_query.from, m_query.to, name, kind, true);
    } else if (m_query.kind == SListQuery::eRecent) {
        sendRecentList(m_query.listType, true);
    }
}

void CPatientPracticeUICore::slotRecentlyViewed()
{
    // The old rows stay until the answer and are cleared only on failure; the added and scheduled
    // lists clear them before sending.
    sendRecentList<kpquellarclient::x9ds::CPostPatientsByNumListForRecentlyViewed>(
        eRecentlyViewed, "CPostPatientsByNumListForRecentlyViewed", false, true);
}

void CPatientPracticeUICore::slotRecentlyAdded()
{
    sendRecentList<kpquellarclient::x9ds::CPostPatientsByRecentlyAdded>(eRecentlyAdded, "CPostPatientsByRecentlyAdded",
                                                                        true, false);
}

void CPatientPracticeUICore::slotRecentlyScheduled()
{
    sendRecentList<kpquellarclient::x9ds::CPostPatientsByNumListForRecentlyScheduled>(
        eRecentlyScheduled, "CPostPatientsByNumListForRecentlyScheduled", true, false);
}

void CPatientPracticeUICore::slotDoctorChanged(QString)
{
    // Goes by the last recent list, not by the last query: after a text search, choosing a doctor
    // brings back that recent list instead of repeating the search.
    if (m_listType == eRecentlyScheduled)
        slotRecentlyScheduled();
    else if (m_listType == eRecentlyAdded)
        slotRecentlyAdded();
    else
        slotRecentlyViewed();
}

void CPatientPracticeUICore::searchPatientByChartNo(const QString& chartNo)
{
    m_patientList.clear();
    newQuery();
    // The limit stays 0, as a chart number finds at most one patient and no Display Limit applies.
    m_query.kind = SListQuery::eChartNo;
    auto* request = new kpquellarclient::x9ds::CGetPatientsByChartNo(CCommonstore::getInstance().getHttpClient());
    request->chartNo = chartNo;
    const QPointer<CPatientPracticeUICore> self(this);
    bool found = false;
    SPatientListEntry entry;
    // Works like the wait in searchPatients: the row is copied inside the callback, and found
    // stays false on an error or a time-out.
    const SServerWait wait = CBlockingCall::wait(request, CWaits::get("CHARTNOSEARCH", 90000), [] {}, [&](bool bNoError, int, int) {
        if (bNoError) {
            found = true;
            const auto& p = request->patientInfo;
            entry = {p.strChartNo, p.strLastName, p.strFirstName, birthDateText(p.dtBirthdate, getDateFormat())};
        } else {
            Logsink::GetInstance().Log("Patient", Logsink::Debug, failureLine("CGetPatientsByChartNo", request));
        }
    });
    if (!wait.sent) {
        Logsink::GetInstance().Log("Patient", Logsink::Critical, QStringLiteral("Failed to fetch patient"));
        return;
    }
    if (wait.timedOut())
        Logsink::GetInstance().Log("Patient", Logsink::Debug, QStringLiteral("CGetPatientsByChartNo : Not responding"));
    // Only a found patient replaces the shown rows. A failure or time-out is logged without a
    // message box, and self guards against a core destroyed during the wait.
    if (found && self)
        updatePatientList({entry});
}

void CPatientPracticeUICore::selectDefaultPatient()
{
    const auto* env = environment();
    if (!env->isAutomaticallySelectPatient())
        return;
    switch (env->getDefaultListType()) {
    case eRecentlyViewed:
        slotRecentlyViewed();
        break;
    case eRecentlyScheduled:
        slotRecentlyScheduled();
        break;
    case eRecentlyAdded:
        slotRecentlyAdded();
        break;
    // slotSearch treats the empty text together with this type as a request for an empty list.
    case eRecentHide:
        slotSearch(QString());
        break;
    default:
        // The space is not empty, so searchPatients takes it as a keyword search; an empty text
        // would have listed patients by date.
        slotSearch(QStringLiteral(" "));
        break;
    }
}

void CPatientPracticeUICore::refreshPatientNames()
{
    if (!m_patientList.isEmpty() && m_pPatientListItem)
        m_pPatientListItem->refreshPatientNames(m_patientList);
}

void CPatientPracticeUICore::removePatientFromList(const QString& chartNo)
{
    for (int i = 0; i < m_patientList.size(); ++i) {
        if (m_patientList.at(i).chartNo == chartNo) {
            m_patientList.removeAt(i);
            // The index is no longer valid for the loop once the entry is gone, and only the first
            // match is removed.
            break;
        }
    }
    if (m_pPatientListItem)
        m_pPatientListItem->setPatientList(m_patientList);
}

void CPatientPracticeUICore::setDoctorFilter(const SReceivedPatientList& received)
{
    // Turns the type's name back into its index, the reverse of what sendPatientListJob writes as
    // doctor_type.
    if (m_pDoctorItem)
        m_pDoctorItem->selectDoctor(received.doctorName, getDoctorAccountTypeIndex(received.doctorType));
}

void CPatientPracticeUICore::setPatientListWithoutSelection(const SReceivedPatientList& received)
{
    // Found on the other tab: this one cannot ask for it again.
    newQuery();
    // Filled without choosing a row, so taking over the other tab's list does not start a second
    // load of a patient.
    m_patientList = received.entries;
    if (m_pPatientListItem)
        m_pPatientListItem->fillPatientList(m_patientList);
}

void CPatientPracticeUICore::updatePatientList(const PatientList& entries)
{
    // Input stays blocked to the end of the function, including any patient load that choosing a
    // row sets off.
    Inputguard::CAutoBlocker blocker(90000, QString());
    m_patientList = entries;
    logMain(Logsink::Info, QStringLiteral("updatePatientList:%1").arg(entries.size()));
    if (!m_pPatientListItem)
        return;
    if (m_keepCurrent) {
        CPatientData* data = CCommonstore::getInstance().getPatientData();
        // The rows have to be in place before the current patient's row can be highlighted.
        // Without patient data an empty chart number is passed.
        m_pPatientListItem->fillPatientList(m_patientList);
        m_pPatientListItem->showCurrentPatient(data ? data->getPatientInfo().getChartNo() : QString());
    } else {
        m_pPatientListItem->setPatientList(m_patientList);
    }
    if (auto* plugin = qobject_cast<APlugin*>(parent()))
        plugin->pageSettled();
}

void CPatientPracticeUICore::updatePatientInformation()
{
    if (m_pTabPage) {
        CPatientData* data = CCommonstore::getInstance().getPatientData();
        // With no patient data in the hub an empty CPatientInfo is shown, which replaces what the
        // tab page displayed before.
        const SPatientDisplayInfo info = makePatientDisplayInfo(data ? data->getPatientInfo() : CPatientInfo());
        m_pTabPage->setPatientInfo(info.strChartNo, formatPatientName(info.strFirstName, info.strLastName),
                                   info.strAge);
    }
    if (m_pDoctorItem)
        m_pDoctorItem->requestDoctorList();
}

// Does nothing here; slotPatientSelected calls it once the new patient is current and before it
// waits for the recordsets, which is the point where a derived core can act.
void CPatientPracticeUICore::updatePatientRecordsets()
{
}

void CPatientPracticeUICore::slotPatientSelected(int nIndex)
{
    // A negative index means no row is selected. That alone does not close a patient who is
    // already open; only without one is the empty state set.
    if (nIndex < 0) {
        if (!hasCurrentPatient())
            slotPatientNone();
        return;
    }
    auto* plugin = qobject_cast<APlugin*>(parent());
    if (!plugin || !plugin->isActivated()) {
        logMain(Logsink::Warning, QStringLiteral("Skip inactive plugin's patient info update."));
        slotPatientNone();
        return;
    }
    Inputguard::CAutoBlocker blocker(450000, QStringLiteral("loadPatientFromServer"));
    // searchPatients empties m_patientList before its answer arrives, so an index from rows still
    // on show can lie past the end.
    if (nIndex >= m_patientList.size())
        return;
    CCommonstore& hub = CCommonstore::getInstance();
    CPatientData* data = hub.getPatientData();
    if (!data)
        return;
    // A copy, so the rest of the switch does not depend on the list entry staying where it is.
    const QString chartNo = m_patientList.at(nIndex).chartNo;
    CBusyIndicator busy(getWorkspace());
    logMain(Logsink::Info, QStringLiteral("loadPatientFromServer:%1").arg(chartNo));
    // Everything the switch reads goes out at once and is kept in the reply
    // share; the patient becomes current only when every part has arrived, and
    // the loads that follow take their answers from the share. A switch that
    // fails leaves every tab on the patient they show.
    kprestclient::CHttpClient* client = hub.getHttpClient();
    if (client)
        client->replyShare()->open();
    QString failedPart;
    // Receives the patient first; the hub's data is not touched until both the preload and this
    // load have succeeded.
    CPatientData loaded(client);
    QVector<kpquellarclient::x9ds::SImageInfo> images;
    // Set before the preload, so a refusal that arrives while it is still running already finds
    // this core and chart number.
    thumbnailStarter() = this;
    m_thumbnailChartNo = chartNo;
    // The load runs only after a successful preload, when the open share holds the replies it
    // needs.
    if (!CPatientPreload::run(client, chartNo, CWaits::list(), &failedPart, &images)
        || loaded.loadPatientFromServer(chartNo) != 0) {
        if (!failedPart.isEmpty())
            logMain(Logsink::Warning, QStringLiteral("loadPatientFromServer:%1 failed at %2").arg(chartNo, failedPart));
        // The indicator and the input block end before the message is shown, otherwise the user
        // could not answer it. Closing the share makes a retry ask the server afresh.
        busy.stop();
        blocker.end();
        endStartupShare();
        // Still the previous patient, as the hub has not been changed; the list's highlight goes
        // back to this chart number.
        const QString current = data->getPatientInfo().getChartNo();
        // After the click that chose the row has been handled, which selects it.
        const QString text = patientLoadFailure(chartNo, failedPart);
        QTimer::singleShot(0, this, [this, text, current] {
            if (m_pPatientListItem)
                m_pPatientListItem->showCurrentPatient(current);
            showMessageBox(msg("WARNING"), text, 2, getWorkspace(), true, false);
        });
        return;
    }
    // The recordsets and their image lists load after the patient's notice;
    // input stays blocked until they have.
    CRecordsetsSettled settled(hub.getRecordsetData(), chartNo);
    // Hands over the preloaded images before the patient's notice, since the loads that notice
    // sets off are the ones meant to use them.
    if (CRecordsetData* recordsets = hub.getRecordsetData())
        recordsets->primePatientImageList(chartNo, images);
    data->clear();
    // From here the new patient is current. settled already listens at this point, so the
    // announcement of the recordset list cannot be missed.
    data->setPatientInfo(loaded.getPatientInfo());
    updatePatientInformation();
    updatePatientRecordsets();
    settled.wait(CWaits::list());
    // Takes the preloaded images back once the lists have settled, so they do not serve a later
    // load. The store is fetched from the hub again instead of keeping a pointer across the wait.
    if (CRecordsetData* recordsets = hub.getRecordsetData())
        recordsets->primePatientImageList(QString(), {});
    // Last on purpose: closed before the wait, the share would leave the recordset loads to ask
    // the server a second time.
    endStartupShare();
}

void CPatientPracticeUICore::slotPatientNone()
{
    Inputguard::CAutoBlocker blocker(90000, QString());
    CPatientData* data = CCommonstore::getInstance().getPatientData();
    if (!data)
        return;
    data->clear();
    logMain(Logsink::Info, QStringLiteral("setPatientInfo Empty"));
    // Setting an empty record after the clear passes the change on the same way a real patient
    // does.
    data->setPatientInfo(CPatientInfo());
    // No patient load follows that could use the kept replies, so the share ends here as well.
    endStartupShare();
}

} // namespace kalvora
