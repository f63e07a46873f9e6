// A first caller of the library: the points and vectors of a machine part's outline.
#include <KvGe/KvGe.h>

#include <cstdio>

int main() {
  const ZqGePoint2d corners[] = {{0, 0}, {80, 0}, {80, 30}, {50, 45}, {0, 45}};
  double perimeter = 0;
  for (int i = 0; i < 5; ++i) perimeter += corners[i].distanceTo(corners[(i + 1) % 5]);
  std::printf("outline of %d corners, perimeter %.3f\n", 5, perimeter);
  return 0;
}
