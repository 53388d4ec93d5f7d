#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>

namespace kampf::test {

// Why this process cannot mount; empty when it can (full_disk_main.cpp).
std::string& mountProblem();

// A 64 KiB file system of its own, mounted on a fresh folder for the object's lifetime.
class SmallDisk {
public:
    SmallDisk() {
        if (!mountProblem().empty()) {
            problem_ = mountProblem();
            return;
        }
        const QByteArray where = QFile::encodeName(folder_.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0)
            problem_ = "tmpfs cannot be mounted: " + std::string(std::strerror(errno));
        else
            mounted_ = 1;
    }
    ~SmallDisk() {
        for (; mounted_ > 0; --mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is there.
    const std::string& problem() const { return problem_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    // Fills every byte that is left with one file, which free() removes again.
    void fill() {
        QFile filler(filePath(QStringLiteral("fuellung")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(512, '\0');
        while (filler.write(block) == block.size()) {
        }
        // What is left is less than a block.
        while (filler.write("\0", 1) == 1) {
        }
    }
    void free() { QFile::remove(filePath(QStringLiteral("fuellung"))); }

    // A read-only view of the same disk on top of it: files still open for writing (a lock)
    // would keep the disk itself from turning read-only.
    void makeReadOnly() {
        const QByteArray where = QFile::encodeName(folder_.path());
        ASSERT_EQ(::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr), 0)
            << std::strerror(errno);
        ++mounted_;
        ASSERT_EQ(
            ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
            0)
            << std::strerror(errno);
    }

    // Takes the read-only view away again.
    void makeWritable() {
        ASSERT_EQ(mounted_, 2);
        ASSERT_EQ(::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH), 0)
            << std::strerror(errno);
        --mounted_;
    }

private:
    QTemporaryDir folder_;
    std::string problem_;
    int mounted_ = 0; // the disk, and a read-only view on top
};

} // namespace kampf::test
