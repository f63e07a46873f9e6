#pragma once

// Marks what the shared library exports; everything else is hidden.
#define KVGE_API __attribute__((visibility("default")))

// A member whose body returns a fixed result, whatever its arguments. The notice makes every caller see it at
// compile time; define KVGE_NO_FIXED_RESULT_WARNINGS to silence it where the fixed result is understood.
#ifdef KVGE_NO_FIXED_RESULT_WARNINGS
#define KVGE_FIXED_RESULT(result)
#else
#define KVGE_FIXED_RESULT(result) [[deprecated("fixed result: " result)]]
#endif
