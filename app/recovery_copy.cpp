#include "app/recovery_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace kampf {

RecoveryCopyWriter::RecoveryCopyWriter(QString path)
    : path_(std::move(path)), worker_([this] { run(); }) {}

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
        pending_.emplace(std::move(next)); // replaces a request still waiting
    }
    wake_.notify_one();
}

void RecoveryCopyWriter::flush() {
    std::unique_lock lock(mutex_);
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
        lock.unlock();
        carryOut(next);
        lock.lock();
        working_ = false;
        done_.notify_all();
    }
}

void RecoveryCopyWriter::carryOut(const Request& request) const {
    if (!request) {
        QFile::remove(path_);
        return;
    }
    try {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        writeAtomically(path_, writeFightFile(*request));
    } catch (...) {
        // Out of memory for the text: the old copy stays, and the fight goes on.
    }
}

} // namespace kampf
