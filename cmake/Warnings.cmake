# Every target of the project builds with the same strict warnings.
set(SKZ_WARNINGS -Wall -Wextra -Wpedantic -Werror)

option(SKZ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SKZ_SANITIZE)
    set(SKZ_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                            -fno-omit-frame-pointer)
    add_compile_options(${SKZ_SANITIZER_FLAGS})
    add_link_options(${SKZ_SANITIZER_FLAGS})
endif()

function(skz_strict target)
    target_compile_options(${target} PRIVATE ${SKZ_WARNINGS})
endfunction()
