/*
 * Puts the reasons for failed writing into German sentences and builds the box texts for the
 * recovery copy and the recent files around a given reason.
 */
#include "shell/file_problems.h"

namespace kampf {

std::string_view fileProblemText(FileProblem problem) {
    switch (problem) {
    case FileProblem::DiskFull:
        return "Auf dem Datenträger ist kein Platz mehr frei.";
    case FileProblem::ReadOnly:
        return "Der Datenträger ist schreibgeschützt.";
    case FileProblem::NoPermission:
        return "Sie haben keine Berechtigung, dort zu schreiben.";
    case FileProblem::FolderMissing:
        return "Den Ordner gibt es nicht.";
    case FileProblem::Unknown:
        return "Die Datei lässt sich nicht schreiben.";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return {};
}

namespace {

// `reason` as a sentence: one from the system may come without its full stop.
std::string sentence(std::string_view reason) {
    std::string text(reason);
    // The emptiness check must come first, because back() needs at least one character. "Disk
    // full" gains a full stop, "Disk full." stays as it is, and an empty reason stays empty.
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

} // namespace

std::string recoveryCopyProblemText(std::string_view reason) {
    // Another sentence follows the reason here, so without its full stop the two would run
    // together.
    return "Die Sicherungskopie lässt sich nicht schreiben: " + sentence(reason) +
           " Speichern Sie den Kampf von Hand.";
}

std::string recentFilesProblemText(std::string_view reason) {
    return "Die Liste der zuletzt geöffneten Dateien lässt sich nicht speichern: " +
           sentence(reason);
}

} // namespace kampf
