/*
 * A child window that paints the core's timeline scene with GDI and turns mouse input into view
 * changes and bar callbacks. The setters store the source, shown logs, selection, playhead and
 * view. Scene() lays the strip out again only after Invalidate has cleared sceneValid_, but it
 * takes the selected bars and the playhead column afresh on every call, so those two setters
 * repaint without a new layout. WM_PAINT draws the scene into an off-screen bitmap. A press
 * captures the pointer: movement past a threshold in a zoomed view pans it, and a release without
 * a drag reports the bar under it. One callback-text tooltip covers the strip and is updated
 * whenever the pointer crosses to another bar.
 */
#include "app/win32/TimelineCanvas.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/win32/ControlFactory.h"
#include "app/win32/FrameProc.h"
#include "timeline/TimelineColours.h"

namespace mv::win {
namespace {

constexpr const wchar_t* kClass = L"MoltravescoTimeline";
constexpr double kZoomPerNotch = 1.25;  // one wheel notch
constexpr double kPanPerNotch = 60;     // columns
constexpr int kDragThreshold = 4;

// The colours are 0xRRGGBB, while COLORREF stores red in its low byte. For example 0x336699
// becomes RGB(0x33, 0x66, 0x99).
COLORREF Rgb(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void Fill(HDC dc, int x, int y, int w, int h, COLORREF colour) {
  // A zero or negative size draws nothing, which covers bands of no height.
  if (w <= 0 || h <= 0) return;
  SetDCBrushColor(dc, colour);
  const RECT r{x, y, x + w, y + h};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// `over` laid at alpha/255 on `under`.
COLORREF Blend(uint32_t under, uint32_t over, int alpha) {
  // Each channel moves alpha/255 of the way from under to over. For example, with alpha 48, under
  // 0 and over 255, the channel is 0 + 255 * 48 / 255 = 48.
  const auto mix = [&](int shift) {
    const int u = static_cast<int>((under >> shift) & 0xFF),
              o = static_cast<int>((over >> shift) & 0xFF);
    return static_cast<BYTE>(u + (o - u) * alpha / 255);
  };
  return RGB(mix(16), mix(8), mix(0));
}

// Maps a 16-bit sample onto the band, with positive values upward from the middle. For Top 0 and
// Bottom 100: mid 50, half 50, so 32767 gives 50 - 49 = 1 and -32768 gives 100, which Paint clamps
// to Bottom - 1. Half is at least 1, even for a band one pixel high.
int LevelY(const TimelineBand& band, int value) {
  const int mid = (band.Top + band.Bottom) / 2;
  const int half = std::max(1, band.Height() / 2);
  return mid - value * half / 32768;
}

}  // namespace

void TimelineCanvas::Register(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // CS_DBLCLKS is what makes the window get WM_LBUTTONDBLCLK at all.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);
}

TimelineCanvas::TimelineCanvas(HWND parent, int id, HFONT labelFont) : labelFont_(labelFont) {
  hwnd_ = CreateWindowExW(0, kClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          GetModuleHandleW(nullptr), this);
  // One tool over the whole strip; its text is asked for when it shows,
  // and the pointer moving to another bar shows it anew.
  tips_ = MakeTooltips(hwnd_);
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  // TTF_SUBCLASS lets the tooltip watch the strip's mouse messages itself.
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = hwnd_;
  info.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

TimelineCanvas::~TimelineCanvas() {
  if (IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

int TimelineCanvas::Width() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return r.right;
}

void TimelineCanvas::SetRecording(const TimelineSource& source) {
  source_ = source;
  shown_.assign(source.Shown.begin(), source.Shown.end());
  // Shown is pointed at the canvas's own copy, so the caller's list may go away after the call.
  source_.Shown = shown_;
  selected_.clear();
  playhead_.reset();
  view_ = FittedView(source_, Width());
  Invalidate();
}

void TimelineCanvas::SetShownLogs(std::vector<int> shown) {
  shown_ = std::move(shown);
  source_.Shown = shown_;
  Invalidate();
}

void TimelineCanvas::SetSelectedLogs(std::vector<int> logs) {
  // An unchanged selection skips the repaint. No relayout is needed either way, because Scene()
  // recomputes the selected bars on every call.
  if (logs == selected_) return;
  selected_ = std::move(logs);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TimelineCanvas::SetPlayhead(std::optional<int64_t> sample) {
  if (sample == playhead_) return;
  const std::optional<int> before = PlayheadColumn();
  playhead_ = sample;
  const std::optional<int> after = PlayheadColumn();
  // Only the two columns change.
  RECT r{};
  GetClientRect(hwnd_, &r);
  for (const std::optional<int>& x : {before, after}) {
    // A column that is not in view has nothing to redraw. If both columns are the same, the
    // playhead did not move on screen.
    if (!x || before == after) continue;
    const RECT column{*x, 0, *x + 1, r.bottom};
    InvalidateRect(hwnd_, &column, FALSE);
  }
}

void TimelineCanvas::SetView(const TimelineView& view) {
  view_ = view;
  Invalidate();
}

void TimelineCanvas::Invalidate() {
  sceneValid_ = false;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

std::optional<int> TimelineCanvas::PlayheadColumn() const {
  if (!playhead_ || view_.Empty()) return std::nullopt;
  const int x = view_.ColumnOf(*playhead_);
  // A playhead outside the visible columns is not drawn.
  if (x < 0 || x >= view_.Width()) return std::nullopt;
  return x;
}

const TimelineScene& TimelineCanvas::Scene() {
  if (!sceneValid_) {
    RECT r{};
    GetClientRect(hwnd_, &r);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, labelFont_);
    SIZE label{};
    // The layout gets the width of a widest-looking time label in the label font, plus one pixel,
    // along with its height.
    GetTextExtentPoint32W(dc, L"00:00:00", 8, &label);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    scene_ = LayoutScene(view_, source_, r.bottom, label.cx + 1, label.cy);
    sceneValid_ = true;
  }
  scene_.Selected = SelectedBars(scene_.Bars, selected_);
  scene_.PlayheadX = PlayheadColumn();
  return scene_;
}

int TimelineCanvas::LogAt(int x) { return HitTestBar(Scene().Bars, x); }

void TimelineCanvas::PointerAt(int x) {
  const int log = LogAt(x);
  // Staying on the same log leaves the tooltip alone. Leaving every bar (-1) hides it, and
  // reaching a new bar has it ask for its text again.
  if (log == tipLog_) return;
  tipLog_ = log;
  if (log < 0)
    SendMessageW(tips_, TTM_POP, 0, 0);
  else
    SendMessageW(tips_, TTM_UPDATE, 0, 0);
}

void TimelineCanvas::Paint(HDC dc) {
  const TimelineScene& s = Scene();
  Fill(dc, 0, 0, s.Width, s.Height, Rgb(kStripBackground));
  // The selection's shade first: GDI has no translucent fill, so the shade
  // is the background mixed with the selection colour, the level over it.
  const TimelineBand& env = s.Bands.Envelope;
  // Drawn before the level, so the envelope stays visible over the shade.
  for (const TimelineBar& b : s.Selected)
    Fill(dc, b.X0, env.Top, b.X1 - b.X0 + 1, env.Height(),
         Blend(kStripBackground, kSelectionShade, 48));
  if (env.Height() > 0) {
    Fill(dc, 0, LevelY(env, 0), s.Width, 1, Rgb(kEnvelopeAxisColour));
    for (int x = 0; x < static_cast<int>(s.Envelope.size()); ++x) {
      const EnvelopeColumn& c = s.Envelope[static_cast<size_t>(x)];
      if (c.Empty) continue;
      const int top = std::max(env.Top, LevelY(env, c.Max));
      // The column is clamped to the band and drawn at least one pixel high, so a quiet column
      // still shows.
      const int bottom = std::min(env.Bottom - 1, LevelY(env, c.Min));
      Fill(dc, x, top, 1, std::max(1, bottom - top + 1), Rgb(kEnvelopeColour));
    }
  }
  const TimelineBand& marks = s.Bands.Markers;
  // Beacon marks fill the whole marker band; other marks fill only its lower half.
  const int shortTop = marks.Top + marks.Height() / 2;
  for (const TimelineMarker& m : s.Markers) {
    if (m.Kind == MarkerKind::Beacon)
      Fill(dc, m.X, marks.Top, 1, marks.Height(), Rgb(kBeaconMarkerColour));
    else
      Fill(dc, m.X, shortTop, 1, marks.Bottom - shortTop, Rgb(kOtherMarkerColour));
  }
  const TimelineBand& bars = s.Bands.Bars;
  for (const TimelineBar& b : s.Bars)
    Fill(dc, b.X0, bars.Top, b.X1 - b.X0 + 1, bars.Height(), Rgb(b.Colour));
  for (const TimelineBar& b : s.Selected) {
    // An outline one pixel outside the bar, so a one-column bar stays seen.
    SetDCBrushColor(dc, Rgb(kSelectionColour));
    // FrameRect's right and bottom are exclusive. For X0 = X1 = 10 the outline covers columns 9 to
    // 11, one pixel on each side.
    const RECT outline{b.X0 - 1, bars.Top - 1, b.X1 + 2, bars.Bottom + 1};
    FrameRect(dc, &outline, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  }
  const TimelineBand& axis = s.Bands.Axis;
  if (axis.Height() > 0) {
    Fill(dc, 0, axis.Top, s.Width, 1, Rgb(kAxisColour));
    HGDIOBJ old = SelectObject(dc, labelFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(kAxisColour));
    for (const TimeTick& t : s.Ticks) {
      Fill(dc, t.X, axis.Top, 1, 4, Rgb(kAxisColour));
      if (t.Label.empty()) continue;
      // The label is widened char by char, which is right only for ASCII text.
      const std::wstring label(t.Label.begin(), t.Label.end());  // digits and colons
      TextOutW(dc, t.LabelLeft, axis.Top + 4, label.c_str(), static_cast<int>(label.size()));
    }
    SelectObject(dc, old);
  }
  // The playhead is drawn last, so it lies over everything else.
  if (s.PlayheadX && *s.PlayheadX >= 0 && *s.PlayheadX < s.Width)
    Fill(dc, *s.PlayheadX, 0, 1, s.Height, Rgb(kPlayheadColour));
}

LRESULT CALLBACK TimelineCanvas::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return FrameProc(hwnd, msg, wp, lp, &TimelineCanvas::hwnd_, &TimelineCanvas::Handle);
}

LRESULT TimelineCanvas::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      // Drawn off screen and copied in one step: no flicker while the
      // playhead moves.
      RECT r{};
      GetClientRect(hwnd_, &r);
      HDC mem = CreateCompatibleDC(dc);
      // The size is at least 1, so a window with no area still gets a bitmap to select.
      HBITMAP bitmap =
          CreateCompatibleBitmap(dc, std::max<LONG>(1, r.right), std::max<LONG>(1, r.bottom));
      HGDIOBJ old = SelectObject(mem, bitmap);
      Paint(mem);
      BitBlt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteObject(bitmap);
      DeleteDC(mem);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    // Reporting the background as erased avoids a blank frame, since Paint covers the whole client
    // area.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
      // A view still empty while a recording is loaded (set before the window had a width) is
      // fitted at its first real size. Any other view keeps its range and is only resized.
      view_ = view_.Empty() && source_.Envelope ? FittedView(source_, LOWORD(lp))
                                                : view_.Resized(LOWORD(lp));
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
      pressX_ = GET_X_LPARAM(lp);
      lastDragX_ = *pressX_;
      dragging_ = false;
      SetCapture(hwnd_);
      return 0;
    case WM_MOUSEMOVE: {
      const int x = GET_X_LPARAM(lp);
      PointerAt(x);
      if (!pressX_ || !(wp & MK_LBUTTON)) return 0;
      // Only a zoomed view drags, and only after 4 pixels of movement, so a slightly shaky click
      // still counts as a click.
      if (!dragging_ && view_.Zoomed() && std::abs(x - *pressX_) >= kDragThreshold)
        dragging_ = true;
      if (dragging_) {
        // Pans by the movement since the last mouse message, not since the press.
        SetView(view_.Panned(x - lastDragX_));
        lastDragX_ = x;
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      ReleaseCapture();
      // A release with no press of our own, such as after a press elsewhere, does nothing.
      if (!pressX_) return 0;
      const bool click = !dragging_;
      pressX_.reset();
      dragging_ = false;
      // A drag never reports a bar.
      const int log = click ? LogAt(GET_X_LPARAM(lp)) : -1;
      if (log >= 0 && BarClicked) BarClicked(log);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      const int log = LogAt(GET_X_LPARAM(lp));
      if (log >= 0) {
        if (BarDoubleClicked) BarDoubleClicked(log);
      } else {
        SetView(view_.Fitted());
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // The raw wheel delta, 120 per notch. For example 240 gives 2 steps: a zoom factor of 1.25^2
      // = 1.5625, or a pan of 120 columns. A negative delta zooms out or pans the other way.
      const int notches = GET_WHEEL_DELTA_WPARAM(wp);
      // Break passes the message on to DefWindowProcW, unlike the handled cases, which return 0.
      if (notches == 0 || view_.Empty()) break;
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(hwnd_, &p);
      const double steps = notches / 120.0;
      // Without Ctrl, an unzoomed view ignores the wheel but still counts it as handled.
      if (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL)
        SetView(view_.ZoomedAt(p.x, std::pow(kZoomPerNotch, steps)));
      else if (view_.Zoomed())
        SetView(view_.Panned(steps * kPanPerNotch));
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace mv::win
