// The patient list with 10,000 patients.
//   Standin/PlainPost       the stand-in's answer to the search body, plain Qt client
//   PatientTab/SearchToList the tab's search, from the call to the list filled
//   ListItem/Fill, Scroll   the patient list item: fill 10,000 rows, scroll 200 pages
//   ListItem/Refresh        refresh the names of the 10,000 rows, as choosing a patient does:
//                           /0 with the names unchanged, /1 with every name and birth date
//                           rewritten (the privacy masks switched), both up to the columns sized
//   BareTable/Fill, Scroll  a QTableView over a QStandardItemModel with the same texts
// Compare SearchToList - PlainPost with PlainPost, and each ListItem row with its BareTable row.
#include "benchratioreporter.h"
#include "cchartroom.h"
#include "ccontrolitempatientlist.h"
#include "cimagingserverstandin.h"
#include "cpatientuicore.h"
#include "ctestenvironment.h"
#include "patienthelpers.h"
#include "patienttabfixture.h"
#include "uifxtypes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kPatients = 10000;

struct SServer
{
    ktest::CImagingServerStandin standin;
    QString token;
    bool ready = false;
};

SServer& server()
{
    static SServer s;
    if (!s.ready) {
        s.ready = s.standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                  {QStringLiteral("--seed-patients"), QString::number(kPatients)});
        s.token = s.ready ? s.standin.requestClientToken() : QString();
    }
    return s;
}

QByteArray searchBody()
{
    return QJsonDocument::fromJson(R"({"pageNum":0,"numItems":10000,
        "doctors":{"select":"eDoctorAccountAll","accountName":""},
        "search":{"method":"eByKeyword","recordsetCreatedTimeFrom":"1900-01-01T00:00:00.000",
                  "recordsetCreatedTimeTo":"2999-12-31T23:59:59.999","keyword":"P"}})")
        .toJson(QJsonDocument::Compact);
}

PatientList generatedList()
{
    PatientList list;
    for (int i = 1; i <= kPatients; ++i)
        list.append({QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Last%1").arg(i % 97),
                     QStringLiteral("First%1").arg(i % 89), QStringLiteral("1990-01-%1").arg(1 + i % 28)});
    return list;
}

// Both lists scroll by the same count of page steps, each a viewport
// repainted: their rows differ in height, so "to the end" would be
// different work (the patient list's two-line rows make fewer pages).
constexpr int kScrollPages = 200;

void scrollPages(QAbstractItemView* view, benchmark::State& state)
{
    QScrollBar* bar = view->verticalScrollBar();
    if (bar->maximum() / qMax(1, bar->pageStep()) < kScrollPages) {
        std::fprintf(stderr, "%d pages of %d for a scroll of %d\n", bar->maximum() / qMax(1, bar->pageStep()),
                     bar->pageStep(), kScrollPages);
        state.SkipWithError("the list has fewer pages than the scroll takes");
        return;
    }
    bar->setValue(0);
    for (int page = 0; page < kScrollPages; ++page) {
        bar->setValue(bar->value() + bar->pageStep());
        view->viewport()->repaint();
    }
    benchmark::DoNotOptimize(bar->value());
    state.counters["pages"] = kScrollPages;
}

void PlainPost(benchmark::State& state)
{
    SServer& s = server();
    if (!s.ready) {
        state.SkipWithError("stand-in did not start");
        return;
    }
    QNetworkAccessManager manager;
    const QByteArray body = searchBody();
    for (auto _ : state) {
        QNetworkRequest request(QUrl(s.standin.baseUrl() + QStringLiteral("/api/v1/x9ds/patientsforconditionp2")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("Authorization", "Bearer " + s.token.toUtf8());
        QNetworkReply* reply = manager.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const int rows = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("n_cnt")).toInt();
        reply->deleteLater();
        if (rows < kPatients)
            state.SkipWithError("the stand-in did not list the generated patients");
    }
}

void SearchToList(benchmark::State& state)
{
    SServer& s = server();
    if (!s.ready) {
        state.SkipWithError("stand-in did not start");
        return;
    }
    CHubFixture hub(s.standin.baseUrl(), s.token);
    auto* env = hub.settings()->getSharingSettingData()->getEnvironment();
    env->setNumberList(kPatients);
    env->setAutomaticallyShowPatientImage(false);
    CJobRecorder jobs;
    kalvora::CChartroom plugin;
    plugin.setJobManager(&jobs);
    plugin.initialize();
    plugin.activate();
    QTableWidget* table = plugin.getUICore()->getPatientListItem()->getTable();
    for (auto _ : state) {
        plugin.getUICore()->searchPatients(QStringLiteral("P"), QDate(1900, 1, 1), QDate::currentDate(), QString(),
                                           kalvora::eDoctorAccountAll);
        if (table->rowCount() < kPatients)
            state.SkipWithError("the list was not filled");
        jobs.actions.clear();
    }
}

void ListItemFill(benchmark::State& state)
{
    CHubFixture hub(QStringLiteral("http://127.0.0.1:9"));
    const PatientList list = generatedList();
    CControlitemPatientList item;
    item.resize(282, 800);
    item.show();
    // Laid out before the fills are timed, as the tab's list is before any
    // search fills it.
    QCoreApplication::processEvents();
    for (auto _ : state)
        item.fillPatientList(list);
}

void ListItemScroll(benchmark::State& state)
{
    CHubFixture hub(QStringLiteral("http://127.0.0.1:9"));
    CControlitemPatientList item;
    item.resize(282, 800);
    item.show();
    item.fillPatientList(generatedList());
    QCoreApplication::processEvents(); // lays the table out
    for (auto _ : state)
        scrollPages(item.getTable(), state);
}

void ListItemRefresh(benchmark::State& state)
{
    CHubFixture hub(QStringLiteral("http://127.0.0.1:9"));
    auto* privacy = hub.settings()->getSharingSettingData()->getPrivacyPolicy();
    const bool rewrite = state.range(0) != 0;
    const PatientList list = generatedList();
    CControlitemPatientList item;
    item.resize(282, 800);
    item.show();
    item.fillPatientList(list);
    QCoreApplication::processEvents();
    bool masked = false;
    for (auto _ : state) {
        if (rewrite) {
            masked = !masked;
            privacy->setUsePrivacyPolicySetting(masked);
            privacy->setUseAnonymizeName(masked);
            privacy->setUseAnonymizeDateOfBirth(masked);
        }
        item.refreshPatientNames(list);
        QCoreApplication::processEvents(); // the columns sized to their contents
    }
    benchmark::DoNotOptimize(item.getTable()->columnWidth(2));
}

QStandardItemModel* bareModel(QObject* parent)
{
    auto* model = new QStandardItemModel(0, 3, parent);
    for (const SPatientListEntry& e : generatedList())
        model->appendRow({new QStandardItem(e.chartNo), new QStandardItem(e.lastName + QLatin1Char(' ') + e.firstName),
                          new QStandardItem(e.birthDate)});
    return model;
}

void BareTableFill(benchmark::State& state)
{
    QTableView view;
    view.resize(282, 800);
    view.show();
    for (auto _ : state) {
        auto* model = bareModel(&view);
        view.setModel(model);
        benchmark::DoNotOptimize(model->rowCount());
        view.setModel(nullptr);
        delete model;
    }
}

void BareTableScroll(benchmark::State& state)
{
    QTableView view;
    view.resize(282, 800);
    view.setModel(bareModel(&view));
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        scrollPages(&view, state);
}

} // namespace

BENCHMARK(PlainPost)->Name("Standin/PlainPost")->Unit(benchmark::kMillisecond);
BENCHMARK(SearchToList)->Name("PatientTab/SearchToList")->Unit(benchmark::kMillisecond);
BENCHMARK(ListItemFill)->Name("ListItem/Fill")->Unit(benchmark::kMillisecond);
BENCHMARK(BareTableFill)->Name("BareTable/Fill")->Unit(benchmark::kMillisecond);
BENCHMARK(ListItemRefresh)->Name("ListItem/Refresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ListItemScroll)->Name("ListItem/Scroll")->Unit(benchmark::kMillisecond);
BENCHMARK(BareTableScroll)->Name("BareTable/Scroll")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    kalvoraInitUifxResources();
    // Five interleaved rounds of each benchmark unless the caller says otherwise.
    std::vector<char*> benchmarkArguments = ktest::roundsArguments(argc, argv);
    int benchmarkArgc = int(benchmarkArguments.size());
    benchmark::Initialize(&benchmarkArgc, benchmarkArguments.data());
    ktest::CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The search's own cost is what it adds to the stand-in's answer.
    const double search = reporter.ratio("PatientTab/SearchToList", "Standin/PlainPost");
    const double overhead = search < 0 ? -1.0 : std::max(0.0, search - 1.0);
    std::printf("%s\n", ktest::judgedFigureText("search client overhead/stand-in", overhead, 0.5).c_str());
    reporter.printRatio("list fill/bare table fill", "ListItem/Fill", "BareTable/Fill", -1.0);
    reporter.printRatio("list scroll/bare table scroll", "ListItem/Scroll", "BareTable/Scroll", -1.0);
    benchmark::Shutdown();
    server().standin.stop();
    // A benchmark that gave up fails the run (its smoke entry).
    return reporter.exitCode();
}
