# The browser build's page: build/web/index.html with its .js, .wasm and .data (the assets and
# the font, preloaded into the page's file system before the game starts).
set(kolvaran_shell "${CMAKE_SOURCE_DIR}/app/web/shell.html")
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
