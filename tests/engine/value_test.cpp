// Boxed values: texts are shared between copies and read as std::string.

#include <gtest/gtest.h>

#include <string>

#include "engine/value.hpp"

namespace {

using Engine::SharedString;
using Engine::Value;

TEST(Value, ATextIsSharedByCopiesAndReadAsAString) {
  const std::string longText(100, 'q');
  Value boxed = Engine::ToValue(longText);
  const Value copy = boxed;
  ASSERT_TRUE(boxed.Is<std::string>());
  EXPECT_TRUE(boxed.Is<SharedString>());
  EXPECT_EQ(boxed.As<SharedString>().buffer(), copy.As<SharedString>().buffer()) << "one buffer for both";
  // Read through a mutable value too: the text is not changed in place.
  const std::string& text = boxed.As<std::string>();
  EXPECT_EQ(text, longText);
  EXPECT_EQ(Engine::FromValue<std::string>(copy), longText);
  EXPECT_EQ(boxed.TypeName(), "System.String");
  EXPECT_EQ(boxed.type(), &Engine::TypeOf<std::string>());

  // Equal texts in separate buffers are equal values; the empty text holds none.
  EXPECT_EQ(Value(std::string(100, 'q')), copy);
  EXPECT_NE(Value("q"), copy);
  EXPECT_EQ(Value(std::string()).As<SharedString>().buffer(), nullptr);
  EXPECT_EQ(Value(std::string()), Value(""));

  // Replacing the value leaves its copies alone.
  boxed = Value("other");
  EXPECT_EQ(copy.As<std::string>(), longText);
  EXPECT_THROW(Value(std::int32_t{1}).As<std::string>(), Engine::InvalidCastError);
}

}  // namespace
