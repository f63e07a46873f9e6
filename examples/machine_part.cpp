// A caller of the library: the outline of a machine part, two filleted blocks joined by a narrow web with a
// round bite out of one block, offset inwards (the web is too narrow, so the offset falls apart in two) and
// outwards, one result split in three, the lengths printed and everything drawn into machine_part.svg.
#include <KvGe/KvGe.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Vertex {
  double x;
  double y;
  double bulge;
};

// A quarter turn counter-clockwise: the fillets of radius 5 on the outer corners.
constexpr double kFillet = 0.41421356237309503;

// Counter-clockwise, the first vertex repeated at the end.
const std::vector<Vertex> kOutline = {
    {5, 0, 0},   {35, 0, kFillet},  {40, 5, 0},  {40, 14, 0},        {70, 14, 0},  {70, 5, kFillet},
    {75, 0, 0},  {105, 0, kFillet}, {110, 5, 0}, {110, 35, kFillet}, {105, 40, 0}, {95, 40, -1},
    {85, 40, 0}, {75, 40, kFillet}, {70, 35, 0}, {70, 26, 0},        {40, 26, 0},  {40, 35, kFillet},
    {35, 40, 0}, {5, 40, kFillet},  {0, 35, 0},  {0, 5, kFillet},    {5, 0, 0},
};

ZqGePolyline2d makeOutline() {
  ZqArray<ZqGePoint2d> vertices;
  ZqGeKnotVector bulges;
  for (const Vertex& v : kOutline) {
    vertices.append(ZqGePoint2d(v.x, v.y));
    bulges.append(v.bulge);
  }
  return ZqGePolyline2d(bulges, vertices);
}

double lengthOf(const ZqGePolyline2d& polyline) {
  ZqGeInterval interval;
  polyline.getInterval(interval);
  return polyline.distanceOfParam(interval.upperBound());
}

// The polyline as an SVG path; y grows downwards in the picture, so it is negated.
std::string svgPath(const ZqGePolyline2d& polyline) {
  ZqArray<ZqGePoint2d> points;
  ZqArray<double> bulges;
  polyline.GetData(points, bulges);
  std::string path;
  char step[160];
  for (int i = 0; i < points.length(); ++i) {
    const ZqGePoint2d& p = points[i];
    if (i == 0) {
      std::snprintf(step, sizeof step, "M %.3f %.3f", p.x, -p.y);
    } else {
      const double bulge = i - 1 < bulges.length() ? bulges[i - 1] : 0.0;
      if (std::abs(bulge) < 1e-12) {
        std::snprintf(step, sizeof step, " L %.3f %.3f", p.x, -p.y);
      } else {
        const double sweep = 4.0 * std::atan(bulge);
        const double radius = points[i - 1].distanceTo(p) / (2.0 * std::abs(std::sin(sweep / 2.0)));
        // Counter-clockwise in the part is clockwise on the screen.
        std::snprintf(step, sizeof step, " A %.3f %.3f 0 %d %d %.3f %.3f", radius, radius,
                      std::abs(sweep) > M_PI ? 1 : 0, bulge > 0 ? 0 : 1, p.x, -p.y);
      }
    }
    path += step;
  }
  return path;
}

struct Drawn {
  const ZqGePolyline2d* polyline;
  const char* colour;
  double width;
};

bool writeSvg(const char* fileName, const std::vector<Drawn>& drawing) {
  std::FILE* file = std::fopen(fileName, "w");
  if (file == nullptr) return false;
  std::fprintf(file,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-15 -55 140 70\" width=\"700\" height=\"350\">\n"
               "<rect x=\"-15\" y=\"-55\" width=\"140\" height=\"70\" fill=\"white\"/>\n");
  for (const Drawn& d : drawing)
    std::fprintf(file, "<path d=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"%.2f\"/>\n",
                 svgPath(*d.polyline).c_str(), d.colour, d.width);
  std::fprintf(file, "</svg>\n");
  return std::fclose(file) == 0;
}

using Polylines = std::vector<std::unique_ptr<ZqGePolyline2d>>;

Polylines owned(const std::vector<ZqGePolyline2d*>& raw) {
  Polylines out;
  for (ZqGePolyline2d* polyline : raw) out.emplace_back(polyline);
  return out;
}

}  // namespace

int main() {
  ZqGePolyline2d part = makeOutline();
  std::printf("outline: %.3f mm\n", lengthOf(part));

  std::vector<ZqGePolyline2d*> raw;
  if (!part.GetOffsetCurves(7.0, ZqGePoint3d(20, 20, 0), raw, false)) {
    std::fputs("the inward offset failed\n", stderr);
    return 1;
  }
  const Polylines inward = owned(raw);
  raw.clear();
  std::printf("inward by 7: %zu outlines\n", inward.size());
  for (const auto& polyline : inward) std::printf("  %.3f mm\n", lengthOf(*polyline));

  if (!part.GetOffsetCurves(5.0, ZqGePoint3d(-10, 20, 0), raw, false)) {
    std::fputs("the outward offset failed\n", stderr);
    return 1;
  }
  const Polylines outward = owned(raw);
  raw.clear();
  std::printf("outward by 5: %zu outline, %.3f mm\n", outward.size(), lengthOf(*outward.front()));

  ZqArray<double> cuts;
  cuts.append(4.0);
  cuts.append(11.0);
  if (!outward.front()->GetSplitCurves(cuts, raw)) {
    std::fputs("the split failed\n", stderr);
    return 1;
  }
  const Polylines pieces = owned(raw);
  std::printf("outward outline split at parameters 4 and 11:\n");
  for (const auto& polyline : pieces) std::printf("  %.3f mm\n", lengthOf(*polyline));

  std::vector<Drawn> drawing = {{&part, "black", 0.6}};
  for (const auto& polyline : inward) drawing.push_back({polyline.get(), "#1f6fd1", 0.5});
  const char* colours[] = {"#d1341f", "#e08a00", "#2b9b3a"};
  for (std::size_t i = 0; i < pieces.size(); ++i) drawing.push_back({pieces[i].get(), colours[i % 3], 0.5});
  if (!writeSvg("machine_part.svg", drawing)) {
    std::fputs("could not write machine_part.svg\n", stderr);
    return 1;
  }
  std::puts("drawn into machine_part.svg");
  return 0;
}
