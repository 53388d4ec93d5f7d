#pragma once

#include <string>
#include <string_view>

namespace kampf {

// Why a file could not be written, where the cause is a common one: the system's own words for
// these are English, so the program says them itself.
enum class FileProblem { DiskFull, ReadOnly, NoPermission, FolderMissing, Unknown };

// The program's sentence for `problem`, a whole sentence with its full stop.
std::string_view fileProblemText(FileProblem problem);

// The box under "Fehler" when the recovery copy of the fight cannot be written, or its lock
// cannot be taken; `reason` says why.
std::string recoveryCopyProblemText(std::string_view reason);

// The box under "Fehler" when the list of recent files cannot be kept; `reason` says why.
std::string recentFilesProblemText(std::string_view reason);

} // namespace kampf
