# Every dependency is a Debian package, found through its CMake config or pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(RecastNavigation REQUIRED)
find_package(CURL REQUIRED)
# Debian's BulletConfig.cmake gives a relative include path; pkg-config is reliable.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# The loopback web server the web tests start (tests only).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl) # its TLS server's certificate

add_library(kolvaran_deps INTERFACE)
target_link_libraries(kolvaran_deps INTERFACE
  Threads::Threads SQLite::SQLite3 nlohmann_json::nlohmann_json glm::glm
  RecastNavigation::Recast RecastNavigation::Detour RecastNavigation::DetourCrowd
  CURL::libcurl PkgConfig::BULLET PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::FREETYPE
  PkgConfig::FONTCONFIG PkgConfig::TURBOJPEG PkgConfig::PNG ${CMAKE_DL_LIBS})
