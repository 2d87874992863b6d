#pragma once
// Failures of the kit travel as exceptions: CError with a text, CCancelled when
// a progress callback asked to stop; out of memory is std::bad_alloc.

#include "facekit_global.h"

#include <stdexcept>
#include <string>

namespace Facekit {

class FACEKIT_EXPORT CError : public std::runtime_error
{
public:
    explicit CError(const std::string& text) : std::runtime_error(text) {}
};

class FACEKIT_EXPORT CCancelled : public CError
{
public:
    CCancelled() : CError("Facekit: cancelled") {}
};

} // namespace Facekit
