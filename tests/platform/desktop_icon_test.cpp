// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>

// The icons made for the desktop's icon theme: the scalable one draws the same
// picture as the one rendered at 64 px.
TEST(DesktopIcon, ScalableIconDrawsWhatThePixelIconShows) {
  const QString theme = QStringLiteral(VZ_BUILD_DIR "/icons/hicolor/");
  QSvgRenderer svg(theme + "scalable/apps/velmora-zolt.svg");
  ASSERT_TRUE(svg.isValid());
  QImage drawn(64, 64, QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  svg.render(&p, QRectF(0, 0, 64, 64));
  p.end();
  const QImage png =
      QImage(theme + "64x64/apps/velmora-zolt.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(png.size(), QSize(64, 64));
  long diff = 0, opaque = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const QRgb a = drawn.pixel(x, y), b = png.pixel(x, y);
      diff += std::abs(qAlpha(a) - qAlpha(b)) + std::abs(qRed(a) - qRed(b)) +
              std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      opaque += qAlpha(b) > 128;
    }
  }
  EXPECT_GT(opaque, 64 * 64 / 2) << "the icon draws little";
  EXPECT_LT(static_cast<double>(diff) / (64 * 64 * 4), 4) << "the two icons differ";
}
