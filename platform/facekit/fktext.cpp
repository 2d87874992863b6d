/*
 * Keeps the process-wide text output and data directory in function-local statics, built at first
 * use and so ready even for callers that run during static initialisation. The text output
 * functions share one mutex, so a line and its newline stay together and the stream is not swapped
 * in mid-write. The file helpers keep no state and turn failed reads and writes into CError.
 */
#include "fktext.h"

#include "fkerror.h"

#include "cdurablefile.h"

#include <QByteArray>
#include <QString>

#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace Facekit {

namespace {

std::recursive_mutex& textMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::ostream*& textStream()
{
    static std::ostream* stream = nullptr;
    return stream;
}

std::string& dataDir()
{
    static std::string folder;
    return folder;
}

} // namespace

void textOut(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(textMutex());
    std::ostream& out = textStream() ? *textStream() : std::cout;
    out << text << '\n';
}

void textFlush()
{
    std::lock_guard<std::recursive_mutex> lock(textMutex());
    (textStream() ? *textStream() : std::cout).flush();
}

void setTextStream(std::ostream* stream)
{
    std::lock_guard<std::recursive_mutex> lock(textMutex());
    // The stream is borrowed: it must stay alive until another one, or null, replaces it.
    textStream() = stream;
}

std::string seconds(double value)
{
    std::ostringstream text;
    text.precision(9);
    text << value;
    return text.str();
}

void setDataDirectory(const std::string& folder)
{
    dataDir() = folder;
}

std::string dataDirectory()
{
    return dataDir();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CError("Facekit: cannot open " + path);
    std::ostringstream data;
    // An empty file sets failbit on data, not on in, so it returns an empty string instead of
    // throwing.
    data << in.rdbuf();
    if (in.bad())
        throw CError("Facekit: cannot read " + path);
    return data.str();
}

void writeFile(const std::string& path, const std::string& data)
{
    const QByteArray bytes(data.data(), static_cast<int>(data.size()));
    if (data.size() > size_t(std::numeric_limits<int>::max())
        || !kalvora::CDurableFile::writeWhole(QString::fromStdString(path), bytes))
        throw CError("Facekit: cannot write " + path);
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    // A directory gives false, as does a path that stat cannot reach.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace Facekit
