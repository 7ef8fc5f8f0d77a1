/*
 * Saves a window's maximised and minimised flags, its position and size in its own units and, when
 * the window reports them, the same place in pixels, as one batch of changes to a settings
 * section, and restores them. Restoring does nothing until the saved "Maximize" flag reads as yes
 * or no. It then un-maximises, pulls the saved position back so the title bar stays in the visible
 * area, and places the window in pixels only when those pixels still round to the adjusted units,
 * otherwise moving and sizing it in units. Maximising and minimising come last, so the move and
 * resize act on the normal placement.
 */
#include "platform/settings/WindowPosition.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/settings/SectionChanges.h"
#include "platform/settings/SettingsSection.h"

namespace ntx {
namespace {

constexpr std::string_view kMaximize = "Maximize";
constexpr std::string_view kMinimize = "Minimize";
constexpr std::string_view kXPos = "XPos";
constexpr std::string_view kYPos = "YPos";
constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";
constexpr std::string_view kXPixels = "XPixels";
constexpr std::string_view kYPixels = "YPixels";
constexpr std::string_view kWidthPixels = "WidthPixels";
constexpr std::string_view kHeightPixels = "HeightPixels";

// The part of a window that must stay in the visible area: the title bar's height and enough
// of its width to take hold of, in dialog units.
constexpr int kTitleHeight = 12;
constexpr int kGripWidth = 40;

// The position moved so that the window's title bar lies within `area`.
std::pair<int, int> withTitleBarIn(int x, int y, int width, const WindowPlacement& area) {
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    // Keeps at least kGripWidth of the window inside horizontally: with area x 0, width 300 and a
    // window 100 wide, x is held between 0 - 60 = -60 and 300 - 40 = 260, so 500 becomes 260 and
    // -100 becomes -60.
    x = std::max(std::min(x, right - kGripWidth), area.x - std::max(width - kGripWidth, 0));
    // The top edge may not rise above the area, and it must stay at least kTitleHeight above the
    // bottom, so the whole title bar's height stays visible.
    y = std::max(std::min(y, bottom - kTitleHeight), area.y);
    return {x, y};
}

// The saved place in pixels, when it is there and still rounds to the saved units (the
// position as it will be restored, and the size when the window is sized).
std::optional<WindowPlacement> exactPlacement(const SettingsSection& saved,
                                              const PositionedWindow& window,
                                              std::optional<std::pair<int, int>> at,
                                              std::optional<std::pair<int, int>> size) {
    if (!at) return std::nullopt;
    const auto x = saved.integer(kXPixels);
    const auto y = saved.integer(kYPixels);
    if (!x || !y) return std::nullopt;
    // Width and height stay 0 for an unsized window; only x and y of its units are compared below.
    WindowPlacement px{*x, *y, 0, 0};
    if (size) {
        const auto w = saved.integer(kWidthPixels);
        const auto h = saved.integer(kHeightPixels);
        // A missing or non-positive pixel size rejects the pixels entirely, and the restore falls
        // back to units.
        if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
        px.width = *w;
        px.height = *h;
    }
    const WindowPlacement units = window.unitsOf(px);
    // `at` is the position after the title-bar adjustment, so a clamped position never matches and
    // the clamped units win over the saved pixels.
    if (units.x != at->first || units.y != at->second) return std::nullopt;
    if (size && (units.width != size->first || units.height != size->second)) return std::nullopt;
    return px;
}

}  // namespace

Status updateWindowPosition(SettingsStore& settings, std::string_view section,
                            const PositionedWindow& window) {
    const bool maximized = window.isMaximized();
    const bool minimized = window.isMinimized();
    SectionChanges changes(section);
    // Both flags are written in every state, which is what hasSavedWindowPosition and
    // fetchWindowPosition look for.
    changes.flag(kMaximize, maximized, FlagSpelling::YesNo)
        .flag(kMinimize, minimized, FlagSpelling::YesNo);
    // Writes a key or removes it, so a value from an earlier state never stays behind, for example
    // a size saved before the window was maximised.
    const auto set = [&](std::string_view key, bool keep, int value) {
        if (keep) {
            changes.integer(key, value);
        } else {
            changes.remove(key);
        }
    };
    const WindowPlacement p = window.placement();
    const bool keepPosition = !maximized && !minimized;
    const bool keepSize = keepPosition && window.isResizable();
    set(kXPos, keepPosition, p.x);
    set(kYPos, keepPosition, p.y);
    set(kWidth, keepSize, p.width);
    set(kHeight, keepSize, p.height);
    const std::optional<WindowPlacement> pixels = window.pixelPlacement();
    const bool inPixels = pixels.has_value();
    // The zeros from value_or are never stored: without pixels every pixel key is removed.
    const WindowPlacement px = pixels.value_or(WindowPlacement{});
    set(kXPixels, keepPosition && inPixels, px.x);
    set(kYPixels, keepPosition && inPixels, px.y);
    set(kWidthPixels, keepSize && inPixels, px.width);
    set(kHeightPixels, keepSize && inPixels, px.height);
    // Every change goes out in one write, whose outcome is the result.
    return changes.apply(settings);
}

bool hasSavedWindowPosition(const SettingsStore& settings, std::string_view section) {
    return SettingsSection(settings, section).has(kMaximize);
}

void fetchWindowPosition(const SettingsStore& settings, std::string_view section,
                         PositionedWindow& window) {
    const SettingsSection saved(settings, section);
    const auto maximize = saved.flag(kMaximize);
    if (!maximize) return;
    const bool maximizeYes = *maximize;

    // Un-maximise first, so the move and resize below act on the normal window.
    if (window.isMaximized() && !maximizeYes) window.setMaximized(false);
    const auto w = saved.integer(kWidth);
    const auto h = saved.integer(kHeight);
    // A size is used only for a resizable window and only when both saved values are positive.
    const bool sized = window.isResizable() && w && h && *w > 0 && *h > 0;
    auto x = saved.integer(kXPos);
    auto y = saved.integer(kYPos);
    if (x && y) {
        if (const auto area = window.visibleArea()) {
            // The clamp uses the width the window will have: the saved one when it is about to be
            // resized, otherwise its current one.
            const int width = sized ? *w : window.placement().width;
            std::tie(*x, *y) = withTitleBarIn(*x, *y, width, *area);
        }
    }
    const auto exact =
        exactPlacement(saved, window, x && y ? std::optional(std::pair(*x, *y)) : std::nullopt,
                       sized ? std::optional(std::pair(*w, *h)) : std::nullopt);
    if (exact) {
        // The pixel placement already matches both the adjusted position and any size, so moveTo
        // and resizeTo are skipped.
        window.placeInPixels(*exact, sized);
    } else {
        if (x && y) window.moveTo(*x, *y);
        if (sized) window.resizeTo(*w, *h);
    }
    if (maximizeYes && !window.isMaximized()) window.setMaximized(true);
    // A missing "Minimize" reads as false, restoring a non-minimised window.
    window.setMinimized(saved.flag(kMinimize, false));
}

}  // namespace ntx
