#include "media/graphics_kit.h"

#include <cmath>

#include "console/screen.h"

GraphicsKitState graphicsKit;

namespace {

int Done(const char* call, int result = 0) {
  if (graphicsKit.Recording) graphicsKit.Calls.emplace_back(call);
  return result;
}

}  // namespace

int ConsoleGfx(int, int, int, int) {
  return Done("ConsoleGfx");
}
int GfxTextHole(int, int, int, int, int) {
  return Done("GfxTextHole", graphicsKit.TextHoleResult);
}
int FillHole(int) {
  return Done("FillHole", graphicsKit.FillHoleResult);
}
int GfxWindow(int) {
  return Done("GfxWindow");
}
int GfxRefresh(int) {
  return Done("GfxRefresh");
}
int BitmapParam(const std::string&, int) {
  return Done("BitmapParam");
}
int ImageParam(const std::string&, int) {
  return Done("ImageParam");
}
int StretchBitmap(const std::string&, int, int) {
  return Done("StretchBitmap");
}
int StretchImage(const std::string&, int, int) {
  return Done("StretchImage");
}
int GfxFontName(const std::string&) {
  return Done("GfxFontName");
}
int GfxFontSize(int) {
  return Done("GfxFontSize");
}
int DrawFrom(int, int) {
  return Done("DrawFrom");
}
int DrawTextRow(const std::string&, int) {
  return Done("DrawTextRow");
}

void Delay(double seconds) {
  if (!(seconds > 0)) return;
  Sleep(static_cast<int>(std::lround(seconds * 1000)));
}
