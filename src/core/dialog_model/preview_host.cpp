/*
 * Forwards the requests that are set; a preview holding false still counts and reaches the host.
 */
#include "core/dialog_model/preview_host.h"

namespace mokemoke {

void carry_out(const HostRequests& requests, PreviewHost& host) {
    if (requests.draw_mode) host.set_draw_mode(*requests.draw_mode);
    if (requests.preview) host.set_preview(*requests.preview);
    if (requests.trail_length_changed) host.trail_length_changed();
}

}  // namespace mokemoke
