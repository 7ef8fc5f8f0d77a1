#pragma once
// Saving and restoring a window's place in the settings file, under the section named
// after the window's procedure ("BrowseBirthdays").
//
// Keys: "Maximize" and "Minimize" ("Yes" or "No"), "XPos" and "YPos", and "Width" and
// "Height" only for a window the user can resize. Positions and sizes are whole numbers in
// the window's own units (dialog units), as the window reports and takes them. Beside them
// the same place in pixels ("XPixels", "YPixels", "WidthPixels", "HeightPixels"), so that
// a window comes back to the pixel rather than to the nearest dialog unit; the pixels are
// used only while they still round to the units saved (another program may have changed
// those).
//
// The position is that of the window's outer edge (its frame, with the title bar the window
// manager draws) and the size that of its inside, both as saved and as restored, so a window
// comes back exactly where it was left however thick its frame is.

#include <optional>
#include <string_view>

#include "platform/settings/SettingsStore.h"

namespace ntx {

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// What the position rules need of a window. The desktop adapter wraps a real window; tests
// use a plain object.
class PositionedWindow {
  public:
    virtual ~PositionedWindow() = default;
    [[nodiscard]] virtual bool isMaximized() const = 0;
    [[nodiscard]] virtual bool isMinimized() const = 0;
    [[nodiscard]] virtual bool isResizable() const = 0;
    // Outer position and inner size of the window in its normal (neither maximised nor
    // minimised) state.
    [[nodiscard]] virtual WindowPlacement placement() const = 0;
    // The area the window's title bar must lie in (the screen's work area for a window of
    // its own, the frame's client area for a child window); nothing when unknown.
    [[nodiscard]] virtual std::optional<WindowPlacement> visibleArea() const {
        return std::nullopt;
    }
    // The same placement in the screen's pixels, for a window whose units are coarser than
    // pixels; nothing where the units are all there is.
    [[nodiscard]] virtual std::optional<WindowPlacement> pixelPlacement() const {
        return std::nullopt;
    }
    // The units a placement in pixels rounds to.
    [[nodiscard]] virtual WindowPlacement unitsOf(const WindowPlacement& pixels) const {
        return pixels;
    }
    // Moves the window to a position in pixels and, when `sized`, gives it that size.
    virtual void placeInPixels(const WindowPlacement& /*pixels*/, bool /*sized*/) {}
    virtual void moveTo(int x, int y) = 0;
    virtual void resizeTo(int width, int height) = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual void setMinimized(bool minimized) = 0;
};

// Saves the window's state: "Maximize" and "Minimize"; then, for a maximised or minimised
// window, removes the position and size keys; otherwise writes "XPos" and "YPos", and
// "Width" and "Height" when the window can be resized (removing them when it cannot).
// Fails when the settings file could not be written.
Status updateWindowPosition(SettingsStore& settings, std::string_view section,
                            const PositionedWindow& window);

// True when a state was ever saved for the window: its "Maximize" key is there.
[[nodiscard]] bool hasSavedWindowPosition(const SettingsStore& settings, std::string_view section);

// Restores a saved state. A section whose "Maximize" is neither yes nor no (never written,
// the key deleted, or another word; see SettingsSection for the spellings read) changes
// nothing, so the window keeps its designed place.
// Otherwise: un-maximise when "Maximize" is "No"; move to "XPos", "YPos"; size a resizable
// window to "Width", "Height"; maximise when "Maximize" is "Yes"; minimise according to
// "Minimize". A position or size that is missing or not a whole number is left as it is.
// A saved position that would put the title bar out of the visible area (a screen that has
// since become smaller, a monitor no longer there) is moved back into it.
void fetchWindowPosition(const SettingsStore& settings, std::string_view section,
                         PositionedWindow& window);

}  // namespace ntx
