// SPDX-License-Identifier: GPL-3.0-or-later
// A form's window as an OLE drop target: a URL dragged from a browser's
// address bar or a link, or a text, dropped anywhere on the window goes to
// the form (Form::Drop). Files are refused, and the cursor says so.
#pragma once

#include <windows.h>

#include <ole2.h>

#include <optional>
#include <string>

#include "controls/form.h"

namespace korvel::winview {

// What a drop offers of the forms the form takes, the address before a
// text: the shell's URL in UTF-16 (UniformResourceLocatorW) or in the ANSI
// code page (UniformResourceLocator), else CF_UNICODETEXT. Nothing for
// files (CF_HDROP), whatever else they offer.
std::optional<controls::Dropped> DroppedFrom(IDataObject& data);

// A COM object ends through Release, never through a delete of its
// interface, whose destructor is therefore not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DropTarget final : public IDropTarget {
 public:
  explicit DropTarget(controls::Form& form) : form_(form) {}
  DropTarget(const DropTarget&) = delete;
  DropTarget& operator=(const DropTarget&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  // The window owns the target: the counts only keep OLE's books.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys,
                                      POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point,
                                     DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                 DWORD* effect) override;

 private:
  // A copy when the source allows it, else a link; none for what the
  // form does not take.
  static DWORD EffectFor(bool takes, DWORD allowed);

  controls::Form& form_;
  bool offered_ = false;  // the drag over the window offers what it takes
};
#pragma GCC diagnostic pop

}  // namespace korvel::winview
