# PAPERLANE_SANITIZE builds every target with AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/test-sanitize does so in its own build
# folder). Undefined behaviour aborts instead of printing and going on, so a
# finding fails the test that ran into it.
option(PAPERLANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PAPERLANE_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "PAPERLANE_SANITIZE needs GCC or Clang")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
