#pragma once
// The library's fitting layer: the kit's fitting object, the current face
// model and the path it belongs to, kept process-wide.

#include "fkmodel.h"

#include <stdexcept>
#include <string>

struct SFcsmFitRecord
{
    int width = 0;
    int height = 0;
    int rowLength = 0;
    const unsigned char* pixels = nullptr;
    int pointCount = 0;
    int x[11] = {};
    int y[11] = {};
};

// Raised by fcsmLoadModel when no file is at a path that is not the current model's.
class CFcsmModelMissing : public std::runtime_error
{
public:
    CFcsmModelMissing() : std::runtime_error("face model file missing") {}
};

int fcsmInitialize(const std::string& folder);
void fcsmSetSpeedup(int level);
void fcsmSetProgressCallback(int (*callback)());
int fcsmFitImages(int count, const SFcsmFitRecord* records, bool frontalTextureOnly, bool skipTexture,
                  const std::wstring& outputPath);
void fcsmRelease();
Facekit::CFaceCoords& fcsmLoadModel(const std::wstring& path);

// Paths for the kit: wide text to UTF-8.
std::string fcsmUtf8(const std::wstring& text);
