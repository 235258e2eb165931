#include "platform/controllers/DimmingView.h"

namespace ui {

void DimmingView::touchesBegan(const TouchSet&, const Event*) {
    // Copy: the handler may end the presentation and with it this view.
    if (auto handler = tapHandler_) handler();
}

}  // namespace ui
