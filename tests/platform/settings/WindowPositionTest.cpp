/*
 * Tests updateWindowPosition and fetchWindowPosition, which save and restore window positions
 * through a SettingsStore. The fake windows implement PositionedWindow. FakeWindow logs each call
 * a restore makes, PixelWindow adds a pixel placement at twice the unit scale, and DecoratedWindow
 * reports its frame's corner while sizing its inside, with an optional visible area. The tests
 * check which keys a save leaves, which calls a restore makes for each saved state, exact round
 * trips, and how a window off the visible area is brought back.
 */
#include "platform/settings/WindowPosition.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "support/TempFolder.h"

namespace ntx {
namespace {

// A window that keeps its state and logs what the rules asked of it.
class FakeWindow : public PositionedWindow {
  public:
    // Starts at 10,20 sized 300x200; the state switches change only through setMaximized and
    // setMinimized.
    FakeWindow(bool resizable, bool maximized = false, bool minimized = false)
        : resizable_(resizable), maximized_(maximized), minimized_(minimized) {}
    bool isMaximized() const override { return maximized_; }
    bool isMinimized() const override { return minimized_; }
    bool isResizable() const override { return resizable_; }
    WindowPlacement placement() const override { return placement_; }
    void moveTo(int x, int y) override {
        placement_.x = x;
        placement_.y = y;
        log("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void resizeTo(int width, int height) override {
        placement_.width = width;
        placement_.height = height;
        log("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void setMaximized(bool on) override {
        maximized_ = on;
        log(on ? "maximise" : "unmaximise");
    }
    // Only minimising is logged, so a logged "minimise" shows exactly when a restore minimised.
    void setMinimized(bool on) override {
        minimized_ = on;
        if (on) log("minimise");
    }
    // Calls are joined with "; " in the order made, so tests compare their order as well as their
    // content.
    void log(const std::string& s) { calls += (calls.empty() ? "" : "; ") + s; }

    WindowPlacement placement_{10, 20, 300, 200};
    std::string calls;

  private:
    bool resizable_, maximized_, minimized_;
};

class WindowPositions : public ::testing::Test {
  protected:
    void SetUp() override { store.open(folder / "NTX.ini"); }
    // The keys of a section as "key=value" lines in a fixed order.
    std::string section(const std::string& name) {
        std::string out;
        // Only these six keys, in this order and each followed by a space; XPixels and any other
        // key are left out.
        for (const char* key : {"Maximize", "Minimize", "XPos", "YPos", "Width", "Height"}) {
            if (auto v = store.fetchValue(name, key)) out += std::string(key) + "=" + *v + " ";
        }
        return out;
    }
    void write(const std::string& name, const std::map<std::string, std::string>& keys) {
        for (const auto& [k, v] : keys) EXPECT_TRUE(store.updateValue(name, k, v));
    }
    test::TempFolder folder;
    SettingsStore store;
};

TEST_F(WindowPositions, Saving) {
    struct Case {
        const char* name;
        bool resizable, maximized, minimized;
        std::string expected;
    };
    // A resizable normal window saves all six keys and a fixed one saves no size; a maximised or
    // minimised window saves only the two switches.
    const Case cases[] = {
        {"normal, resizable", true, false, false,
         "Maximize=No Minimize=No XPos=10 YPos=20 Width=300 Height=200 "},
        {"normal, fixed size", false, false, false, "Maximize=No Minimize=No XPos=10 YPos=20 "},
        {"maximised", true, true, false, "Maximize=Yes Minimize=No "},
        {"minimised", true, false, true, "Maximize=No Minimize=Yes "},
        {"minimised fixed", false, false, true, "Maximize=No Minimize=Yes "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys left from an earlier save go when they no longer apply.
        write("Win", {{"XPos", "1"}, {"YPos", "2"}, {"Width", "3"}, {"Height", "4"}});
        const FakeWindow w(c.resizable, c.maximized, c.minimized);
        EXPECT_TRUE(updateWindowPosition(store, "Win", w));
        EXPECT_EQ(section("Win"), c.expected);
    }
}

// A window whose units are two pixels: the place in pixels comes back exactly while it
// still rounds to the saved units, and the units win once another program changed them.
TEST_F(WindowPositions, PixelsComeBackExactlyWhileTheyMatchTheUnits) {
    struct PixelWindow : FakeWindow {
        PixelWindow() : FakeWindow(true) {}
        std::optional<WindowPlacement> pixelPlacement() const override { return pixels; }
        // Units are pixels halved with integer division, so pixels 21,41 601x401 become units
        // 10,20 300x200.
        WindowPlacement unitsOf(const WindowPlacement& p) const override {
            return {p.x / 2, p.y / 2, p.width / 2, p.height / 2};
        }
        WindowPlacement placement() const override { return unitsOf(pixels); }
        void placeInPixels(const WindowPlacement& p, bool sized) override {
            log("pixels " + std::to_string(p.x) + "," + std::to_string(p.y) +
                (sized ? " " + std::to_string(p.width) + "x" + std::to_string(p.height) : ""));
        }
        WindowPlacement pixels{21, 41, 601, 401};
    };
    const PixelWindow left;
    ASSERT_TRUE(updateWindowPosition(store, "Win", left));
    EXPECT_EQ(section("Win"), "Maximize=No Minimize=No XPos=10 YPos=20 Width=300 Height=200 ");
    EXPECT_EQ(store.fetchValue("Win", "XPixels"), "21");

    PixelWindow again;
    fetchWindowPosition(store, "Win", again);
    // The saved units still equal the pixels halved, so the exact pixels, 21 rather than 20, are
    // placed in one call along with the size.
    EXPECT_EQ(again.calls, "pixels 21,41 601x401");

    EXPECT_TRUE(store.updateValue("Win", "XPos", "50"));
    PixelWindow moved;
    fetchWindowPosition(store, "Win", moved);
    // XPos 50 no longer matches XPixels 21 halved (10), so the saved units are used through moveTo
    // and resizeTo.
    EXPECT_EQ(moved.calls, "move 50,20; size 300x200");
}

TEST_F(WindowPositions, Restoring) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> saved;
        bool resizable, startsMaximized;
        std::string calls;
    };
    const std::map<std::string, std::string> normal{{"Maximize", "No"}, {"Minimize", "No"},
                                                    {"XPos", "40"},     {"YPos", "-5"},
                                                    {"Width", "500"},   {"Height", "250"}};
    auto with = [&](std::map<std::string, std::string> m, const std::string& k,
                    const std::string& v) {
        m[k] = v;
        return m;
    };
    // A missing or garbled Maximize restores nothing. A fixed window is only moved, one that opens
    // maximised is unmaximised first, and a maximised one is only maximised. A minimised one is
    // placed before it is minimised, and a letter O in XPos together with a width of 0 restores
    // nothing.
    const Case cases[] = {
        {"never written", {}, true, false, ""},
        {"Maximize deleted", with({{"XPos", "40"}, {"YPos", "50"}}, "Minimize", "Yes"), true, false,
         ""},
        {"Maximize garbled", with(normal, "Maximize", "maybe"), true, false, ""},
        {"normal, resizable", normal, true, false, "move 40,-5; size 500x250"},
        {"normal, fixed size", normal, false, false, "move 40,-5"},
        {"was normal, opens maximised", normal, true, true, "unmaximise; move 40,-5; size 500x250"},
        {"maximised", {{"Maximize", "Yes"}, {"Minimize", "No"}}, true, false, "maximise"},
        {"maximised, opens maximised", {{"Maximize", "Yes"}, {"Minimize", "No"}}, true, true, ""},
        {"minimised", with(normal, "Minimize", "Yes"), true, false,
         "move 40,-5; size 500x250; minimise"},
        {"bad numbers", with(with(normal, "XPos", "4O"), "Width", "0"), true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys each round so earlier cases leave nothing behind; deleting an absent key
        // still succeeds, as the first round shows.
        EXPECT_TRUE(store.deleteValue("Win", "Maximize"));
        EXPECT_TRUE(store.deleteValue("Win", "Minimize"));
        for (const char* k : {"XPos", "YPos", "Width", "Height"}) {
            EXPECT_TRUE(store.deleteValue("Win", k));
        }
        write("Win", c.saved);
        FakeWindow w(c.resizable, c.startsMaximized);
        fetchWindowPosition(store, "Win", w);
        EXPECT_EQ(w.calls, c.calls);
    }
}

TEST_F(WindowPositions, ClosedMaximisedReopensMaximisedWithoutItsNormalPlace) {
    FakeWindow closing(true);
    closing.moveTo(70, 80);
    // Saving first as normal and then as maximised drops the normal place, so the reopened window
    // is only maximised and keeps its starting 10,20 300x200.
    ASSERT_TRUE(updateWindowPosition(store, "BrowseBirthdays", closing));
    closing.setMaximized(true);
    ASSERT_TRUE(updateWindowPosition(store, "BrowseBirthdays", closing));
    EXPECT_TRUE(store.close());
    store.open(folder / "NTX.ini");
    FakeWindow opening(true);
    fetchWindowPosition(store, "BrowseBirthdays", opening);
    EXPECT_EQ(opening.calls, "maximise");
    EXPECT_EQ(opening.placement(), (WindowPlacement{10, 20, 300, 200}));
}

// A window the way a window manager shows it: a frame with a title bar around the inside.
// Moving places the frame's corner; the inside is what is sized.
class DecoratedWindow : public PositionedWindow {
  public:
    // The frame adds 3 at the side and 14 at the top; placement and moveTo use the frame's corner,
    // while resizeTo sizes the inside.
    static constexpr int kBorder = 3, kTitle = 14;
    bool isMaximized() const override { return false; }
    bool isMinimized() const override { return false; }
    bool isResizable() const override { return true; }
    WindowPlacement placement() const override {
        // An inside at 123,245 reports 120,231, and moveTo(120,231) puts the inside back at
        // 123,245.
        return {inside.x - kBorder, inside.y - kTitle, inside.width, inside.height};
    }
    std::optional<WindowPlacement> visibleArea() const override { return screen; }
    void moveTo(int x, int y) override {
        inside.x = x + kBorder;
        inside.y = y + kTitle;
    }
    void resizeTo(int width, int height) override {
        inside.width = width;
        inside.height = height;
    }
    void setMaximized(bool) override {}
    void setMinimized(bool) override {}

    WindowPlacement inside{50, 60, 400, 300};  // where the inside is on the screen
    std::optional<WindowPlacement> screen;
};

TEST_F(WindowPositions, ADecoratedWindowComesBackExactlyWhereItWasLeft) {
    DecoratedWindow left;
    left.inside = {123, 245, 401, 299};
    ASSERT_TRUE(updateWindowPosition(store, "UpdateBirthdays", left));
    const std::string saved = section("UpdateBirthdays");
    // Over five rounds of restoring and saving, the inside does not move and the saved keys do not
    // change, so the frame offset does not build up.
    for (int opening = 0; opening < 5; ++opening) {
        DecoratedWindow w;
        fetchWindowPosition(store, "UpdateBirthdays", w);
        EXPECT_EQ(w.inside, left.inside);
        ASSERT_TRUE(updateWindowPosition(store, "UpdateBirthdays", w));
        EXPECT_EQ(section("UpdateBirthdays"), saved);
    }
}

TEST_F(WindowPositions, ATitleBarOutOfTheVisibleAreaIsBroughtBackIntoIt) {
    struct Case {
        const char* name;
        int x, y;
        int expectedX, expectedY;
    };
    // Screen 0,0 640x400; the window is 400 wide.
    const Case cases[] = {
        {"inside", 100, 50, 100, 50},
        {"below the bottom", 100, 900, 100, 388},
        {"above the top", 100, -30, 100, 0},
        {"right of the screen", 2000, 50, 600, 50},
        {"left of the screen, a grip still showing", -350, 50, -350, 50},
        {"left of the screen", -1000, 50, -360, 50},
    };
    // The expected places keep 40 of the 400 width on screen at either side (600 and -360), and
    // -350 is left alone because 50 still shows. A top above 0 comes down to 0, and a top at 900
    // comes up to 388.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("Win", {{"Maximize", "No"},
                      {"Minimize", "No"},
                      {"XPos", std::to_string(c.x)},
                      {"YPos", std::to_string(c.y)},
                      {"Width", "400"},
                      {"Height", "300"}});
        DecoratedWindow w;
        // visibleArea reports the screen 0,0 640x400 for the restore to bring the window back
        // into.
        w.screen = WindowPlacement{0, 0, 640, 400};
        fetchWindowPosition(store, "Win", w);
        EXPECT_EQ(w.placement().x, c.expectedX);
        EXPECT_EQ(w.placement().y, c.expectedY);
    }
}

}  // namespace
}  // namespace ntx
