#pragma once
// The system clipboard. A headless player keeps the text in memory, which is
// what tools and tests read back.

#include <string>

namespace Engine {

class GUIUtility {
 public:
  static std::string systemCopyBuffer();
  static void SetSystemCopyBuffer(std::string text);
};

}  // namespace Engine
