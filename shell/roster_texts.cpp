/*
 * Builds the German titles, questions and error texts around the roster from the names, paths and
 * reasons passed in. The functions keep no state and decide nothing about the roster itself; apart
 * from the title for keeping a fighter, they all set names and paths in quotation marks through
 * one helper.
 */
#include "shell/roster_texts.h"

namespace kampf {
namespace {

// The view is copied into a string first because a string literal and a string_view cannot be
// joined with +. The name goes in unchanged, including quotation marks of its own.
std::string quoted(std::string_view name) {
    return "„" + std::string(name) + "“";
}

} // namespace

std::string keepFighterTitle(int fighter) {
    return "Kämpfer " + std::to_string(fighter) + " merken";
}

std::string replaceKeptQuestion(std::string_view name) {
    return quoted(name) + " ist schon gemerkt. Ersetzen?";
}

std::string renameTitle(std::string_view name) {
    return quoted(name) + " umbenennen";
}

std::string nameTakenText(std::string_view name) {
    return quoted(name) + " heißt schon ein anderer Kämpfer.";
}

std::string forgetQuestion(std::string_view name) {
    return quoted(name) + " aus der Kämpferliste löschen?";
}

std::string replaceImportedQuestion(std::string_view name) {
    return quoted(name) +
           " ist schon in der Kämpferliste. Durch den Kämpfer aus der Datei ersetzen?";
}

std::string importErrorText(std::string_view shownName, std::string_view reason) {
    // The reason is appended exactly as given, so it should already be a whole sentence with its
    // full stop.
    return "Die Datei " + quoted(shownName) + " kann nicht importiert werden.\n\n" +
           std::string(reason);
}

std::string rosterNotSavedText(std::string_view shownPath, std::string_view reason) {
    return "Die Kämpferliste " + quoted(shownPath) + " kann nicht gespeichert werden.\n\n" +
           std::string(reason);
}

std::string rosterUnreadableText(std::string_view shownPath, std::string_view reason) {
    return "Die Kämpferliste " + quoted(shownPath) + " kann nicht gelesen werden.\n\n" +
           std::string(reason) +
           "\n\nSie bleibt, wie sie ist; bis sie sich lesen lässt, merkt sich das Programm keine "
           "Kämpfer.";
}

std::string rosterDamagedText(std::string_view shownPath, std::string_view reason,
                              std::string_view asideName) {
    // Both endings share this heading and reason; only what became of the damaged file differs.
    const std::string head = "Die Kämpferliste " + quoted(shownPath) + " ist beschädigt.\n\n" +
                             std::string(reason) + "\n\n";
    // Must be decided before the name is used: with an empty `asideName` the text below would
    // claim the file was set aside and show empty quotation marks.
    if (asideName.empty())
        return head +
               "Sie ließ sich nicht beiseitelegen; damit sie nicht überschrieben wird, merkt "
               "sich das Programm keine Kämpfer, bis sie lesbar ist oder entfernt wurde.";
    return head + "Sie wurde als " + quoted(asideName) +
           " beiseitegelegt; die Kämpferliste beginnt "
           "leer.";
}

} // namespace kampf
