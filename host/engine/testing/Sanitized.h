#pragma once

// SONARO_SANITIZED is defined when ThreadSanitizer or AddressSanitizer builds this
// file: they replace the allocator and the locks, which the tests' own replacements
// then must leave to them.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define SONARO_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define SONARO_SANITIZED 1
#endif
