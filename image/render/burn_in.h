#pragma once

#include <span>

#include "image/render/render_request.h"

namespace zolpren {

/// Draws the visible overlay planes of `request` into its rendered frame, later ones over earlier
/// ones, with values that stay within the output depth. Exists for the three output types.
template <typename Out>
void burnInOverlays(std::span<Out> frame, const DiRenderRequest& request);

}  // namespace zolpren
