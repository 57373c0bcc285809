// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the shell behind it, after a start with a full
// korvel.ini, shown by a renderer that builds only the shown page, against
// the same start built whole. A renderer's test program instantiates them:
//   INSTANTIATE_TEST_SUITE_P(Win32, ShownPagesTest,
//                            ::testing::Values(Renderer{"Win32", &Show}),
//                            RendererName);
#pragma once

#include <gtest/gtest.h>

#include "view_cases.h"
#include "view_probe.h"

namespace korvel::testing {

class ShownPagesTest : public ::testing::TestWithParam<Renderer> {};

}  // namespace korvel::testing
