// Drawing a phone screen of 30 panels, each with a label and an image, the
// load of the AR view's labels over the camera picture.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "platform/render/Painter.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

using platform::Object;
using platform::Rect;

std::shared_ptr<platform::View> makeTree() {
  auto root = Object::make<platform::View>(Rect{0, 0, 375, 667});
  root->setBackgroundColor(platform::Color::whiteColor());
  auto photo = platform::Image::filled(400, 300, platform::Color{0.8, 0.5, 0.2, 1.0});
  for (int i = 0; i < 30; ++i) {
    // Two columns at x 5 and 190, rows 44 points apart: panel 29 sits in row 14 at y 621, its
    // bottom at 661, inside the 667-point root.
    auto panel = Object::make<platform::View>(Rect{5.0 + (i % 2) * 185.0, 5.0 + (i / 2) * 44.0, 180, 40});
    // The panel colour's 0.9 alpha lets the white root show through, so every panel is blended,
    // not copied.
    panel->layer()->setBackgroundColor(platform::Color{62 / 255.0, 92 / 255.0, 111 / 255.0, 0.9});
    panel->layer()->setCornerRadius(4);
    auto image = Object::make<platform::ImageView>(Rect{2, 2, 36, 36});
    // One 400 × 300 photo shared by all thirty, filled into 36 × 36 and clipped, so each frame
    // scales and clips it thirty times.
    image->setImage(photo);
    image->setContentMode(platform::ContentMode::scaleAspectFill);
    image->setClipsToBounds(true);
    image->layer()->setCornerRadius(4);
    auto label = Object::make<platform::Label>(Rect{42, 2, 136, 36});
    label->setText("Place " + std::to_string(i) + "\n1.23 km");
    label->setFont(platform::Font::systemFont(12));
    label->setTextColor(platform::Color::whiteColor());
    label->setNumberOfLines(2);
    panel->addSubview(image);
    panel->addSubview(label);
    root->addSubview(panel);
  }
  return root;
}

void drawTree(benchmark::State& state) {
  // range(0) is 1 or 2 from the registration below, giving a 375 × 667 or 750 × 1334 pixel
  // surface.
  const double scale = static_cast<double>(state.range(0));
  auto root = makeTree();
  int width = static_cast<int>(375 * scale);
  int height = static_cast<int>(667 * scale);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    // Scaling by the same factor lets the tree draw in points whatever the pixel size.
    cairo_scale(cr, scale, scale);
    {
      platform::GraphicsContext context(cr);
      platform::Painter::paint(*root, context, true);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  cairo_surface_destroy(surface);
  state.SetLabel("375x667 points at scale " + std::to_string(static_cast<int>(scale)));
}
BENCHMARK(drawTree)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
