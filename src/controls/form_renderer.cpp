// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form_renderer.h"

#include <stdexcept>

#include "controls/notebook.h"

namespace korvel::controls {
namespace {

// The page the notebook shows; none while it has no pages.
Control* ShownPage(const Control& notebook) {
  const std::vector<Control*>& pages = notebook.children();
  const std::size_t index =
      static_cast<const TabbedNotebook&>(notebook).page_index();
  return index < pages.size() ? pages[index] : nullptr;
}

// Every property, in the order a new stand-in takes them on; kVisible last,
// as it is left out for a control that is shown.
constexpr Property kAllProperties[] = {
    Property::kPlace,   Property::kFont, Property::kCaption,
    Property::kItems,   Property::kText, Property::kChecked,
    Property::kColour,  Property::kPage, Property::kSelection,
    Property::kEnabled, Property::kHint, Property::kVisible,
};

}  // namespace

FormRenderer::~FormRenderer() { Stop(); }

void FormRenderer::Start(bool build_when_shown, Pages pages) {
  pages_ = pages;
  if (!build_when_shown || form_.visible()) Build();
  observer_ = form_.AddObserver([this](Control& control, Property property) {
    Follow(control, property);
  });
  form_.SetModalRunner([this](Form&) { RunModal(); });
}

void FormRenderer::Stop() {
  if (!observer_) return;
  form_.SetModalRunner(nullptr);
  form_.RemoveObserver(*observer_);
  observer_.reset();
}

std::vector<Control*> FormRenderer::MakingOrder(
    const Control& container) const {
  return container.children();
}

// Changes the model reports while the window is being built are passed
// over: the controls are made as the model is by then, as they are for a
// window built before the renderer follows its form.
void FormRenderer::Build() {
  building_ = true;
  MakeWindow();
  // The window's font first, as a container's (see BuildContainer).
  MirrorWindow(Property::kFont);
  BuildChildren(form_);
  FinishWindow();
  for (Property property : {Property::kCaption, Property::kPlace,
                            Property::kPosition, Property::kEnabled}) {
    MirrorWindow(property);
  }
  built_ = true;
  if (form_.visible()) MirrorWindow(Property::kVisible);
}

void FormRenderer::BuildChildren(const Control& container) {
  for (Control* child : MakingOrder(container)) Build(*child);
}

void FormRenderer::Build(Control& control) {
  switch (control.kind()) {
    case Kind::kTabbedNotebook:
      BuildNotebook(control);
      return;
    case Kind::kGroupBox:
    case Kind::kPanel:
    case Kind::kPage:
      BuildContainer(control);
      return;
    case Kind::kMainMenu:
      MakeMenu(control);
      return;
    case Kind::kPopupMenu:
      // Made when it first opens.
      return;
    case Kind::kMenuItem:
    case Kind::kForm:
      throw std::logic_error(control.name() + " cannot stand there");
    default:
      Make(control);
      MirrorAll(control);
      return;
  }
}

// Every page has its tab; a page's controls are made when it is first
// shown, unless every page's are made at once.
void FormRenderer::BuildNotebook(Control& notebook) {
  Make(notebook);
  // The tabs are laid out once, in their own font.
  MirrorAll(notebook);
  const Control* shown =
      pages_ == Pages::kShown ? ShownPage(notebook) : nullptr;
  for (Control* page : notebook.children()) {
    Make(*page);
    MirrorAll(*page);
    if (shown && page != shown) continue;
    BuildChildren(*page);
    built_pages_.insert(page);
  }
  MirrorControl(notebook, Property::kPage);
}

// The page is still hidden: its controls show with it.
void FormRenderer::BuildShownPage(const Control& notebook) {
  Control* page = ShownPage(notebook);
  if (!page || !built_pages_.insert(page).second) return;
  BuildChildren(*page);
  FinishPage(*page);
}

// The container shows its font and state before its controls are made,
// which take them on as they are made instead of being told afterwards.
void FormRenderer::BuildContainer(Control& container) {
  Make(container);
  MirrorAll(container);
  BuildChildren(container);
}

void FormRenderer::MirrorAll(Control& control) {
  std::span<const Property> properties = kAllProperties;
  // A stand-in shows with its window unless its control is hidden.
  if (control.visible()) properties = properties.first(properties.size() - 1);
  MirrorNew(control, properties);
}

void FormRenderer::Follow(Control& control, Property property) {
  if (!built_) {
    if (!building_ && &control == &form_ && property == Property::kVisible &&
        form_.visible()) {
      Build();
    }
    return;
  }
  if (&control == &form_) {
    MirrorWindow(property);
  } else {
    if (property == Property::kPage &&
        control.kind() == Kind::kTabbedNotebook) {
      BuildShownPage(control);
    }
    if (!MirrorControl(control, property)) return;
  }
  // A control without a font of its own shows its container's.
  if (property == Property::kFont) MirrorDescendants(control, property);
}

void FormRenderer::MirrorDescendants(const Control& control,
                                     Property property) {
  for (Control* child : control.children()) {
    MirrorControl(*child, property);
    MirrorDescendants(*child, property);
  }
}

}  // namespace korvel::controls
