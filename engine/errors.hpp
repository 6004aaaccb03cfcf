#pragma once
// The error kinds the engine and the code above it raise. Each carries the
// exact message text callers and tests compare.

#include <stdexcept>
#include <string>

namespace Engine {

#define ENGINE_DECLARE_ERROR(Name, Base)                      \
  class Name : public Base {                                  \
   public:                                                    \
    explicit Name(const std::string& message) : Base(message) {} \
  }

ENGINE_DECLARE_ERROR(ArgumentError, std::invalid_argument);
// Names the missing argument: what() is the argument's name.
ENGINE_DECLARE_ERROR(ArgumentNullError, ArgumentError);
ENGINE_DECLARE_ERROR(ArgumentOutOfRangeError, ArgumentError);
ENGINE_DECLARE_ERROR(InvalidOperationError, std::logic_error);
ENGINE_DECLARE_ERROR(NullReferenceError, std::logic_error);
ENGINE_DECLARE_ERROR(KeyNotFoundError, std::out_of_range);
ENGINE_DECLARE_ERROR(InvalidCastError, std::logic_error);
ENGINE_DECLARE_ERROR(NotSupportedError, std::logic_error);
ENGINE_DECLARE_ERROR(OverflowError, std::overflow_error);
ENGINE_DECLARE_ERROR(FormatError, std::runtime_error);
ENGINE_DECLARE_ERROR(IOError, std::runtime_error);
// Broken authored content: the message names the file and the path inside it.
ENGINE_DECLARE_ERROR(ContentError, std::runtime_error);

#undef ENGINE_DECLARE_ERROR

}  // namespace Engine
