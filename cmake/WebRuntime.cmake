# What the page's runtime must hold besides what the game calls itself: SDL's sound device calls
# these from JavaScript (its audio callback through dynCall, its context's start after the first
# gesture through autoResumeAudioContext), where the linker cannot see the calls. The names start
# with '$', so they come from a file rather than through the shell.
set(kolvaran_web_runtime "${CMAKE_SOURCE_DIR}/cmake/web_runtime_functions.txt")
target_link_options(kolvaran PRIVATE
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${kolvaran_web_runtime}")
set_property(TARGET kolvaran APPEND PROPERTY LINK_DEPENDS "${kolvaran_web_runtime}")
