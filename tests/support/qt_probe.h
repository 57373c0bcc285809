// SPDX-License-Identifier: GPL-3.0-or-later
// The probe of the Qt renderer: it reads the widgets and drives them with
// Qt's own mouse and key events, which go through the widgets' event
// handlers as a user's do.
#pragma once

#include <functional>
#include <memory>

#include "controls/form.h"
#include "view/form_view.h"
#include "view_probe.h"

namespace korvel::testing {

// Probes the window of a renderer the caller keeps.
std::unique_ptr<ViewProbe> ProbeOf(const view::FormView& view);

// A ShowForm of the Qt renderer.
std::unique_ptr<ViewProbe> ShowWithQt(controls::Form& form,
                                      std::function<void()> beep,
                                      controls::FormRenderer::Pages pages);

}  // namespace korvel::testing
