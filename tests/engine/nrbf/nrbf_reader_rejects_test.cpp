// The reader on broken and hostile input: every case is a FormatError that
// names the fault and its offset, never a crash or a huge allocation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nrbf/nrbf.hpp"
#include "tests/engine/nrbf/nrbf_test_support.hpp"

namespace {

using namespace Engine::Nrbf;
using NrbfTest::Bytes;

const std::string kSaving(NrbfTest::kSavingLibrary);
const std::string kEntry(NrbfTest::kEntryTypeName);

// A root Entry class record with its library: key String, value Object.
Bytes EntryRoot(std::int32_t id = 1) {
  Bytes bytes;
  bytes.Header(id).Library(2, kSaving);
  // Record 5 is a class with its members and types. The codes 1 and 2 stand for String and Object,
  // which need no further type info, so the library id follows them at once. The stream stops just
  // before the value of "key"; each caller adds both values or the fault under test.
  bytes.U8(5).I32(id).Lps(kEntry).I32(2).Lps("key").Lps("value").Raw({1, 2}).I32(2);
  return bytes;
}

// A root class of one member, up to and including the given type info; the
// library id comes next.
class OneMember : public Bytes {
 public:
  explicit OneMember(std::initializer_list<int> typeInfo) {
    // Library() below hides the base version with its arguments, hence the qualified name. The
    // type info is the member's binary type plus whatever that type needs: {0, 13} is a primitive
    // and its type, while {} stops before the binary type so that a case can supply a bad one.
    Header().Bytes::Library(2, kSaving).U8(5).I32(1).Lps("Tests.One").I32(1).Lps("m").Raw(typeInfo);
  }
  // Ends the record with its library id, ready for the value.
  Bytes& Library() { return I32(2); }
};

// A root object[] of the given length, ready for the items.
Bytes Objects(std::int32_t length) { return Bytes().Header().U8(16).I32(1).I32(length); }

std::vector<std::uint8_t> RichStream() {
  // Puts many kinds of record into one stream, so that cutting it at each byte lands inside
  // classes, structs, arrays, references, null runs and multi-byte values.
  const auto entry = MakeClassType(kEntry, kSaving, {{"key", TypeSpec::String()}, {"value", TypeSpec::Object()}});
  const auto vector3 = MakeClassType("Engine.Vector3", "Engine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
                                     {{"x", TypeSpec::Primitive(PrimitiveType::Single)},
                                      {"y", TypeSpec::Primitive(PrimitiveType::Single)},
                                      {"z", TypeSpec::Primitive(PrimitiveType::Single)}});
  // Two nulls in a row make a short run. The array is used under "s" and "again", so the stream
  // also contains a reference to it.
  const NodePtr shared = MakeStringArray({MakeString("a"), nullptr, nullptr, MakeString("b")});
  std::vector<NodePtr> runs(300);
  // The 299 nulls before this item are more than a one-byte count can hold, which calls for the
  // null run record with a 32-bit count.
  runs[299] = MakePrimitive(Decimal{"-1.5"});
  const auto e = [&](const char* key, NodePtr value) { return MakeClass(entry, {MakeString(key), std::move(value)}); };
  return Write(MakeClassArray(
      kEntry, kSaving,
      {e("i", MakePrimitive(std::int32_t{42})), e("f", MakePrimitive(1.5f)), e("c", MakePrimitive(char16_t{0x20AC})),
       e("t", MakePrimitive(DateTime::FromTicks(5, 1))), e("s", shared), e("again", shared),
       e("v", MakeStruct(vector3, {MakePrimitive(1.f), MakePrimitive(2.f), MakePrimitive(3.f)})),
       e("floats", MakePrimitiveArray(PrimitiveType::Single, {0.5f, 2.f})), e("runs", MakeObjectArray(runs)), nullptr}));
}

TEST(NrbfReaderRejects, EveryTruncationOfValidStreams) {
  for (const std::vector<std::uint8_t>& stream :
       {NrbfTest::WorkedExample().data(), NrbfTest::UntypedForwardStream().data(), RichStream()}) {
    // The whole stream has to be readable, or the failures below would say nothing about
    // truncation. The list in the loop header holds copies of the byte vectors, so they outlive
    // the temporaries they came from.
    ASSERT_NO_THROW(Read(stream));
    // Runs from the empty input up to one byte short of the full stream. Even the longest prefix
    // must fail, because it lacks the closing MessageEnd.
    for (std::size_t length = 0; length < stream.size(); ++length) {
      SCOPED_TRACE("truncated to " + std::to_string(length) + " of " + std::to_string(stream.size()) + " bytes");
      EXPECT_THROW(Read(std::span(stream.data(), length)), FormatError);
    }
  }
}

// The name labels the case in the test output. The message is matched as a substring, so it should
// hold the words that tell this fault from others that could occur at the same place.
struct Broken {
  const char* name;
  Bytes bytes;          // Mark() is where the error must be reported; no mark: anywhere
  const char* message;  // a part of the error's reason
};

// To add a case, write valid bytes up to the fault and call Mark() just before the field or record
// the error must point to. That is not always the last thing written: for a root id that is never
// defined, the mark is at the id in the header, although the fault shows only at the end of the
// stream.
TEST(NrbfReaderRejects, BrokenInputs) {
  // Some cases sit right at a limit. The length prefix ending in 0x07 is exactly 2^31 - 1, a legal
  // length that the input cannot supply, while 0x08 makes the number itself too large. In the null
  // run case one of 3 slots is already filled, so a run of 3 meets only 2. The three dimensions of
  // 0x10000 multiply to 2^48, and two of them already wrap to 0 in 32 bits. The last decimal is
  // one above the largest that "primitives" in the interop tests uses.
  const std::vector<Broken> cases = {
      {"empty input", Bytes().Mark(), "truncated header"},
      {"not a stream", Bytes().Mark().Raw({0x7B, 0x22, 0x61}), "not an NRBF stream"},
      {"version 2.0", Bytes().U8(0).I32(1).I32(-1).Mark().I32(2).I32(0).End(), "format version 2.0"},
      {"root id 0", Bytes().U8(0).Mark().I32(0).I32(-1).I32(1).I32(0).U8(6).I32(1).Lps("x").End(), "root id 0"},
      {"root never defined", Bytes().U8(0).Mark().I32(7).I32(-1).I32(1).I32(0).U8(6).I32(1).Lps("x").End(),
       "root object id 7 is never defined"},
      {"unknown record type", Bytes().Header().Mark().U8(0x13), "unknown record type 0x13"},
      {"remoting record", Bytes().Header().Mark().U8(21), "MethodCall (a remoting record)"},
      {"value record at top level", Bytes().Header().Mark().Raw({8, 8, 1, 0, 0, 0}),
       "MemberPrimitiveTyped where a top-level"},
      {"second header", Bytes().Header().Mark().Header(), "SerializedStreamHeader where a top-level"},
      {"no MessageEnd", Bytes().Header().U8(6).I32(1).Lps("x").Mark(), "ends without MessageEnd"},
      {"bytes after MessageEnd", Bytes().Header().U8(6).I32(1).Lps("x").End().Mark().U8(0), "1 bytes after MessageEnd"},
      {"negative top-level id", Bytes().Header().U8(6).Mark().I32(-1).Lps("x").End(), "must be positive"},
      {"object id 0", Bytes().Header().U8(6).Mark().I32(0).Lps("x").End(), "object id 0 is not an id"},
      {"duplicate object id", Bytes().Header().U8(6).I32(1).Lps("x").U8(6).Mark().I32(1).Lps("y").End(),
       "duplicate object id 1"},
      {"duplicate library id", Bytes().Header().Library(2, "a").Mark().Library(2, "b"), "duplicate library id 2"},
      {"empty library name", Bytes().Header().Mark().Library(2, ""), "empty library name"},
      {"undefined library", Bytes().Header().U8(5).I32(1).Lps("C").I32(0).Mark().I32(9).End(),
       "library id 9 is not defined"},
      {"unknown metadata id", Bytes().Header().U8(1).I32(1).Mark().I32(5).End(), "metadata id 5"},
      {"huge string length", Bytes().Header().U8(6).I32(1).Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
       "runs past the end"},
      {"six-byte length prefix", Bytes().Header().U8(6).I32(1).Mark().Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
       "over 2^31-1 or longer than 5 bytes"},
      {"length prefix over 2^31-1", Bytes().Header().U8(6).I32(1).Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x08}),
       "over 2^31-1"},
      {"overlong length prefix", Bytes().Header().U8(6).I32(1).Mark().Raw({0x81, 0x00}).Text("x").End(),
       "shortest form"},
      {"malformed UTF-8", Bytes().Header().U8(6).I32(1).Mark().Lps("\xC0\xAF").End(), "not valid UTF-8"},
      {"huge member count", Bytes().Header().Library(2, "L").U8(5).I32(1).Lps("C").Mark().I32(0x7FFFFFFF),
       "member count 2147483647 exceeds"},
      {"negative member count", Bytes().Header().Library(2, "L").U8(5).I32(1).Lps("C").Mark().I32(-1),
       "member count is negative"},
      {"huge object array", Bytes().Header().U8(16).I32(1).Mark().I32(0x7FFFFFFF).Raw({14, 0xFF, 0xFF, 0xFF, 0x7F}).End(),
       "over its limit"},
      {"negative array length", Bytes().Header().U8(16).I32(1).Mark().I32(-1), "array length is negative"},
      {"primitive array longer than the input", Bytes().Header().U8(15).I32(1).Mark().I32(1000).U8(8).I32(1).End(),
       "1000 items of System.Int32 need more than"},
      {"rectangular array over the limit",
       Bytes().Header().U8(7).I32(1).U8(2).Mark().I32(3).I32(0x10000).I32(0x10000).I32(0x10000).U8(2),
       "array dimensions exceed the limit"},
      {"lower bounds", Bytes().Header().U8(7).I32(1).Mark().U8(3), "lower bounds are not supported"},
      {"array type 9", Bytes().Header().U8(7).I32(1).Mark().U8(9), "array type 9"},
      {"rank 2 single array", Bytes().Header().U8(7).I32(1).U8(0).Mark().I32(2), "rank 2 does not suit"},
      {"rank 33", Bytes().Header().U8(7).I32(1).U8(2).Mark().I32(33), "rank 33"},
      {"null run past the end of the array", Objects(3).U8(10).Mark().U8(13).U8(3).End(),
       "null run of 3 is longer than the 2"},
      {"null run of 0", Objects(3).Mark().U8(13).U8(0).End(), "null run of 0"},
      {"null run in a class member", EntryRoot().Mark().U8(13).U8(2).End(), "outside an array's items"},
      {"dangling reference", EntryRoot().U8(10).Mark().U8(9).I32(77).End(), "reference to object id 77"},
      {"reference to a negative id", EntryRoot().U8(10).Mark().U8(9).I32(-3).End(), "only positive ids"},
      {"string member holding a class", EntryRoot().Mark().U8(9).I32(1).U8(10).End(), "cannot be a string value"},
      {"string member holding a boxed int", EntryRoot().Mark().Raw({8, 8, 1, 0, 0, 0}).U8(10).End(),
       "MemberPrimitiveTyped cannot hold a string"},
      {"reference to an inline struct",
       Bytes().Header().Library(2, kSaving).U8(5).I32(1).Lps("Tests.Pair").I32(2).Lps("a").Lps("b").Raw({4, 2})
           .Lps("Tests.S").I32(2).I32(2).U8(5).I32(5).Lps("Tests.S").I32(0).I32(2).Mark().U8(9).I32(5).End(),
       "a struct written inline"},
      {"library before a null", EntryRoot().Library(3, "M").Mark().U8(10), "BinaryLibrary before ObjectNull"},
      {"header as a value", EntryRoot().U8(10).Mark().U8(0), "SerializedStreamHeader where a value belongs"},
      {"binary type 8", OneMember({}).Mark().U8(8), "member binary type 8"},
      {"primitive type 4", OneMember({0}).Mark().U8(4), "primitive type 4 is not"},
      {"primitive type 17 (Null)", OneMember({0}).Mark().U8(17), "primitive type 17"},
      {"primitive type 18 (String)", OneMember({7}).Mark().U8(18), "primitive type 18"},
      {"typed Null", EntryRoot().U8(10).U8(8).Mark().U8(17), "primitive type 17"},
      {"Boolean 2", OneMember({0, 1}).Library().Mark().U8(2).End(), "Boolean byte 2"},
      {"DateTime beyond MaxValue",
       OneMember({0, 13}).Library().Mark().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}).End(),
       "beyond DateTime.MaxValue"},
      {"Char as a surrogate", OneMember({0, 3}).Library().Mark().Raw({0xED, 0xA0, 0x80}).End(), "not one UTF-16 unit"},
      {"Char outside UTF-16", OneMember({0, 3}).Library().Mark().Raw({0xF0, 0x9D, 0x84, 0x9E}).End(),
       "not one UTF-16 unit"},
      {"decimal with an exponent", OneMember({0, 5}).Library().Mark().Lps("1e5").End(), "decimal text '1e5'"},
      {"decimal out of range", OneMember({0, 5}).Library().Mark().Lps("79228162514264337593543950336").End(),
       "not a decimal number"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Read(c.bytes.data());
      // ADD_FAILURE does not leave the test, so the remaining cases still run. Only FormatError is
      // caught below; an exception of another type ends the loop and fails the test.
      ADD_FAILURE() << "read without error";
    } catch (const FormatError& error) {
      EXPECT_NE(error.Reason().find(c.message), std::string::npos) << error.what();
      // The mark is negative when a case never called Mark(). It must be tested before the cast,
      // which would turn a negative number into a huge offset.
      if (c.bytes.mark() >= 0) {
        EXPECT_EQ(error.Offset(), static_cast<std::size_t>(c.bytes.mark())) << error.what();
      }
    }
  }
}

TEST(NrbfReaderRejects, InlineRecordsNestedBeyondTheDepthLimit) {
  // Struct in struct: each level is an inline class record holding the next.
  const auto nested = [](int levels) {
    Bytes bytes;
    bytes.Header().Library(2, kSaving);
    // The root class has one Object member, "next", and each level below fills that slot with
    // another instance of the same class.
    bytes.U8(5).I32(1).Lps("Tests.Nest").I32(1).Lps("next").U8(2).I32(2);
    // Record 1 is a class that reuses earlier metadata, here that of object 1, so a level costs
    // only 9 bytes. The ids must be negative for an inline record and differ from each other: -3,
    // -4, -5 and so on.
    for (int level = 0; level < levels; ++level) bytes.U8(1).I32(-(level + 3)).I32(1);
    // The innermost "next" is null, which makes the stream complete, so depth is the only possible
    // reason to refuse it.
    bytes.U8(10).End();
    return bytes;
  };
  // With the default limit 64 levels below the root pass and 65 do not, so the root itself is not
  // counted.
  EXPECT_NO_THROW(Read(nested(64).data()));
  try {
    Read(nested(65).data());
    FAIL() << "read 65 levels";
  } catch (const FormatError& error) {
    EXPECT_NE(error.Reason().find("nested deeper than 64"), std::string::npos) << error.what();
  }
  ReadOptions shallow;
  shallow.limits.maxDepth = 3;
  // Four levels are far below the default, so this fails only if the reader uses the limit from
  // the options.
  EXPECT_THROW(Read(nested(4).data(), shallow), FormatError);
}

TEST(NrbfReaderRejects, NullRunsCountAgainstTheItemBudget) {
  // 5 bytes claim 2^31-1 nulls: refused before any slot is made.
  ReadOptions options;
  options.limits.maxArrayItems = 1000;
  // The limit is inclusive: 1000 nulls pass and 1001 are refused. Record 14 holds the run's count
  // in 32 bits, so both streams have the same size.
  EXPECT_NO_THROW(Read(Objects(1000).Raw({14}).I32(1000).End().data(), options));
  EXPECT_THROW(Read(Objects(1001).Raw({14}).I32(1001).End().data(), options), FormatError);
  // The budget is for the whole stream, not per array.
  Bytes two = Bytes().Header().U8(16).I32(1).I32(2).U8(9).I32(2).U8(9).I32(3);
  // The root refers ahead to arrays 2 and 3. Each has 600 items, within the budget of 1000, but
  // together they have 1200, so only a count kept across arrays refuses the stream.
  two.U8(16).I32(2).I32(600).U8(14).I32(600).U8(16).I32(3).I32(600).U8(14).I32(600).End();
  EXPECT_THROW(Read(two.data(), options), FormatError);
}

TEST(NrbfReaderRejects, TextsCountAgainstTheByteBudget) {
  // Each string record is charged once, however often it is referenced.
  const std::vector<std::uint8_t> shared = Write(MakeObjectArray(std::vector<NodePtr>(50, MakeString(std::string(100, 'x')))));
  // Two separate nodes of 100 bytes each, so the stream holds two string records and 200 bytes of
  // text.
  const std::vector<NodePtr> distinct = {MakeString(std::string(100, 'a')), MakeString(std::string(100, 'b'))};
  ReadOptions options;
  // Lies between one text and two. The shared stream has 50 items but a single text of 100 bytes
  // and passes; charging the text for each reference would come to 5000.
  options.limits.maxBytes = 150;
  EXPECT_NO_THROW(Read(shared, options));
  try {
    Read(Write(MakeObjectArray(distinct)), options);
    FAIL() << "read 200 bytes of text within 150";
  } catch (const FormatError& error) {
    // The message must name the configured limit, which shows that the byte budget refused the
    // stream and not some other check.
    EXPECT_NE(error.Reason().find("limit of 150 bytes"), std::string::npos) << error.what();
  }
}

}  // namespace
