/*
 * Finds the user's data folder from the environment and fills it with the files that come with the
 * program. prepare finds each file with programFile, asks wanted whether the kept copy needs
 * writing, and writes it with copyWhole through a ".part" file that is then renamed.
 */
#include "shell/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/help/ChmFile.h"

namespace ntx {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLicenceFileName = "viewlic.txt";

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Whether the kept copy `kept` of the program's file `own` is to be (re)written.
bool wanted(const fs::path& own, const fs::path& kept, bool whenNewer) {
    std::error_code error;
    // A missing kept copy is wanted, but an error while checking for it means no copy.
    if (!fs::exists(kept, error)) return !error;
    if (!whenNewer) return false;
    const auto ownTime = fs::last_write_time(own, error);
    if (error) return false;
    const auto keptTime = fs::last_write_time(kept, error);
    // Only a strictly newer file of the program's own replaces the kept copy.
    return !error && ownTime > keptTime;
}

// Copies under a temporary name and renames, so that an interrupted copy never leaves half a
// file under the real name.
void copyWhole(const fs::path& from, const fs::path& to) {
    fs::path part = to;
    part += ".part";
    std::error_code error;
    // The rename runs only after a successful copy, and any error removes the ".part" file.
    if (fs::copy_file(from, part, fs::copy_options::overwrite_existing, error))
        fs::rename(part, to, error);
    if (error) fs::remove(part, error);
}

}  // namespace

Result<fs::path> DataFolder::home() {
    // An empty NATALIX_HOME counts as unset and falls through to HOME.
    if (const std::string chosen = variable("NATALIX_HOME"); !chosen.empty())
        return fs::path(chosen);
    const std::string user = variable("HOME");
    if (user.empty())
        return failure("Neither NATALIX_HOME nor HOME is set: there is no data folder to use.");
    return fs::path(user) / "Natalix";
}

fs::path DataFolder::programFile(const fs::path& programFolder, std::string_view name) {
    std::error_code error;
    // The program's own folder is tried first, then the shared folder. The first regular file
    // found wins.
    for (const fs::path& place : {programFolder, programFolder / NATALIX_SHARED_FROM_PROGRAM}) {
        const fs::path file = (place / name).lexically_normal();
        if (fs::is_regular_file(file, error)) return file;
    }
    return {};
}

Status DataFolder::prepare(const fs::path& folder, const fs::path& programFolder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // When no error is reported, this also catches a name taken by something that is not a folder.
    if (error || !fs::is_directory(folder, error))
        return failure("The data folder " + folder.string() + " cannot be made (" +
                       (error ? error.message() : std::string("a file has its name")) + ").");
    const struct {
        std::string_view name;
        bool whenNewer;
    } files[] = {{kHelpFileName, true}, {kLicenceFileName, false}};
    for (const auto& f : files) {
        const fs::path own = programFile(programFolder, f.name);
        const fs::path kept = folder / f.name;
        // A file the program lacks is skipped, and a failed copy does not make prepare fail.
        if (!own.empty() && wanted(own, kept, f.whenNewer)) copyWhole(own, kept);
    }
    return {};
}

}  // namespace ntx
