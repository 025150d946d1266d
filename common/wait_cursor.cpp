/*
 * Holds the installed view in an atomic pointer; a WaitCursor keeps the view only when its Begin
 * returned true, so End matches it.
 */
#include "common/wait_cursor.h"

#include <atomic>

namespace {

std::atomic<TBusyView*> installed{nullptr};

} // namespace

void SetBusyView(TBusyView* view) {
    installed = view;
}

bool BusyShown() {
    const TBusyView* view = installed;
    return view && view->Shown();
}

WaitCursor::WaitCursor() {
    TBusyView* view = installed;
    if (view && view->Begin()) view_ = view;
}

WaitCursor::~WaitCursor() {
    if (view_) view_->End();
}
