// SPDX-License-Identifier: MIT
// Renders the application icon from the artwork, for the desktop's icon theme: a
// PNG of a given size, or with an .svg output a scalable SVG of its own.
// Usage: vz_icon SVG_FILE ELEMENT SIZE OUTPUT.png|OUTPUT.svg
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: vz_icon SVG_FILE ELEMENT SIZE OUTPUT.png|OUTPUT.svg\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  const QString id = QString::fromLocal8Bit(argv[2]);
  const int size = std::atoi(argv[3]);
  const QString out = QString::fromLocal8Bit(argv[4]);
  if (!svg.isValid() || !svg.elementExists(id) || size <= 0) return 1;
  const QRectF area(0, 0, size, size);
  if (out.endsWith(".svg")) {
    QSvgGenerator scalable;
    scalable.setFileName(out);
    scalable.setSize(QSize(size, size));
    scalable.setResolution(96);  // the size in CSS pixels
    scalable.setViewBox(area);
    scalable.setTitle(QString::fromLocal8Bit(argv[2]));
    QPainter p(&scalable);
    svg.render(&p, id, area);
    return p.end() ? 0 : 1;
  }
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  svg.render(&p, id, area);
  p.end();
  return img.save(out) ? 0 : 1;
}
