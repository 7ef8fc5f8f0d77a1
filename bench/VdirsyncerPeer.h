#pragma once
// vdirsyncer as the peer of a sync benchmark: a folder of .vcf files (its filesystem storage)
// paired with one address book (its carddav storage, the collection itself), with its own
// configuration and status folder, run as a child process.

#include <QString>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"

namespace ntx::bench {

class VdirsyncerPeer {
  public:
    VdirsyncerPeer(const std::filesystem::path& folder, const QUrl& book, const QString& user,
                   const QString& password)
        : folder_(folder) {
        std::filesystem::create_directories(cards());
        std::ofstream(config()) << "[general]\nstatus_path = \"" << (folder_ / "status").string()
                                << "/\"\n\n[pair bench]\na = \"bench_cards\"\nb = \"bench_book\"\n"
                                << "collections = null\n\n[storage bench_cards]\n"
                                << "type = \"filesystem\"\npath = \"" << cards().string()
                                << "/\"\nfileext = \".vcf\"\n\n[storage bench_book]\n"
                                << "type = \"carddav\"\nurl = \"" << book.toString().toStdString()
                                << "\"\nusername = \"" << user.toStdString() << "\"\npassword = \""
                                << password.toStdString() << "\"\n";
    }

    [[nodiscard]] std::filesystem::path cards() const { return folder_ / "cards"; }

    ChildRun discover() const { return run("discover"); }
    ChildRun sync() const { return run("sync"); }

    // How many .vcf files the folder holds.
    [[nodiscard]] int cardFiles() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(cards()))
            n += entry.path().extension() == ".vcf";
        return n;
    }

  private:
    [[nodiscard]] std::filesystem::path config() const { return folder_ / "config"; }

    ChildRun run(const char* command) const {
        return runChild({"vdirsyncer", "-c", config().string(), command}, folder_,
                        folder_ / (std::string(command) + ".log"));
    }

    std::filesystem::path folder_;
};

}  // namespace ntx::bench
