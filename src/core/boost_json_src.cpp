// The Windows build uses Boost.JSON header-only: its sources are compiled
// here, once. The native build links the packaged library instead.
#if defined(BOOST_JSON_HEADER_ONLY)
#include <boost/json/src.hpp>
#endif
