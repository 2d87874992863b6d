#pragma once
// What a program of ours writes is its user's alone: files 0600, folders
// 0700, as the platform's per-user data folder is on the product's own
// system. A clinic computer is shared by several people.

namespace kalvora {

// Sets the file mode mask that makes it so (077), for this process and the
// programs it starts. First thing in every program's main(), before any
// file or folder is made.
void keepFilesToUser();

} // namespace kalvora
