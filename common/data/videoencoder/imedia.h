#pragma once
// The encoder's interfaces: a medium gives its part of the command line, an
// encoder turns an input medium into an output medium, a factory makes encoders.

#include <QStringList>

namespace kpvideoencoder {

class IMedia
{
public:
    virtual ~IMedia() = default;
    virtual QStringList arguments() const = 0;
};

class IVideoEncoder
{
public:
    virtual ~IVideoEncoder() = default;
    // True when the output was written: the program started, ended normally
    // with exit code 0, and the output file exists and is not empty.
    virtual bool encode(IMedia* input, IMedia* output) = 0;
};

class IVideoEncoderFactory
{
public:
    virtual ~IVideoEncoderFactory() = default;
    // The caller owns the encoder.
    virtual IVideoEncoder* createEncoder() = 0;
};

} // namespace kpvideoencoder
