// Window and control sizes are given in twips (1/1440 inch); on a 96 dpi screen a pixel is 15.
#pragma once

#include <QRect>
#include <QString>
#include <string>

namespace kaldor::app {

constexpr int kTwipsPerPixel = 15;

inline QRect Twips(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

inline QString FromUtf8(const std::string& s) { return QString::fromStdString(s); }

}  // namespace kaldor::app
