// WW_HEAP_CHECKED is defined in builds with AddressSanitizer, which checks
// the heap through its own operator new: the program's (store/small_blocks.cpp)
// is left out of them.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WW_HEAP_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WW_HEAP_CHECKED 1
#endif
#endif
