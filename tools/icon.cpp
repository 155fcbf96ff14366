// Renders the application icon from the artwork to a PNG, for the desktop entry.
// Usage: vz_icon SVG_FILE ELEMENT SIZE OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: vz_icon SVG_FILE ELEMENT SIZE OUTPUT.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  const QString id = QString::fromLocal8Bit(argv[2]);
  const int size = std::atoi(argv[3]);
  if (!svg.isValid() || !svg.elementExists(id) || size <= 0) return 1;
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  svg.render(&p, id, QRectF(0, 0, size, size));
  p.end();
  return img.save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
}
