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

#include "display/scene.h"

class QSvgRenderer;

namespace vz {

class ArtLibrary {
 public:
  ArtLibrary();
  ~ArtLibrary();

  // The picture of a segment, button or device face, for a pixel ratio.
  QPixmap picture(Pic pic, qreal dpr);
  // A picture named by its element id in one of the artwork files ("ui", "box",
  // "scores", "manual", "precursor"); the element's own size.
  QPixmap element(const QString& file, const QString& id, qreal dpr);
  // Starts rendering an element on a thread of its own, so that element() finds
  // it ready (the start picture is needed for the first frame).
  void render_ahead(const QString& file, const QString& id, qreal dpr);
  // Where a segment picture is drawn in the device picture (its home place).
  static Rect home(Pic pic);
  // The element id a picture is drawn from; empty for pictures with no ink.
  static QString element_id(Pic pic);

  // The low level's colours from the high level's.
  static QImage dim(const QImage& high);

 private:
  QSvgRenderer& renderer(const QString& file);
  QImage render(const QString& file, const QString& id, const QRectF& area, qreal dpr);
  QImage front(int level, qreal dpr);

  QHash<QString, std::shared_ptr<QSvgRenderer>> renderers_;
  QHash<quint64, QPixmap> cache_;
  QHash<QString, QPixmap> elements_;
  QHash<QString, std::shared_future<QImage>> ahead_;
};

}  // namespace vz
