# fmt for a libc++ build: Debian's libfmt is compiled against libstdc++, whose std::string and
# std::string_view a libc++ program does not share, so fmt is used header-only from the same headers.
add_library(fmt::fmt INTERFACE IMPORTED)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
