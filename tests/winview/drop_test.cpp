// SPDX-License-Identifier: GPL-3.0-or-later
// Drops on a form's window, made for real: the test is the drag's source
// and runs OLE's own drag loop (DoDragDrop) with the cursor over one of the
// window's controls, which finds the window's registered drop target as a
// browser's drag would.
#include <windows.h>

#include <ole2.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/form.h"
#include "controls/text.h"
#include "winview/form_window.h"

namespace korvel::winview {
namespace {

// COM objects end through Release, never through a delete of the
// interface, whose destructor is therefore not virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Offers each format's bytes in global memory, as a browser's drag does.
class DataObject final : public IDataObject {
 public:
  explicit DataObject(std::map<CLIPFORMAT, std::string> formats)
      : formats_(std::move(formats)) {}

  // Hands out the same pointer without counting a reference, since AddRef below keeps no count. An
  // unknown interface leaves null in the out parameter, as COM requires.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_IDataObject) {
      *out = static_cast<IDataObject*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the test's stack and outlasts the drag, because DoDragDrop returns only
  // when the drag is over. The constant answer means Release can never delete it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // Checks the format through QueryGetData first, so that the lookup by at() below finds its entry
  // and cannot throw through a COM call. Each call copies the bytes into a new block.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format,
                                    STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    const std::string& bytes = formats_.at(format->cfFormat);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::copy(bytes.begin(), bytes.end(),
              static_cast<char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    *medium = STGMEDIUM{};
    // The empty STGMEDIUM has a null pUnkForRelease, which gives the block to the receiver: its
    // ReleaseStgMedium frees the memory, and nothing here keeps the handle.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override {
    return E_NOTIMPL;
  }
  // The medium is tested as a bit mask, so a request that names several media passes if global
  // memory is among them. Aspect and index are not looked at.
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return formats_.contains(format->cfFormat) &&
                   (format->tymed & TYMED_HGLOBAL)
               ? S_OK
               : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*,
                                                  FORMATETC* out) override {
    // The interface requires a null target device here even when the call fails.
    out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override {
    return E_NOTIMPL;
  }
  // Without an enumerator a target cannot list what is offered; it has to ask for each format it
  // knows by QueryGetData or GetData.
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD,
                                          IEnumFORMATETC** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*,
                                    DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::map<CLIPFORMAT, std::string> formats_;
};

// Holds the button a few rounds, so that the target is entered, then lets
// go; records the cursors the target asked for.
class DropSource final : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_IDropSource) {
      *out = static_cast<IDropSource*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // Counts calls and ignores the real keys and buttons, since nobody holds a mouse. Calls 1, 2 and
  // 3 go on with the drag and call 4 drops, so the loop ends by itself.
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
    return ++rounds_ < 4 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    cursors.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

  std::vector<DWORD> cursors;

 private:
  int rounds_ = 0;
};

#pragma GCC diagnostic pop

// Windows gives the same number for the same name throughout a session, so the test and the drop
// target agree on it. Registered numbers lie from 0xC000 to 0xFFFF and fit the 16-bit CLIPFORMAT.
CLIPFORMAT Registered(const wchar_t* name) {
  return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
}

// Keeps the closing zero as part of the bytes, as clipboard text has it. With a two-byte wchar_t,
// "Ссылка" makes (6 + 1) * 2 = 14 bytes.
std::string Wide(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()),
                     (text.size() + 1) * sizeof(wchar_t));
}

struct DropCase {
  const char* name;
  std::map<CLIPFORMAT, std::string> offered;
  std::optional<std::string> form_gets;  // nothing: refused
};

// Googletest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class DropTest : public ::testing::TestWithParam<DropCase> {
 protected:
  // OLE has to be up on this thread before a drop target can be registered or a drag run, so it
  // comes before the window is made.
  DropTest() {
    OleInitialize(nullptr);
    form_.SetPlace({0, 0, 300, 100});
    form_.SetOnDrop([this](const controls::Dropped& dropped) {
      drops_.push_back(dropped);
    });
    form_.Add<controls::Edit>("Edit1", nullptr).SetPlace({10, 10, 200, 24});
    window_ = std::make_unique<FormWindow>(form_);
    form_.Show();
  }
  ~DropTest() override {
    // The window must go while OLE is still up. Left to the member's own destructor, it would go
    // after this body, and so after OleUninitialize.
    window_.reset();
    OleUninitialize();
  }

  // Declared before the window, which is built on it and must be gone before it.
  controls::Form form_{"Dropping"};
  std::vector<controls::Dropped> drops_;
  std::unique_ptr<FormWindow> window_;
};

TEST_P(DropTest, TheWindowTakesAUrlOrATextAndRefusesFiles) {
  // Over the edit box: the window takes drops for all its controls.
  RECT edit;
  // GetWindowRect answers in screen coordinates, which SetCursorPos takes too. Five pixels in from
  // the corner is inside the 200 by 24 box.
  GetWindowRect(window_->WindowOf(form_.Get<controls::Control>("Edit1")),
                &edit);
  SetCursorPos(edit.left + 5, edit.top + 5);
  DataObject data(GetParam().offered);
  DropSource source;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result =
      DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  // Stops here on an empty list, because back() below needs an element and Each() is satisfied by
  // no elements at all, so a refusal would pass untested.
  ASSERT_FALSE(source.cursors.empty()) << "the drag never reached a window";
  if (GetParam().form_gets) {
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(source.cursors.back(), static_cast<DWORD>(DROPEFFECT_COPY));
    // Exactly one drop, checked before drops_[0] is read.
    ASSERT_EQ(drops_.size(), 1u);
    EXPECT_EQ(drops_[0].text, GetParam().form_gets);
    EXPECT_EQ(drops_[0].uri_list, std::nullopt);
  } else {
    // A refusal is judged by the effect, the cursors and the missing drop; the result code is left
    // unchecked.
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    // The cursor says no all the way.
    EXPECT_THAT(source.cursors,
                ::testing::Each(static_cast<DWORD>(DROPEFFECT_NONE)));
    EXPECT_TRUE(drops_.empty());
  }
}

// The explicit length 22 keeps what follows the zero: 14 characters of address, the zero and 7 of
// garbage. A plain literal would stop at the zero, and the case would no longer show that the
// address ends there. The Files case offers a text as well, so the refusal comes from the files
// being present. The case names become part of the test names, so they hold letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropTest,
    ::testing::Values(
        DropCase{"BrowsersUrlBeforeItsText",
                 {{Registered(L"UniformResourceLocatorW"),
                   Wide(L"http://пример.рф/файл")},
                  {Registered(L"UniformResourceLocator"), "http://xn--/\0"},
                  {CF_UNICODETEXT, Wide(L"Ссылка")}},
                 "http://пример.рф/файл"},
        DropCase{"ShellsUrlInTheCodePage",
                 {{Registered(L"UniformResourceLocator"),
                   std::string("http://h/a%20b\0garbage", 22)}},
                 "http://h/a%20b"},
        DropCase{"TextAsItIs",
                 {{CF_UNICODETEXT, Wide(L"http://a/ \r\nhttp://b/")}},
                 "http://a/ \r\nhttp://b/"},
        DropCase{"Files",
                 {{CF_HDROP, std::string(32, '\0')},
                  {CF_UNICODETEXT, Wide(L"C:\\file.txt")}},
                 std::nullopt},
        DropCase{"NothingItTakes",
                 {{Registered(L"Korvel test bytes"), "abc"}},
                 std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace korvel::winview
