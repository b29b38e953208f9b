// Whether this test program was built with a sanitizer. Such a build runs
// many times slower, so time bounds widen and heavy inputs thin out, and its
// memory figures mean nothing (shadow memory, freed blocks held back).
#pragma once

namespace Sanitizer {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Active = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool Active = true;
#else
constexpr bool Active = false;
#endif
#else
constexpr bool Active = false;
#endif

}  // namespace Sanitizer
