#pragma once
// The tracing toolkit's engine process: is it running, and start it.

#include <QString>

namespace kalvora {

// True when a process whose command name is exactly `imageName` runs
// (case-sensitive). Names of the 15 characters the kernel keeps as the
// command name, or longer, are compared with the base name of the executable
// (or of the script an interpreter runs).
bool isProcessRunning(const QString& imageName);

// Starts the program at `path` detached, without arguments and without a
// shell; false when it could not be started.
bool startDetachedProgram(const QString& path);

} // namespace kalvora
