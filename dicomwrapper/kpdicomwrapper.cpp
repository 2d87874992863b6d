/*
 * Keeps the process-wide network defaults and routes the DICOM toolkit's own log. The defaults sit
 * in one function-local object that setDefaultOptions replaces whole and defaultOptions hands out
 * by reference. Resolution limits are completed from the defaults the caller passes in and then
 * adjusted by the network client's rule. The two log switches both act on the toolkit's root
 * logger, so the later call decides.
 */
#include "kpdicomwrapper.h"

#include "logsink.h"

#include <dcmtk/oflog/fileap.h>
#include <dcmtk/oflog/layout.h>
#include <dcmtk/oflog/logger.h>
#include <dcmtk/oflog/nullap.h>

namespace {

const char* const kLogDetail = "DICOMWrapperDetail";

KpDICOMWrapper::SDefaults& defaults()
{
    // Built on first use, so no other static initialiser can find it unconstructed.
    static KpDICOMWrapper::SDefaults values;
    return values;
}

dcmtk::log4cplus::LogLevel toolkitLevel(int level)
{
    switch (level) {
    case 0:
        return dcmtk::log4cplus::TRACE_LOG_LEVEL;
    case 1:
        return dcmtk::log4cplus::DEBUG_LOG_LEVEL;
    case 2:
        return dcmtk::log4cplus::INFO_LOG_LEVEL;
    case 3:
        return dcmtk::log4cplus::WARN_LOG_LEVEL;
    case 4:
        return dcmtk::log4cplus::ERROR_LOG_LEVEL;
    case 5:
        return dcmtk::log4cplus::FATAL_LOG_LEVEL;
    // Negative levels land here too and switch logging off.
    default:
        return dcmtk::log4cplus::OFF_LOG_LEVEL;
    }
}

} // namespace

void KpDICOMWrapper::setDefaultOptions(const std::string& scuAETitle, Uint32 maxPDU, Uint32 dimseTimeout,
                                       Uint32 acseTimeout, Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth,
                                       Uint32 maxHeight)
{
    // The object itself stays in place: references from defaultOptions() remain valid and show the
    // new values.
    defaults() = SDefaults{scuAETitle, maxPDU, dimseTimeout, acseTimeout, minWidth, minHeight, maxWidth, maxHeight};
}

const KpDICOMWrapper::SDefaults& KpDICOMWrapper::defaultOptions()
{
    return defaults();
}

void KpDICOMWrapper::normalizeResolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight)
{
    NSDICOMSCU::normalizeResolution(minWidth, minHeight, maxWidth, maxHeight);
}

void KpDICOMWrapper::getMinMaxResolution(Uint32* minWidth, Uint32* minHeight, Uint32* maxWidth, Uint32* maxHeight,
                                         Uint32 defaultMinWidth, Uint32 defaultMinHeight, Uint32 defaultMaxWidth,
                                         Uint32 defaultMaxHeight)
{
    if (!minWidth || !minHeight || !maxWidth || !maxHeight)
        return;
    Logsink::GetInstance().Log(kLogDetail, Logsink::Info, std::string("Started to get min/max resolution."));
    // One zero minimum discards all four limits: 512/0/4096/4096 becomes the four defaults. Zero
    // maxima beside nonzero minima are left to normalizeResolution.
    if (*minWidth == 0 || *minHeight == 0) {
        *minWidth = defaultMinWidth;
        *minHeight = defaultMinHeight;
        *maxWidth = defaultMaxWidth;
        *maxHeight = defaultMaxHeight;
    }
    normalizeResolution(minWidth, minHeight, maxWidth, maxHeight);
    Logsink::GetInstance().Log(kLogDetail, Logsink::Info, std::string("Finished to get min/max resolution."));
}

void KpDICOMWrapper::setToolkitLog(const char* fileName, int level)
{
    if (!fileName)
        return;
    // The final true flushes after each event, so the last lines before a crash reach the file.
    dcmtk::log4cplus::SharedAppenderPtr appender(
        new dcmtk::log4cplus::FileAppender(fileName, STD_NAMESPACE ios_base::trunc, true));
    OFunique_ptr<dcmtk::log4cplus::Layout> layout(
        new dcmtk::log4cplus::PatternLayout("%D{%Y-%m-%d %H:%M:%S.%q} %5p: %m%n"));
    appender->setLayout(OFmove(layout));
    dcmtk::log4cplus::Logger root = dcmtk::log4cplus::Logger::getRoot();
    // Old appenders go first; otherwise a second call would log to both files.
    root.removeAllAppenders();
    root.addAppender(appender);
    root.setLogLevel(toolkitLevel(level));
}

void KpDICOMWrapper::disableToolkitLog()
{
    dcmtk::log4cplus::Logger root = dcmtk::log4cplus::Logger::getRoot();
    root.removeAllAppenders();
    // The null appender keeps the root logger from being left without any appender.
    root.addAppender(dcmtk::log4cplus::SharedAppenderPtr(new dcmtk::log4cplus::NullAppender()));
    root.setLogLevel(dcmtk::log4cplus::OFF_LOG_LEVEL);
}
