# Libraries installed from Debian and called, never rewritten. Each folder's
# library names the ones it calls in the layer table of the top CMakeLists.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Boost REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(Iconv REQUIRED)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
pkg_check_modules(LIBV4L2 REQUIRED IMPORTED_TARGET libv4l2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
find_package(Threads REQUIRED)

add_library(vorn_tinyxml INTERFACE)
target_include_directories(vorn_tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
# TinyXML from Debian is built with its STL interface.
target_compile_definitions(vorn_tinyxml INTERFACE TIXML_USE_STL)
target_link_libraries(vorn_tinyxml INTERFACE ${TINYXML_LIBRARY})

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network)
add_library(vorn_qt INTERFACE)
target_link_libraries(vorn_qt INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network)
