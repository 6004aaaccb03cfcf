// Boxed values: texts are shared between copies and read as std::string.

#include <gtest/gtest.h>

#include <memory>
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

// Texts over buffers owned elsewhere (a block of a file's texts): each text
// keeps the whole block, which goes with the last of them.
TEST(Value, TextsOverABlockKeepItUntilTheLastGoes) {
  std::weak_ptr<std::string[]> watched;
  Value kept;
  {
    auto block = std::make_shared<std::string[]>(3);
    watched = block;
    block[0] = "first";
    block[1] = std::string(40, 'x');
    const SharedString a(std::shared_ptr<const std::string>(block, &block[0]));
    const SharedString b(std::shared_ptr<const std::string>(block, &block[1]));
    const SharedString empty(std::shared_ptr<const std::string>(block, &block[2]));
    EXPECT_EQ(a, "first");
    EXPECT_EQ(b.str(), std::string(40, 'x'));
    EXPECT_NE(a.buffer(), b.buffer()) << "each text its own";
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.buffer(), nullptr) << "the empty text holds no buffer, nor its block";
    EXPECT_EQ(SharedString(std::shared_ptr<const std::string>()), "");
    kept = Value(b);
    EXPECT_EQ(Value(a), Value("first"));
  }
  EXPECT_FALSE(watched.expired()) << "a text still held keeps its block";
  EXPECT_EQ(kept.As<std::string>(), std::string(40, 'x'));
  kept = Value();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
