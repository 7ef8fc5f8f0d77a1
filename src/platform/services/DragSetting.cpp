/*
 * Reads and sets the show-contents-while-dragging switch, through SystemParametersInfoA on Windows
 * and elsewhere only in kept_, which starts true.
 */
#include "platform/services/DragSetting.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace ntx {

#ifdef _WIN32
bool SystemDragSetting::showContentsWhileDragging() const {
    BOOL on = FALSE;
    SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &on, 0);
    return on != FALSE;
}

void SystemDragSetting::setShowContentsWhileDragging(bool on) {
    // SPIF_UPDATEINIFILE saves the change in the user's profile, and SPIF_SENDCHANGE tells other
    // windows of it.
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, on ? 1 : 0, nullptr,
                          SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
}
#else
bool SystemDragSetting::showContentsWhileDragging() const {
    return kept_;
}

void SystemDragSetting::setShowContentsWhileDragging(bool on) {
    kept_ = on;
}
#endif

}  // namespace ntx
