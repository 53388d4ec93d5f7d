#pragma once

#include "app/file_writing.h"
#include "fightfile/fight_file.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kampf {

// The automatic copy of an unsaved fight, written on a worker thread so that a round does not
// wait for a file that grows with every round: the window hands over the fight as it stands,
// the worker turns it into text and writes it. Only the newest request counts: one that is
// still waiting when the next comes is dropped, and the single worker never writes the file
// twice at once. Each request carried out is reported, on the worker, with why it failed or
// an empty text; the window decides what to tell the user.
class RecoveryCopyWriter {
public:
    using Reporter = std::function<void(const QString& problem)>;

    explicit RecoveryCopyWriter(QString path, Reporter reported = {});
    RecoveryCopyWriter(const RecoveryCopyWriter&) = delete;
    RecoveryCopyWriter& operator=(const RecoveryCopyWriter&) = delete;
    // Carries out the newest request, then stops the worker.
    ~RecoveryCopyWriter();

    const QString& path() const { return path_; }

    // Writes `fight` to the copy's file, creating its folder if need be.
    void keep(SavedFight fight);
    // Deletes the copy's file.
    void remove();
    // Waits until the newest request is carried out: the file is then as the last call left it.
    void flush();

private:
    // nullopt deletes the file.
    using Request = std::optional<SavedFight>;

    void request(Request next);
    void run();
    QString carryOut(const Request& request) const;

    const QString path_;
    const Reporter reported_;
    std::mutex mutex_;
    std::condition_variable wake_; // a request came, or the copy is going
    std::condition_variable done_; // the worker finished a request
    std::optional<Request> pending_;
    bool working_ = false;
    bool stopping_ = false;
    // Declared last: the worker starts once everything it uses exists.
    std::thread worker_;
};

} // namespace kampf
