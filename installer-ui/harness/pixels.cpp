/*
 * Has a control paint itself into a memory bitmap and copies the pixels out for sampling,
 * comparing and saving. The copy outlives the GDI objects, so a picture stays valid after the
 * control changes.
 */
#include "pixels.h"

#include <cstdio>
#include <cstdlib>

namespace harness {

Picture Picture::of(HWND window, std::uint32_t ground) {
  Picture picture;
  RECT client{};
  GetClientRect(window, &client);
  picture.width_ = client.right;
  picture.height_ = client.bottom;
  // A bitmap cannot have a zero side, so an empty control gets one pixel there. width_ and height_
  // keep the true size, and only all() sees the extra pixels.
  const int w = picture.width_ > 0 ? picture.width_ : 1;
  const int h = picture.height_ > 0 ? picture.height_ : 1;
  BITMAPINFO info{};
  // The negative height puts the top row first, as at() expects.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto* data = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) data[i] = ground;
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // GDI may batch its drawing, so it has to finish before the bits are read directly.
  GdiFlush();
  picture.pixels_.assign(data, data + w * h);
  for (auto& pixel : picture.pixels_) pixel &= 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

std::uint32_t Picture::at(int x, int y) const {
  // No stored pixel can equal this value, because their top byte is cleared.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

bool Picture::all(std::uint32_t colour) const {
  for (std::uint32_t pixel : pixels_) {
    if (pixel != colour) return false;
  }
  return true;
}

bool Picture::save_bmp(const std::wstring& path) const {
  if (width_ <= 0 || height_ <= 0) return false;
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) return false;
  const DWORD image = static_cast<DWORD>(width_) * height_ * 4;
  const DWORD header = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  // The type field is "BM" in little-endian order. Rows of 32-bit pixels need no padding, so the
  // pixels are written in one piece.
  BITMAPFILEHEADER head{0x4D42, header + image, 0, 0, header};
  BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB};
  const bool ok = fwrite(&head, sizeof head, 1, file) == 1 && fwrite(&info, sizeof info, 1, file) == 1 &&
                  fwrite(pixels_.data(), 4, pixels_.size(), file) == pixels_.size();
  // Closing comes first, so the file is closed even after a failed write, and an error while
  // flushing counts too.
  return fclose(file) == 0 && ok;
}

bool close_to(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

std::string hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

}  // namespace harness
