/*
 * Builds the desktop autostart entry that runs the program with --notify at log-in, installs it
 * and removes it. autostartFile picks where the entry lives, and autostartEntry composes its text
 * through the two escaping helpers. installAutostart writes that text to a temporary file beside
 * the entry, then renames it over the entry; removeAutostart deletes the same path.
 */
#include "upcoming/Autostart.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace ntx {
namespace {

// An argument of the entry's Exec key: quoted, with '"', '`', '$' and the backslash escaped by a
// backslash, every backslash doubled again because the key is a string value, and '%' doubled
// so that it is no field code.
std::string execArgument(const std::string& text) {
    // Each escaped character gets its prefix and then itself: '$' becomes \\$ and a backslash
    // becomes four backslashes, so /a$b comes out as "/a\\$b"; '%' becomes %%.
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '`' || c == '$') {
            out += "\\\\";
        } else if (c == '\\') {
            out += "\\\\\\";
        } else if (c == '%') {
            out += '%';
        }
        out += c;
    }
    return out + "\"";
}

// A string value: backslashes, line ends and tabs escaped.
std::string value(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::filesystem::path autostartFile() {
    // XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise, or when it is unset,
    // HOME/.config is used, and with no HOME either the relative ./.config.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config != nullptr && *config == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : ".") / ".config";
    }
    return base / "autostart" / "natalix-reminder.desktop";
}

std::string autostartEntry(const std::filesystem::path& program,
                           const std::filesystem::path& folder) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Natalix birthday reminder\n"
           "Comment=Tells at log-in whose birthday is coming\n"
           "Exec=" +
           execArgument(program.string()) +
           " --notify\n"
           "Path=" +
           value(folder.string()) +
           "\n"
           "Icon=natalix\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

Status installAutostart(const std::filesystem::path& program, const std::filesystem::path& folder) {
    const std::filesystem::path file = autostartFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return failure("The autostart folder " + file.parent_path().string() +
                       " could not be made: " + ec.message());
    // Writing beside the entry and then renaming over it means the autostart folder never holds a
    // half-written file under the entry's name.
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << autostartEntry(program, folder);
        // A stream that could not be opened also fails here, so one check covers both opening and
        // writing; the inner block closes the file before the rename.
        if (!out.flush())
            return failure("The autostart entry " + file.string() + " could not be written.");
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        return failure("The autostart entry " + file.string() +
                       " could not be written: " + ec.message());
    return {};
}

Status removeAutostart() {
    std::error_code ec;
    // Removing a path that does not exist sets no error, so a missing entry counts as success.
    std::filesystem::remove(autostartFile(), ec);
    if (ec) return failure("The autostart entry could not be removed: " + ec.message());
    return {};
}

}  // namespace ntx
