/*
 * Paints the sky background, the lens picture and the sheet of moon phases, and encodes images as
 * JPEG or PNG bytes. The sky and the lens are drawn with QPainter gradients, while the moon is
 * computed pixel by pixel from the geometry of its phase. MoonCell() defines the sheet's layout;
 * MoonSheet() takes both the image size and each disc's place from it. The functions share no
 * state, and the random clouds come from a generator local to SkyPicture().
 */
#include "databuild/Pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "databuild/Prng.h"
#include "geo/GeoPos.h"

namespace tnb::databuild {

namespace {

constexpr double kSynodicMonth = 29.530589;

// Blends from a (t = 0) to b (t = 1). Clamping keeps the channels within the range that fromRgbF()
// accepts.
QColor Mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto mix = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
  return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

// One soft cloud: a cluster of blurred puffs, flattened towards the horizon.
void DrawCloud(QPainter& p, Prng& rng, double cx, double cy, double size, double flatten, double alpha) {
  const int puffs = 6 + rng.below(10);
  for (int i = 0; i < puffs; ++i) {
    // Each puff draws its numbers from the shared generator, so an additional draw here would
    // change all clouds that follow.
    const double dx = (rng.uniform() - 0.5) * size * 2.2;
    const double dy = (rng.uniform() - 0.5) * size * 0.5 * flatten;
    const double r = size * (0.35 + 0.45 * rng.uniform());
    QRadialGradient grad(QPointF(0, 0), r);
    grad.setColorAt(0.0, QColor(255, 255, 255, static_cast<int>(alpha * 255)));
    grad.setColorAt(0.55, QColor(250, 252, 255, static_cast<int>(alpha * 150)));
    grad.setColorAt(1.0, QColor(245, 248, 255, 0));
    p.save();
    // Translating before scaling keeps the centre at its true height; only the puff is flattened.
    // The gradient is defined around the origin too, so it is squeezed together with the ellipse.
    p.translate(cx + dx, cy + dy);
    p.scale(1.0, flatten);
    p.setPen(Qt::NoPen);
    p.setBrush(grad);
    p.drawEllipse(QPointF(0, 0), r, r);
    p.restore();
  }
}

}  // namespace

QImage SkyPicture() {
  QImage img(kSkyWidth, kSkyHeight, QImage::Format_RGB32);
  const QColor top(52, 112, 190), middle(112, 166, 224), horizon(224, 236, 244);
  for (int y = 0; y < kSkyHeight; ++y) {
    const double t = static_cast<double>(y) / (kSkyHeight - 1);
    // Both branches give the middle colour at t = 0.6, so there is no visible seam. The exponent
    // 1.3 makes the brightening start slowly and quicken towards the horizon.
    const QColor c = t < 0.6 ? Mix(top, middle, t / 0.6) : Mix(middle, horizon, std::pow((t - 0.6) / 0.4, 1.3));
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    std::fill(line, line + kSkyWidth, c.rgb());
  }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The seed is constant and one generator serves both loops, so changing the number of high
  // clouds also changes the lower ones.
  Prng rng(0x5c1e5c1eULL);
  // High thin clouds first, then rows of smaller, flatter clouds towards the horizon.
  for (int i = 0; i < 26; ++i)
    DrawCloud(p, rng, rng.uniform() * kSkyWidth, 40 + rng.uniform() * 260, 40 + rng.uniform() * 50, 0.55, 0.28);
  for (int i = 0; i < 46; ++i) {
    const double y = 330 + rng.uniform() * 360;
    const double depth = (y - 330) / 360.0;  // 0 high, 1 near the horizon
    // At y = 330 a cloud has size 55 and flattening 0.45; at y = 690 it has size 25 and flattening
    // 0.25, which gives the impression of distance.
    DrawCloud(p, rng, rng.uniform() * kSkyWidth, y, 55 - 30 * depth, 0.45 - 0.2 * depth, 0.45);
  }
  p.end();
  return img;
}

QImage LensPicture() {
  QImage img(106, 32, QImage::Format_RGB32);
  img.fill(QColor(236, 236, 236));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Shades a rectangle as a horizontal cylinder, with the highlight 30 % below its top edge. It
  // changes the painter's pen and brush, so later shapes must set their own.
  auto barrel = [&](const QRectF& r, const QColor& light, const QColor& dark) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, dark);
    g.setColorAt(0.3, light);
    g.setColorAt(1.0, dark);
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.setBrush(g);
    p.drawRect(r);
  };
  // Camera body and mount.
  barrel(QRectF(0.5, 2.5, 11, 27), QColor(90, 90, 96), QColor(25, 25, 28));
  barrel(QRectF(11.5, 7.5, 5, 17), QColor(170, 170, 176), QColor(70, 70, 76));
  // The barrel: a pale telephoto body widening towards the front.
  QPainterPath body;
  // The outline is 15 high at the mount (8.5 to 23.5) and 25 high at the front (3.5 to 28.5).
  body.moveTo(16.5, 8.5);
  body.lineTo(60, 7.5);
  body.lineTo(78, 4.5);
  body.lineTo(97, 3.5);
  body.lineTo(97, 28.5);
  body.lineTo(78, 27.5);
  body.lineTo(60, 24.5);
  body.lineTo(16.5, 23.5);
  body.closeSubpath();
  QLinearGradient g(QPointF(0, 3), QPointF(0, 29));
  g.setColorAt(0.0, QColor(150, 150, 140));
  g.setColorAt(0.3, QColor(246, 245, 238));
  g.setColorAt(1.0, QColor(140, 140, 130));
  p.setPen(QPen(QColor(70, 70, 70), 0.8));
  p.setBrush(g);
  p.drawPath(body);
  // Zoom ring (ribbed rubber) and focus ring.
  barrel(QRectF(24.5, 7.5, 16, 17), QColor(80, 80, 84), QColor(20, 20, 22));
  p.setPen(QPen(QColor(110, 110, 116), 0.6));
  for (double x = 26; x < 40; x += 2) p.drawLine(QPointF(x, 8.5), QPointF(x, 23.5));
  barrel(QRectF(64.5, 6, 10, 20), QColor(80, 80, 84), QColor(20, 20, 22));
  // The red ring of a telephoto lens.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 30, 30));
  p.drawRect(QRectF(86, 4, 2.2, 24));
  // Hood and front element.
  barrel(QRectF(97.5, 1.5, 7, 29), QColor(70, 70, 74), QColor(15, 15, 18));
  p.setBrush(QColor(60, 80, 120));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(101.5, 6, 3, 20));
  p.end();
  return img;
}

// Eight cells a row: age 10 is column 2 of row 1, at (187, 58). Rows are 58 apart but cells are 59
// high, so neighbours share one line of pixels; the disc is small enough never to reach it.
QRect MoonCell(int age) { return QRect(5 + 91 * (age % 8), 58 * (age / 8), 59, 59); }

// Lit share of the disc for an age in days: 0 at new moon, 0.5 at about 7.4 days and 1 at about
// 14.8 days.
double MoonLitFraction(double age) { return (1.0 - std::cos(2.0 * kPi * age / kSynodicMonth)) / 2.0; }

QImage MoonSheet() {
  const QRect last = MoonCell(7);
  // QRect::right() and bottom() name the last pixel inside, hence the + 1. The sheet is 701 x 233.
  QImage img(last.right() + 1, MoonCell(30).bottom() + 1, QImage::Format_RGB32);
  img.fill(QColor(0, 0, 0));
  // Dark maria: a few fixed soft blobs on the disc (unit-disc coordinates).
  struct Blob {
    double x, y, r, depth;
  };
  const Blob maria[] = {{-0.30, -0.35, 0.28, 0.16}, {0.05, -0.30, 0.22, 0.14}, {0.32, -0.05, 0.20, 0.12},
                        {-0.45, 0.10, 0.22, 0.13},  {-0.10, 0.25, 0.18, 0.10}, {0.20, 0.45, 0.14, 0.08}};
  const QColor lit(244, 240, 214), dark(34, 34, 42);
  constexpr int kSub = 4;
  for (int age = 0; age <= 30; ++age) {
    const QRect cell = MoonCell(age);
    // Phase angle, 0 at new moon and pi at full moon. Age 30 exceeds the synodic month, so fmod
    // wraps it to the thin crescent of a new cycle.
    const double theta = 2.0 * kPi * std::fmod(age / kSynodicMonth, 1.0);
    const bool waxing = theta <= kPi;
    const double k = std::cos(theta);
    const double cx = cell.left() + 29.5, cy = cell.top() + 29.5, radius = 27.0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        double r = 0, gch = 0, b = 0;
        int inside = 0;
        for (int sy = 0; sy < kSub; ++sy)
          for (int sx = 0; sx < kSub; ++sx) {
            const double u = (x + (sx + 0.5) / kSub - 0.5 - cx) / radius;
            const double v = (y + (sy + 0.5) / kSub - 0.5 - cy) / radius;
            const double rr = u * u + v * v;
            if (rr > 1.0) continue;
            ++inside;
            // Half the disc's width at this height; k * half is where the terminator crosses the
            // row. While waxing, k = 1 lights nothing, k = 0 the right half and k = -1 the whole
            // disc.
            const double half = std::sqrt(1.0 - v * v);
            // Waxing: lit east of the terminator (right side); waning: lit on the left.
            const bool isLit = waxing ? (u >= k * half) : (u <= -k * half);
            QColor c = dark;
            if (isLit) {
              double shade = 1.0;
              for (const auto& m : maria) {
                const double d = std::hypot(u - m.x, v - m.y) / m.r;
                // A blob darkens by its full depth at its centre and fades to nothing at its rim,
                // so it shows no edge. Overlapping blobs add up.
                if (d < 1.0) shade -= m.depth * (1.0 - d * d);
              }
              shade *= 0.85 + 0.15 * std::sqrt(1.0 - rr);  // limb darkening
              const auto shaded = [shade](float channel) { return static_cast<float>(channel * shade); };
              c = QColor::fromRgbF(shaded(lit.redF()), shaded(lit.greenF()), shaded(lit.blueF()));
            }
            r += c.redF();
            gch += c.greenF();
            b += c.blueF();
          }
        if (inside == 0) continue;
        // Dividing by all 16 samples, not by inside, smooths the rim: a pixel with 8 samples on
        // the disc gets half the brightness.
        const double n = kSub * kSub;  // the rest of the samples are the black background
        img.setPixel(x, y, qRgb(static_cast<int>(std::lround(r / n * 255)), static_cast<int>(std::lround(gch / n * 255)),
                                static_cast<int>(std::lround(b / n * 255))));
      }
  }
  return img;
}

// The writer encodes through the buffer straight into bytes, so no temporary file is needed. JPEG
// is lossy and has no transparency.
QByteArray EncodeJpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.write(image);
  return bytes;
}

// Unlike JPEG, PNG keeps the exact pixels and the alpha channel, which pictures with a transparent
// background need.
QByteArray EncodePng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.write(image);
  return bytes;
}

}  // namespace tnb::databuild
