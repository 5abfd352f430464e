#include <cstdio>

int main() {
  std::puts("orbix: start-up not wired yet");
  return 0;
}
