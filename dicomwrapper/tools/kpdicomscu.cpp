// Command-line driver of the wrapper's DICOM network client.
//   kpdicomscu echo  --host H --port P --called AET [options]
//   kpdicomscu store --host H --port P --called AET [options] FILE
// Options: --calling AET, --max-pdu N, --dimse-timeout S, --acse-timeout S,
// --sop-instance-uid, --modality, --study-instance-uid, --series-instance-uid
// (store replacements), --toolkit-log FILE with --toolkit-log-level 0..5.
// Prints "result: <code>" and, for store, "progress: <percent>" lines.
#include "kpdicomwrapper.h"
#include "network/kpdicomscu.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

void printProgress(int percent, void*)
{
    std::printf("progress: %d\n", percent);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("DICOM echo and store through the wrapper's network client."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("echo or store"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the DICOM file to store"), QStringLiteral("[file]"));
    const QList<QCommandLineOption> options = {
        {QStringLiteral("host"), QStringLiteral("Peer host name or address."), QStringLiteral("host")},
        {QStringLiteral("port"), QStringLiteral("Peer port."), QStringLiteral("port")},
        {QStringLiteral("called"), QStringLiteral("Peer AE title."), QStringLiteral("aet")},
        {QStringLiteral("calling"), QStringLiteral("Own AE title."), QStringLiteral("aet")},
        {QStringLiteral("max-pdu"), QStringLiteral("Maximum receive PDU length."), QStringLiteral("bytes"), QStringLiteral("16384")},
        {QStringLiteral("dimse-timeout"), QStringLiteral("DIMSE time-out."), QStringLiteral("seconds"), QStringLiteral("30")},
        {QStringLiteral("acse-timeout"), QStringLiteral("ACSE time-out."), QStringLiteral("seconds"), QStringLiteral("30")},
        {QStringLiteral("sop-instance-uid"), QStringLiteral("Replacement SOP Instance UID."), QStringLiteral("uid")},
        {QStringLiteral("modality"), QStringLiteral("Replacement Modality."), QStringLiteral("text")},
        {QStringLiteral("study-instance-uid"), QStringLiteral("Replacement Study Instance UID."), QStringLiteral("uid")},
        {QStringLiteral("series-instance-uid"), QStringLiteral("Replacement Series Instance UID."), QStringLiteral("uid")},
        {QStringLiteral("toolkit-log"), QStringLiteral("Write the toolkit's log to this file."), QStringLiteral("file")},
        {QStringLiteral("toolkit-log-level"), QStringLiteral("Toolkit log level 0..5."), QStringLiteral("level"), QStringLiteral("2")},
    };
    parser.addOptions(options);
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    if ((command != QLatin1String("echo") && command != QLatin1String("store"))
        || (command == QLatin1String("store") && positional.size() < 2)) {
        std::fprintf(stderr, "usage: kpdicomscu echo|store [options] [file]\n");
        return 2;
    }

    if (parser.isSet(QStringLiteral("toolkit-log"))) {
        const QByteArray log = QFile::encodeName(parser.value(QStringLiteral("toolkit-log")));
        KpDICOMWrapper::setToolkitLog(log.constData(), parser.value(QStringLiteral("toolkit-log-level")).toInt());
    }

    SPeerOption peer;
    peer.strPeerAETitle = parser.value(QStringLiteral("called")).toStdString();
    peer.strPeerHostName = parser.value(QStringLiteral("host")).toStdString();
    peer.nPeerPort = static_cast<Uint16>(parser.value(QStringLiteral("port")).toUInt());
    SNetworkOption network;
    network.nMaxPDU = parser.value(QStringLiteral("max-pdu")).toUInt();
    network.nDIMSETimeout = parser.value(QStringLiteral("dimse-timeout")).toUInt();
    network.nACSETimeout = parser.value(QStringLiteral("acse-timeout")).toUInt();
    const QByteArray calling = parser.value(QStringLiteral("calling")).toLatin1();
    KpDICOMSCU client(calling.constData(), peer, network, 0, 0, 0, 0);

    int result = -1;
    if (command == QLatin1String("echo")) {
        result = client.verification();
    } else {
        const QByteArray file = QFile::encodeName(positional.at(1));
        const auto text = [&parser](const char* name) { return parser.value(QLatin1String(name)).toLatin1(); };
        const QByteArray sop = text("sop-instance-uid");
        const QByteArray modality = text("modality");
        const QByteArray study = text("study-instance-uid");
        const QByteArray series = text("series-instance-uid");
        result = client.store(file.constData(), sop.constData(), modality.constData(), study.constData(),
                              series.constData(), &printProgress, nullptr);
    }
    std::printf("result: %d\n", result);
    return result == 0 ? 0 : 1;
}
