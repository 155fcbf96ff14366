// SPDX-License-Identifier: MIT
#pragma once
// The artwork: SVG elements rendered at the screen's pixel ratio into pictures,
// once each, when first needed. The low brightness level is derived from the
// high one, so both levels always match.

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <future>
#include <memory>
#include <vector>

#include "display/scene.h"

class QSvgRenderer;

namespace vz {

// Draws the artwork into images. Not shared between threads: each thread that
// draws has one of its own.
class ArtDrawer {
 public:
  ArtDrawer();
  ~ArtDrawer();
  ArtDrawer(const ArtDrawer&) = delete;
  ArtDrawer& operator=(const ArtDrawer&) = delete;

  // A segment, button or device face.
  QImage picture(Pic pic, qreal dpr);
  // An element of an artwork file at its own bounds.
  QImage element(const QString& file, const QString& id, qreal dpr);

 private:
  QSvgRenderer& renderer(const QString& file);
  QImage render(const QString& file, const QString& id, const QRectF& area, qreal dpr);
  // The high level's device front, kept: the stretcher boxes and the low front are
  // made from it. Other pictures are kept by whoever asked for them.
  QImage front(qreal dpr);

  std::unique_ptr<QSvgRenderer> renderer_;
  QString renderer_file_;
  QHash<quint64, QImage> fronts_;  // by ArtLibrary's cache key
};

class ArtLibrary {
 public:
  ArtLibrary();
  ~ArtLibrary();

  // The picture of a segment, button or device face, for a pixel ratio.
  QPixmap picture(Pic pic, qreal dpr);
  // A picture named by its element id in one of the artwork files ("ui", "box",
  // "scores", "manual", "precursor"); the element's own size.
  QPixmap element(const QString& file, const QString& id, qreal dpr);
  // Starts rendering an element on a worker thread, so that element() finds it
  // ready (the start picture is needed for the first frame).
  void render_ahead(const QString& file, const QString& id, qreal dpr);
  // Starts rendering pictures on a worker thread; picture() takes them once they
  // are all done. Made ahead, they cost nothing when they first show; only those
  // asked for are kept.
  void prepare(std::vector<Pic> pics, qreal dpr);
  // Where a segment picture is drawn in the device picture (its home place).
  static Rect home(Pic pic);
  // The element id a picture is drawn from; empty for pictures with no ink.
  static QString element_id(Pic pic);

  // The low level's colours from the high level's.
  static QImage dim(const QImage& high);

 private:
  // Takes the prepared pictures if they are done.
  void take_prepared();

  ArtDrawer drawer_;
  QHash<quint64, QPixmap> cache_;
  QHash<QString, QPixmap> elements_;
  QHash<QString, std::shared_future<QImage>> ahead_;
  struct Prepared {
    qreal dpr;
    std::shared_future<QHash<quint64, QImage>> pictures;
  };
  std::vector<Prepared> prepared_;
};

}  // namespace vz
