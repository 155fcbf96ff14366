// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QThreadPool>

#include "core/machine.h"
#include "display/display.h"
#include "platform/art.h"
#include "platform/device_view.h"
#include "records/records.h"
#include "tests/support/virtual_host.h"

namespace vz {
namespace {

// Every picture a segment or button can show.
std::vector<Pic> all_pictures(int level) {
  std::vector<Pic> out;
  auto add = [&](Art art, int first, int last) {
    for (int i = first; i <= last; ++i) {
      out.push_back(Pic{art, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(level)});
    }
  };
  // Both ends of a range are included, so digi 0 to 10 gives eleven pictures. The stretcher boxes
  // (cami) and the front are left out; other tests here look at those.
  add(Art::tipo, 1, 21);
  add(Art::tip_bal, 1, 2);
  add(Art::muerto, 1, 6);
  add(Art::miss, 0, 0);
  add(Art::angel, 0, 0);
  add(Art::sgame, 1, 2);
  add(Art::digi, 0, 10);
  add(Art::points, 0, 0);
  add(Art::ampm, 0, 1);
  add(Art::bombe, 0, 4);
  add(Art::fuego, 1, 8);
  add(Art::ank, 0, 0);
  add(Art::botrojo, 0, 1);
  add(Art::botfunc, 0, 1);
  add(Art::botfino, 0, 1);
  return out;
}

// Counts pixels with a grey value below 90 of 255; the LCD background (189, 191, 191) has grey 190
// and does not count. The loops use <= because QRect's right() and bottom() are the last pixels
// inside. The rectangle must lie within the image.
int dark_pixels(const QImage& img, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (qGray(img.pixel(x, y)) < 90) ++n;
    }
  }
  return n;
}

// The parameter is the brightness level, 0 or 1, whose pictures the machine is given before each
// test.
class RenderTest : public ::testing::TestWithParam<int> {
 protected:
  // Leaves a dark device: no LCD segment is drawn, though the buttons still are. Tests light what
  // they need from here.
  RenderTest() : view(m, art, nullptr) {
    m.display.chrome.box_visible = false;  // the device after the start click
    apply_level_pictures(m, GetParam());
    do_blanc(m);
    m.scene.s_fuego.pic = m.display.banks.i_fuego[0];
  }
  // Draws the whole widget afresh without it being shown. The fixed format drops alpha, so images
  // from different sources can be compared pixel by pixel.
  QImage grab() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The front as the window shows it: over the window's background.
  QImage front() {
    // A new QImage holds undefined pixels, so it is filled first; transparent parts of the front
    // then show the window colour. The temporary painter ends with its statement, before the image
    // is returned.
    QImage img(Scene::kWidth, Scene::kHeight, QImage::Format_RGB32);
    img.fill(view.palette().window().color());
    QPainter(&img).drawPixmap(0, 0, art.picture(m.display.marco_pic, 1));
    return img;
  }

  // The order matters: the machine needs the host, and the view needs the machine and the
  // pictures. Members are destroyed in reverse, so the view goes first.
  test::VirtualHost host;
  Machine m{host};
  ArtLibrary art;
  DeviceView view;
};

TEST_P(RenderTest, DarkDeviceShowsExactlyItsUnlitFront) {
  // The buttons are not LCD segments: hide them to compare with the bare front.
  for (Sprite* b :
       {&m.scene.bot_func_a, &m.scene.bot_func_b, &m.scene.bot_func_t, &m.scene.bot_fino_1,
        &m.scene.bot_fino_2, &m.scene.bot_left, &m.scene.bot_right}) {
    b->hide();
  }
  const QImage g = grab(), f = front();
  ASSERT_EQ(g.size(), f.size());
  int differing = 0;
  // Grows to the smallest rectangle around all differing pixels, which the failure message
  // reports.
  QRect where;
  for (int y = 0; y < g.height(); ++y) {
    for (int x = 0; x < g.width(); ++x) {
      if (g.pixel(x, y) != f.pixel(x, y)) {
        ++differing;
        where |= QRect(x, y, 1, 1);
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels differ in " << where.x() << "," << where.y() << " "
                          << where.width() << "x" << where.height();
}

TEST_P(RenderTest, EmptyStretcherBoxIsTheFrontBeneathIt) {
  const QImage f = front();
  for (int k = 1; k <= 3; ++k) {
    // Boxes are numbered from 1. In each box's bank, picture 0 is the empty box and picture 1 the
    // one with bearers.
    const Rect r = m.scene.cami[k].rect;
    const QImage box = art.picture(m.display.banks.i_cami[k][0], 1)
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(box == f.copy(r.x, r.y, r.w, r.h)) << "box " << k;
    const QImage bearers = art.picture(m.display.banks.i_cami[k][1], 1)
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(dark_pixels(bearers, bearers.rect()), 40) << "box " << k << " shows no bearers";
  }
}

TEST_P(RenderTest, EverySegmentLitShowsInkInItsRectangle) {
  // Taken before anything is lit, so dark print already on the front within a segment's rectangle
  // is not mistaken for ink.
  const QImage dark = grab();
  m.scene.for_each([](Sprite& s) { s.show(); });
  // Showing a sprite is not enough where its current picture may be blank: box picture 0, for one,
  // equals the bare front.
  for (int k = 1; k <= 3; ++k) m.scene.cami[k].pic = m.display.banks.i_cami[k][1];
  for (int k = 1; k <= 3; ++k) m.scene.digit[k].pic = m.display.banks.i_digi[8];
  m.scene.bombero.pic = m.display.banks.i_bombe[2];
  m.scene.s_fuego.pic = m.display.banks.i_fuego[8];
  const QImage lit = grab();
  m.scene.for_each([&](const Sprite& s) {
    const QRect r(s.rect.x, s.rect.y, s.rect.w, s.rect.h);
    // Buttons are already drawn in the dark image, so showing them adds no dark pixels and the
    // strict comparison would fail.
    if (s.pic.art == Art::botrojo || s.pic.art == Art::botfunc || s.pic.art == Art::botfino) return;
    EXPECT_GT(dark_pixels(lit, r), dark_pixels(dark, r))
        << "no ink lit at " << s.rect.x << "," << s.rect.y;
  });
}

// "  >Click here for info.<" is drawn whole inside its 98 x 13 label, whatever face
// stands in for Arial: its ink stops short of the label's right edge.
TEST_P(RenderTest, ScoreScreenInfoLineFitsItsLabel) {
  m.scene.scores.visible = true;
  const QImage g = grab();
  const QImage panel =
      art.element("scores", "scores_bg", 1).toImage().convertToFormat(QImage::Format_RGB32);
  const Rect r = ScoreScreen::kRect;
  const QRect label(r.x + 6, r.y + 115, 98, 13);
  // Leftmost and rightmost columns with ink; -1 means none found yet.
  int first = -1, last = -1;
  for (int x = label.left(); x <= label.right(); ++x) {
    for (int y = label.top(); y <= label.bottom(); ++y) {
      // The panel picture has its own origin, so window coordinates are shifted by the panel's
      // corner. Only a grey difference above 40 from the empty panel counts as text.
      if (std::abs(qGray(g.pixel(x, y)) - qGray(panel.pixel(x - r.x, y - r.y))) > 40) {
        if (first < 0) first = x;
        last = x;
      }
    }
  }
  ASSERT_GE(first, 0) << "no text";
  EXPECT_GT(last - first, 60) << "too narrow to be the whole line";
  // right() is left + 97, so the last ink may be at left + 95 at most, which keeps two blank
  // columns at the edge.
  EXPECT_LT(last, label.right() - 1) << "the line runs into the label's edge: clipped";
}

TEST_P(RenderTest, EveryPictureHasInkInsideItsPlace) {
  QSvgRenderer segments(QStringLiteral(":/assets/segments.svg"));
  QSvgRenderer device(QStringLiteral(":/assets/device.svg"));
  for (const Pic& pic : all_pictures(GetParam())) {
    const QString id = ArtLibrary::element_id(pic);
    // A picture's element lives in one of two SVG files; the device file is tried when the
    // segments file lacks it.
    QSvgRenderer& svg = segments.elementExists(id) ? segments : device;
    ASSERT_TRUE(svg.elementExists(id)) << id.toStdString();
    const Rect home = ArtLibrary::home(pic);
    // boundsOnElement() leaves out the transforms of parent groups, so they are applied here to
    // get document coordinates, the ones `home` is compared in. The 0.01 margin below absorbs
    // rounding.
    const QRectF bounds = svg.transformForElement(id).mapRect(svg.boundsOnElement(id));
    EXPECT_TRUE(
        QRectF(home.x, home.y, home.w, home.h).adjusted(-0.01, -0.01, 0.01, 0.01).contains(bounds))
        << id.toStdString() << " lies outside its place";
    const QImage img = art.picture(pic, 1).toImage();
    EXPECT_EQ(img.size(), QSize(home.w, home.h)) << id.toStdString();
    int ink = 0;
    for (int y = 0; y < img.height(); ++y) {
      // Adds one for each pixel more than about half opaque, so faint edges alone do not pass as a
      // drawing.
      for (int x = 0; x < img.width(); ++x) ink += qAlpha(img.pixel(x, y)) > 128;
    }
    EXPECT_GT(ink, 3) << id.toStdString() << " draws nothing";
  }
}

TEST_P(RenderTest, TwiceTheScaleRendersSharperNotLarger) {
  const std::uint8_t level = static_cast<std::uint8_t>(GetParam());
  for (const Pic& pic :
       {Pic{Art::tipo, 8, level}, Pic{Art::digi, 8, level}, Pic{Art::cami1, 1, level},
        Pic{Art::cami3, 0, level}, m.display.marco_pic}) {
    const QImage one = art.picture(pic, 1).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage two = art.picture(pic, 2).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(two.size(), one.size() * 2);
    // scaled() only repeats pixels by default, so equality would mean the double size was
    // stretched and not redrawn from the vector art.
    EXPECT_FALSE(two == one.scaled(one.size() * 2)) << "a plain enlargement";
    // Brought back to its size, it is the same picture.
    const QImage back = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Sums the grey differences; divided by the pixel count, the average must stay under 12 of
    // 255. That allows for edge smoothing but not for a shifted or different picture.
    double diff = 0;
    for (int y = 0; y < one.height(); ++y) {
      for (int x = 0; x < one.width(); ++x)
        diff += std::abs(qGray(one.pixel(x, y)) - qGray(back.pixel(x, y)));
    }
    EXPECT_LT(diff / (one.width() * one.height()), 12) << ArtLibrary::element_id(pic).toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, RenderTest, ::testing::Values(0, 1));

TEST(Dim, LowLevelLcdBackground) {
  QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
  img.setPixel(0, 0, qRgb(189, 191, 191));
  // Each channel drops by 25 here (189 to 164, 191 to 166), and alpha stays opaque, since qRgb
  // sets it to 255.
  EXPECT_EQ(ArtLibrary::dim(img).pixel(0, 0), qRgb(164, 166, 166));
}

TEST(Dim, HighLevelFrontHasTheLcdBackgroundColour) {
  ArtLibrary art;
  const QImage f = art.picture(Pic{Art::front, 0, 1}, 1).toImage();
  // The area is 220 x 140, or 30800 pixels. About a sixth must match the colour exactly, which
  // leaves room for print and smoothed edges.
  int background = 0;
  for (int y = 60; y < 200; ++y) {
    for (int x = 115; x < 335; ++x) background += f.pixel(x, y) == qRgb(189, 191, 191);
  }
  EXPECT_GT(background, 5000);
}

// Pictures made ahead on a worker are the ones drawn when first needed, at any
// pixel ratio, and a level's batch covers every picture the face can show at it.
TEST(PreparedPictures, MatchThePicturesDrawnOnDemand) {
  for (const qreal dpr : {1.0, 2.0}) {
    for (const int level : {0, 1}) {
      // Two libraries, new for each ratio and level, so the on-demand one cannot hand back a
      // picture that was prepared.
      ArtLibrary ahead, on_demand;
      ahead.prepare(bank_pictures(level), dpr);
      // The batch is drawn on the global pool; without this wait, the comparison could start
      // before the prepared pictures exist.
      QThreadPool::globalInstance()->waitForDone();
      for (const Pic& pic : all_pictures(level)) {
        const QPixmap a = ahead.picture(pic, dpr), b = on_demand.picture(pic, dpr);
        EXPECT_EQ(a.devicePixelRatio(), dpr);
        EXPECT_TRUE(a.toImage() == b.toImage())
            << ArtLibrary::element_id(pic).toStdString() << " at " << dpr;
      }
    }
  }
}

TEST(PreparedPictures, ALevelsBatchHoldsAllOfItAndNothingOfTheOther) {
  for (const int level : {0, 1}) {
    const std::vector<Pic> prepared = bank_pictures(level);
    // Checks one direction only: the batch may hold more than this list, such as the stretcher
    // boxes, as long as its level is right.
    for (const Pic& pic : all_pictures(level)) {
      EXPECT_NE(std::find(prepared.begin(), prepared.end(), pic), prepared.end())
          << ArtLibrary::element_id(pic).toStdString() << " level " << level;
    }
    for (const Pic& pic : prepared) EXPECT_EQ(pic.level, level);
  }
}

// The face repaints only what changed since the last frame: what the screen then
// shows must be what painting the whole face gives.
class RepaintTest : public ::testing::Test {
 protected:
  // Unlike RenderTest, the view is really shown, so paint events reach a screen. The first full
  // paint must be over before a test changes anything, or it would hide a missed partial repaint.
  RepaintTest() : view(m, art, nullptr) {
    m.display.chrome.box_visible = false;
    apply_level_pictures(m, 1);
    do_blanc(m);
    m.scene.s_fuego.pic = m.display.banks.i_fuego[0];
    view.show();
    settle();
  }
  // Hands the scene's changes to the view, then runs the event loop a few times, because Qt
  // delivers the resulting paints as events.
  void settle() {
    view.sync();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Reads the pixels built up on screen by the partial repaints, whereas whole() paints everything
  // anew. A difference means a stale area.
  QImage shown() {
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  QImage whole() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  test::VirtualHost host;
  Machine m{host};
  ArtLibrary art;
  DeviceView view;
};

TEST_F(RepaintTest, SegmentsLitAndPutOut) {
  for (int k : {3, 9, 17}) m.scene.tipo[k].show();
  m.scene.digit[2].pic = m.display.banks.i_digi[8];
  m.scene.digit[2].show();
  m.scene.s_fuego.pic = m.display.banks.i_fuego[5];
  m.scene.s_fuego.show();
  settle();
  ASSERT_TRUE(shown() == whole());
  // The second round must erase: a hidden segment, and strokes of the 8 that the 1 lacks. The
  // digit stays visible, so its picture change alone has to trigger the repaint.
  m.scene.tipo[9].hide();
  m.scene.digit[2].pic = m.display.banks.i_digi[1];
  m.scene.s_fuego.pic = m.display.banks.i_fuego[2];
  settle();
  EXPECT_TRUE(shown() == whole());
}

TEST_F(RepaintTest, ScoreScreenSlidesInStepByStep) {
  fill_scoretable(m, 1);
  ScoreScreen& s = m.scene.scores;
  for (int b = 0; b <= 6; ++b) {
    s.bar_left[b] = b <= 2 ? 28 : 20;
    s.bar_visible[b] = true;
  }
  // Heights run from 13 down to 1.33 pixels in 36 steps. Most are fractions, such as 38 / 3 =
  // 12.67, so bar edges fall between pixels, where a repaint area rounded too small leaves a stale
  // row.
  for (int thirds = 39; thirds >= 4; --thirds) {
    s.bar_height.fill(thirds / 3.0);
    s.visible = true;
    settle();
    ASSERT_TRUE(shown() == whole()) << "bars " << thirds << " thirds of a pixel high";
  }
  // The bars go first and the panel after them, so each disappearance is checked by itself.
  s.bar_visible.fill(false);
  settle();
  EXPECT_TRUE(shown() == whole());
  s.visible = false;
  settle();
  EXPECT_TRUE(shown() == whole());
}

}  // namespace
}  // namespace vz
