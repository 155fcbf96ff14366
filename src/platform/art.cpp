// SPDX-License-Identifier: MIT
#include "platform/art.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QThreadPool>
#include <cmath>

#include <malloc.h>

#include "platform/geometry.h"
#include "platform/log.h"

namespace vz {

namespace {

const Scene& design() {
  static const Scene scene;
  return scene;
}

quint64 cache_key(Pic pic, qreal dpr) {
  return (static_cast<quint64>(pic.art) << 48) | (static_cast<quint64>(pic.index) << 40) |
         (static_cast<quint64>(pic.level) << 32) | static_cast<quint32>(std::lround(dpr * 1000));
}

QRectF bounds_of(QSvgRenderer& svg, const QString& id) {
  return svg.transformForElement(id).mapRect(svg.boundsOnElement(id));
}

// The part `area` of the artwork holding element `id`, with only that element
// drawn, at the pixel ratio.
QImage draw_element(QSvgRenderer& svg, const QString& id, const QRectF& area, qreal dpr) {
  QImage img((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  if (!id.isEmpty() && !svg.elementExists(id)) qCWarning(lc_art) << "no picture named" << id;
  if (!id.isEmpty() && svg.elementExists(id)) {
    QPainter p(&img);
    p.scale(dpr, dpr);
    p.translate(-area.topLeft());
    svg.render(&p, id, bounds_of(svg, id));
  }
  return img;
}

QPixmap to_pixmap(QImage img, qreal dpr) {
  QPixmap p = QPixmap::fromImage(std::move(img));
  p.setDevicePixelRatio(dpr);
  return p;
}

// Runs `work` on the toolkit's worker pool. Drawing there is not split over
// further workers, which would otherwise wake them for each picture.
template <typename F>
auto on_worker(F work) -> std::shared_future<decltype(work())> {
  auto promise = std::make_shared<std::promise<decltype(work())>>();
  auto future = promise->get_future().share();
  QThreadPool::globalInstance()->start(
      [promise, work = std::move(work)]() mutable { promise->set_value(work()); });
  return future;
}

}  // namespace

ArtLibrary::ArtLibrary() {
  // The workers draw in bursts (the pictures after start-up, the odd large repaint):
  // they end a second after, rather than idling for half a minute and then waking
  // up to end while the clock runs.
  QThreadPool::globalInstance()->setExpiryTimeout(1000);
  // The start picture is the first thing shown: it is drawn while the rest starts.
  const QScreen* screen = QGuiApplication::primaryScreen();
  render_ahead("box", "box", screen ? screen->devicePixelRatio() : 1.0);
}
ArtLibrary::~ArtLibrary() {
  // Work still running on a worker must not outlive the library (nor the
  // application, whose fonts the artwork's text uses).
  for (const auto& f : ahead_) f.wait();
  for (const Prepared& p : prepared_) p.pictures.wait();
}

ArtDrawer::ArtDrawer() = default;
ArtDrawer::~ArtDrawer() = default;

QSvgRenderer& ArtDrawer::renderer(const QString& file) {
  // One document at a time: a parsed file takes megabytes, and pictures come in runs
  // from one file.
  if (!renderer_ || renderer_file_ != file) {
    renderer_.reset();
    renderer_ = std::make_unique<QSvgRenderer>(QStringLiteral(":/assets/%1.svg").arg(file));
    renderer_file_ = file;
  }
  return *renderer_;
}

namespace {

// What each kind of picture is: the artwork file and element that draw it, and
// its place on the device.
struct ArtEntry {
  Art art;
  const char* file;
  const char* id;   // "%1" stands for the picture's index
  int blank_index;  // the index that draws nothing (-1: none)
  Rect (*home)(const Scene& s, int index);
};

Rect whole(const Scene&, int) {
  return {0, 0, Scene::kWidth, Scene::kHeight};
}

constexpr ArtEntry kArt[] = {
    {Art::none, "segments", "", -1, [](const Scene&, int) { return Rect{}; }},
    {Art::front, "device", "front", -1, whole},
    {Art::back, "device", "back", -1, whole},
    {Art::tipo, "segments", "tipo_%1", -1, [](const Scene& s, int i) { return s.tipo[i].rect; }},
    {Art::tip_bal, "segments", "tip_bal_%1", -1,
     [](const Scene& s, int i) { return s.tip_bal[i].rect; }},
    {Art::cami1, "segments", "cami_1", 0, [](const Scene& s, int) { return s.cami[1].rect; }},
    {Art::cami2, "segments", "cami_2", 0, [](const Scene& s, int) { return s.cami[2].rect; }},
    {Art::cami3, "segments", "cami_3", 0, [](const Scene& s, int) { return s.cami[3].rect; }},
    {Art::muerto, "segments", "muerto_%1", -1,
     [](const Scene& s, int i) { return s.muerto[i].rect; }},
    {Art::miss, "segments", "miss", -1, [](const Scene& s, int) { return s.miss.rect; }},
    {Art::angel, "segments", "angel", -1, [](const Scene& s, int) { return s.angel[1].rect; }},
    {Art::sgame, "segments", "sgame_%1", -1, [](const Scene& s, int i) { return s.sgame[i].rect; }},
    // The narrow leading 1 has the leftmost digit's place; the others the next one's.
    {Art::digi, "segments", "digi_%1", 11,
     [](const Scene& s, int i) { return i == 10 ? s.digit[0].rect : s.digit[1].rect; }},
    {Art::points, "segments", "points", -1, [](const Scene& s, int) { return s.points.rect; }},
    {Art::ampm, "segments", "ampm_%1", -1, [](const Scene& s, int) { return s.ampm.rect; }},
    {Art::bombe, "segments", "bombe_%1", -1, [](const Scene& s, int) { return s.bombero.rect; }},
    {Art::fuego, "segments", "fuego_%1", 0, [](const Scene& s, int) { return s.s_fuego.rect; }},
    {Art::ank, "segments", "ank", -1, [](const Scene& s, int) { return s.ank.rect; }},
    {Art::botrojo, "device", "botrojo_%1", -1, [](const Scene& s, int) { return s.bot_left.rect; }},
    {Art::botfunc, "device", "botfunc_%1", -1,
     [](const Scene& s, int) { return s.bot_func_a.rect; }},
    {Art::botfino, "device", "botfino_%1", -1,
     [](const Scene& s, int) { return s.bot_fino_1.rect; }},
};

constexpr bool table_in_order() {
  for (std::size_t i = 0; i < std::size(kArt); ++i) {
    if (static_cast<std::size_t>(kArt[i].art) != i) return false;
  }
  return std::size(kArt) == static_cast<std::size_t>(Art::botfino) + 1;
}
static_assert(table_in_order(), "one entry per kind of picture, in the order of Art");

const ArtEntry& entry(Pic pic) {
  return kArt[static_cast<std::size_t>(pic.art)];
}

}  // namespace

Rect ArtLibrary::home(Pic pic) {
  return entry(pic).home(design(), pic.index);
}

QString ArtLibrary::element_id(Pic pic) {
  const ArtEntry& e = entry(pic);
  if (pic.index == e.blank_index) return {};
  const QString id = QString::fromLatin1(e.id);
  return id.contains("%1") ? id.arg(pic.index) : id;
}

QImage ArtLibrary::dim(const QImage& high) {
  // Darker and a touch greyer: the high LCD background (189, 191, 191) becomes
  // (164, 166, 166).
  constexpr double kScale = 164.0 / 189.0;
  constexpr double kGrey = 0.12;
  QImage img = high.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x];
      const double r = qRed(c), g = qGreen(c), b = qBlue(c);
      const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
      auto ch = [&](double v) {
        return static_cast<int>(std::lround((v * (1 - kGrey) + luma * kGrey) * kScale));
      };
      line[x] = qRgba(ch(r), ch(g), ch(b), qAlpha(c));
    }
  }
  return img;
}

QImage ArtDrawer::render(const QString& file, const QString& id, const QRectF& area, qreal dpr) {
  return draw_element(renderer(file), id, area, dpr);
}

QImage ArtDrawer::picture(Pic pic, qreal dpr) {
  const Rect r = ArtLibrary::home(pic);
  if (pic.level == 0 && pic.art != Art::none) {
    Pic high = pic;
    high.level = 1;
    return ArtLibrary::dim(picture(high, dpr));
  }
  if (pic.art == Art::front) return front(dpr);
  if (pic.art == Art::cami1 || pic.art == Art::cami2 || pic.art == Art::cami3) {
    // A stretcher box is opaque: the device front beneath it, with the bearers on top.
    // Composed in device pixels.
    QImage img = front(dpr).copy(QRectF(r.x * dpr, r.y * dpr, r.w * dpr, r.h * dpr).toRect());
    if (pic.index == 1) {
      QPainter p(&img);
      p.drawImage(0, 0, render("segments", ArtLibrary::element_id(pic), QRectF(to_qrect(r)), dpr));
    }
    return img;
  }
  return render(QString::fromLatin1(entry(pic).file), ArtLibrary::element_id(pic),
                QRectF(to_qrect(r)), dpr);
}

QImage ArtDrawer::front(qreal dpr) {
  constexpr Pic kFront{Art::front, 0, 1};
  const quint64 key = cache_key(kFront, dpr);
  if (auto it = fronts_.find(key); it != fronts_.end()) return *it;
  const QImage img = render(QString::fromLatin1(entry(kFront).file), ArtLibrary::element_id(kFront),
                            QRectF(to_qrect(ArtLibrary::home(kFront))), dpr);
  fronts_.insert(key, img);
  return img;
}

QPixmap ArtLibrary::picture(Pic pic, qreal dpr) {
  const quint64 key = cache_key(pic, dpr);
  if (auto it = cache_.find(key); it == cache_.end()) take_prepared();
  if (auto it = cache_.find(key); it != cache_.end()) return *it;
  QPixmap p = to_pixmap(drawer_.picture(pic, dpr), dpr);
  cache_.insert(key, p);
  return p;
}

void ArtLibrary::prepare(std::vector<Pic> pics, qreal dpr) {
  prepared_.push_back(Prepared{dpr, on_worker([pics = std::move(pics), dpr] {
                                 QHash<quint64, QImage> made;
                                 {
                                   ArtDrawer drawer;
                                   for (const Pic& pic : pics)
                                     made.insert(cache_key(pic, dpr), drawer.picture(pic, dpr));
                                 }
                                 // The artwork's documents and the pictures the batch was
                                 // drawn from are gone: the worker's heap gives their
                                 // memory back rather than keeping it for a next batch.
                                 malloc_trim(0);
                                 return made;
                               })});
}

void ArtLibrary::take_prepared() {
  std::erase_if(prepared_, [this](const Prepared& p) {
    if (p.pictures.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const QHash<quint64, QImage> made = p.pictures.get();
    for (auto it = made.begin(); it != made.end(); ++it) {
      if (!cache_.contains(it.key())) cache_.insert(it.key(), to_pixmap(*it, p.dpr));
    }
    return true;
  });
}

namespace {

QString element_key(const QString& file, const QString& id, qreal dpr) {
  return QString("%1/%2@%3").arg(file, id).arg(dpr);
}

}  // namespace

QImage ArtDrawer::element(const QString& file, const QString& id, qreal dpr) {
  QSvgRenderer& svg = renderer(file);
  return draw_element(svg, id, bounds_of(svg, id), dpr);
}

void ArtLibrary::render_ahead(const QString& file, const QString& id, qreal dpr) {
  ahead_.insert(element_key(file, id, dpr),
                on_worker([file, id, dpr] { return ArtDrawer().element(file, id, dpr); }));
}

QPixmap ArtLibrary::element(const QString& file, const QString& id, qreal dpr) {
  const QString key = element_key(file, id, dpr);
  if (auto it = elements_.find(key); it != elements_.end()) return *it;
  QImage img;
  if (auto it = ahead_.find(key); it != ahead_.end()) {
    img = it->get();
    ahead_.erase(it);
  } else {
    img = drawer_.element(file, id, dpr);
  }
  QPixmap p = to_pixmap(std::move(img), dpr);
  elements_.insert(key, p);
  return p;
}

}  // namespace vz
