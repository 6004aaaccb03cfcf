#pragma once
// Engine assertions: invariants of lifetimes and passes that a fault elsewhere
// could break (a destroyed handle dereferenced, a pass nested in itself, the
// teardown of an object that was never destroyed). Active in the sanitizer
// build (ENGINE_ASSERTS), where a failure prints the invariant and aborts;
// compiled out elsewhere.

namespace Engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}

#if defined(ENGINE_ASSERTS) && ENGINE_ASSERTS
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::Engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
