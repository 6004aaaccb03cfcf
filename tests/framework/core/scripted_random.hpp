#pragma once
// A generator that returns queued values and records each call, so tests can
// fix the draws and count them.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/system_random.hpp"

namespace Tarnwick::Core::Runtime::Testing {

class ScriptedRandom : public SystemRandom {
 public:
  ScriptedRandom() : SystemRandom(0) {}

  std::deque<std::int32_t> ints;
  std::deque<double> doubles;
  std::vector<std::string> calls;

  std::int32_t Next() override {
    calls.push_back("Next()");
    return PopInt();
  }
  std::int32_t Next(std::int32_t maxValue) override {
    calls.push_back("Next(" + std::to_string(maxValue) + ")");
    return PopInt();
  }
  std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) override {
    calls.push_back("Next(" + std::to_string(minValue) + ", " + std::to_string(maxValue) + ")");
    return PopInt();
  }
  double NextDouble() override {
    calls.push_back("NextDouble()");
    if (doubles.empty()) throw std::logic_error("no scripted double left");
    const double value = doubles.front();
    doubles.pop_front();
    return value;
  }

 private:
  std::int32_t PopInt() {
    if (ints.empty()) throw std::logic_error("no scripted integer left");
    const std::int32_t value = ints.front();
    ints.pop_front();
    return value;
  }
};

}  // namespace Tarnwick::Core::Runtime::Testing
