# The browser build's page: build/web/index.html with its .js, .wasm and .data (the assets and
# the font, preloaded into the page's file system before the game starts).
set(kolvaran_shell "${CMAKE_SOURCE_DIR}/app/web/shell.html")
if(NOT EXISTS "${kolvaran_shell}")
  set(kolvaran_shell "${CMAKE_SOURCE_DIR}/cmake/web_shell_minimal.html") # a bare canvas
endif()
set_target_properties(kolvaran PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  LINK_DEPENDS "${kolvaran_shell};${CMAKE_SOURCE_DIR}/cmake/web_sdl_helpers.js")
# The font the desktop finds through fontconfig (Debian's fonts-wqy-microhei).
set(kolvaran_web_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
target_link_options(kolvaran PRIVATE
  -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
  -sFETCH=1 -lidbfs.js
  -sMINIFY_HTML=0 # the page is small; minifying it needs one more tool (htmlmin)
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/cmake/web_sdl_helpers.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=kolvaran_sdl_helpers
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${kolvaran_web_font}@/fonts/wqy-microhei.ttc"
  "SHELL:--shell-file ${kolvaran_shell}")

# Until the browser drives the frames itself, the game's own loop gives the browser its turn at
# every buffer swap (Asyncify unwinds and resumes the loop around it).
option(KOLVARAN_WEB_YIELD_AT_SWAP "The game's own loop yields to the browser at each swap" ON)
if(KOLVARAN_WEB_YIELD_AT_SWAP)
  target_compile_definitions(kol_platform PRIVATE KOLVARAN_WEB_YIELD_AT_SWAP)
  target_link_options(kolvaran PRIVATE -sASYNCIFY=1)
endif()
