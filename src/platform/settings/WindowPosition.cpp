#include "platform/settings/WindowPosition.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/format/Text.h"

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

std::string yesNo(bool b) {
    return b ? "Yes" : "No";
}

bool isWord(const std::optional<std::string>& value, std::string_view word) {
    return value && compareNoCase(*value, word) == 0;
}

std::optional<int> wholeNumber(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    int n = 0;
    const char* end = value->data() + value->size();
    const auto [ptr, ec] = std::from_chars(value->data(), end, n);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return n;
}

// The part of a window that must stay in the visible area: the title bar's height and enough
// of its width to take hold of, in dialog units.
constexpr int kTitleHeight = 12;
constexpr int kGripWidth = 40;

// The position moved so that the window's title bar lies within `area`.
std::pair<int, int> withTitleBarIn(int x, int y, int width, const WindowPlacement& area) {
    const int right = area.x + area.width;
    const int bottom = area.y + area.height;
    x = std::max(std::min(x, right - kGripWidth), area.x - std::max(width - kGripWidth, 0));
    y = std::max(std::min(y, bottom - kTitleHeight), area.y);
    return {x, y};
}

// The saved place in pixels, when it is there and still rounds to the saved units (the
// position as it will be restored, and the size when the window is sized).
std::optional<WindowPlacement> exactPlacement(const SettingsStore& settings,
                                              std::string_view section,
                                              const PositionedWindow& window,
                                              std::optional<std::pair<int, int>> at,
                                              std::optional<std::pair<int, int>> size) {
    if (!at) return std::nullopt;
    const auto read = [&](std::string_view key) {
        return wholeNumber(settings.fetchValue(section, key));
    };
    const auto x = read(kXPixels);
    const auto y = read(kYPixels);
    if (!x || !y) return std::nullopt;
    WindowPlacement px{*x, *y, 0, 0};
    if (size) {
        const auto w = read(kWidthPixels);
        const auto h = read(kHeightPixels);
        if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
        px.width = *w;
        px.height = *h;
    }
    const WindowPlacement units = window.unitsOf(px);
    if (units.x != at->first || units.y != at->second) return std::nullopt;
    if (size && (units.width != size->first || units.height != size->second)) return std::nullopt;
    return px;
}

}  // namespace

Status updateWindowPosition(SettingsStore& settings, std::string_view section,
                            const PositionedWindow& window) {
    const std::string s(section);
    const bool maximized = window.isMaximized();
    const bool minimized = window.isMinimized();
    std::vector<SettingChange> changes{{s, std::string(kMaximize), yesNo(maximized)},
                                       {s, std::string(kMinimize), yesNo(minimized)}};
    const auto set = [&](std::string_view key, std::optional<int> v) {
        changes.push_back(
            {s, std::string(key), v ? std::optional(std::to_string(*v)) : std::nullopt});
    };
    const WindowPlacement p = window.placement();
    const bool keepPosition = !maximized && !minimized;
    const bool keepSize = keepPosition && window.isResizable();
    set(kXPos, keepPosition ? std::optional(p.x) : std::nullopt);
    set(kYPos, keepPosition ? std::optional(p.y) : std::nullopt);
    set(kWidth, keepSize ? std::optional(p.width) : std::nullopt);
    set(kHeight, keepSize ? std::optional(p.height) : std::nullopt);
    const std::optional<WindowPlacement> px = window.pixelPlacement();
    const bool pixelPosition = keepPosition && px.has_value();
    const bool pixelSize = keepSize && px.has_value();
    set(kXPixels, pixelPosition ? std::optional(px->x) : std::nullopt);
    set(kYPixels, pixelPosition ? std::optional(px->y) : std::nullopt);
    set(kWidthPixels, pixelSize ? std::optional(px->width) : std::nullopt);
    set(kHeightPixels, pixelSize ? std::optional(px->height) : std::nullopt);
    return settings.apply(changes);
}

void fetchWindowPosition(const SettingsStore& settings, std::string_view section,
                         PositionedWindow& window) {
    const auto read = [&](std::string_view key) { return settings.fetchValue(section, key); };
    const auto maximize = read(kMaximize);
    const bool maximizeYes = isWord(maximize, "Yes");
    if (!maximizeYes && !isWord(maximize, "No")) return;

    if (window.isMaximized() && !maximizeYes) window.setMaximized(false);
    const auto w = wholeNumber(read(kWidth));
    const auto h = wholeNumber(read(kHeight));
    const bool sized = window.isResizable() && w && h && *w > 0 && *h > 0;
    auto x = wholeNumber(read(kXPos));
    auto y = wholeNumber(read(kYPos));
    if (x && y) {
        if (const auto area = window.visibleArea()) {
            const int width = sized ? *w : window.placement().width;
            std::tie(*x, *y) = withTitleBarIn(*x, *y, width, *area);
        }
    }
    const auto exact = exactPlacement(settings, section, window,
                                      x && y ? std::optional(std::pair(*x, *y)) : std::nullopt,
                                      sized ? std::optional(std::pair(*w, *h)) : std::nullopt);
    if (exact) {
        window.placeInPixels(*exact, sized);
    } else {
        if (x && y) window.moveTo(*x, *y);
        if (sized) window.resizeTo(*w, *h);
    }
    if (maximizeYes && !window.isMaximized()) window.setMaximized(true);
    window.setMinimized(isWord(read(kMinimize), "Yes"));
}

}  // namespace ntx
