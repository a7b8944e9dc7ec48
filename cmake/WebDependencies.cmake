# The browser build's libraries: built once for WebAssembly by tools/web.sh from Debian's source
# packages into KOLVARAN_WEB_PREFIX; the header-only ones (GLM, nlohmann-json) are Debian's own,
# linked into that prefix's include folder. GLES 3 headers come with Emscripten.
if(DEFINED ENV{KOLVARAN_WEB_CACHE})
  set(kolvaran_web_cache "$ENV{KOLVARAN_WEB_CACHE}")
else()
  set(kolvaran_web_cache "$ENV{HOME}/.cache/kolvaran-web")
endif()
# Not cached: each configure follows KOLVARAN_WEB_CACHE as tools/web.sh has it then.
set(KOLVARAN_WEB_PREFIX "${kolvaran_web_cache}/prefix")
if(NOT EXISTS "${KOLVARAN_WEB_PREFIX}/READY")
  message(FATAL_ERROR "No WebAssembly libraries in ${KOLVARAN_WEB_PREFIX}: run tools/web.sh")
endif()

add_library(kolvaran_deps INTERFACE)
target_include_directories(kolvaran_deps SYSTEM INTERFACE
  "${KOLVARAN_WEB_PREFIX}/include"
  "${KOLVARAN_WEB_PREFIX}/include/SDL2"
  "${KOLVARAN_WEB_PREFIX}/include/bullet"
  "${KOLVARAN_WEB_PREFIX}/include/recastnavigation"
  "${KOLVARAN_WEB_PREFIX}/include/freetype2")
# Dependents before what they use: the static archives are searched in this order.
foreach(lib SDL2 DetourCrowd Detour Recast BulletDynamics BulletCollision LinearMath freetype
    turbojpeg png16 z sqlite3)
  unset(KOLVARAN_WEB_${lib} CACHE)
  find_library(KOLVARAN_WEB_${lib} NAMES ${lib} lib${lib}.a PATHS "${KOLVARAN_WEB_PREFIX}/lib"
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_link_libraries(kolvaran_deps INTERFACE "${KOLVARAN_WEB_${lib}}")
endforeach()
