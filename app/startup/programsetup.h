#pragma once
// What the program sets up before its main window: names, the working and
// plug-in folders, the trusted certificate authorities.

namespace kalvora {

// Call once the QApplication exists.
void prepareProgram();

} // namespace kalvora
