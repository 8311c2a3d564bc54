#include "double_click_guard.h"

namespace temarik {

bool DoubleClickGuard::Takes(const std::optional<PointerPress>& press) const {
    if (!press || !swappedBy_ || press->pointer != swappedBy_->pointer) return true;
    if (press->sequence != swappedBy_->sequence + 1) return true;
    const double since = press->downAtMs - swappedBy_->downAtMs;
    // A clock that went back (a face's timestamps wrapped) proves nothing:
    // the press is taken.
    return since < 0 || since >= press->doubleClickMs;
}

}  // namespace temarik
