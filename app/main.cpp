// countersteer: the game's executable.
#include "engine/core/engine.h"

int main() {
  engine::Engine engine;
  engine.Boot();
  engine.Frame(0.02);
  return 0;
}
