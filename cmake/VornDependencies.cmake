# Libraries installed from Debian and called, never rewritten.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Boost REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(Iconv REQUIRED)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
find_package(Threads REQUIRED)

add_library(vorn_third_party INTERFACE)
target_include_directories(vorn_third_party INTERFACE ${TINYXML_INCLUDE_DIR})
# TinyXML from Debian is built with its STL interface.
target_compile_definitions(vorn_third_party INTERFACE TIXML_USE_STL)
target_link_libraries(vorn_third_party INTERFACE
  ZLIB::ZLIB PNG::PNG JPEG::JPEG Boost::headers Freetype::Freetype
  Fontconfig::Fontconfig Iconv::Iconv PkgConfig::LUA51 ${TINYXML_LIBRARY}
  Threads::Threads)

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network)
add_library(vorn_qt INTERFACE)
target_link_libraries(vorn_qt INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network)
