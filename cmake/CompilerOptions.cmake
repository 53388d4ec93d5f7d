# Warnings and sanitizers for every target of the project.

add_compile_options(-Wall -Wextra -Wpedantic -Wold-style-cast -Woverloaded-virtual
                    -Wnon-virtual-dtor -Wconversion -Wsign-conversion)
if(KAMPF_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

if(KAMPF_SANITIZE)
    # Recover from nothing: a sanitizer report must fail the test that caused it.
    set(KAMPF_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                              -fno-omit-frame-pointer)
    add_compile_options(${KAMPF_SANITIZER_FLAGS})
    add_link_options(${KAMPF_SANITIZER_FLAGS})
endif()

if(KAMPF_FUZZ)
    # Coverage feedback for libFuzzer in every library the fuzz targets link.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
