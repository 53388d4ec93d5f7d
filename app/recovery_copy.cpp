/*
 * Passes requests from the calling thread to one worker thread through a single slot guarded by a
 * mutex. request() fills the slot and wakes run(), which empties it, does the file work with the
 * mutex released and reports the result before it counts as idle. flush() and the destructor wait
 * on that same state.
 */
#include "app/recovery_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace kampf {

RecoveryCopyWriter::RecoveryCopyWriter(QString path, Reporter reported)
    : path_(std::move(path)), reported_(std::move(reported)), worker_([this] { run(); }) {}

RecoveryCopyWriter::~RecoveryCopyWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void RecoveryCopyWriter::keep(SavedFight fight) {
    request(std::move(fight));
}

void RecoveryCopyWriter::remove() {
    request(std::nullopt);
}

void RecoveryCopyWriter::request(Request next) {
    {
        const std::lock_guard lock(mutex_);
        // The slot is an optional holding an optional: emplacing nullopt leaves pending_ engaged
        // with a deletion inside, so an empty pending_ still means that nothing was asked for.
        pending_.emplace(std::move(next)); // replaces a request still waiting
    }
    wake_.notify_one();
}

void RecoveryCopyWriter::flush() {
    std::unique_lock lock(mutex_);
    // The worker empties the slot before it touches the file, so an empty slot alone could mean a
    // write still under way. working_ also covers the reporter, which therefore must not call
    // flush(): it would wait for itself.
    done_.wait(lock, [this] { return !pending_ && !working_; });
}

void RecoveryCopyWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A request still waiting is carried out before the worker stops.
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_)
            return;
        const Request next = std::move(*pending_);
        pending_.reset();
        working_ = true;
        // Unlocked for the file work, so keep() and remove() do not wait for the disk. A request
        // that comes meanwhile fills the slot and is found by the next wait without needing its
        // wake-up.
        lock.unlock();
        const QString problem = carryOut(next);
        if (reported_)
            reported_(problem);
        lock.lock();
        working_ = false;
        done_.notify_all();
    }
}

QString RecoveryCopyWriter::carryOut(const Request& request) const {
    if (!request) {
        // Removing also fails when there is no file, which is the wanted end state; only a file
        // still there counts as a problem.
        if (!QFile::remove(path_) && QFile::exists(path_))
            return writeProblem(path_, QFileDevice::RemoveError, {});
        return {};
    }
    try {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        return writeAtomically(path_, writeFightFile(*request));
    } catch (...) {
        // Out of memory for the text: the old copy stays, and the fight goes on.
        return writeProblem(path_, QFileDevice::UnspecifiedError, {});
    }
}

} // namespace kampf
