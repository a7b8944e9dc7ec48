# Every dependency is a Debian package, found through its CMake config or pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)

add_library(kolvaran_deps INTERFACE)
target_link_libraries(kolvaran_deps INTERFACE Threads::Threads SQLite::SQLite3 nlohmann_json::nlohmann_json glm::glm)
