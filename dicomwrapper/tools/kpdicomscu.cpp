// Command-line driver of the wrapper's DICOM network client.
//   kpdicomscu echo  --host H --port P --called AET [options]
//   kpdicomscu store --host H --port P --called AET [options] FILE
//   kpdicomscu print --host H --port P --called AET [options] [print options] FILE
// Options: --calling AET, --max-pdu N, --dimse-timeout S, --acse-timeout S,
// --sop-instance-uid, --modality, --study-instance-uid, --series-instance-uid
// (store replacements), --toolkit-log FILE with --toolkit-log-level 0..5.
// Print options: --print-priority, --medium-type, --film-destination,
// --film-orientation, --film-size-id, --magnification-type, --border-density,
// --empty-image-density, --trim (a table number or a text), --copies N and
// --min-width, --min-height, --max-width, --max-height.
// Prints "result: <code>", "progress: <percent>" lines for transfers and, for
// print, "copies: <percent>" after each printed copy; a failed echo or store
// adds "failure: <why>", with a refusing peer's status and its meaning.
#include "kpdicomwrapper.h"
#include "network/kpdicomscu.h"
#include "useronly.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// One number carries two kinds of progress, told apart by the top bit. 50 prints "progress: 50";
// 0x80000032 arrives as a negative int and, with the top bit masked off, prints "copies: 50". The
// conversion to unsigned comes first so that the mask works on plain bits.
void printProgress(int percent, void*)
{
    const Uint32 value = static_cast<Uint32>(percent);
    if (value & 0x80000000u)
        std::printf("copies: %u\n", value & 0x7FFFFFFFu);
    else
        std::printf("progress: %d\n", percent);
    // Output to a pipe or file is normally held back in blocks; the flush lets a reading program
    // see each line while the transfer is still running.
    std::fflush(stdout);
}

// A table number, or else a custom text with no table value.
void setPair(const QString& text, Sint32* value, std::string* custom)
{
    // The whole text must be a number to count as one: "2" gives value 2 and no custom text, while
    // "2x" gives -1 and the custom text "2x".
    bool number = false;
    const int parsed = text.toInt(&number);
    if (number) {
        *value = parsed;
        // Cleared so that a number is not accompanied by a text left from before.
        custom->clear();
    } else {
        *value = -1;
        *custom = text.toStdString();
    }
}

} // namespace

// Exit codes: 0 when the operation returned 0, 1 when it did not, and 2 for a missing or unknown
// command or a missing file. Options the parser does not know end the program inside process.
int main(int argc, char** argv)
{
    // Has to precede the toolkit log, which may be the first file this program creates.
    kalvora::keepFilesToUser();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("DICOM echo and store through the wrapper's network client."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("echo, store or print"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the DICOM file to store or print"), QStringLiteral("[file]"));
    // Where an entry has a fourth text, that is its default: value() then returns it although
    // isSet() stays false. The numeric settings read below rely on this, for instance 16384 for
    // max-pdu and 1 for copies.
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
        {QStringLiteral("print-priority"), QStringLiteral("Print priority."), QStringLiteral("value")},
        {QStringLiteral("medium-type"), QStringLiteral("Medium type."), QStringLiteral("value")},
        {QStringLiteral("film-destination"), QStringLiteral("Film destination."), QStringLiteral("value")},
        {QStringLiteral("film-orientation"), QStringLiteral("Film orientation."), QStringLiteral("value")},
        {QStringLiteral("film-size-id"), QStringLiteral("Film size ID."), QStringLiteral("value")},
        {QStringLiteral("magnification-type"), QStringLiteral("Magnification type."), QStringLiteral("value")},
        {QStringLiteral("border-density"), QStringLiteral("Border density."), QStringLiteral("value")},
        {QStringLiteral("empty-image-density"), QStringLiteral("Empty image density."), QStringLiteral("value")},
        {QStringLiteral("trim"), QStringLiteral("Trim."), QStringLiteral("value")},
        {QStringLiteral("copies"), QStringLiteral("Number of copies."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("min-width"), QStringLiteral("Smallest image width."), QStringLiteral("pixels"), QStringLiteral("0")},
        {QStringLiteral("min-height"), QStringLiteral("Smallest image height."), QStringLiteral("pixels"), QStringLiteral("0")},
        {QStringLiteral("max-width"), QStringLiteral("Largest image width."), QStringLiteral("pixels"), QStringLiteral("0")},
        {QStringLiteral("max-height"), QStringLiteral("Largest image height."), QStringLiteral("pixels"), QStringLiteral("0")},
        {QStringLiteral("toolkit-log"), QStringLiteral("Write the toolkit's log to this file."), QStringLiteral("file")},
        {QStringLiteral("toolkit-log-level"), QStringLiteral("Toolkit log level 0..5."), QStringLiteral("level"), QStringLiteral("2")},
    };
    parser.addOptions(options);
    // Does not return for --help or for a faulty option; it prints its message and exits itself.
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    // Without any positional argument this is an empty string, which matches no command and leads
    // to the usage text.
    const QString command = positional.value(0);
    const bool withFile = command == QLatin1String("store") || command == QLatin1String("print");
    // Only store and print need a second positional argument; echo runs without one.
    if ((command != QLatin1String("echo") && !withFile) || (withFile && positional.size() < 2)) {
        std::fprintf(stderr, "usage: kpdicomscu echo|store|print [options] [file]\n");
        return 2;
    }

    // Set up before the client is created, so that the log is in place for everything the client
    // does. The level has no effect unless a log file is named.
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
    // Kept in a named variable because its bytes are used twice: for the client here and again by
    // the print call.
    const QByteArray calling = parser.value(QStringLiteral("calling")).toLatin1();
    KpDICOMSCU client(calling.constData(), peer, network, 0, 0, 0, 0);

    int result = -1;
    if (command == QLatin1String("echo")) {
        result = client.verification();
    } else if (command == QLatin1String("print")) {
        NSDICOMSCU::SPrintOption print;
        // Each row ties an option name to the two members of print that it fills, so the loop
        // below writes straight into print through these pointers. The names must match the
        // declared options exactly, since the parser finds them by text.
        const struct
        {
            const char* name = nullptr;
            Sint32* value = nullptr;
            std::string* custom = nullptr;
        } pairs[] = {
            {"print-priority", &print.ePrintPriority, &print.strPrintPriority},
            {"medium-type", &print.eMediumType, &print.strMediumType},
            {"film-destination", &print.eFilmDestination, &print.strFilmDestination},
            {"film-orientation", &print.eFilmOrientation, &print.strFilmOrientation},
            {"film-size-id", &print.eFilmSizeID, &print.strFilmSizeID},
            {"magnification-type", &print.eMagnificationType, &print.strMagnificationType},
            {"border-density", &print.eBorderDensity, &print.strBorderDensity},
            {"empty-image-density", &print.eEmptyImageDensity, &print.strEmptyImageDensity},
            {"trim", &print.eTrim, &print.strTrim},
        };
        for (const auto& pair : pairs) {
            // An option that was not given leaves both members as SPrintOption initialised them,
            // which is different from setting them to -1 or to an empty text.
            if (parser.isSet(QLatin1String(pair.name)))
                setPair(parser.value(QLatin1String(pair.name)), pair.value, pair.custom);
        }
        // Relies on the declared defaults: the four size limits become 0 and copies becomes 1 when
        // not given.
        const auto number = [&parser](const char* name) { return parser.value(QLatin1String(name)).toUInt(); };
        const QByteArray file = QFile::encodeName(positional.at(1));
        // Printing goes through the wrapper's static function with the same peer and network
        // settings; the client object built above takes no part in it. printProgress receives both
        // the transfer and the copy reports.
        result = KpDICOMWrapper::printDICOM(file.constData(), print, static_cast<Uint16>(number("copies")),
                                            calling.constData(), peer, network, number("min-width"),
                                            number("min-height"), number("max-width"), number("max-height"),
                                            &printProgress, nullptr);
    } else {
        const QByteArray file = QFile::encodeName(positional.at(1));
        // A replacement that was not given reaches store as an empty string, not as a null
        // pointer.
        const auto text = [&parser](const char* name) { return parser.value(QLatin1String(name)).toLatin1(); };
        const QByteArray sop = text("sop-instance-uid");
        const QByteArray modality = text("modality");
        const QByteArray study = text("study-instance-uid");
        const QByteArray series = text("series-instance-uid");
        // printProgress serves here as well; the null after it is the context argument, which the
        // callback ignores.
        result = client.store(file.constData(), sop.constData(), modality.constData(), study.constData(),
                              series.constData(), &printProgress, nullptr);
    }
    // Printed for every command, successful or not, and after the last progress line.
    std::printf("result: %d\n", result);
    // Why echo or store failed, e.g. "failure: status 0xA700: refused: out of resources".
    if (result != 0 && !client.lastFailure().empty())
        std::printf("failure: %s\n", client.lastFailure().c_str());
    // Any non-zero result becomes 1, because a process exit status cannot carry the full range of
    // codes; the exact one is in the "result" line.
    return result == 0 ? 0 : 1;
}
